// Morphs made from the 3D body model, the box morph, and running work as an undo step.

#include "MorphTestSupport.hpp"

#include "MorphCreation.hpp"

#include "api/APIErrors.hpp"

#include <stdexcept>

namespace {

using morphtest::BodyOfFaces;
using morphtest::BoxBody;
using morphtest::HostBody;
using morphtest::HostSolid;
using morphtest::ModelOf;
using morphtest::Reports;
using morphtest::UndoNames;

class MorphCreation : public ::testing::Test {
protected:
    void SetUp() override {
        // InsideUndoableCommand is a global flag that an earlier test may leave set. Clearing it,
        // and clearing the debug output, keeps each test's undo steps and "Created edges" lines
        // its own.
        InsideUndoableCommand() = 0;
        GS::DebugOutput::Clear();
    }
    void TearDown() override {
        // Every test must leave the flag clear and all body data disposed, counted from zero
        // rather than from a starting value.
        EXPECT_EQ(InsideUndoableCommand(), 0);
        EXPECT_EQ(sim::LiveBodyDataCount(), 0);
    }
    // Live handles beyond the bodies that the host keeps for its morphs.
    Int64 LooseHandles() {
        // Each element holding a morph body accounts for one live handle. For example, after three
        // morphs with nothing else open, 3 live handles less 3 kept gives 0.
        Int64 kept = 0;
        for (const sim::Element* e : t.Project().All())
            kept += e->morphBody != nullptr;
        return BMLiveHandleCount() - kept;
    }
    testkit::TestHost t{false};
};

std::vector<std::string> CreatedEdgeLines() {
    std::vector<std::string> lines;
    // rfind with start position 0 can only match at the front, so this keeps just the lines that
    // begin with the prefix.
    for (const auto& line : GS::DebugOutput::Lines())
        if (line.rfind("Created edges: ", 0) == 0)
            lines.push_back(line);
    return lines;
}

TEST_F(MorphCreation, MakesOneMorphPerBodyEachInAnUndoStepCmd) {
    const Int64 looseBefore = LooseHandles();
    // Boxes of 1×1×1, 1×2×1 and 1×1×5 have volumes 1, 2 and 5, so any mix-up of bodies shows in
    // the volume check.
    const LU_Element3D model = ModelOf({BoxBody({0, 0, 0}, {1, 1, 1}, 1), BoxBody({2, 0, 0}, {3, 2, 1}, 2),
                                        BoxBody({0, 3, 0}, {1, 4, 5}, 3)});
    const std::vector<API_Guid> guids = CreateMorphs(model);
    ASSERT_EQ(guids.size(), 3u);
    // CreateMorphs opens one undo step named cmd for each body, not one step for the whole model.
    EXPECT_EQ(UndoNames(t.Journal()), (std::vector<std::string>{"cmd", "cmd", "cmd"}));
    EXPECT_EQ(t.Project().Order(), guids) << "one morph per body, in body order";
    const double volumes[3] = {1.0, 2.0, 5.0};
    for (std::size_t i = 0; i < 3; ++i) {
        GSErrCode err = NoError;
        // HostSolid reports through err whether the body, placed by its stored matrix, forms a
        // closed solid.
        const sim::Solid solid = HostSolid(t.Project(), guids[i], &err);
        EXPECT_EQ(err, NoError) << "body " << i << " is a closed solid";
        EXPECT_EQ(solid.size(), 6u);
        const sim::MorphBody body = HostBody(t.Project(), guids[i]);
        EXPECT_NEAR(morphtest::Volume(solid), volumes[i], 1e-12) << "body " << i;
        // Every polygon gets material 1 with its override flag set.
        for (const auto& p : body.polygons) {
            EXPECT_EQ(p.material.attributeIndex, 1);
            EXPECT_TRUE(p.material.overridden);
        }
    }
    EXPECT_TRUE(Reports(t.Journal()).empty());
    EXPECT_EQ(LooseHandles(), looseBefore) << "memos and body data are released";
}

TEST_F(MorphCreation, AModelWithoutBodiesMakesNothing) {
    t.Host().ResetCallCounts();
    EXPECT_TRUE(CreateMorphs(LU_Element3D()).empty());
    // An empty model makes no host call at all.
    EXPECT_EQ(t.Host().TotalCalls(), 0u);
}

// A triangle with a triangular hole: references 1, 2, 3, separator, -7, -6, -5. Edge 4 belongs to no
// polygon; it is there so that the hole's edges are 5 to 7.
LU_BodyPtr TriangleWithHole() {
    // Model numbers run from 1, so vertex i + 1 sits at points[i], and the edge ends below
    // subtract 1 to index v.
    LU_VertexList v;
    const double points[6][3] = {{0, 0, 0}, {6, 0, 0}, {0, 6, 0}, {1, 1, 0}, {3, 1, 0}, {1, 3, 0}};
    for (int i = 0; i < 6; ++i)
        v.push_back(std::make_shared<LU_Vertex>(points[i][0], points[i][1], points[i][2], i + 1));
    const int ends[7][2] = {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {4, 5}, {5, 6}, {6, 4}};
    LU_EdgeList e;
    for (int i = 0; i < 7; ++i)
        e.push_back(std::make_shared<LU_Edge>(v[ends[i][0] - 1], v[ends[i][1] - 1], i + 1, false));
    // The hole runs edge 7 reversed (4→6), edge 6 reversed (6→5) and edge 5 reversed (5→4). That
    // is clockwise seen from +z, the opposite direction to the outer loop 1→2→3.
    EdgeRefList refs{{e[0], false}, {e[1], false}, {e[2], false}, {MakeSeparatorEdge(), false},
                     {e[6], true},  {e[5], true},  {e[4], true}};
    // The polygon's vertices follow the same walk: the outer loop 1, 2, 3, then the hole 4, 6, 5.
    LU_VertexList pv{v[0], v[1], v[2], v[3], v[5], v[4]};
    auto normal = std::make_shared<LU_Vertex>(0, 0, 1, 1);
    auto polygon = std::make_shared<LU_Polygon>(refs, pv, normal, false, 1);
    return std::make_shared<LU_Body>(v, e, LU_PolygonList{polygon}, LU_VertexList{normal},
                                     LU_Body::Matrix3x4{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}, 1);
}

TEST_F(MorphCreation, PassesSeparatorsAsZeroAndWritesTheEdgeList) {
    const std::vector<API_Guid> guids = CreateMorphs(ModelOf({TriangleWithHole()}));
    ASSERT_EQ(guids.size(), 1u);
    const sim::MorphBody body = HostBody(t.Project(), guids[0]);
    ASSERT_EQ(body.polygons.size(), 1u);
    // The model's separator edge arrives at the host as reference 0, and reversed edges arrive as
    // negatives.
    EXPECT_EQ(body.polygons[0].edges, (std::vector<Int32>{1, 2, 3, 0, -7, -6, -5}));
    // Each reference is followed by a tab, and the line ends with a newline.
    EXPECT_EQ(GS::DebugOutput::Text().find("Created edges: 1\t2\t3\t0\t-7\t-6\t-5\t\n") != std::string::npos,
              true)
        << GS::DebugOutput::Text();
    // Exactly one such line is written per morph made.
    EXPECT_EQ(CreatedEdgeLines().size(), 1u);
}

TEST_F(MorphCreation, ShiftsTheModelsVertexNumbersToTheHostsFromZero) {
    LU_BodyPtr box = BoxBody({0, 0, 0}, {1, 1, 1});
    // Vertex 9 and an edge from vertex 4 to it, used by no polygon.
    LU_VertexList vertices = box->GetVertices();
    vertices.push_back(std::make_shared<LU_Vertex>(5, 5, 5, 9));
    LU_EdgeList edges = box->GetEdges();
    // vertices[3] is model vertex 4 and vertices[8] is vertex 9, so the host, counting from 0,
    // must see 3 and 8.
    edges.push_back(std::make_shared<LU_Edge>(vertices[3], vertices[8], 13, false));
    auto body = std::make_shared<LU_Body>(vertices, edges, box->GetPolygons(), box->GetNormals(),
                                          box->GetTransformation(), 1);
    const std::vector<API_Guid> guids = CreateMorphs(ModelOf({body}));
    const sim::MorphBody built = HostBody(t.Project(), guids.at(0));
    // The box's 12 edges plus this one, so an edge no polygon uses is still sent, as is the lone
    // vertex 9.
    ASSERT_EQ(built.edges.size(), 13u);
    EXPECT_EQ(built.edges[12].vert1, 3);
    EXPECT_EQ(built.edges[12].vert2, 8);
    EXPECT_EQ(built.vertices.size(), 9u);
}

TEST_F(MorphCreation, SendsVerticesAsTheyStandAndKeepsTheStoredMatrix) {
    const LU_Body::Matrix3x4 stored{1, 0, 0, 10, 0, 1, 0, 20, 0, 0, 1, 30};
    // A tetrahedron whose stored matrix translates by (10, 20, 30).
    LU_BodyPtr body = BodyOfFaces({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                  {{{1, 3, 2}}, {{1, 2, 4}}, {{1, 4, 3}}, {{2, 3, 4}}}, 1, stored);
    LU_Element3D model = ModelOf({body});
    // Translate moves the vertices, so vertex 4 at (0, 0, 1) now has z equal to 3.
    model.Translate(0, 0, 2);
    const std::vector<API_Guid> guids = CreateMorphs(model);
    const sim::MorphBody built = HostBody(t.Project(), guids.at(0));
    EXPECT_EQ(built.vertices[3].z, 3.0) << "moved by the translation";
    // Had the stored matrix been applied to the vertices, z would read 33. Instead the matrix goes
    // unchanged into tranmat.
    const sim::Element* morph = t.Project().Find(guids[0]);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(morph->record.morph.tranmat[i], stored[static_cast<std::size_t>(i)]) << i;
}

// ---- the box

TEST_F(MorphCreation, BuildsTheBoxAroundTheOriginAndPlacesItByTheMatrix) {
    const Int64 looseBefore = LooseHandles();
    // The size (2, 1, 4) gives a box about the origin from -1 to 1 in x, -0.5 to 0.5 in y and -2
    // to 2 in z. The position (0.5, 0, 2) goes into the matrix's translation entries 3, 7 and 11.
    const API_Guid guid = CreateBoxMorph(API_Coord3D{2, 1, 4}, API_Coord3D{0.5, 0, 2});
    ASSERT_NE(guid, APINULLGuid);
    // The box gets one undo step of its own.
    EXPECT_EQ(UndoNames(t.Journal()), std::vector<std::string>{"morph operator"});
    const sim::MorphBody box = HostBody(t.Project(), guid);
    ASSERT_EQ(box.vertices.size(), 8u);
    EXPECT_EQ(box.vertices[0].x, 1.0);
    EXPECT_EQ(box.vertices[0].y, 0.5);
    EXPECT_EQ(box.vertices[0].z, -2.0);
    EXPECT_EQ(box.vertices[7].x, -1.0);
    EXPECT_EQ(box.vertices[7].y, -0.5);
    EXPECT_EQ(box.vertices[7].z, 2.0);
    const double* m = t.Project().Find(guid)->record.morph.tranmat;
    const double expected[12] = {1, 0, 0, 0.5, 0, 1, 0, 0, 0, 0, 1, 2};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(m[i], expected[i]) << i;
    // The memo and body data handles are released; only the morph's own body handle remains.
    EXPECT_EQ(LooseHandles(), looseBefore);
}

TEST_F(MorphCreation, BuildsTheBoxFromTheTablesAsAClosedConvexSolid) {
    const API_Guid guid = CreateBoxMorph(API_Coord3D{2, 1, 4}, API_Coord3D{0.5, 0, 2});
    const sim::MorphBody box = HostBody(t.Project(), guid);
    // Edge k in this list is referenced by the host as k + 1. For example, Q0 {-4, 1, 2, -3} runs
    // the fourth edge backwards 3→0, then 0→1, then 1→2, then the third edge backwards 2→3, giving
    // the loop V3, V0, V1, V2.
    const std::vector<std::pair<Int32, Int32>> edges = {{0, 1}, {1, 2}, {3, 2}, {0, 3}, {4, 0}, {5, 3},
                                                        {4, 5}, {6, 4}, {1, 6}, {6, 7}, {2, 7}, {7, 5}};
    ASSERT_EQ(box.edges.size(), edges.size());
    for (std::size_t i = 0; i < edges.size(); ++i) {
        EXPECT_EQ(box.edges[i].vert1, edges[i].first) << "E" << i;
        EXPECT_EQ(box.edges[i].vert2, edges[i].second) << "E" << i;
    }
    ASSERT_EQ(box.polygons.size(), 6u);
    EXPECT_EQ(box.polygons[0].edges, (std::vector<Int32>{-4, 1, 2, -3}));
    // Q5 {-10, 8, 7, -12} closes too: 7→6, 6→4, 4→5, 5→7.
    EXPECT_EQ(box.polygons[5].edges, (std::vector<Int32>{-10, 8, 7, -12}));
    // Normal references count from 1, so reference 1 names N0, the -z normal.
    EXPECT_EQ(box.polygons[0].normal, 1) << "Q0 names N0";
    EXPECT_EQ(box.normals[0].z, -1.0);
    EXPECT_EQ(box.normals[1].x, -1.0) << "N1 is there though no quad names it";
    for (const auto& p : box.polygons)
        EXPECT_EQ(p.material.attributeIndex, 75);
    GSErrCode err = NoError;
    const sim::Solid solid = HostSolid(t.Project(), guid, &err);
    EXPECT_EQ(err, NoError) << "closed, every quad facing out";
    EXPECT_TRUE(sim::IsConvex(solid));
    // Outward normals in quad order: -z, +y, +x, -y, -x, +z.
    const double normals[6][3] = {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, {0, 0, 1}};
    // The solid's faces come out in quad order, so solid[q] is checked against quad q's outward
    // direction.
    for (std::size_t q = 0; q < 6; ++q) {
        EXPECT_NEAR(solid[q].normal.x, normals[q][0], 1e-12) << "Q" << q;
        EXPECT_NEAR(solid[q].normal.y, normals[q][1], 1e-12) << "Q" << q;
        EXPECT_NEAR(solid[q].normal.z, normals[q][2], 1e-12) << "Q" << q;
    }
}

// ---- failures

TEST_F(MorphCreation, AFailedCreationStillYieldsTheRecordsGuidAndOneReport) {
    t.SetStories({sim::Story{1, 0.0}}); // the morph defaults' story 0 does not exist
    const std::vector<API_Guid> guids = CreateMorphs(ModelOf({BoxBody({0, 0, 0}, {1, 1, 1})}));
    ASSERT_EQ(guids.size(), 1u);
    EXPECT_EQ(guids[0], APINULLGuid) << "the record's GUID, which the failed creation left as it was";
    // The failure is reported once, under its error name, with the dialog flag set.
    EXPECT_EQ(Reports(t.Journal()), (std::vector<std::pair<std::string, bool>>{{"APIERR_INVALFLOOR", true}}));
    EXPECT_TRUE(t.Project().Order().empty());

    // Cleared so that the box's report is counted on its own.
    t.Journal().Clear();
    EXPECT_EQ(CreateBoxMorph(API_Coord3D{1, 1, 1}, API_Coord3D{0, 0, 0}), APINULLGuid);
    EXPECT_EQ(Reports(t.Journal()).size(), 1u);
}

TEST(MorphCreationFailure, UnreadableMorphDefaultsAreReportedAndThrown) {
    // With the defaults slot cleared, the error's name becomes the exception text, while the
    // report names the call that failed.
    morphtest::AlteredHost a([](sim::SimHost& host) { host.ClearSlot(HostSlot::GetDefaults); });
    try {
        CreateMorphs(ModelOf({BoxBody({0, 0, 0}, {1, 1, 1})}));
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "APIERR_NOTSUPPORTED");
    }
    // The box path fails the same way and adds a second, identical report.
    EXPECT_THROW(CreateBoxMorph(API_Coord3D{1, 1, 1}, API_Coord3D{0, 0, 0}), std::logic_error);
    EXPECT_EQ(Reports(a.host.GetJournal()),
              (morphtest::ReportList{{"ACAPI_Element_GetDefaults (morph)", true},
                                     {"ACAPI_Element_GetDefaults (morph)", true}}));
    EXPECT_TRUE(a.host.GetProject().Order().empty());
    EXPECT_EQ(InsideUndoableCommand(), 0);
}

TEST(MorphCreationFailure, MissingBodyDataIsReportedAndThrown) {
    // Without BodyCreate no body data can be obtained, so each of the two calls reports the null
    // body data and throws.
    morphtest::AlteredHost a([](sim::SimHost& host) { host.ClearSlot(HostSlot::BodyCreate); });
    try {
        CreateBoxMorph(API_Coord3D{1, 1, 1}, API_Coord3D{0, 0, 0});
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "???");
    }
    EXPECT_THROW(CreateMorphs(ModelOf({BoxBody({0, 0, 0}, {1, 1, 1})})), std::logic_error);
    EXPECT_EQ(Reports(a.host.GetJournal()),
              (morphtest::ReportList{{"bodyData == nullptr", true}, {"bodyData == nullptr", true}}));
    EXPECT_TRUE(a.host.GetProject().Order().empty());
}

