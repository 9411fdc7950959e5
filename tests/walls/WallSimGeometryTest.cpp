// The simulated host's walls: footprints and their clean-up, relation lists, openings, and which walls
// change along with another.

#include "WallTestSupport.hpp"

#include "gs/MemoryHandles.hpp"

using namespace walltest;

namespace {

// Corners are compared within this tolerance, but the closing point of an outline must equal the
// first point exactly.
constexpr double CoordTolerance = 1e-9;

// A copy of a wall relation's handles into vectors, so the relation can be disposed before any
// check runs. `lists` keeps the order begin, end, reference side, opposite side, other, and tests
// index it as 0 to 4.
struct Relation {
    std::vector<std::vector<API_Guid>> lists;
    std::vector<P2> outline; // coords[1..n]
    // `pends` holds `nSubPolys` + 1 offsets, starting with 0.
    std::vector<Int32> pends;
    std::vector<API_PolyArc> arcs;
};

// Copies the first `count` guids from the handle. A count of 0 gives an empty list without
// dereferencing the handle.
std::vector<API_Guid> ListOf(API_ConnectionGuidItem** handle, Int32 count) {
    std::vector<API_Guid> out;
    for (Int32 i = 0; i < count; ++i)
        out.push_back((*handle)[i].guid);
    return out;
}

Relation RelationOf(const API_Guid& wall) {
    API_WallRelation rel{};
    EXPECT_EQ(HostGetRelationData(wall, API_WallID, &rel, 0), NoError);
    Relation r;
    r.lists = {ListOf(rel.conBeg, rel.nConBeg), ListOf(rel.conEnd, rel.nConEnd),
               ListOf(rel.conRef, rel.nConRef), ListOf(rel.conOpp, rel.nConOpp),
               ListOf(rel.conOther, rel.nConOther)};
    // Coordinates are read from index 1 to `nCoords`; index 0 is skipped.
    for (Int32 i = 1; i <= rel.nCoords; ++i)
        r.outline.push_back({(*rel.coords)[i].x, (*rel.coords)[i].y});
    for (Int32 i = 0; i <= rel.nSubPolys; ++i)
        r.pends.push_back((*rel.pends)[i]);
    for (Int32 i = 0; i < rel.nArcs; ++i)
        r.arcs.push_back((*rel.parcs)[i]);
    // The relation is disposed only after everything is copied out.
    // `RelationHandlesAreReleasedByDispose` relies on this call releasing every handle the query
    // allocated.
    EXPECT_EQ(HostDisposeRelationData(&rel), NoError);
    return r;
}

// The outline must be the given corners plus a closing point, forming one contour. For four
// corners that is five points and `pends` {0, 5}.
void ExpectOutline(const Relation& r, const std::vector<P2>& corners) {
    // The size is asserted first so the loop below never reads past `outline`.
    ASSERT_EQ(r.outline.size(), corners.size() + 1);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        EXPECT_NEAR(r.outline[i].x, corners[i].x, CoordTolerance) << "corner " << i;
        EXPECT_NEAR(r.outline[i].y, corners[i].y, CoordTolerance) << "corner " << i;
    }
    EXPECT_EQ(r.outline.back().x, r.outline.front().x);
    EXPECT_EQ(r.outline.back().y, r.outline.front().y);
    EXPECT_EQ(r.pends, (std::vector<Int32>{0, static_cast<Int32>(corners.size() + 1)}));
}

// Shoelace formula over a closed point list whose last point repeats the first, so the pairs (i, i
// + 1) cover every edge. A positive result means counterclockwise. For (0, -0.3), (5, -0.3), (5,
// 0), (0, 0) and back, the area is 1.5.
double SignedArea(const std::vector<P2>& closed) {
    double a = 0.0;
    for (std::size_t i = 0; i + 1 < closed.size(); ++i)
        a += closed[i].x * closed[i + 1].y - closed[i + 1].x * closed[i].y;
    return a / 2.0;
}

class WallSimGeometry : public ::testing::Test {
protected:
    testkit::TestHost t{false};
};

// ---- footprints and outlines

struct FreeStandingCase {
    const char* name;
    bool flipped;
    double offset;
    // `thirdCorner` is the end end's corner on the other side. The outline runs firstCorner, (5,
    // firstCorner.y), thirdCorner, (0, thirdCorner.y).
    P2 firstCorner; // the begin end's corner on the right side
    P2 thirdCorner;
};

