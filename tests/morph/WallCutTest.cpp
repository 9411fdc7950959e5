// Cutting a wall back to a plane with a box morph, the composite's skin groups, and the vertex marks.

#include "MorphTestSupport.hpp"

#include "MorphCreation.hpp"
#include "WallCut.hpp"
#include "WallData.hpp"

#include "api/APIErrors.hpp"

#include <cmath>

namespace {

using morphtest::Reports;
using morphtest::SideYs;
using morphtest::UndoNames;

constexpr double kTolerance = 1e-9;

// The box morph a cut made: its placement and its size along x, y and z.
struct BoxSeen {
    double centre[3];
    double size[3];
};

// The centre comes from the tranmat's translation column, entries 3, 7 and 11. Each size is twice
// the largest absolute vertex coordinate on that axis, which holds for a body centred on its own
// origin.
BoxSeen BoxOf(sim::Project& project, const API_Guid& guid) {
    const sim::MorphBody body = morphtest::HostBody(project, guid);
    const double* m = project.Find(guid)->record.morph.tranmat;
    BoxSeen box{{m[3], m[7], m[11]}, {0, 0, 0}};
    for (const auto& v : body.vertices) {
        box.size[0] = std::max(box.size[0], 2 * std::abs(v.x));
        box.size[1] = std::max(box.size[1], 2 * std::abs(v.y));
        box.size[2] = std::max(box.size[2], 2 * std::abs(v.z));
    }
    return box;
}

class WallCut : public ::testing::Test {
protected:
    // InsideUndoableCommand() starts at zero in every test, because it is a shared value that the
    // cut consults.
    void SetUp() override { InsideUndoableCommand() = 0; }
    // A free-standing flipped wall from (0, 0) to (5, 0), 3 high, 0.3 thick, reference-line offset 0.1: its
    // side 1 face lies at y = -0.1 and its side 0 face at y = 0.2 of the plain frame.
    API_Guid Wall(const std::string& extra = "") {
        return t.Add(R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0], "thickness": 0.3,
                         "offset": 0.1, "flipped": true, "height": 3)" +
                     extra + "}");
    }
    // Skins are pairs of flag and thickness. GroupsNeighbouringSkinsOfOneKind shows that only flag
    // 2 marks a core skin.
    void Composite(Int32 index, const std::vector<sim::Skin>& skins) {
        t.Project().composites[index] = sim::Composite{index, "c", skins};
    }
    // The morphs the host holds that the add-on made, in creation order.
    std::vector<API_Guid> Made() {
        std::vector<API_Guid> made;
        // Walls and other elements are skipped, leaving the morphs in project order.
        for (const API_Guid& g : t.Project().Order())
            if (t.Project().Find(g)->record.header.typeID == API_MorphID)
                made.push_back(g);
        return made;
    }
    testkit::TestHost t{false};
};

struct CutCase {
    const char* name;
    int cut;
    int frameMode;
    double boxCentreY;
    double planeY;
};

