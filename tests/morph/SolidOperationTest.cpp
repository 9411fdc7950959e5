// The simulated host's solid operation 'SSUB': a closed solid minus a convex one.

#include "MorphTestSupport.hpp"

#include "MorphCreation.hpp"

#include "api/APIErrors.hpp"

#include <cmath>

namespace {

using morphtest::BodyOfFaces;
using morphtest::BoxBody;
using morphtest::InUndoStep;
using morphtest::ModelOf;
using morphtest::Point;

// A wall-like slab 5 long (x), 0.3 thick (y from -0.3 to 0) and 3 high, with an opening from x = 1 to 2
// and z = 1 to 2 through it: the side faces have a hole, the opening has four reveals.
LU_BodyPtr WallWithOpening(double dx = 0, double dy = 0, double dz = 0) {
    // Vertices 1 to 8 are the slab's corners and 9 to 16 the opening's corners. The face lists
    // below index them from 1.
    std::vector<Point> p = {{0, -.3, 0}, {5, -.3, 0}, {5, -.3, 3}, {0, -.3, 3}, {0, 0, 0},   {5, 0, 0},
                            {5, 0, 3},   {0, 0, 3},   {1, -.3, 1}, {2, -.3, 1}, {2, -.3, 2}, {1, -.3, 2},
                            {1, 0, 1},   {2, 0, 1},   {2, 0, 2},   {1, 0, 2}};
    // Shifts every point, so the same wall can be tested at another place.
    for (Point& q : p)
        q = Point{q[0] + dx, q[1] + dy, q[2] + dz};
    // Ten faces: two sides with a hole, bottom, top, two ends and four reveals. On the y = -0.3
    // side, the outer loop 1-2-3-4 runs counter-clockwise in x-z and the hole 9-12-11-10 runs
    // clockwise.
    return BodyOfFaces(p, {{{1, 2, 3, 4}, {9, 12, 11, 10}},
                           {{5, 8, 7, 6}, {13, 14, 15, 16}},
                           {{1, 5, 6, 2}},
                           {{4, 3, 7, 8}},
                           {{1, 4, 8, 5}},
                           {{2, 6, 7, 3}},
                           {{9, 10, 14, 13}},
                           {{12, 16, 15, 11}},
                           {{9, 13, 16, 12}},
                           {{10, 11, 15, 14}}});
}

class SolidOperation : public ::testing::Test {
protected:
    // Makes one morph from a model holding one body. at(0) throws if the host made none.
    API_Guid Morph(const LU_BodyPtr& body) { return CreateMorphs(ModelOf({body})).at(0); }
    API_Guid Box(const Point& lo, const Point& hi) { return Morph(BoxBody(lo, hi)); }

