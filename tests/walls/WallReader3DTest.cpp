// Reading an element's 3D model from the host: a scripted 3D engine answers exactly what each case needs,
// failures and indices out of range included; the simulated project serves the cases that need a real
// element.

#include "LU_Element3D.hpp"
#include "WallTestSupport.hpp"

#include "gs/DBPrint.hpp"

#include <array>
#include <climits>
#include <cstdio>
#include <optional>
#include <set>
#include <string>

using namespace walltest;

namespace {

// ---- a scripted 3D engine

struct ScriptedPolygon {
    // 1-based index into the body's normals; a negative value such as the −1 in TwoTriangles names
    // that same normal turned around, which the reader reports through IsNormalReversed.
    Int32 normal;
    // First and last 1-based positions in the body's refs list, so the polygon's edge references
    // are refs[first..last]; {1, 1, 3} takes refs 1 to 3.
    Int32 first;
    Int32 last;
};

// One body as the scripted engine serves it; ScriptedComponent answers each list 1-based, and the
// fail fields make exactly one component request answer an error.
struct ScriptedBody {
    // Three rows of four, the identity with no translation; ScriptedComponent copies all twelve
    // values into the body's tranmat.
    std::array<double, 12> matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    std::vector<API_Coord3D> vertices;
    // Each pair names two 1-based vertices, start then end.
    std::vector<std::pair<Int32, Int32>> edges;
    std::vector<API_Coord3D> normals;
    // Signed edge indices: a negative one walks that edge backwards and 0 separates a polygon's
    // contours, as the hole and separator tests use them.
    std::vector<Int32> refs;
    std::vector<ScriptedPolygon> polygons;
    // Returned for the body request itself, after the body has already been selected.
    GSErrCode bodyAnswer = NoError;
    // Matched together with failIndex before any range check, so the failure is answered even for
    // an index the lists do hold.
    API_3DTypeID failType = API_3DUndefinedID; // the component request that fails, if any
    Int32 failIndex = 0;
    GSErrCode failAnswer = NoError;
};

// The whole engine state for one test; the fixture owns it and gScript points to it.
struct Scripted3D {
    GSErrCode infoAnswer = NoError;
    // Host index of bodies[0]: a body request for index i reads bodies[i − firstBody].
    Int32 firstBody = 1;
    // Setting it below firstBody scripts an empty range, as
    // FirstBodyAfterTheLastGivesNoBodiesAndNoDump does.
    std::optional<Int32> lastBody; // first + body count − 1 unless set
    std::vector<ScriptedBody> bodies;
    // The body of the latest body request; every vertex, edge, normal, reference and polygon
    // request is answered from it, so a body must be requested before its components.
    const ScriptedBody* selected = nullptr;
};

// Host slots take plain function pointers, so the scripted functions reach the fixture's script
// through this pointer, set in SetUp and cleared in TearDown.
Scripted3D* gScript = nullptr;

// Ignores token and head, so every element gets the same script; on a scripted error the info is
// left unfilled.
GSErrCode ScriptedInfo(API_Token, const API_Elem_Head*, API_ElemInfo3D* info) {
    if (gScript->infoAnswer != NoError)
        return gScript->infoAnswer;
    info->fbody = gScript->firstBody;
    // With firstBody 5 and five bodies this gives 5 + 5 − 1 = 9.
    info->lbody =
        gScript->lastBody.value_or(gScript->firstBody + static_cast<Int32>(gScript->bodies.size()) - 1);
    return NoError;
}

// True for 1-based positions 1 to size; 0 and negatives fail.
template <typename T> bool Has(const std::vector<T>& list, Int32 index) {
    return index >= 1 && index <= static_cast<Int32>(list.size());
}

// Answers one component request from the script: indices outside a list give APIERR_BADINDEX, a
// type it does not know gives APIERR_BADPARS.
GSErrCode ScriptedComponent(API_Token, API_Component3D* c) {
    const Int32 i = c->header.index;
    if (c->header.typeID == API_BodyID) {
        const Int32 at = i - gScript->firstBody;
        // For example firstBody 5 with five bodies accepts 5 to 9; anything else returns before
        // the selection changes.
        if (at < 0 || at >= static_cast<Int32>(gScript->bodies.size()))
            return APIERR_BADINDEX;
        // Selection happens before bodyAnswer is checked, so even a failing body becomes the
        // source of later component requests.
        gScript->selected = &gScript->bodies[static_cast<std::size_t>(at)];
        const ScriptedBody& b = *gScript->selected;
        if (b.bodyAnswer != NoError)
            return b.bodyAnswer;
        c->body.nVert = static_cast<Int32>(b.vertices.size());
        c->body.nEdge = static_cast<Int32>(b.edges.size());
        c->body.nVect = static_cast<Int32>(b.normals.size());
        c->body.nPedg = static_cast<Int32>(b.refs.size());
        c->body.nPgon = static_cast<Int32>(b.polygons.size());
        // The matrix goes out unchanged; the model keeps the raw positions while the dump applies
        // it, as TheModelKeepsTheHostsPositionsWhileTheDumpAppliesTheMatrix checks.
        std::copy(b.matrix.begin(), b.matrix.end(), c->body.tranmat);
        return NoError;
    }
    // Non-body requests dereference the selection without a check, so they rely on an earlier body
    // request that reached this point.
    const ScriptedBody& b = *gScript->selected;
    // The scripted failure wins over the range checks and hits only its one type and index.
    if (c->header.typeID == b.failType && i == b.failIndex)
        return b.failAnswer;
    // Turns the 1-based request index into a vector position; used only after Has has passed.
    auto at = [i](const auto& list) { return list[static_cast<std::size_t>(i - 1)]; };
    switch (c->header.typeID) {
    case API_VertID:
        if (!Has(b.vertices, i))
            return APIERR_BADINDEX;
        c->vert.x = at(b.vertices).x, c->vert.y = at(b.vertices).y, c->vert.z = at(b.vertices).z;
        return NoError;
    case API_EdgeID:
        if (!Has(b.edges, i))
            return APIERR_BADINDEX;
        c->edge.vert1 = at(b.edges).first, c->edge.vert2 = at(b.edges).second;
        return NoError;
    case API_VectID:
        if (!Has(b.normals, i))
            return APIERR_BADINDEX;
        c->vect.x = at(b.normals).x, c->vect.y = at(b.normals).y, c->vect.z = at(b.normals).z;
        return NoError;
    case API_PedgID:
        if (!Has(b.refs, i))
            return APIERR_BADINDEX;
        c->pedg.pedg = at(b.refs);
        return NoError;
    case API_PgonID:
        if (!Has(b.polygons, i))
            return APIERR_BADINDEX;
        c->pgon.iVect = at(b.polygons).normal, c->pgon.fpedg = at(b.polygons).first,
        c->pgon.lpedg = at(b.polygons).last;
        return NoError;
    // The body type is handled above, so any other type is a bad parameter.
    default:
        return APIERR_BADPARS;
    }
}

// A triangle whose vertices lie at x = tag, so that bodies can be told apart.
ScriptedBody Triangle(double tag = 0.0) {
    // Vertices at (tag, 0, 0), (tag + 1, 0, 0) and (tag, 1, 0), three edges in a loop, one upward
    // normal and one polygon over refs 1 to 3.
    ScriptedBody b;
    b.vertices = {{tag, 0, 0}, {tag + 1, 0, 0}, {tag, 1, 0}};
    b.edges = {{1, 2}, {2, 3}, {3, 1}};
    b.normals = {{0, 0, 1}};
    b.refs = {1, 2, 3};
    b.polygons = {{1, 1, 3}};
    return b;
}

// Two triangles on the edge 2 (v2 → v3): the first runs along it, the second against it and faces
// against the normal.
ScriptedBody TwoTriangles() {
    ScriptedBody b;
    b.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    b.edges = {{1, 2}, {2, 3}, {3, 1}, {2, 4}, {4, 3}};
    b.normals = {{0, 0, 1}};
    // Refs 4 to 6 form the second triangle: edge 4 (v2 → v4), edge 5 (v4 → v3), then −2 walks edge
    // 2 back from v3 to v2.
    b.refs = {1, 2, 3, 4, 5, -2};
    // The second polygon's normal −1 turns normal 1 around, and its references are refs 4 to 6.
    b.polygons = {{1, 1, 3}, {-1, 4, 6}};
    return b;
}

// Routes the linked add-on's 3D info and component calls to the scripted engine of each test.
class WallReader3D : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the slots are filled, so the very first scripted call finds the script.
        gScript = &script;
        host.SetSlot(HostSlot::Get3DInfo, reinterpret_cast<void*>(&ScriptedInfo));
        host.SetSlot(HostSlot::Get3DComponent, reinterpret_cast<void*>(&ScriptedComponent));
        std::string error;
        ASSERT_TRUE(host.LoadLinkedAddOn(&GetExportedFuncAddrs, &SetImportedFuncAddrs,
                                         testkit::LinkedAddOnPath(), &error))
            << error;
        host.Start();
        // Cleared after start, so each test's debug text holds only what its own reading writes.
        GS::DebugOutput::Clear();
    }
    // Leaves no pointer to the script of a fixture being destroyed.
    void TearDown() override { gScript = nullptr; }

    // The scripted functions ignore the element, so any guid reaches the script; each call reads
    // the model anew.
    static LU_Element3D Read() { return LU_Element3D(GS::Guid("{1F0C6A52-3B1E-4E2A-9D7C-5A0B1C2D3E4F}")); }
    static std::vector<Int32> Indices(const LU_Element3D& m) {
        std::vector<Int32> out;
        for (const LU_BodyPtr& b : m.GetBodies())
            out.push_back(b->index);
        return out;
    }

    Scripted3D script;
    sim::SimHost host;
};