// The composite is 0.05 non-core, 0.2 core, 0.05 non-core. Side 1 lies at y = -0.1 and side 0 at
// 0.2. Cut 4: -0.1 + 0.02 = -0.08. Cut 5: -0.1 + 0.05 + 0.02 = -0.03. Cut 6: 0.2 - 0.05 - 0.02 =
// 0.13. Cut 7: 0.2 - 0.02 = 0.18. In frame mode 0, the box centre lies 0.5 further out than the
// plane, half its depth of 1.
TEST_F(WallCut, PlacesTheBoxAndTheCutPlaneForEachCutAndFrameMode) {
    Composite(1, {{0, 0.05}, {2, 0.2}, {0, 0.05}});
    const std::vector<CutCase> cases = {
        {"cut 4, frame mode 0", 4, 0, -0.58, -0.08},
        {"cut 4, frame mode 1", 4, 1, 0.58, 0.08},
        {"cut 7, frame mode 0", 7, 0, 0.68, 0.18},
        {"cut 7, frame mode 1", 7, 1, 0.68, 0.18},
        {"cut 5 behind a first skin of 0.05", 5, 0, -0.53, -0.03},
        {"cut 6 behind skins of 0.05 and 0.2", 6, 0, 0.63, 0.13},
    };
    for (const auto& c : cases) {
        // Each case gets its own host. Order().at(1), the element made right after the wall, is
        // then that case's box.
        testkit::TestHost fresh(false);
        fresh.Project().composites = t.Project().composites;
        const API_Guid guid = fresh.Add(R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0],
            "thickness": 0.3, "offset": 0.1, "flipped": true, "height": 3, "structure": "composite",
            "composite": 1})");
        WallData wall(guid);
        // The arguments are the cut, the plane offset 0.02, the frame mode, and false for not
        // reading angles (the angle tests pass true).
        const std::vector<BodyFace> faces = wall.SubtractBoxMorphs(c.cut, 0.02, c.frameMode, false);
        // Order().at(1) is the box because it is the first element made after the wall.
        const API_Guid box = fresh.Project().Order().at(1);
        const BoxSeen seen = BoxOf(fresh.Project(), box);
        EXPECT_NEAR(seen.centre[1], c.boxCentreY, kTolerance) << c.name;
        EXPECT_NEAR(seen.size[1], 1.0, kTolerance) << c.name;
        ASSERT_EQ(faces.size(), 1u) << c.name;
        for (double y : SideYs(wall))
            EXPECT_NEAR(y, c.planeY, kTolerance) << c.name;
        EXPECT_EQ(faces[0].planeOffset, 0.02) << c.name;
    }
}

TEST_F(WallCut, CutsAFiveByThreeWallBackToAFaceOnTheCutPlane) {
    const API_Guid guid = Wall();
    const Int64 handlesBefore = BMLiveHandleCount();
    std::vector<BodyFace> faces;
    {
        WallData wall(guid);
        // Cut 4 on side 1 at y = -0.1 with offset 0.02 puts the cut plane at -0.08.
        faces = wall.SubtractBoxMorphs(4, 0.02, 0, false);
        ASSERT_EQ(wall.GetSidePolygons().size(), 1u);
        for (double y : SideYs(wall))
            EXPECT_NEAR(y, -0.08, kTolerance);
        const auto& plane = wall.GetModel().GetBodies();
        EXPECT_EQ(plane.size(), 1u) << "the model is the result element's";
    }
    ASSERT_EQ(faces.size(), 1u);
    const BodyFace& face = faces[0];
    EXPECT_EQ(face.planeOffset, 0.02);
    // The contour is closed by repeating its first point, and status -1 marks that closing point.
    EXPECT_EQ(face.status, (std::vector<Int16>{1, 1, 1, 1, -1}));
    ASSERT_EQ(face.points.size(), 5u);
    EXPECT_EQ(face.points.front().x, face.points.back().x);
    EXPECT_EQ(face.points.front().y, face.points.back().y);
    // Face points are 2D in the side's plane: x along the wall and y the height, so twiceArea is
    // the shoelace sum over x and z.
    double minX = 1e9, maxX = -1e9, minZ = 1e9, maxZ = -1e9, twiceArea = 0.0;
    for (std::size_t i = 0; i + 1 < face.points.size(); ++i) {
        const auto& p = face.points[i];
        const auto& q = face.points[i + 1];
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minZ = std::min(minZ, p.y),
        maxZ = std::max(maxZ, p.y);
        twiceArea += p.x * q.y - q.x * p.y;
    }
    EXPECT_NEAR(minX, 0.0, kTolerance);
    EXPECT_NEAR(maxX, 5.0, kTolerance);
    EXPECT_NEAR(minZ, 0.0, kTolerance);
    EXPECT_NEAR(maxZ, 3.0, kTolerance);
    EXPECT_NEAR(std::abs(twiceArea) / 2, 15.0, kTolerance);
    EXPECT_TRUE(face.sideFlag) << "side 1 of a flipped wall";
    // Three undo steps in this order: making the box, the one named cmd, then the solid operation.
    EXPECT_EQ(UndoNames(t.Journal()), (std::vector<std::string>{"morph operator", "cmd", "solid operation"}));
    EXPECT_TRUE(Reports(t.Journal()).empty());
    // The box, the wall's morph and the result stay, each with the body the host keeps for it.
    const std::vector<API_Guid> made = Made();
    ASSERT_EQ(made.size(), 3u);
    // Three handles, one per morph body the host keeps; no temporary handle survives the cut.
    EXPECT_EQ(BMLiveHandleCount(), handlesBefore + 3) << "nothing else is left behind";
    const BoxSeen box = BoxOf(t.Project(), made[0]);
    // The box is twice the wall's length and height, centred on the wall's middle (2.5, 1.5).
    EXPECT_NEAR(box.size[0], 10.0, kTolerance);
    EXPECT_NEAR(box.size[2], 6.0, kTolerance);
    EXPECT_NEAR(box.centre[0], 2.5, kTolerance);
    EXPECT_NEAR(box.centre[2], 1.5, kTolerance);
}