    GSErrCode Subtract(const API_Guid& target, const API_Guid& op, GS::Array<API_Guid>* results,
                       UInt32 selector = APISolid_Substract) {
        // The host's solid operation refuses to run outside an undo step (see NeedsAnUndoScope),
        // so every call is wrapped in one. The selector defaults to subtraction.
        return InUndoStep([&] { return HostSolidOperation(target, op, selector, results); });
    }
    // The one result of a subtraction, as a closed solid.
    sim::Solid Result(const API_Guid& target, const API_Guid& op) {
        GS::Array<API_Guid> results;
        EXPECT_EQ(Subtract(target, op, &results), NoError);
        // Anything other than exactly one result fails the test and returns an empty solid, which
        // has volume 0.
        if (results.GetSize() != 1) {
            ADD_FAILURE() << results.GetSize() << " results";
            return {};
        }
        GSErrCode err = NoError;
        // Reads the result back from the host as a closed solid, so an open or broken result
        // reports an error.
        sim::Solid solid = morphtest::HostSolid(t.Project(), results[0], &err);
        EXPECT_EQ(err, NoError) << "the result is a closed solid again";
        return solid;
    }
    // Faces facing `normal` whose every point lies in the plane normal . x = offset.
    std::vector<sim::SolidFace> FacesOn(const sim::Solid& solid, const sim::Point3& normal, double offset) {
        std::vector<sim::SolidFace> found;
        for (const auto& face : solid) {
            // A face counts only if its unit normal is within 1e-9 of the given one and every
            // point of every contour lies on the plane.
            const double dot = face.normal.x * normal.x + face.normal.y * normal.y + face.normal.z * normal.z;
            bool inPlane = dot > 1.0 - 1e-9;
            for (const auto& loop : face.contours)
                for (const auto& q : loop)
                    inPlane =
                        inPlane && std::abs(q.x * normal.x + q.y * normal.y + q.z * normal.z - offset) < 1e-9;
            if (inPlane)
                found.push_back(face);
        }
        return found;
    }
    testkit::TestHost t{false};
};

struct BoxCase {
    const char* name;
    Point lo, hi;  // the operator
    double volume; // what remains of the unit cube
};

TEST_F(SolidOperation, SubtractsABoxFromABox) {
    // Removed volumes: the corner and the pocket each take 0.5³ = 0.125. The slab takes 1 × 1 ×
    // 0.25, the hole 0.5 × 0.5 × 1, and the notch 0.5 × 1 × 0.5. The touching and far boxes take
    // nothing.
    const std::vector<BoxCase> cases = {
        {"a corner", {0.5, 0.5, 0.5}, {2, 2, 2}, 1.0 - 0.125},
        {"a slab off the top", {-1, -1, 0.75}, {2, 2, 2}, 0.75},
        {"a hole through the middle", {0.25, 0.25, -1}, {0.75, 0.75, 2}, 0.75},
        {"a pocket into one face", {0.25, 0.25, 0.5}, {0.75, 0.75, 2}, 1.0 - 0.125},
        {"flush with three faces", {0.5, 0.5, 0.5}, {1, 1, 1}, 1.0 - 0.125},
        {"touching from outside", {1, 0, 0}, {2, 1, 1}, 1.0},
        {"far away", {5, 5, 5}, {6, 6, 6}, 1.0},
        {"a notch along an edge", {0.5, -1, 0.5}, {2, 2, 2}, 0.75},
    };
    for (const auto& c : cases) {
        // A new cube and operator are made each round, because the operation keeps both inputs in
        // the project.
        const API_Guid cube = Box({0, 0, 0}, {1, 1, 1});
        const API_Guid op = Box(c.lo, c.hi);
        const sim::Solid rest = Result(cube, op);
        EXPECT_NEAR(morphtest::Volume(rest), c.volume, 1e-9) << c.name;
    }
}

TEST_F(SolidOperation, CutsAWallBackToAPlaneWithItsOpening) {
    const API_Guid wall = Morph(WallWithOpening());
    // A box of size 10 × 0.72 × 6 centred at (2.5, -0.64, 1.5) spans y from -1.0 to -0.28. It
    // removes the wall's strip from -0.3 to -0.28 and leaves it 0.28 thick.
    const API_Guid box = CreateBoxMorph(API_Coord3D{10, 0.72, 6}, API_Coord3D{2.5, -0.64, 1.5});
    // Counted after both morphs exist, so the one new handle is the result's body.
    const Int64 handlesBefore = BMLiveHandleCount();
    const sim::Solid rest = Result(wall, box);
    EXPECT_EQ(BMLiveHandleCount(), handlesBefore + 1) << "only the result's body";
    // (5 × 3 - 1 × 1 opening) × 0.28 = 3.92.
    EXPECT_NEAR(morphtest::Volume(rest), (15.0 - 1.0) * 0.28, 1e-9);
    // Normal (0, -1, 0) with offset 0.28 is the plane y = -0.28. That plane keeps a 14 area face:
    // 15 less the 1 × 1 opening.
    const auto cut = FacesOn(rest, sim::Point3{0, -1, 0}, 0.28);
    ASSERT_EQ(cut.size(), 1u) << "one face on the cut plane, facing out of the wall";
    EXPECT_EQ(cut[0].contours.size(), 2u) << "with the opening as its hole";
    EXPECT_NEAR(morphtest::Area(cut[0]), 14.0, 1e-9);
    // Offset 0.3 is the uncut side at y = -0.3.
    EXPECT_TRUE(FacesOn(rest, sim::Point3{0, -1, 0}, 0.3).empty()) << "the old side face is gone";
}

TEST_F(SolidOperation, GivesTheSameResultForAMovedPair) {
    const API_Guid wall = Morph(WallWithOpening(10, -3, 2));
    // Both the wall and the box centre are moved by (10, -3, 2). The cut plane moves to y = -3.28,
    // which with normal (0, -1, 0) is offset 3.28.
    const API_Guid box = CreateBoxMorph(API_Coord3D{10, 0.72, 6}, API_Coord3D{12.5, -3.64, 3.5});
    const sim::Solid rest = Result(wall, box);
    EXPECT_NEAR(morphtest::Volume(rest), (15.0 - 1.0) * 0.28, 1e-9);
    const auto cut = FacesOn(rest, sim::Point3{0, -1, 0}, 3.28);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_NEAR(morphtest::Area(cut[0]), 14.0, 1e-9);
}

TEST_F(SolidOperation, PlacesAnOperatorTurnedByItsMatrix) {
    // A square turned by 45 degrees about z around the unit cube's corner (1, 1): it takes the half of the
    // cube beyond the diagonal x + y = 1.
    const double h = std::sqrt(0.5);
    const API_Guid cube = Box({0, 0, 0}, {1, 1, 1});
    LU_BodyPtr square = BoxBody({-h, -h, -1}, {h, h, 2});
    // Rows are [rotation | translation]. A 45° turn about z, then a shift by (1, 1, 0), carries
    // the square's corners (±h, ±h) to (1, 0), (2, 1), (1, 2) and (0, 1). The resulting diamond
    // contains the cube's half with x + y ≥ 1.
    const LU_Body::Matrix3x4 turn{h, -h, 0, 1, h, h, 0, 1, 0, 0, 1, 0};
    const API_Guid op = Morph(std::make_shared<LU_Body>(
        square->GetVertices(), square->GetEdges(), square->GetPolygons(), square->GetNormals(), turn, 1));
    EXPECT_NEAR(morphtest::Volume(Result(cube, op)), 0.5, 1e-9);
}

TEST_F(SolidOperation, LeavesNoResultWhenTheOperatorTakesAll) {
    const API_Guid cube = Box({0, 0, 0}, {1, 1, 1});
    // The operator encloses the cube, so nothing remains. The operation still succeeds and is
    // journalled once.
    const API_Guid op = Box({-1, -1, -1}, {2, 2, 2});
    GS::Array<API_Guid> results;
    EXPECT_EQ(Subtract(cube, op, &results), NoError);
    EXPECT_TRUE(results.IsEmpty());
    ASSERT_EQ(t.Journal().Count("solidOperation"), 1u);
}

TEST_F(SolidOperation, MakesAMorphInModelCoordinatesAndKeepsBothElements) {
    const API_Guid cube = Box({0, 0, 0}, {1, 1, 1});
    // A box of size 1 centred at (1, 1, 1) takes the cube's [0.5, 1]³ corner.
    const API_Guid op = CreateBoxMorph(API_Coord3D{1, 1, 1}, API_Coord3D{1, 1, 1});
    GS::Array<API_Guid> results;
    ASSERT_EQ(Subtract(cube, op, &results), NoError);
    ASSERT_EQ(results.GetSize(), 1u);
    const sim::Element* made = t.Project().Find(results[0]);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->record.header.typeID, API_MorphID);
    // An identity tranmat means the result's geometry is held in model coordinates.
    const double identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(made->record.morph.tranmat[i], identity[i]);
    EXPECT_NE(t.Project().Find(cube), nullptr);
    EXPECT_NE(t.Project().Find(op), nullptr);
    EXPECT_NEAR(morphtest::Volume(morphtest::HostSolid(t.Project(), results[0])), 1.0 - 0.125, 1e-9);
    const sim::JournalEntry entry = t.Journal().OfKind("solidOperation").at(0);
    // The journal names the operation by its four-character code.
    EXPECT_EQ(entry.Text("operation"), "SSUB");
}