// Fails the second defaults read: the first body's morph is made, then the second body throws.
int gDefaultsCalls = 0;
// Matches the defaults slot's signature. The counter lives outside the function so that the test
// can reset it.
GSErrCode FailSecondDefaults(API_Token, API_Element* element, API_ElementMemo*) {
    if (++gDefaultsCalls == 2)
        return APIERR_GENERAL;
    *element = API_Element{};
    element->header.typeID = API_MorphID;
    sim::IdentityMatrix(element->morph.tranmat);
    return NoError;
}

TEST(MorphCreationFailure, MorphsMadeBeforeAFailureStay) {
    // Reset because the counter is global and would otherwise carry over from an earlier run.
    gDefaultsCalls = 0;
    morphtest::AlteredHost a([](sim::SimHost& host) {
        // The function's address goes into the slot before the add-on loads and copies the host's
        // table.
        host.SetSlot(HostSlot::GetDefaults, reinterpret_cast<void*>(&FailSecondDefaults));
    });
    EXPECT_THROW(CreateMorphs(ModelOf({BoxBody({0, 0, 0}, {1, 1, 1}), BoxBody({2, 0, 0}, {3, 1, 1})})),
                 std::logic_error);
    EXPECT_EQ(a.host.GetProject().Order().size(), 1u);
    // The throw from the second body still leaves no body data alive.
    EXPECT_EQ(sim::LiveBodyDataCount(), 0);
}