// The info request fails first, so the scripted body is never reached and the debug output is the
// error's name alone.
TEST_F(WallReader3D, UnreadableInfoGivesNoBodiesAndTheErrorsName) {
    script.infoAnswer = APIERR_NO3D;
    script.bodies = {Triangle()};
    EXPECT_TRUE(Read().GetBodies().empty());
    EXPECT_EQ(GS::DebugOutput::Text(), "APIERR_NO3D");
}

// Bodies 3 to 2 is an empty range: nothing is requested and nothing dumped.
TEST_F(WallReader3D, FirstBodyAfterTheLastGivesNoBodiesAndNoDump) {
    script.bodies = {Triangle()};
    script.firstBody = 3;
    script.lastBody = 2;
    EXPECT_TRUE(Read().GetBodies().empty());
    EXPECT_EQ(GS::DebugOutput::Text(), "");
}

// Bodies 5 to 9 are triangles tagged 0 to 4, and the third, body 7, fails at its body request or
// at its second edge. APIERR_DELETED drops that body, or ends just that body's reading, and goes
// on; any other listed error ends the whole reading, keeping a partly read body.
TEST_F(WallReader3D, FailuresEndTheReadingOrOnlyTheirBody) {
    struct Case {
        const char* name;
        bool inBodyRequest; // else in its second edge
        GSErrCode answer;
        std::vector<Int32> bodies;
        std::size_t thirdBodyEdges; // when the third body is kept
    };
    const Case cases[] = {
        {"deleted body", true, APIERR_DELETED, {5, 6, 8, 9}, 0},
        {"failing body", true, APIERR_GENERAL, {5, 6}, 0},
        {"deleted component", false, APIERR_DELETED, {5, 6, 7, 8, 9}, 1},
        {"failing component", false, APIERR_BADINDEX, {5, 6, 7}, 1},
    };
    for (const Case& c : cases) {
        // Reset so one case's failure fields do not leak into the next.
        script = Scripted3D{};
        script.firstBody = 5;
        for (int k = 0; k < 5; ++k)
            script.bodies.push_back(Triangle(k));
        ScriptedBody& third = script.bodies[2];
        if (c.inBodyRequest) {
            third.bodyAnswer = c.answer;
        } else {
            third.failType = API_EdgeID;
            third.failIndex = 2;
            third.failAnswer = c.answer;
        }
        const LU_Element3D m = Read();
        EXPECT_EQ(Indices(m), c.bodies) << c.name;
        if (!c.inBodyRequest) {
            // Position 2 is body 7 in both component cases, since bodies 5 and 6 come before it.
            const LU_Body& kept = *m.GetBodies()[2];
            EXPECT_EQ(kept.GetVertices().size(), 3u) << c.name;
            // Only edge 1 came before the failing edge 2, and neither normals nor polygons are
            // read after it.
            EXPECT_EQ(kept.GetEdges().size(), c.thirdBodyEdges) << c.name;
            EXPECT_TRUE(kept.GetNormals().empty() && kept.GetPolygons().empty()) << c.name;
            // Vertex 1 of Triangle(2) lies at x = 2, which shows this is the third body.
            EXPECT_DOUBLE_EQ(kept.GetVertices()[0]->GetX(), 2.0) << c.name;
        }
    }
}

