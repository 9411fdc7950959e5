// The simulated host's body building, morph elements, morph defaults and the toolbox call.

#include "MorphTestSupport.hpp"

#include "api/APIErrors.hpp"

#include <cstring>

namespace {

using morphtest::HostBody;
using morphtest::InUndoStep;

// A unit square in z = 0 with vertices 0 to 3 and edges 1 to 4 running around it.
API_BodyData* SquareBody() {
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros return void and cannot be used
    // in a function that returns a pointer.
    API_BodyData* body = nullptr;
    EXPECT_EQ(HostBodyCreate(nullptr, nullptr, &body), NoError);
    const API_Coord3D corners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (const auto& c : corners)
        HostBodyAddVertex(body, c, nullptr);
    // The modulo wraps the last edge back to vertex 0, so edge 1 runs 0→1, edge 2 runs 1→2, edge 3
    // runs 2→3 and edge 4 runs 3→0. This is what makes {1, 2, 3, 4} and {-4, -3, -2, -1} closed
    // contours in the tests below.
    for (Int32 i = 0; i < 4; ++i)
        HostBodyAddEdge(body, i, (i + 1) % 4, nullptr);
    return body;
}

class BodyBuilding : public ::testing::Test {
protected:
    testkit::TestHost t{false};
    // This member is initialised after t, because of declaration order, so the count is taken once
    // the host is up. TearDown then requires each test to dispose every body data it created.
    Int64 liveBefore = sim::LiveBodyDataCount();
    void TearDown() override { EXPECT_EQ(sim::LiveBodyDataCount(), liveBefore); }
};

TEST_F(BodyBuilding, NumbersVerticesFromZeroEdgesAndNormalsFromOne) {
    API_BodyData* body = nullptr;
    ASSERT_EQ(HostBodyCreate(nullptr, nullptr, &body), NoError);
    ASSERT_NE(body, nullptr);
    Int32 v0 = -1, v1 = -1, e = -1, n = -1, p = -1;
    EXPECT_EQ(HostBodyAddVertex(body, API_Coord3D{0, 0, 0}, &v0), NoError);
    EXPECT_EQ(HostBodyAddVertex(body, API_Coord3D{1, 0, 0}, &v1), NoError);
    // Vertex 2 and edges 2 and 3 complete the triangle 0→1→2→0, so the polygon {1, 2, 3} below
    // closes.
    HostBodyAddVertex(body, API_Coord3D{0, 1, 0}, nullptr);
    EXPECT_EQ(HostBodyAddEdge(body, v0, v1, &e), NoError);
    HostBodyAddEdge(body, 1, 2, nullptr);
    HostBodyAddEdge(body, 2, 0, nullptr);
    EXPECT_EQ(HostBodyAddPolyNormal(body, API_Coord3D{0, 0, 1}, &n), NoError);
    EXPECT_EQ(HostBodyAddPolygon(body, GS::Array<Int32>{1, 2, 3}, n, API_OverriddenAttribute{3, true}, &p),
              NoError);
    // Vertices count from 0, while the first edge, normal and polygon are each numbered 1.
    EXPECT_EQ(v0, 0);
    EXPECT_EQ(v1, 1);
    EXPECT_EQ(e, 1);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(p, 1);
    // Disposal also sets the caller's pointer to null.
    EXPECT_EQ(HostBodyDispose(&body), NoError);
    EXPECT_EQ(body, nullptr);
}

// One polygon to try on a fresh square. A normal of 0 asks for none, and expected is the answer
// the host must give.
struct PolygonCase {
    const char* name;
    std::vector<Int32> edges;
    Int32 normal;
    GSErrCode expected;
};

TEST_F(BodyBuilding, RefusesPolygonsThatDoNotCloseOrNameMissingItems) {
    // Run backwards, -4 goes 0→3, -3 goes 3→2, -2 goes 2→1 and -1 goes 1→0, so the contour closes.
    // In {1, 2, -3, 4}, edge -3 starts at vertex 3 while edge 2 ended at 2, so the run breaks.
    // Edge 5 does not exist on the square. The one normal added per body is number 1, so 2 and -2
    // name nothing.
    const std::vector<PolygonCase> cases = {
        {"closed square", {1, 2, 3, 4}, 0, NoError},
        {"closed square run backwards", {-4, -3, -2, -1}, 0, NoError},
        {"edge beyond the last", {1, 2, 3, 5}, 0, APIERR_BADINDEX},
        {"open contour", {1, 2, 3}, 0, APIERR_IRREGULARPOLY},
        {"edge run the wrong way", {1, 2, -3, 4}, 0, APIERR_IRREGULARPOLY},
        {"separator first", {0, 1, 2, 3, 4}, 0, APIERR_IRREGULARPOLY},
        {"separator last", {1, 2, 3, 4, 0}, 0, APIERR_IRREGULARPOLY},
        {"two separators", {1, 2, 3, 4, 0, 0, 1, 2, 3, 4}, 0, APIERR_IRREGULARPOLY},
        {"no edges", {}, 0, APIERR_BADPARS},
        {"normal that does not exist", {1, 2, 3, 4}, 2, APIERR_BADINDEX},
        {"negative normal that does not exist", {1, 2, 3, 4}, -2, APIERR_BADINDEX},
    };
    for (const auto& c : cases) {
        // A fresh square for each case keeps one case's numbering independent of the cases before
        // it.
        API_BodyData* body = SquareBody();
        HostBodyAddPolyNormal(body, API_Coord3D{0, 0, 1}, nullptr);
        GS::Array<Int32> edges;
        for (Int32 e : c.edges)
            edges.Push(e);
        Int32 index = 0;
        EXPECT_EQ(HostBodyAddPolygon(body, edges, c.normal, API_OverriddenAttribute{1, true}, &index),
                  c.expected)
            << c.name;
        // Disposed every round so the fixture's live count balances.
        HostBodyDispose(&body);
    }
}

TEST_F(BodyBuilding, GivesAPolygonWithoutNormalTheNormalOfItsFirstContour) {
    API_BodyData* body = SquareBody();
    Int32 up = 0, down = 0;
    HostBodyAddPolyNormal(body, API_Coord3D{0, 0, -2}, &down); // any length
    // Seen from +z, the contour 0→1→2→3 runs counter-clockwise, so it faces +z, against the only
    // normal (0, 0, -2). The host reuses that normal as -1 rather than adding a new one. The
    // reversed square faces -z and gets +1.
    HostBodyAddPolygon(body, GS::Array<Int32>{1, 2, 3, 4}, 0, API_OverriddenAttribute{1, true}, &up);
    HostBodyAddPolygon(body, GS::Array<Int32>{-4, -3, -2, -1}, 0, API_OverriddenAttribute{1, true}, nullptr);
    API_ElementMemo memo{};
    // Finish writes the built body and its material table into the memo's two handles; the body
    // data still needs its own disposal.
    ASSERT_EQ(HostBodyFinish(body, &memo.morphBody, &memo.morphMaterialMapTable), NoError);
    HostBodyDispose(&body);
    sim::MorphBody built;
    ASSERT_TRUE(sim::ReadBodyHandle(memo.morphBody, &built));
    ASSERT_EQ(built.polygons.size(), 2u);
    EXPECT_EQ(built.polygons[0].normal, -1) << "faces +z: against the normal (0, 0, -2)";
    EXPECT_EQ(built.polygons[1].normal, 1);
    // Still one normal, so neither polygon added one of its own.
    EXPECT_EQ(built.normals.size(), 1u);
    HostDisposeMemo(&memo);
}

TEST_F(BodyBuilding, HandsOutTheBodyAndItsMaterialsAndTakesThemBackWithTheMemo) {
    const Int64 handlesBefore = BMLiveHandleCount();
    API_BodyData* body = SquareBody();
    HostBodyAddPolygon(body, GS::Array<Int32>{1, 2, 3, 4}, 0, API_OverriddenAttribute{75, true}, nullptr);
    API_ElementMemo memo{};
    ASSERT_EQ(HostBodyFinish(body, &memo.morphBody, &memo.morphMaterialMapTable), NoError);
    // With one polygon, the material table holds exactly one record, carrying the index and flag
    // passed to AddPolygon.
    ASSERT_EQ(BMGetHandleSize(memo.morphMaterialMapTable),
              static_cast<Int32>(sizeof(API_OverriddenAttribute)));
    const auto* material = reinterpret_cast<const API_OverriddenAttribute*>(*memo.morphMaterialMapTable);
    EXPECT_EQ(material->attributeIndex, 75);
    EXPECT_TRUE(material->overridden);
    EXPECT_EQ(HostBodyDispose(&body), NoError);
    EXPECT_EQ(HostDisposeMemo(&memo), NoError);
    // Disposing the body data and then the memo brings the handle count back to where it started.
    EXPECT_EQ(BMLiveHandleCount(), handlesBefore);
}

TEST_F(BodyBuilding, RefusesBodyDataItDidNotHandOut) {
    API_BodyData* body = nullptr;
    int notABody = 0;
    EXPECT_EQ(HostBodyCreate(nullptr, &notABody, &body), APIERR_BADPARS)
        << "the second argument must be null";
    EXPECT_EQ(body, nullptr);
    body = SquareBody();
    // stale keeps the address after disposal has set body to null. The host no longer accepts that
    // address, either for adding a vertex or for a second disposal.
    API_BodyData* stale = body;
    HostBodyDispose(&body);
    EXPECT_EQ(HostBodyAddVertex(stale, API_Coord3D{0, 0, 0}, nullptr), APIERR_BADPARS);
    EXPECT_EQ(HostBodyDispose(&stale), APIERR_BADPARS);
}

TEST_F(BodyBuilding, RefusesEdgesBetweenMissingOrEqualVertices) {
    API_BodyData* body = SquareBody();
    // The square has vertices 0 to 3, so 4 and -1 are out of range, and an edge from vertex 2 to
    // itself is refused as well.
    EXPECT_EQ(HostBodyAddEdge(body, 0, 4, nullptr), APIERR_BADINDEX);
    EXPECT_EQ(HostBodyAddEdge(body, -1, 2, nullptr), APIERR_BADINDEX);
    EXPECT_EQ(HostBodyAddEdge(body, 2, 2, nullptr), APIERR_BADINDEX);
    Int32 index = 0;
    // Edges 1 to 4 already exist, so the first edge accepted after the refusals is numbered 5.
    EXPECT_EQ(HostBodyAddEdge(body, 0, 2, &index), NoError);
    EXPECT_EQ(index, 5) << "the refused edges took no number";
    HostBodyDispose(&body);
}

TEST_F(BodyBuilding, StartsABodyAsACopyOfAnother) {
    API_BodyData* source = SquareBody();
    API_BodyData* copy = nullptr;
    // A non-null first argument starts the new body from the source's contents, and the copy
    // outlives the source's disposal.
    ASSERT_EQ(HostBodyCreate(source, nullptr, &copy), NoError);
    HostBodyDispose(&source);
    Int32 index = 0;
    // Edges 1 to 4 still resolve in the copy, and its first polygon is numbered 1 because the
    // square had no polygons.
    EXPECT_EQ(
        HostBodyAddPolygon(copy, GS::Array<Int32>{1, 2, 3, 4}, 0, API_OverriddenAttribute{1, true}, &index),
        NoError);
    EXPECT_EQ(index, 1);
    HostBodyDispose(&copy);
}

// ---- morph elements

API_ElementMemo SquareMemo() {
    // The returned memo owns the body and material handles, and the caller must free them with
    // HostDisposeMemo. The body data is already disposed before return.
    API_BodyData* body = SquareBody();
    HostBodyAddPolygon(body, GS::Array<Int32>{1, 2, 3, 4}, 0, API_OverriddenAttribute{1, true}, nullptr);
    API_ElementMemo memo{};
    HostBodyFinish(body, &memo.morphBody, &memo.morphMaterialMapTable);
    HostBodyDispose(&body);
    return memo;
}

TEST_F(BodyBuilding, MakesAMorphOfTheMemosBodyPlacedByItsMatrix) {
    const Int64 handlesBefore = BMLiveHandleCount();
    API_Element element{};
    element.header.typeID = API_MorphID;
    // The defaults give the identity matrix. Entry 3 is the first row's translation, so setting it
    // to 2.5 shifts the morph along x.
    ASSERT_EQ(ACAPI_Element_GetDefaults(&element, nullptr), NoError);
    element.morph.tranmat[3] = 2.5;
    API_ElementMemo memo = SquareMemo();
    // Creation is refused outside an undo step, so the same element and memo are tried again
    // inside one.
    EXPECT_EQ(HostCreateElement(&element, &memo), APIERR_NEEDSUNDOSCOPE);
    ASSERT_EQ(InUndoStep([&] { return HostCreateElement(&element, &memo); }), NoError);
    // The memo can be freed right after creation, because the host holds its own handle for the
    // morph's body, the one extra handle checked at the end.
    HostDisposeMemo(&memo);
    // Creation writes the new element's GUID back into element.header.
    const sim::Element* made = t.Project().Find(element.header.guid);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->record.header.typeID, API_MorphID);
    EXPECT_EQ(made->record.morph.tranmat[3], 2.5);
    const sim::MorphBody body = HostBody(t.Project(), element.header.guid);
    EXPECT_EQ(body.vertices.size(), 4u);
    EXPECT_EQ(body.edges.size(), 4u);
    EXPECT_EQ(body.polygons.size(), 1u);
    EXPECT_EQ(BMLiveHandleCount(), handlesBefore + 1) << "the host keeps one handle: the morph's own body";
}

