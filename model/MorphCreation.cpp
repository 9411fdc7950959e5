/*
 * Makes morph elements in the host, either one per body of a read model or one box. Each path
 * takes the morph defaults and writes the 3×4 placement. It then fills body data with vertices,
 * edges, normals and polygons, in that order, because each later kind names indices of the earlier
 * ones. The body data is finished into a memo, the element is created inside an undoable command,
 * and the memo is disposed. A function-level counter marks a running command body so that a nested
 * request runs directly instead of opening another command.
 */
#include "MorphCreation.hpp"

#include "ErrorNames.hpp"

#include <stdexcept>

namespace {

constexpr Int32 kBodyMaterial = 1;
constexpr Int32 kBoxMaterial = 75;

GSErrCode CallCommandBody(void* userData) {
    // The host calls this with the pointer RunUndoableCommand handed it and runs the command
    // object behind it.
    return (*static_cast<const CommandBody*>(userData))();
}

// A morph record with the host's defaults; the caller sets its matrix.
API_Element MorphDefaults() {
    API_Element element{};
    element.header.typeID = API_MorphID;
    const GSErrCode err = ACAPI_Element_GetDefaults(&element, nullptr);
    // A failure here shows a dialog and throws before any body data exists.
    if (err != NoError) {
        ReportWithDialog(GS::UniString("ACAPI_Element_GetDefaults (morph)"));
        throw std::logic_error(ApiErrorName(err));
    }
    return element;
}

API_BodyData* NewBodyData() {
    API_BodyData* bodyData = nullptr;
    HostBodyCreate(nullptr, nullptr, &bodyData);
    // Success is judged by the out pointer alone.
    if (bodyData == nullptr) {
        ReportWithDialog(GS::UniString("bodyData == nullptr"));
        throw std::logic_error(ApiErrorName(NoError));
    }
    return bodyData;
}

// Hands the finished body to a zeroed memo's morph fields and releases the body data.
API_ElementMemo FinishBody(API_BodyData* bodyData) {
    API_ElementMemo memo{};
    // The memo owns the finished body from here; both creators dispose it after the element is
    // made.
    HostBodyFinish(bodyData, &memo.morphBody, &memo.morphMaterialMapTable);
    HostBodyDispose(&bodyData);
    return memo;
}

// ---- one morph per body

void AddVertices(API_BodyData* bodyData, const LU_Body& body) {
    std::vector<Int32> indices(body.GetVertices().size());
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const LU_Vertex& v = *body.GetVertices()[i];
        HostBodyAddVertex(bodyData, API_Coord3D{v.GetX(), v.GetY(), v.GetZ()}, &indices[i]);
    }
}

// The model counts vertices from 1, the host from 0.
void AddEdges(API_BodyData* bodyData, const LU_Body& body) {
    std::vector<Int32> indices(body.GetEdges().size());
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const LU_Edge& e = *body.GetEdges()[i];
        // The reader numbers the vertex list 1, 2, … in list order, which is also the order
        // AddVertices adds them, so a vertex with index 3 is host vertex 2.
        HostBodyAddEdge(bodyData, e.GetVertex(false)->index - 1, e.GetVertex(true)->index - 1, &indices[i]);
    }
}

void AddNormals(API_BodyData* bodyData, const LU_Body& body) {
    std::vector<Int32> indices(body.GetNormals().size());
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const LU_Vertex& n = *body.GetNormals()[i];
        HostBodyAddPolyNormal(bodyData, API_Coord3D{n.GetX(), n.GetY(), n.GetZ()}, &indices[i]);
    }
}

// The polygon's edges by the model's edge indices, which the host numbers alike (from 1 in the order of
// adding); a separator edge has index 0 and so stands between two contours.
GS::Array<Int32> SignedEdgeList(const LU_Polygon& polygon) {
    GS::Array<Int32> edges;
    for (const EdgeRef& ref : polygon.GetEdgeRefs())
        edges.Push(ref.reversed ? -ref.edge->index : ref.edge->index);
    return edges;
}

void PrintEdgeList(const GS::Array<Int32>& edges) {
    DBPrint("Created edges: ");
    for (Int32 e : edges)
        DBPrintf("%d\t", e);
    DBPrint("\n");
}

void AddPolygons(API_BodyData* bodyData, const LU_Body& body) {
    const API_OverriddenAttribute material{kBodyMaterial, true};
    std::vector<Int32> indices(body.GetPolygons().size());
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const GS::Array<Int32> edges = SignedEdgeList(*body.GetPolygons()[i]);
        PrintEdgeList(edges);
        // Every body polygon passes 0 as its normal and uses material 1.
        HostBodyAddPolygon(bodyData, edges, 0, material, &indices[i]);
    }
}

void CreateBodyMorph(const LU_Body& body, std::vector<API_Guid>& guids) {
    API_Element element = MorphDefaults();
    const LU_Body::Matrix3x4 matrix = body.GetTransformation();
    // Copies all 12 entries of the body's placement, row by row.
    for (std::size_t i = 0; i < matrix.size(); ++i)
        element.morph.tranmat[i] = matrix[i];
    API_BodyData* bodyData = NewBodyData();
    AddVertices(bodyData, body);
    AddEdges(bodyData, body);
    AddNormals(bodyData, body);
    AddPolygons(bodyData, body);
    API_ElementMemo memo = FinishBody(bodyData);
    GSErrCode code = NoError;
    // The command writes the host's result into code and appends the new element's guid to guids.
    RunUndoableCommand(GS::UniString("cmd"), CreateBodyMorphCommand{element, memo, guids, code});
    HostDisposeMemo(&memo);
}

// ---- the box: built around the origin, placed by the matrix