// Outer contour 1 → 2 → 3, the separator 0, then the inner triangle 4-5-6 walked backwards through
// edges 7, 6 and 5.
TEST_F(WallReader3D, HolesFollowASeparatorAndReversedEdgesGiveTheirEndVertex) {
    ScriptedBody b;
    b.vertices = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {1, 1, 0}, {2, 1, 0}, {1, 2, 0}};
    b.edges = {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {4, 5}, {5, 6}, {6, 4}};
    b.normals = {{0, 0, 1}};
    b.refs = {1, 2, 3, 0, -7, -6, -5};
    b.polygons = {{1, 1, 7}};
    script.bodies = {b};
    const LU_Element3D m = Read();
    const LU_Body& body = *m.GetBodies().front();
    const LU_Polygon& p = *body.GetPolygons().front();
    const auto& refs = p.GetEdgeRefs();
    ASSERT_EQ(refs.size(), 7u);
    // The separator's reference keeps index 0.
    const Int32 expectedEdges[] = {1, 2, 3, 0, 7, 6, 5};
    for (std::size_t k = 0; k < refs.size(); ++k) {
        EXPECT_EQ(refs[k].edge->index, expectedEdges[k]);
        EXPECT_EQ(refs[k].reversed, k > 3);
        EXPECT_EQ(refs[k].edge->IsSeparator(), k == 3);
    }
    const auto& edges = body.GetEdges();
    // Each reference gives its traversal's start: the begin of a forward edge, the end of a
    // reversed one; the separator gives none, so seven references yield six vertices.
    const LU_VertexList expected = {edges[0]->GetVertex(false), edges[1]->GetVertex(false),
                                    edges[2]->GetVertex(false), edges[6]->GetVertex(true),
                                    edges[5]->GetVertex(true),  edges[4]->GetVertex(true)};
    EXPECT_EQ(p.GetVertices(), expected);
    // The outer triangle and the hole, split at the separator.
    EXPECT_EQ(p.GetContours().size(), 2u);
}

