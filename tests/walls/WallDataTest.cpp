// The wall model: what it takes from the wall's record, its connected walls and openings, and the plan
// vector helpers.

#include "WallData.hpp"
#include "Vector2D.hpp"
#include "WallTestSupport.hpp"

#include <stdexcept>

using namespace walltest;

namespace {

// Each test gets its own TestHost, built with false; the elements a test adds with t.Add live only
// in that host.
class WallDataModel : public ::testing::Test {
protected:
    testkit::TestHost t{false};
};

// Runs make and returns the message of the std::logic_error it throws, or "(nothing thrown)" if it
// returns normally; any other exception type passes through to the test.
std::string LogicErrorOf(const std::function<void()>& make) {
    try {
        make();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

// Both constructors refuse a slab with the same message, so the type check covers a guid looked up
// in the host and a record the caller fills in.
TEST_F(WallDataModel, AnElementThatIsNotAWallIsRefused) {
    const API_Guid slab = t.Add(R"({"id": "s", "type": "slab", "outline": [[0, 0], [1, 0], [1, 1]]})");
    EXPECT_EQ(LogicErrorOf([&] { WallData w(slab); }), "Tried to create wall from: Slab");
    API_Element record{};
    record.header.typeID = API_SlabID;
    EXPECT_EQ(LogicErrorOf([&] { WallData w(record); }), "Tried to create wall from: Slab");
    // The host leaves the record of an unknown element as it was: type 0, which it has no name for.
    EXPECT_EQ(LogicErrorOf([&] { WallData w(sim::Project::GuidForId("nobody")); }),
              "Tried to create wall from: ");
}

TEST_F(WallDataModel, DirectionAndLengthComeFromTheReferenceLine) {
    struct Case {
        P2 end;
        double direction;
        double length;
    };
    // Directions are kept in [0, 2π): the end (0,-5) gives 4.712…, which is 3π/2 and not -π/2. A
    // zero-length wall, with end (0,0), gets direction 0 and length 0.
    const Case cases[] = {
        {{5, 0}, 0.0, 5.0},    {{-5, 0}, Pi, 5.0}, {{0, -5}, 4.71238898038469, 5.0},
        {{0, 5}, Pi / 2, 5.0}, {{0, 0}, 0.0, 0.0}, {{3, 4}, std::atan2(4.0, 3.0), 5.0},
    };
    int k = 0;
    for (const Case& c : cases) {
        // A wall of no length is no scene's: it is described with a length and built with the case's end.
        const WallData w(t.Add(Wall("w" + std::to_string(k++), {0, 0}, {1, 0}),
                               [&](sim::Element& e) { e.record.wall.endC = API_Coord{c.end.x, c.end.y}; }));
        EXPECT_NEAR(w.GetDirection(), c.direction, RoundingTolerance) << c.end.x << "," << c.end.y;
        EXPECT_DOUBLE_EQ(w.GetLength(), c.length);
        // These two bounds check the range for every case, not only the ones listed in the table.
        EXPECT_GE(w.GetDirection(), 0.0);
        EXPECT_LT(w.GetDirection(), 2 * Pi);
    }
}

// Traced numbers: with thickness 0.3 and offset 0.1, side 1 lies 0.1 from the reference line and
// side 0 lies 0.3 - 0.1 = 0.2 from it.
TEST_F(WallDataModel, SideDistancesFlipAndCompositeComeFromTheRecord) {
    const API_Guid guid = t.Add(
        Wall("w", {1, 2}, {4, 6}, R"("thickness": 0.3, "offset": 0.1, "flipped": true, "composite": 3)"));
    const WallData w(guid);
    EXPECT_NEAR(w.GetRefToSide0(), 0.2, RoundingTolerance);
    EXPECT_DOUBLE_EQ(w.GetRefToSide1(), 0.1);
    EXPECT_TRUE(w.IsFlipped());
    EXPECT_EQ(w.GetComposite().compositeIndex, 3);
    // The composite index is read from the record, but its data is not loaded at construction.
    EXPECT_FALSE(w.GetComposite().loaded);
    EXPECT_EQ(w.GetBegPoint(), Geometry::Point2d(1, 2));
    EXPECT_EQ(w.GetEndPoint(), Geometry::Point2d(4, 6));
    EXPECT_EQ(w.GetWallElement().header.guid, guid);
    // Side polygons and the model stay empty until the side computation runs.
    EXPECT_TRUE(w.GetSidePolygons().empty());
    EXPECT_TRUE(w.GetModel().GetBodies().empty()) << "the model is read by the side computation";
}

// A record passed in by the caller is stored as it is. Points and length keep their defaults, and
// the composite index stays 0 even though the record holds 7.
TEST_F(WallDataModel, ARecordGivenByTheCallerIsKeptAndNothingIsDerived) {
    API_Element record{};
    record.header.typeID = API_WallID;
    record.wall.begC = {1, 1};
    record.wall.endC = {4, 1};
    record.wall.thickness = 0.3;
    record.wall.composite = 7;
    const WallData w(record);
    EXPECT_EQ(w.GetWallElement().wall.endC.x, 4.0);
    EXPECT_EQ(w.GetBegPoint(), Geometry::Point2d());
    EXPECT_EQ(w.GetLength(), 0.0);
    EXPECT_EQ(w.GetComposite().compositeIndex, 0);
}

TEST_F(WallDataModel, ConnectedWallsComeListAfterList) {
    const API_Guid a = t.Add(Wall("a", {0, 0}, {5, 0}));
    // With no other walls in the host, the list is empty.
    EXPECT_TRUE(WallData(a).GetConnectedWalls().empty());
    const API_Guid x = t.Add(Wall("x", {4, -1}, {4, 1}));
    const API_Guid b = t.Add(Wall("b", {2.5, -3}, {2.5, 0}));
    const API_Guid c = t.Add(Wall("c", {5, 0}, {5, 4}));
    const API_Guid n = t.Add(Wall("n", {0, 3}, {0, 0}));
    const API_Guid r = t.Add(Wall("r", {1.5, 2}, {1.5, 0}));
    // The order is not the order in which the walls were added: n, added fourth, comes first and
    // x, added first, comes last.
    EXPECT_EQ(WallData(a).GetConnectedWalls(), (std::vector<API_Guid>{n, c, r, b, x}));
}

TEST_F(WallDataModel, OpeningsAreTheWindowsThenTheDoors) {
    const API_Guid w = t.Add(Wall("w", {0, 0}, {9, 0}));
    const API_Guid d = t.Add(Opening("d", "door", "w", 0.5, 0.9, 2.1, 0));
    const API_Guid w1 = t.Add(Opening("w1", "window", "w", 3, 1, 1, 1));
    const API_Guid w2 = t.Add(Opening("w2", "window", "w", 6, 1, 1, 1));
    // Windows come before doors whatever order they were added in: the door d, added first, ends
    // up last, and the two windows keep their own relative order.
    EXPECT_EQ(WallData(w).GetOpenings(), (std::vector<API_Guid>{w1, w2, d}));
}

TEST(WallVectorHelpers, ParallelTestAndItsPieces) {
    using V = Geometry::Vector2d;
    struct Case {
        V a;
        V b;
        bool parallel;
    };
    // A zero or near-zero vector, such as (1e-13, 0), counts as parallel to anything. The
    // tolerance lies between the y offsets 1e-5, which passes, and 1e-4, which fails.
    const Case cases[] = {
        {{0, 0}, {1, 2}, true},       {{1, 0}, {-3, 0}, true},    {{1, 0}, {1, 0.00001}, true},
        {{1, 0}, {1, 0.0001}, false}, {{1, 0}, {0, 1}, false},    {{2, 2}, {-1, -1}, true},
        {{1e-13, 0}, {0, 1}, true},   {{1, 0}, {1e-13, 0}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AreParallel(c.a, c.b), c.parallel)
            << c.a.x << "," << c.a.y << " / " << c.b.x << "," << c.b.y;

    // A zero or near-zero vector normalizes to (1,0), so there is no division by a vanishing
    // length.
    EXPECT_EQ(Normalize2D(V(0, 0)), V(1, 0));
    EXPECT_EQ(Normalize2D(V(0.0000000000005, 0)), V(1, 0));
    EXPECT_NEAR(Normalize2D(V(3, 4)).x, 0.6, RoundingTolerance);
    EXPECT_NEAR(Normalize2D(V(3, 4)).y, 0.8, RoundingTolerance);
    // The test works on the vector's length, not on each component: a length equal to 1e-12
    // passes, while (1e-12, 1e-12), of length √2·1e-12, fails.
    EXPECT_TRUE(IsNearZero2D(V(0.000000000001, 0), 1e-12));
    EXPECT_FALSE(IsNearZero2D(V(0.000000000001, 0.000000000001), 1e-12));
    EXPECT_FALSE(IsNearZero2D(V(0, 2e-12), 1e-12));
    // Cross2D is positive when b lies counterclockwise of a.
    EXPECT_EQ(Cross2D(V(1, 0), V(0, 1)), 1.0);
    EXPECT_EQ(Cross2D(V(0, 1), V(1, 0)), -1.0);
}

TEST(WallVectorHelpers, PointLineDistance) {
    // The line runs through the first two points. The result is unsigned, so (3,4) and (3,-4) both
    // give 4.
    EXPECT_DOUBLE_EQ(WallData::PointLineDistance(0, 0, 10, 0, 3, 4), 4.0);
    EXPECT_DOUBLE_EQ(WallData::PointLineDistance(0, 0, 10, 0, 3, -4), 4.0);
    EXPECT_NEAR(WallData::PointLineDistance(0, 0, 1, 1, 1, 0), std::sqrt(0.5), RoundingTolerance);
}

// ---- a host whose relation lists claim more entries than their handles hold

GSErrCode OverclaimingRelations(API_Token, const API_Guid*, API_ElemTypeID, API_WallRelation* rel, Int32) {
    // Allocates a cleared handle with room for exactly one item and fills in that one guid.
    rel->conEnd = reinterpret_cast<API_ConnectionGuidItem**>(
        BMAllocateHandle(static_cast<Int32>(sizeof(API_ConnectionGuidItem)), ALLCLEAR, 0));
    (*rel->conEnd)[0].guid = sim::Project::GuidForId("claimed");
    // Claims 1000 end connections and 5 begin connections while holding only one item, to check
    // that reading stops at what the handles actually hold.
    rel->nConEnd = 1000;
    rel->nConBeg = 5; // and no handle at all
    return NoError;
}

TEST(WallDataHostAnswers, AListIsReadNoFurtherThanItsHandle) {
    sim::SimHost host;
    host.SetSlot(HostSlot::GetRelationData, reinterpret_cast<void*>(&OverclaimingRelations));
    std::string error;
    ASSERT_TRUE(host.LoadLinkedAddOn(&GetExportedFuncAddrs, &SetImportedFuncAddrs, testkit::LinkedAddOnPath(),
                                     &error));
    host.Start();
    API_Element record{};
    record.header.typeID = API_WallID;
    // Even a record passed in by the caller gets its connected walls from the host's relation
    // answer. Only the single stored guid comes back, and the begin list, which has no handle,
    // adds nothing.
    const WallData w(record);
    EXPECT_EQ(w.GetConnectedWalls(), std::vector<API_Guid>{sim::Project::GuidForId("claimed")});
}

} // namespace