TEST_F(BodyBuilding, RefusesAMorphWithoutABody) {
    API_Element element{};
    element.header.typeID = API_MorphID;
    ACAPI_Element_GetDefaults(&element, nullptr);
    // Three inputs are refused here: a memo with no body handle, no memo at all, and a 16-byte
    // zeroed handle that does not read as a body.
    API_ElementMemo empty{};
    EXPECT_EQ(InUndoStep([&] { return HostCreateElement(&element, &empty); }), APIERR_BADPARS);
    EXPECT_EQ(InUndoStep([&] { return HostCreateElement(&element, nullptr); }), APIERR_BADPARS);
    API_ElementMemo wrong{};
    wrong.morphBody = BMAllocateHandle(16, ALLCLEAR, 0);
    EXPECT_EQ(InUndoStep([&] { return HostCreateElement(&element, &wrong); }), APIERR_BADPARS);
    HostDisposeMemo(&wrong);
    // None of the three attempts added an element.
    EXPECT_EQ(t.Project().Order().size(), 0u);
}

TEST_F(BodyBuilding, GivesMorphDefaultsOnTheFirstStoryWithoutPlacement) {
    API_Element element{};
    element.header.typeID = API_MorphID;
    // Set beforehand to show that GetDefaults overwrites the whole matrix, translation included.
    element.morph.tranmat[3] = 9.0;
    ASSERT_EQ(ACAPI_Element_GetDefaults(&element, nullptr), NoError);
    EXPECT_EQ(element.header.typeID, API_MorphID);
    EXPECT_EQ(element.header.floorInd, 0);
    const double identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(element.morph.tranmat[i], identity[i]) << i;
    // Object defaults are available too, while a wall type is refused.
    API_Element object{};
    object.header.typeID = API_ObjectID;
    EXPECT_EQ(ACAPI_Element_GetDefaults(&object, nullptr), NoError);
    API_Element wall{};
    wall.header.typeID = API_WallID;
    EXPECT_EQ(ACAPI_Element_GetDefaults(&wall, nullptr), APIERR_BADELEMENTTYPE);
}