// One object per host item, handed out wherever the item is referenced.
TEST_F(WallReader3D, ItemsAreSharedNeverCopied) {
    ScriptedBody b = TwoTriangles();
    // Vertex 4 now sits at vertex 2's position yet stays its own object.
    b.vertices[3] = b.vertices[1]; // two host vertices at one place
    script.bodies = {b};
    const LU_Element3D m = Read();
    const LU_Body& body = *m.GetBodies().front();
    const auto& polygons = body.GetPolygons();
    ASSERT_EQ(polygons.size(), 2u);
    const LU_EdgePtr& shared = body.GetEdges()[1];
    // Reference 2 of the first polygon and reference 3, the −2, of the second both name edge 2.
    EXPECT_EQ(polygons[0]->GetEdgeRefs()[1].edge, shared);
    EXPECT_EQ(polygons[1]->GetEdgeRefs()[2].edge, shared);
    EXPECT_FALSE(polygons[0]->GetEdgeRefs()[1].reversed);
    EXPECT_TRUE(polygons[1]->GetEdgeRefs()[2].reversed);
    // Edge 2 lies in exactly these two polygons, so each one's other polygon is the opposite one.
    EXPECT_EQ(shared->GetOtherPolygon(polygons[0]), polygons[1]);
    EXPECT_EQ(shared->GetOtherPolygon(polygons[1]), polygons[0]);
    EXPECT_EQ(shared->GetVertex(false), body.GetVertices()[1]);

    // Both polygons name normal 1; the second's −1 shares the object and marks it reversed.
    EXPECT_EQ(polygons[0]->GetNormalObject(), polygons[1]->GetNormalObject());
    EXPECT_FALSE(polygons[0]->IsNormalReversed());
    EXPECT_TRUE(polygons[1]->IsNormalReversed());

    // Vertices are not merged by position: the two stay distinct objects while IsSamePosition
    // finds them equal.
    EXPECT_NE(body.GetVertices()[1], body.GetVertices()[3]);
    EXPECT_TRUE(body.GetVertices()[1]->IsSamePosition(*body.GetVertices()[3]));
}