TEST_F(WallSimGeometry, FreeStandingOutlineHasFiveCounterClockwisePointsFromTheBeginEnd) {
    // Unflipped, the 0.3 body lies below the line, from -0.3 to 0, and an offset of 0.1 raises it
    // to -0.2 to 0.1. Flipped, it lies above, from 0 to 0.3, and the same offset lowers it to -0.1
    // to 0.2.
    const FreeStandingCase cases[] = {
        {"plain", false, 0.0, {0, -0.3}, {5, 0}},
        {"offset", false, 0.1, {0, -0.2}, {5, 0.1}},
        {"flipped", true, 0.0, {0, 0}, {5, 0.3}},
        {"flipped offset", true, 0.1, {0, -0.1}, {5, 0.2}},
    };
    int k = 0;
    for (const auto& c : cases) {
        // Each wall gets its own id and is removed at the end of its case, so walls on the same
        // line never meet one another.
        const std::string id = "w" + std::to_string(k++);
        const API_Guid wall = t.Add(Wall(id, {0, 0}, {5, 0},
                                         "\"flipped\": " + std::string(c.flipped ? "true" : "false") +
                                             ", \"offset\": " + Number(c.offset)));
        const Relation r = RelationOf(wall);
        ExpectOutline(r, {c.firstCorner, {5, c.firstCorner.y}, c.thirdCorner, {0, c.thirdCorner.y}});
        EXPECT_GT(SignedArea(r.outline), 0.0) << c.name;
        // A wall standing alone has all five relation lists empty.
        for (const auto& list : r.lists)
            EXPECT_TRUE(list.empty()) << c.name;
        t.Project().Remove(wall);
    }
}

TEST_F(WallSimGeometry, CornerOfTwoWallsIsMitred) {
    const API_Guid a = t.Add(Wall("a", {0, 0}, {5, 0}));
    const API_Guid c = t.Add(Wall("c", {5, 0}, {5, 4}));
    // The outer faces meet at (5.3, -0.3): a's outline reaches it and c's begins there, while the
    // inner corner stays at (5, 0).
    ExpectOutline(RelationOf(a), {{0, -0.3}, {5.3, -0.3}, {5, 0}, {0, 0}});
    ExpectOutline(RelationOf(c), {{5.3, -0.3}, {5.3, 4}, {5, 4}, {5, 0}});
    // a lists c among its end contacts (list 1), and c lists a among its begin contacts (list 0).
    EXPECT_EQ(RelationOf(a).lists[1], std::vector<API_Guid>{c});
    EXPECT_EQ(RelationOf(c).lists[0], std::vector<API_Guid>{a});
}

TEST_F(WallSimGeometry, ButtingWallStopsAtTheNearFaceAndBothListEachOther) {
    const API_Guid a = t.Add(Wall("a", {0, 0}, {5, 0}));
    const API_Guid b = t.Add(Wall("b", {2.5, -3}, {2.5, 0}, "\"thickness\": 0.2"));
    // b's end point is (2.5, 0) on a's reference line, but its outline stops at y = -0.3, a's near
    // face.
    ExpectOutline(RelationOf(b), {{2.7, -3}, {2.7, -0.3}, {2.5, -0.3}, {2.5, -3}});
    ExpectOutline(RelationOf(a), {{0, -0.3}, {5, -0.3}, {5, 0}, {0, 0}});
    const Relation ra = RelationOf(a);
    EXPECT_EQ(ra.lists[3], std::vector<API_Guid>{b}) << "b's end touches a's side 0 face";
    EXPECT_TRUE(ra.lists[2].empty());
    EXPECT_EQ(RelationOf(b).lists[1], std::vector<API_Guid>{a});

    // Flipped, a's side 1 lies where side 0 was.
    t.Get("a").record.wall.flipped = true;
    t.Get("a").record.wall.offset = 0.3;
    EXPECT_EQ(RelationOf(a).lists[2], std::vector<API_Guid>{b});
    EXPECT_TRUE(RelationOf(a).lists[3].empty());
}