// ---- undo steps

TEST_F(MorphCreation, RunsWorkAsANamedUndoStep) {
    int calls = 0;
    // With the flag clear, the work runs inside a host undo step named step, and the work's error
    // comes back as the result.
    EXPECT_EQ(RunUndoableCommand(GS::UniString("step"),
                                 [&] {
                                     ++calls;
                                     return APIERR_GENERAL;
                                 }),
              APIERR_GENERAL)
        << "the body's answer, through the host";
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(UndoNames(t.Journal()), std::vector<std::string>{"step"});
}

TEST_F(MorphCreation, RunsWorkDirectlyInsideACommandBody) {
    int calls = 0;
    // Set by hand, because while a command body runs, RunUndoableCommand calls the work straight
    // away.
    InsideUndoableCommand() = 1;
    const GSErrCode answer = RunUndoableCommand(GS::UniString("step"), [&] {
        ++calls;
        return APIERR_CANCEL;
    });
    // Cleared again before the checks so that TearDown finds it at 0.
    InsideUndoableCommand() = 0;
    EXPECT_EQ(answer, APIERR_CANCEL);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(UndoNames(t.Journal()).empty()) << "no undo step of its own";
}

TEST_F(MorphCreation, MakesTheBoxDirectlyWhileACommandBodyRuns) {
    API_Guid box = APINULLGuid;
    // The outer step sets the flag as a command body would, so the box is made directly inside
    // outer, with no step of its own.
    morphtest::InUndoStep(
        [&] {
            InsideUndoableCommand() = 1;
            box = CreateBoxMorph(API_Coord3D{1, 1, 1}, API_Coord3D{0, 0, 0});
            return NoError;
        },
        "outer");
    EXPECT_NE(box, APINULLGuid);
    EXPECT_EQ(InsideUndoableCommand(), 0) << "the box's command body clears the flag when it is done";
    EXPECT_EQ(UndoNames(t.Journal()), std::vector<std::string>{"outer"});
    EXPECT_EQ(t.Project().Order().size(), 1u);
}

TEST_F(MorphCreation, AnUndoStepInsideAnotherIsRefusedByTheHost) {
    bool ran = false;
    GSErrCode inner = NoError;
    // With the flag clear inside a step, RunUndoableCommand asks the host for a second step. The
    // host refuses it with APIERR_NESTING and does not run the work.
    morphtest::InUndoStep([&] {
        inner = RunUndoableCommand(GS::UniString("inner"), [&] {
            ran = true;
            return NoError;
        });
        return NoError;
    });
    EXPECT_EQ(inner, APIERR_NESTING);
    EXPECT_FALSE(ran);
    // So a box asked for inside a command other than a command body is not made, and its GUID stays null.
    API_Guid box = APINULLGuid;
    morphtest::InUndoStep([&] {
        box = CreateBoxMorph(API_Coord3D{1, 1, 1}, API_Coord3D{0, 0, 0});
        return NoError;
    });
    EXPECT_EQ(box, APINULLGuid);
    EXPECT_TRUE(t.Project().Order().empty());
}

} // namespace