// Ref 4 is the 0 and lies in both ranges, refs 1 to 5 and refs 3 to 7, yet each polygon gets its
// own separator edge with its own vertex.
TEST_F(WallReader3D, SeparatorsAreThePolygonsOwn) {
    ScriptedBody b = TwoTriangles();
    b.refs = {1, 2, 3, 0, 4, 5, -2};
    b.polygons = {{1, 1, 5}, {1, 3, 7}};
    script.bodies = {b};
    const LU_Element3D m = Read();
    const auto& polygons = m.GetBodies().front()->GetPolygons();
    ASSERT_EQ(polygons.size(), 2u);
    // Position 3 within refs 1 to 5 and position 1 within refs 3 to 7 are both ref 4.
    const LU_EdgePtr first = polygons[0]->GetEdgeRefs()[3].edge;
    const LU_EdgePtr second = polygons[1]->GetEdgeRefs()[1].edge;
    ASSERT_TRUE(first->IsSeparator() && second->IsSeparator());
    EXPECT_NE(first, second);
    EXPECT_NE(first->GetVertex(false), second->GetVertex(false));
}

// The matrix translates by (1, 2, 3), and every edge reference is reversed.
TEST_F(WallReader3D, TheModelKeepsTheHostsPositionsWhileTheDumpAppliesTheMatrix) {
    ScriptedBody b = Triangle();
    b.matrix = {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3};
    b.normals = {{0, 0, 1}};
    b.refs = {-3, -2, -1};
    script.bodies = {b};
    const LU_Element3D m = Read();
    const LU_Body& body = *m.GetBodies().front();
    // Vertex 2 stays at the scripted (1, 0, 0), untouched by the matrix.
    EXPECT_DOUBLE_EQ(body.GetVertices()[1]->GetX(), 1.0);
    EXPECT_DOUBLE_EQ(body.GetVertices()[1]->GetZ(), 0.0);
    EXPECT_EQ(body.GetTransformation(), b.matrix);
    // The dump prints vertices moved by the matrix, vertex 1 going from (0, 0, 0) to (1, 2, 3),
    // while the normal is printed as scripted.
    EXPECT_EQ(GS::DebugOutput::Text(), " Vertice Indexes:\n"
                                       "1: { 1.000000, 2.000000, 3.000000},\n"
                                       "2: { 2.000000, 2.000000, 3.000000},\n"
                                       "3: { 1.000000, 3.000000, 3.000000},\n"
                                       "\n Edge Indexes:\n"
                                       "1 2 1\n"
                                       "2 3 2\n"
                                       "3 1 3\n"
                                       " Normal V Indexes:\n"
                                       "1: { 0.000000, 0.000000, 1.000000},\n"
                                       "\n Poly Edge Refs: -3 -2 -1 "
                                       "\n Poly Refs:\n"
                                       "1\n"
                                       "-1\t-2\t-3\t\n"
                                       "1\t2\t3\t\n");
}