// Corner signs of V0 to V7 along x, y and z.
constexpr int kBoxCorners[8][3] = {{+1, +1, -1}, {+1, -1, -1}, {-1, -1, -1}, {-1, +1, -1},
                                   {+1, +1, +1}, {-1, +1, +1}, {+1, -1, +1}, {-1, -1, +1}};
// E0 to E11: from the first to the second vertex.
constexpr int kBoxEdges[12][2] = {{0, 1}, {1, 2}, {3, 2}, {0, 3}, {4, 0}, {5, 3},
                                  {4, 5}, {6, 4}, {1, 6}, {6, 7}, {2, 7}, {7, 5}};
// Q0 to Q5, each counter-clockwise seen from outside: the faces z = -hz, y = +hy, x = +hx, y = -hy, x = -hx
// and z = +hz.
struct QuadEdge {
    int edge;
    bool backwards;
};
constexpr QuadEdge kBoxQuads[6][4] = {
    {{3, true}, {0, false}, {1, false}, {2, true}},     {{6, true}, {4, false}, {3, false}, {5, true}},
    {{0, true}, {4, true}, {7, true}, {8, true}},       {{1, true}, {8, false}, {9, false}, {10, true}},
    {{5, false}, {2, false}, {10, false}, {11, false}}, {{9, true}, {7, false}, {6, false}, {11, true}}};

void AddBox(API_BodyData* bodyData, const API_Coord3D& size) {
    // The box is centred on the origin. Example: size (2, 4, 6) gives half extents 1, 2, 3, so V0
    // is (1, 2, −3).
    const double half[3] = {size.x / 2.0, size.y / 2.0, size.z / 2.0};
    Int32 vertices[8] = {};
    for (int i = 0; i < 8; ++i) {
        const API_Coord3D c{kBoxCorners[i][0] * half[0], kBoxCorners[i][1] * half[1],
                            kBoxCorners[i][2] * half[2]};
        HostBodyAddVertex(bodyData, c, &vertices[i]);
    }
    Int32 edges[12] = {};
    for (int i = 0; i < 12; ++i)
        HostBodyAddEdge(bodyData, vertices[kBoxEdges[i][0]], vertices[kBoxEdges[i][1]], &edges[i]);
    Int32 bottomNormal = 0, sideNormal = 0;
    HostBodyAddPolyNormal(bodyData, API_Coord3D{0.0, 0.0, -1.0}, &bottomNormal);
    HostBodyAddPolyNormal(bodyData, API_Coord3D{-1.0, 0.0, 0.0}, &sideNormal); // named by no quad
    const API_OverriddenAttribute material{kBoxMaterial, true};
    for (int q = 0; q < 6; ++q) {
        GS::Array<Int32> quad;
        for (const QuadEdge& e : kBoxQuads[q])
            quad.Push(e.backwards ? -edges[e.edge] : edges[e.edge]);
        Int32 index = 0;
        // Only Q0 names a normal; the other five pass 0.
        HostBodyAddPolygon(bodyData, quad, q == 0 ? bottomNormal : 0, material, &index);
    }
}

void CreateFailureReport(GSErrCode code) {
    if (code != NoError)
        ReportWithDialog(GS::UniString(ApiErrorName(code)));
}

} // namespace

Int32& InsideUndoableCommand() {
    // One counter shared by every command; it is 1 only while a command body runs.
    static Int32 inside = 0;
    return inside;
}

GSErrCode RunUndoableCommand(GS::UniString name, const CommandBody& body) {
    if (InsideUndoableCommand() == 1)
        return body();
    // The host takes an untyped pointer; CallCommandBody turns it back into a const command body.
    return HostUndoableCommand(name, &CallCommandBody, const_cast<CommandBody*>(&body));
}

GSErrCode CreateBodyMorphCommand::operator()() const {
    // Set before the create, so that any RunUndoableCommand reached during it runs directly; it is
    // reset afterwards.
    InsideUndoableCommand() = 1;
    code = HostCreateElement(&element, &memo);
    CreateFailureReport(code);
    // The guid is appended whatever the code, and the body answers NoError in either case.
    guids.push_back(element.header.guid);
    InsideUndoableCommand() = 0;
    return NoError;
}

GSErrCode CreateBoxMorphCommand::operator()() const {
    InsideUndoableCommand() = 1;
    code = HostCreateElement(&element, &memo);
    CreateFailureReport(code);
    // Writes the guid through the caller's reference, which CreateBoxMorph returns.
    guid = element.header.guid;
    InsideUndoableCommand() = 0;
    return NoError;
}

std::vector<API_Guid> CreateMorphs(const LU_Element3D& model) {
    std::vector<API_Guid> guids;
    // One morph per body, in body order, each adding its guid, unless a step throws.
    for (const LU_BodyPtr& body : model.GetBodies())
        CreateBodyMorph(*body, guids);
    return guids;
}

API_Guid CreateBoxMorph(const API_Coord3D& size, const API_Coord3D& centre) {
    API_Element element = MorphDefaults();
    // Identity rotation with the centre in the fourth entry of each row. Example: centre (10, 0,
    // 5) moves V0 of a 2×4×6 box from (1, 2, −3) to (11, 2, 2).
    const double placement[12] = {1.0, 0.0, 0.0, centre.x, 0.0, 1.0, 0.0, centre.y, 0.0, 0.0, 1.0, centre.z};
    for (int i = 0; i < 12; ++i)
        element.morph.tranmat[i] = placement[i];
    API_BodyData* bodyData = NewBodyData();
    AddBox(bodyData, size);
    API_ElementMemo memo = FinishBody(bodyData);
    API_Guid guid = APINULLGuid;
    GSErrCode code = NoError;
    RunUndoableCommand(GS::UniString("morph operator"), CreateBoxMorphCommand{element, memo, guid, code});
    HostDisposeMemo(&memo);
    return guid;
}