// ---- the toolbox and the object settings dialog without an answer

TEST_F(BodyBuilding, SelectsATool) {
    API_ToolBoxItem tbi{};
    tbi.typeID = API_ObjectID;
    // The host logs each toolbox change in the journal, together with the tool number it maps the
    // type to.
    EXPECT_EQ(HostEnvironmentCall(APIEnv_Toolbox, &tbi, nullptr, nullptr), NoError);
    ASSERT_EQ(t.Journal().Count("toolbox"), 1u);
    EXPECT_EQ(t.Journal().OfKind("toolbox")[0].Number("tool"), 6);
    // A type of 0 and a null item are both refused.
    tbi.typeID = 0;
    EXPECT_EQ(HostEnvironmentCall(APIEnv_Toolbox, &tbi, nullptr, nullptr), APIERR_BADELEMENTTYPE);
    EXPECT_EQ(HostEnvironmentCall(APIEnv_Toolbox, nullptr, nullptr, nullptr), APIERR_BADPARS);
}

TEST_F(BodyBuilding, CancelsTheObjectSettingsDialogWithoutAnAnswer) {
    API_ObjectSettingsPars settings{};
    settings.elemDef.header.typeID = API_ObjectID;
    // The offered part ID is written to the journal exactly as given.
    std::strcpy(settings.partUnID, "{X}");
    // With no answer prepared, the host cancels the dialog and leaves addPars null.
    EXPECT_EQ(HostInterfaceCall(APIIo_ObjectSettings, &settings, nullptr, nullptr, nullptr, nullptr),
              APIERR_CANCEL);
    EXPECT_EQ(settings.addPars, nullptr);
    ASSERT_EQ(t.Journal().Count("objectSettings"), 1u);
    EXPECT_EQ(t.Journal().OfKind("objectSettings")[0].Text("offered"), "{X}");
    EXPECT_TRUE(t.Journal().OfKind("objectSettings")[0].Bool("cancelled"));
    settings.elemDef.header.typeID = API_WallID;
    EXPECT_EQ(HostInterfaceCall(APIIo_ObjectSettings, &settings, nullptr, nullptr, nullptr, nullptr),
              APIERR_BADELEMENTTYPE);
}

} // namespace