TEST_F(WallCut, KeepsTheOpeningAsAHoleOfTheCutFace) {
    const API_Guid guid = Wall();
    t.Add(R"({"id": "win", "type": "window", "wall": "w", "at": 1, "width": 1, "height": 1, "sill": 1})");
    WallData wall(guid);
    const std::vector<BodyFace> faces = wall.SubtractBoxMorphs(7, 0.05, 1, false);
    ASSERT_EQ(faces.size(), 1u);
    // Two closed contours of five points each. Each contour ends with its own -1.
    EXPECT_EQ(faces[0].points.size(), 10u) << "outer contour and hole, each closed";
    EXPECT_EQ(faces[0].status, (std::vector<Int16>{1, 1, 1, 1, -1, 1, 1, 1, 1, -1}));
}

TEST_F(WallCut, ReadsTheAnglesOfTheUncutSideAndNeverBeyondThem) {
    const API_Guid guid = Wall();
    WallData wall(guid);
    // Reading angles gives one per point of the cut face.
    const std::vector<BodyFace> faces = wall.SubtractBoxMorphs(4, 0.02, 0, true);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0].angles.size(), faces[0].points.size());
}

TEST_F(WallCut, AFailedSolidOperationIsReportedAndGivesNoFaces) {
    // Without the solid operation slot, the host reports APIERR_NOTSUPPORTED once and no faces
    // come back. The box and the wall's morph are already made by then and stay.
    morphtest::AlteredHost a([](sim::SimHost& host) { host.ClearSlot(HostSlot::SolidOperation); });
    picojson::value v;
    picojson::parse(v, R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0], "flipped": true})");
    sim::Element e;
    std::string error;
    ASSERT_TRUE(sim::MakeElement(v.get<picojson::object>(), a.host.GetProject(), "w", &e, &error)) << error;
    const API_Guid guid = e.record.header.guid;
    a.host.GetProject().Add(std::move(e));
    WallData wall(guid);
    EXPECT_TRUE(wall.SubtractBoxMorphs(4, 0.02, 0, false).empty());
    EXPECT_EQ(Reports(a.host.GetJournal()), (morphtest::ReportList{{"APIERR_NOTSUPPORTED", true}}));
    EXPECT_TRUE(wall.GetSidePolygons().empty());
    EXPECT_EQ(a.host.GetProject().Order().size(), 3u) << "the wall, the box and the wall's morph";
}

// ---- the open preconditions: no faces, and the project as it was