// An L-shaped prism: not convex.
LU_BodyPtr LShape() {
    // A 2 × 2 square without its [1, 2] × [1, 2] quarter, 1 high: volume 3.
    std::vector<Point> p = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0},
                            {0, 0, 1}, {2, 0, 1}, {2, 1, 1}, {1, 1, 1}, {1, 2, 1}, {0, 2, 1}};
    // The bottom face lists its vertices in reverse, so its normal points down.
    return BodyOfFaces(p, {{{1, 6, 5, 4, 3, 2}},
                           {{7, 8, 9, 10, 11, 12}},
                           {{1, 2, 8, 7}},
                           {{2, 3, 9, 8}},
                           {{3, 4, 10, 9}},
                           {{4, 5, 11, 10}},
                           {{5, 6, 12, 11}},
                           {{6, 1, 7, 12}}});
}

// One square: a morph that is an open surface.
LU_BodyPtr OpenSquare() {
    // One face with no others around it, so the body encloses no volume.
    return BodyOfFaces({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{{1, 2, 3, 4}}});
}

TEST_F(SolidOperation, AnswersAnErrorForWhatItCannotDo) {
    const API_Guid cube = Box({0, 0, 0}, {1, 1, 1});
    const API_Guid op = Box({0.5, 0.5, 0.5}, {2, 2, 2});
    const API_Guid lShape = Morph(LShape());
    const API_Guid open = Morph(OpenSquare());
    const API_Guid wall = t.Add(R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0]})");
    // A guid that no element in the project has.
    const API_Guid nowhere = APIGuidFromString("{11111111-2222-3333-4444-555555555555}");
    struct Case {
        const char* name;
        API_Guid target, op;
        UInt32 selector;
        GSErrCode expected;
    };
    const std::vector<Case> cases = {
        {"another operation", cube, op, FourCC("SADD"), APIERR_NOTSUPPORTED},
        {"a concave operator", cube, lShape, APISolid_Substract, APIERR_NOTSUPPORTED},
        {"an open target", open, op, APISolid_Substract, APIERR_NOTSUPPORTED},
        {"an open operator", cube, open, APISolid_Substract, APIERR_NOTSUPPORTED},
        {"a wall", wall, op, APISolid_Substract, APIERR_NOTSUPPORTED},
        {"an unknown target", nowhere, op, APISolid_Substract, APIERR_BADID},
        {"an unknown operator", cube, nowhere, APISolid_Substract, APIERR_BADID},
        {"the target itself", cube, cube, APISolid_Substract, APIERR_BADPARS},
    };
    // Taken before the failing calls, to show that none of them adds an element.
    const std::size_t elements = t.Project().Order().size();
    for (const auto& c : cases) {
        GS::Array<API_Guid> results;
        EXPECT_EQ(Subtract(c.target, c.op, &results, c.selector), c.expected) << c.name;
        EXPECT_TRUE(results.IsEmpty()) << c.name;
    }
    EXPECT_EQ(t.Project().Order().size(), elements) << "nothing made";
    // A concave target is fine: the operator takes 1.25 of the L's floor area over half its height.
    EXPECT_NEAR(morphtest::Volume(Result(lShape, op)), 3.0 - 1.25 * 0.5, 1e-9);
}

TEST_F(SolidOperation, NeedsAnUndoScope) {
    const API_Guid cube = Box({0, 0, 0}, {1, 1, 1});
    const API_Guid op = Box({0.5, 0.5, 0.5}, {2, 2, 2});
    GS::Array<API_Guid> results;
    // Called without InUndoStep, the host answers the scope error.
    EXPECT_EQ(HostSolidOperation(cube, op, APISolid_Substract, &results), APIERR_NEEDSUNDOSCOPE);
}

} // namespace