// Each case builds its own project.
TEST(WallSimGeometryCases, CleanupNeedsBothWalls) {
    struct Case {
        const char* name;
        bool throughCleanup;
        bool buttCleanup;
        // With both cleanups on, b's body stops at a's near face (-0.3). With either one off, it
        // runs to its own end point at y = 0.
        double buttEnd; // where the butting wall's body ends
    };
    const Case cases[] = {
        {"both on", true, true, -0.3}, {"butting off", true, false, 0.0}, {"through off", false, true, 0.0}};
    for (const Case& c : cases) {
        testkit::TestHost h(false);
        h.Add(
            Wall("a", {0, 0}, {5, 0}, std::string("\"cleanup\": ") + (c.throughCleanup ? "true" : "false")));
        const API_Guid b = h.Add(
            Wall("b", {2.5, -3}, {2.5, 0},
                 std::string("\"thickness\": 0.2, \"cleanup\": ") + (c.buttCleanup ? "true" : "false")));
        ExpectOutline(RelationOf(b), {{2.7, -3}, {2.7, c.buttEnd}, {2.5, c.buttEnd}, {2.5, -3}});
        EXPECT_FALSE(RelationOf(b).lists[1].empty()) << c.name << ": the walls stay connected";
    }
}

TEST_F(WallSimGeometry, ThreeWallsEndingAtOnePointShareTheJoint) {
    // Reference lines on the faces: a's runs along its top face, b's and c's along their left faces.
    const API_Guid a = t.Add(Wall("a", {0, 0}, {5, 0}));
    const API_Guid b = t.Add(Wall("b", {5, 0}, {5, 4}));
    const API_Guid c = t.Add(Wall("c", {5, 0}, {5, -4}));
    // a stops at 4.7, the face of c that lies toward it, while b starts square at y = 0 across x
    // from 5 to 5.3.
    ExpectOutline(RelationOf(a), {{0, -0.3}, {4.7, -0.3}, {5, 0}, {0, 0}});
    ExpectOutline(RelationOf(b), {{5.3, 0}, {5.3, 4}, {5, 4}, {5, 0}});
    ExpectOutline(RelationOf(c), {{4.7, -0.3}, {4.7, -4}, {5, -4}, {5, 0}});
    EXPECT_EQ(RelationOf(a).lists[1], (std::vector<API_Guid>{b, c}));
    EXPECT_EQ(RelationOf(b).lists[0], (std::vector<API_Guid>{a, c}));
}

TEST_F(WallSimGeometry, OutlinesOfWallsInJointsOfThreeOrMoreHaveFiveOrSixCorners) {
    // A centred wall between two joints of three. At its begin end it meets two walls across: corner,
    // joint point, corner. At its end end e5 continues it: square on that side, a corner on the other.
    const std::string centred = "\"offset\": 0.15";
    const API_Guid mid = t.Add(Wall("mid", {0, 0}, {5, 0}, centred));
    t.Add(Wall("n0", {0, 0}, {0, 3}, centred));
    t.Add(Wall("s0", {0, 0}, {0, -3}, centred));
    const API_Guid n5 = t.Add(Wall("n5", {5, 0}, {5, 3}, centred));
    t.Add(Wall("e5", {5, 0}, {8, 0}, centred));
    ExpectOutline(RelationOf(mid), {{0.15, -0.15}, {5, -0.15}, {5, 0}, {4.85, 0.15}, {0.15, 0.15}, {0, 0}});
    ExpectOutline(RelationOf(n5), {{5.15, 0.15}, {5.15, 3}, {4.85, 3}, {4.85, 0.15}, {5, 0}});
    // Both outlines, with six and five corners, must still run counterclockwise.
    for (const auto& outline : {RelationOf(mid).outline, RelationOf(n5).outline})
        EXPECT_GT(SignedArea(outline), 0.0);
}

TEST_F(WallSimGeometry, CrossingWallsAreOtherContacts) {
    const API_Guid a = t.Add(Wall("a", {0, 0}, {5, 0}));
    const API_Guid x = t.Add(Wall("x", {2, -1}, {2, 1}));
    // x crosses a away from a's ends, so each wall lists the other only among other contacts (list
    // 4).
    EXPECT_EQ(RelationOf(a).lists[4], std::vector<API_Guid>{x});
    EXPECT_EQ(RelationOf(x).lists[4], std::vector<API_Guid>{a});
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(RelationOf(a).lists[k].empty());
}