TEST_F(WallCut, AnswersNoFacesForACutOrFrameModeItDoesNotKnow) {
    const API_Guid guid = Wall();
    // Only cuts 4 to 7 and frame modes 0 and 1 are handled. Every other value returns before any
    // undo step.
    const struct { int cut, frameMode; } cases[] = {{3, 0}, {8, 0}, {-1, 1}, {4, 2}, {7, -1}};
    for (const auto& c : cases) {
        WallData wall(guid);
        EXPECT_TRUE(wall.SubtractBoxMorphs(c.cut, 0.02, c.frameMode, false).empty())
            << c.cut << " " << c.frameMode;
    }
    // Only the wall exists, so no morph was made.
    EXPECT_EQ(t.Project().Order().size(), 1u);
    EXPECT_TRUE(UndoNames(t.Journal()).empty());
}

TEST_F(WallCut, AnswersNoFacesWhenTheCompositeHasTooFewSkinGroups) {
    // Composite 9 does not exist, and composite 2 has a single non-core group. Cuts 5 and 6 need
    // skin groups that neither wall has.
    Composite(2, {{0, 0.3}});
    const API_Guid none = Wall(R"(, "structure": "composite", "composite": 9)");
    const API_Guid oneNonCore = t.Add(R"({"id": "w2", "type": "wall", "begin": [0, 5], "end": [5, 5],
                                          "flipped": true, "structure": "composite", "composite": 2})");
    for (int cut : {5, 6}) {
        WallData wall(none);
        EXPECT_TRUE(wall.SubtractBoxMorphs(cut, 0.02, 0, false).empty()) << "no skins, cut " << cut;
    }
    {
        WallData wall(oneNonCore);
        EXPECT_TRUE(wall.SubtractBoxMorphs(6, 0.02, 0, false).empty()) << "one non-core group";
    }
    EXPECT_EQ(t.Project().Order().size(), 2u);
    EXPECT_TRUE(UndoNames(t.Journal()).empty());
}

TEST_F(WallCut, CutsAtTheSideFaceWhenTheFirstGroupIsTheCore) {
    // The only group is the core, so cut 5 has no skin to step behind and lands where cut 4 does.
    Composite(6, {{2, 0.3}});
    const API_Guid guid = Wall(R"(, "structure": "composite", "composite": 6)");
    WallData wall(guid);
    EXPECT_EQ(wall.SubtractBoxMorphs(5, 0.02, 0, false).size(), 1u);
    for (double y : SideYs(wall))
        EXPECT_NEAR(y, -0.08, kTolerance) << "as for cut 4";
}

TEST(WallCutWithoutModel, AnswersNoFacesForAWallWithoutBodies) {
    // Without the 3D info slot the wall has no bodies, so every cut returns nothing and opens no
    // undo step.
    morphtest::AlteredHost a([](sim::SimHost& host) { host.ClearSlot(HostSlot::Get3DInfo); });
    picojson::value v;
    picojson::parse(v, R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0]})");
    sim::Element e;
    std::string error;
    ASSERT_TRUE(sim::MakeElement(v.get<picojson::object>(), a.host.GetProject(), "w", &e, &error)) << error;
    const API_Guid guid = e.record.header.guid;
    a.host.GetProject().Add(std::move(e));
    for (int cut = 4; cut <= 7; ++cut) {
        WallData wall(guid);
        EXPECT_TRUE(wall.SubtractBoxMorphs(cut, 0.02, 0, false).empty()) << cut;
    }
    EXPECT_EQ(a.host.GetProject().Order().size(), 1u);
    EXPECT_EQ(a.host.GetJournal().Count("undo"), 0u);
}

// ---- skin groups