// "%f" writes every integer digit: a far-off vertex makes a line of hundreds of characters, which must
// come out whole with its own line end.
TEST_F(WallReader3D, TheDumpWritesLongNumbersWhole) {
    ScriptedBody b = Triangle();
    b.vertices[0] = {1e60, -2e60, 3e60};
    b.normals = {{1e60, 0, 0}};
    script.bodies = {b};
    Read();
    char vertexLine[512];
    // The expected lines are built with the same format, so the comparison does not depend on how
    // %f spells 1e60.
    std::snprintf(vertexLine, sizeof vertexLine, "1: { %f, %f, %f},", 1e60, -2e60, 3e60);
    char normalLine[512];
    std::snprintf(normalLine, sizeof normalLine, "1: { %f, %f, %f},", 1e60, 0.0, 0.0);
    const std::vector<std::string> lines = GS::DebugOutput::Lines();
    ASSERT_GE(lines.size(), 11u);
    EXPECT_EQ(lines[0], " Vertice Indexes:");
    EXPECT_EQ(lines[1], vertexLine);
    EXPECT_EQ(lines[2], "2: { 1.000000, 0.000000, 0.000000},");
    EXPECT_EQ(lines[9], " Normal V Indexes:");
    EXPECT_EQ(lines[10], normalLine);
}

// Edge 1 fails with an error that ends the reading, so after the vertices only the headers of the
// empty sections are written.
TEST_F(WallReader3D, TheDumpKeepsItsHeadersWhenTheReadingEndsEarly) {
    ScriptedBody b = Triangle();
    b.failType = API_EdgeID;
    b.failIndex = 1;
    b.failAnswer = APIERR_GENERAL;
    script.bodies = {b};
    Read();
    EXPECT_EQ(GS::DebugOutput::Text(), " Vertice Indexes:\n"
                                       "1: { 0.000000, 0.000000, 0.000000},\n"
                                       "2: { 1.000000, 0.000000, 0.000000},\n"
                                       "3: { 0.000000, 1.000000, 0.000000},\n"
                                       "\n Edge Indexes:\n"
                                       " Normal V Indexes:\n"
                                       "\n Poly Edge Refs: "
                                       "\n Poly Refs:\n");
}