TEST_F(WallSimGeometry, CurvedWallOutlineHasTwoArcs) {
    const API_Guid w = t.Add(Wall("w", {0, 0}, {4, 0}, "\"arc\": 1.0"));
    const Relation r = RelationOf(w);
    // Four corners plus the closing point.
    EXPECT_EQ(r.outline.size(), 5u);
    ASSERT_EQ(r.arcs.size(), 2u);
    // Arc indices count from 1, as the coordinates do. Each face is one arc, and the two are
    // walked in opposite directions, so their angles are 1.0 and -1.0.
    EXPECT_EQ(r.arcs[0].begIndex, 1);
    EXPECT_EQ(r.arcs[0].endIndex, 2);
    EXPECT_DOUBLE_EQ(r.arcs[0].arcAngle, 1.0);
    EXPECT_EQ(r.arcs[1].begIndex, 3);
    EXPECT_DOUBLE_EQ(r.arcs[1].arcAngle, -1.0);
}

TEST_F(WallSimGeometry, CurvedAndSlantedWallsJoinTheirNeighbours) {
    // A curved wall (turning clockwise over a 10 m chord, its inner face below) with a wall butting into
    // it from below, and a slanted wall meeting it at its begin point.
    const API_Guid arc = t.Add(Wall("arc", {0, 0}, {10, 0}, R"("arc": -1.0, "offset": 0.15)"));
    const API_Guid butt = t.Add(Wall("butt", {5, -4}, {5, 1.2}, R"("offset": 0.15)"));
    const API_Guid lean =
        t.Add(Wall("lean", {0, 0}, {0, -4}, R"("offset": 0.15, "slant": [1.3, 1.5707963267948966])"));
    const Relation ra = RelationOf(arc);
    EXPECT_EQ(ra.lists[0], std::vector<API_Guid>{lean});
    EXPECT_EQ(ra.lists[3], std::vector<API_Guid>{butt}) << "the inner face is side 0";
    EXPECT_EQ(RelationOf(butt).lists[1], std::vector<API_Guid>{arc});
    EXPECT_EQ(RelationOf(lean).lists[0], std::vector<API_Guid>{arc});
    // Mitred at its begin point, the curved wall's outline keeps two arcs between its four corners.
    ASSERT_EQ(ra.arcs.size(), 2u);
    EXPECT_EQ(ra.outline.size(), 5u);
    EXPECT_EQ(ra.arcs[0].begIndex, 1);
    EXPECT_EQ(ra.arcs[1].begIndex, 3);
    // The mitre at the begin point changes the first arc's angle away from the -1.0 given for the
    // wall.
    EXPECT_NE(ra.arcs[0].arcAngle, -1.0);
    EXPECT_GT(SignedArea(ra.outline), 0.0);
    // The butting wall ends on the segments of the curved wall's inner face: across a break at x = 5.
    EXPECT_EQ(RelationOf(butt).outline.size(), 6u);
}

TEST_F(WallSimGeometry, RelationHandlesAreReleasedByDispose) {
    const API_Guid a = t.Add(Wall("a", {0, 0}, {5, 0}));
    t.Add(Wall("b", {2.5, -3}, {2.5, 0}));
    // The count taken before the query must match the count after `RelationOf` has disposed its
    // relation.
    const Int64 before = BMLiveHandleCount();
    RelationOf(a);
    EXPECT_EQ(BMLiveHandleCount(), before);
}

TEST_F(WallSimGeometry, RelationsRefuseWhatTheHostDoesNotKnow) {
    const API_Guid slab = t.Add(R"({"id": "s", "type": "slab", "outline": [[0, 0], [1, 0], [1, 1]]})");
    const API_Guid wall = t.Add(Wall("w", {0, 0}, {5, 0}));
    API_WallRelation rel{};
    // A slab asked for as a wall gives `APIERR_BADELEMENTTYPE`, and a wall asked for as a slab
    // gives `APIERR_NOTSUPPORTED`. An unknown guid gives `APIERR_BADID`. After these refusals
    // `rel` still holds no handle.
    EXPECT_EQ(HostGetRelationData(slab, API_WallID, &rel, 0), APIERR_BADELEMENTTYPE);
    EXPECT_EQ(HostGetRelationData(wall, API_SlabID, &rel, 0), APIERR_NOTSUPPORTED);
    EXPECT_EQ(HostGetRelationData(sim::Project::GuidForId("nobody"), API_WallID, &rel, 0), APIERR_BADID);
    EXPECT_EQ(rel.conBeg, nullptr);
}