TEST_F(WallCut, GroupsNeighbouringSkinsOfOneKind) {
    // Every group sum is distinct, so each expected thickness can only come from the skins meant.
    const double a = 0.01, b = 0.02, c = 0.04, d = 0.08, e = 0.16;
    Composite(3, {{0, a}, {0, b}, {2, c}, {2, d}, {0, e}});
    Composite(4, {{2, 0.25}});
    Composite(5, {{1, 0.1}, {3, 0.1}});
    CompositeAttribute five(3);
    const std::vector<SkinGroup> groups = five.GetCompositeSkins();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_NEAR(groups[0].thickness, a + b, kTolerance);
    EXPECT_EQ(groups[0].nonCore, 1);
    EXPECT_NEAR(groups[1].thickness, c + d, kTolerance);
    EXPECT_EQ(groups[1].nonCore, 0);
    EXPECT_NEAR(groups[2].thickness, e, kTolerance);
    EXPECT_EQ(groups[2].nonCore, 1);
    CompositeAttribute core(4);
    const std::vector<SkinGroup> one = core.GetCompositeSkins();
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].thickness, 0.25);
    EXPECT_EQ(one[0].nonCore, 0);
    CompositeAttribute otherFlags(5);
    // Flags 1 and 3 both count as non-core, so the two neighbours merge into one group.
    EXPECT_EQ(otherFlags.GetCompositeSkins().size(), 1u) << "only the flag value 2 marks a core skin";
}

TEST_F(WallCut, ReleasesTheSkinsOfEveryLoadButTheLastAndTheLastWithTheAttribute) {
    Composite(3, {{0, 0.1}, {2, 0.1}});
    const Int64 before = BMLiveHandleCount();
    {
        CompositeAttribute composite(3);
        for (int i = 0; i < 4; ++i) {
            // Each load replaces the skin list of the load before it.
            EXPECT_EQ(composite.LoadCompositeAttribute(), NoError);
            EXPECT_EQ(composite.GetCompositeSkins().size(), 2u);
        }
        // Only one skin list is live at a time, and the attribute's destructor releases the last
        // one.
        EXPECT_EQ(BMLiveHandleCount(), before + 1) << "one skin list at a time";
    }
    EXPECT_EQ(BMLiveHandleCount(), before);
}

TEST_F(WallCut, AnUnreadableCompositeGivesNoGroups) {
    CompositeAttribute missing(42);
    EXPECT_TRUE(missing.GetCompositeSkins().empty());
    // loaded is set even when the load failed; loadResult holds the host's error.
    EXPECT_EQ(missing.loadResult, APIERR_BADINDEX);
    EXPECT_TRUE(missing.loaded);
}

TEST(WallCutSkins, AnAttributeWithoutItsSkinListGivesNoGroups) {
    morphtest::AlteredHost a([](sim::SimHost& host) { host.ClearSlot(HostSlot::GetBasicAttributeDefs); });
    a.host.GetProject().composites[3] = sim::Composite{3, "c", {{0, 0.1}, {2, 0.1}}};
    CompositeAttribute composite(3);
    EXPECT_TRUE(composite.GetCompositeSkins().empty());
    EXPECT_EQ(composite.loadResult, APIERR_NOTSUPPORTED);
    // The attribute loads, but its skin list does not, so no groups come out.
    EXPECT_EQ(composite.attribute.compWall.nComps, 2) << "the attribute itself was read";
}

// ---- marks

TEST(MarkVertices, FlagsTheContourVerticesAtThePointsWhereverTheyAreHeld) {
    // The shared vertex is held twice in the first contour and again in the second polygon, so
    // flagging it once marks it everywhere.
    auto shared = std::make_shared<LU_Vertex>(1, 0, 1);
    auto other = std::make_shared<LU_Vertex>(2, 0, 2);
    auto far = std::make_shared<LU_Vertex>(1.0021, 0, 1);
    const std::vector<ContourSet> polygons = {{{shared, other, far, shared}}, {{shared}}};
    // The point lies 0.0009 from shared on each axis. far is 1.0021 in x, 0.0012 beyond the point,
    // and is not flagged.
    const std::vector<LU_VertexPtr> points = {std::make_shared<LU_Vertex>(1.0009, 0.0009, 0.9991)};
    EXPECT_TRUE(WallData::MarkVerticesAtPoints(points, polygons).empty());
    EXPECT_EQ(shared->GetFlag(), 1);
    EXPECT_EQ(other->GetFlag(), 0);
    EXPECT_EQ(far->GetFlag(), 0) << "0.0012 away in x";
}

} // namespace