// Indices outside the body must neither crash nor reach past a list: the item is left out, and so is
// everything that refers to it; the rest is read as usual.
TEST_F(WallReader3D, IndicesOutOfRangeLeaveOutTheirItem) {
    // Each case spoils one index of TwoTriangles; the untouched Triangle(5) behind it shows the
    // reading carries on.
    struct Case {
        const char* name;
        void (*corrupt)(ScriptedBody&);
        std::size_t edges;
        std::vector<Int32> polygons;
    };
    // edges[4] is edge 5 and edges[3] is edge 4, both used only by the second triangle, so losing
    // either drops polygon 2; a bad reference, normal or range drops only its own polygon, and
    // first 0 drops polygon 1.
    const Case cases[] = {
        {"edge to vertex 0", [](ScriptedBody& b) { b.edges[4].first = 0; }, 4, {1}},
        {"edge to vertex 99", [](ScriptedBody& b) { b.edges[3].second = 99; }, 4, {1}},
        {"reference to edge 99", [](ScriptedBody& b) { b.refs[3] = 99; }, 5, {1}},
        {"reference to edge -99", [](ScriptedBody& b) { b.refs[5] = -99; }, 5, {1}},
        {"reference to the lowest integer", [](ScriptedBody& b) { b.refs[5] = INT_MIN; }, 5, {1}},
        {"normal 0", [](ScriptedBody& b) { b.polygons[1].normal = 0; }, 5, {1}},
        {"normal -7", [](ScriptedBody& b) { b.polygons[1].normal = -7; }, 5, {1}},
        {"references beyond the list", [](ScriptedBody& b) { b.polygons[1].last = 99; }, 5, {1}},
        {"references from 0", [](ScriptedBody& b) { b.polygons[0].first = 0; }, 5, {2}},
        {"first reference after the last",
         [](ScriptedBody& b) {
             // Unlike a range reaching outside the list, a first reference after the last does not
             // drop the polygon: indices 1 and 2 both stay.
             b.polygons[1] = {1, 9, 8};
         },
         5,
         {1, 2}},
    };
    for (const Case& c : cases) {
        // A fresh script each case, so no spoiled index carries over.
        script = Scripted3D{};
        ScriptedBody b = TwoTriangles();
        c.corrupt(b);
        script.bodies = {b, Triangle(5)};
        const LU_Element3D m = Read();
        ASSERT_EQ(m.GetBodies().size(), 2u) << c.name << ": the reading goes on";
        const LU_Body& body = *m.GetBodies().front();
        // No case spoils a vertex, so all four are kept.
        EXPECT_EQ(body.GetVertices().size(), 4u) << c.name;
        EXPECT_EQ(body.GetEdges().size(), c.edges) << c.name;
        std::vector<Int32> polygons;
        for (const LU_PolygonPtr& p : body.GetPolygons())
            polygons.push_back(p->index);
        EXPECT_EQ(polygons, c.polygons) << c.name;
        EXPECT_EQ(m.GetBodies()[1]->GetPolygons().size(), 1u) << c.name;
    }
}

// ---- with the simulated project

class WallReader3DProject : public ::testing::Test {
protected:
    // Each test sees only the debug text of its own reading.
    void SetUp() override { GS::DebugOutput::Clear(); }
    testkit::TestHost t{false};
};

// No element in the project has this guid, so the host's error name is the whole debug output.
TEST_F(WallReader3DProject, AnElementThatDoesNotExistGivesTheErrorsName) {
    const LU_Element3D m(GS::Guid("{00000000-0000-0000-0000-0000000000AB}"));
    EXPECT_TRUE(m.GetBodies().empty());
    EXPECT_EQ(GS::DebugOutput::Text(), "APIERR_BADID");
}

TEST_F(WallReader3DProject, ACopyReadsTheElementAgainAndSharesNothing) {
    const API_Guid wall = t.Add(Wall("w", {0, 0}, {5, 0}));
    LU_Element3D source(APIGuid2GSGuid(wall));
    // Moves the source's vertices 10 along x; the copy must not show this.
    source.Translate(10, 0, 0);
    t.Host().ResetCallCounts();
    // Copy construction makes exactly one info request, so it reads the element again rather than
    // copying the source's items.
    const LU_Element3D copy(source);
    EXPECT_EQ(t.Host().CallCount(HostSlot::Get3DInfo), 1u);
    ASSERT_EQ(copy.GetBodies().size(), 1u);
    std::set<const LU_Vertex*> sourceVertices;
    for (const LU_VertexPtr& v : source.GetBodies().front()->GetVertices())
        sourceVertices.insert(v.get());
    double xMax = -1e300;
    for (const LU_VertexPtr& v : copy.GetBodies().front()->GetVertices()) {
        EXPECT_EQ(sourceVertices.count(v.get()), 0u);
        xMax = std::max(xMax, v->GetX());
    }
    // The wall runs from x 0 to 5; carrying over the translation would give 15.
    EXPECT_DOUBLE_EQ(xMax, 5.0) << "the copy is untranslated";
    EXPECT_NE(copy.GetBodies().front(), source.GetBodies().front());
}

} // namespace