// ---- openings

TEST_F(WallSimGeometry, ConnectedElementsListWindowsAndDoorsOfTheWall) {
    const API_Guid w = t.Add(Wall("w", {0, 0}, {8, 0}));
    t.Add(Wall("other", {0, 5}, {8, 5}));
    const API_Guid d1 = t.Add(Opening("d1", "door", "w", 0.5, 0.9, 2.1, 0));
    const API_Guid w1 = t.Add(Opening("w1", "window", "w", 2, 1, 1, 1));
    const API_Guid w2 = t.Add(Opening("w2", "window", "w", 4, 1, 1, 1));
    // w3 sits in "other", so it must not appear in w's window list.
    t.Add(Opening("w3", "window", "other", 4, 1, 1, 1));
    GS::Array<API_Guid> windows, doors;
    EXPECT_EQ(HostGetConnectedElements(w, API_WindowID, &windows, 0, 0, APINULLGuid), NoError);
    EXPECT_EQ(HostGetConnectedElements(w, API_DoorID, &doors, 0, 0, APINULLGuid), NoError);
    ASSERT_EQ(windows.GetSize(), 2u);
    EXPECT_EQ(windows[0], w1);
    EXPECT_EQ(windows[1], w2);
    ASSERT_EQ(doors.GetSize(), 1u);
    EXPECT_EQ(doors[0], d1);
    GS::Array<API_Guid> none;
    // Only windows and doors can be asked for here; slabs are refused.
    EXPECT_EQ(HostGetConnectedElements(w, API_SlabID, &none, 0, 0, APINULLGuid), APIERR_NOTSUPPORTED);
}

// ---- walls that change along with another

TEST_F(WallSimGeometry, ChangedWithNamesTheNeighboursWhoseFootprintChanges) {
    const API_Guid a = t.Add(Wall("a", {0, 0}, {5, 0}));
    const API_Guid c = t.Add(Wall("c", {5, 0}, {5, 4}));
    // far stands 15 m from every other wall, so nothing moves with it.
    const API_Guid far = t.Add(Wall("far", {20, 0}, {25, 0}));
    // `changedWith` takes an element's guid and its state before the edit, or `nullptr`, and
    // returns the walls whose footprint differs.
    auto& changedWith = t.Host().changedWith;
    ASSERT_TRUE(changedWith);

    // Turning c changes a's mitre.
    sim::Element& ce = t.Get("c");
    // The copy is taken before the edit so `changedWith` can compare the old c with the new one.
    sim::Element before = ce;
    ce.record.wall.endC = {6, 4};
    EXPECT_EQ(changedWith(c, &before), std::vector<API_Guid>{a});

    // Raising c leaves every footprint as it was; so does an edit that changes nothing.
    before = ce;
    ce.record.wall.height = 4.0;
    EXPECT_TRUE(changedWith(c, &before).empty());
    before = ce;
    EXPECT_TRUE(changedWith(c, &before).empty());

    // A new wall at a's begin point mitres a; deleting it undoes that.
    const API_Guid n = t.Add(Wall("n", {0, 0}, {0, 3}));
    // For a newly added wall, `nullptr` stands in for the earlier state. Asking twice must give
    // the same answer, so the call does not use up what it reports.
    EXPECT_EQ(changedWith(n, nullptr), std::vector<API_Guid>{a});
    EXPECT_EQ(changedWith(n, nullptr), std::vector<API_Guid>{a}) << "asked again before the deletion";
    t.Project().Remove(n);
    EXPECT_TRUE(changedWith(far, nullptr).empty());

    // An edited window changes its wall.
    const API_Guid win = t.Add(Opening("win", "window", "a", 1, 1, 1, 1));
    // A window added in a counts as changing a, the wall that hosts it.
    EXPECT_EQ(changedWith(win, nullptr), std::vector<API_Guid>{a});
}

} // namespace
