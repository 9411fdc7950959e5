#include "LU_Element3D.hpp"

// The two constructors that read an element's model from the host, one component at a time, and write
// a plain dump of every body they read to the debug output.

#include "ErrorNames.hpp"
#include "api/HostFunctions.hpp"
#include "gs/DBPrint.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The items of one body as the host numbers them (from 1). An item whose indices the host answered out
// of range is skipped: its entry stays empty, so the items after it keep their numbers, and nothing that
// refers to it is made either.
struct BodyReader {
    API_Component3D record{};
    GSErrCode result = NoError;
    LU_Body::Matrix3x4 matrix{};
    LU_VertexList vertices;
    std::vector<LU_EdgePtr> edges;
    LU_VertexList normals;
    std::vector<Int32> references;
    std::vector<LU_PolygonPtr> polygons;

    bool Request(API_3DTypeID type, Int32 index);
    void ReadVertices(Int32 count);
    void ReadEdges(Int32 count);
    void ReadNormals(Int32 count);
    void ReadReferences(Int32 count);
    void ReadPolygons(Int32 count);
    LU_PolygonPtr MakePolygon(Int32 index, const API_PgonType& pgon) const;
    LU_BodyPtr MakeBody(Int32 index) const;
};

// Formats the whole piece, however long: "%f" of a large coordinate runs to hundreds of digits, and a
// cut piece would lose the line's end and run two lines of the dump together.
void Print(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length > 0) {
        std::string text(static_cast<std::size_t>(length) + 1, '\0');
        std::vsnprintf(&text[0], text.size(), format, args);
        text.resize(static_cast<std::size_t>(length));
        DBPrint(text.c_str());
    }
    va_end(args);
}

// "%f" writes a "-" before a negative zero as before a negative number; the dump writes it before negative
// numbers only, so a zero shows as zero whatever its sign bit.
double Unsigned0(double value) {
    return value == 0.0 ? 0.0 : value;
}

template <typename List> bool InRange(const List& list, Int64 index) {
    return index >= 1 && index <= static_cast<Int64>(list.size());
}

template <typename List> auto At(const List& list, Int64 index) {
    return list[static_cast<std::size_t>(index - 1)];
}

bool BodyReader::Request(API_3DTypeID type, Int32 index) {
    if (result != NoError)
        return false;
    record.header.typeID = type;
    record.header.index = index;
    result = HostGet3DComponent(&record);
    return result == NoError;
}

void BodyReader::ReadVertices(Int32 count) {
    DBPrint(" Vertice Indexes:\n");
    for (Int32 j = 1; j <= count && Request(API_VertID, j); ++j) {
        const API_VertType& v = record.vert;
        vertices.push_back(std::make_shared<LU_Vertex>(v.x, v.y, v.z, j));
        // The dump shows where the body's matrix places the vertex; the model keeps it as given.
        const auto& m = matrix;
        Print("%d: { %f, %f, %f},\n", j, Unsigned0(m[0] * v.x + m[1] * v.y + m[2] * v.z + m[3]),
              Unsigned0(m[4] * v.x + m[5] * v.y + m[6] * v.z + m[7]),
              Unsigned0(m[8] * v.x + m[9] * v.y + m[10] * v.z + m[11]));
    }
}

void BodyReader::ReadEdges(Int32 count) {
    DBPrint("\n Edge Indexes:\n");
    for (Int32 j = 1; j <= count && Request(API_EdgeID, j); ++j) {
        const API_EdgeType& e = record.edge;
        Print("%d %d %d\n", e.vert1, e.vert2, j);
        if (InRange(vertices, e.vert1) && InRange(vertices, e.vert2))
            edges.push_back(
                std::make_shared<LU_Edge>(At(vertices, e.vert1), At(vertices, e.vert2), j, false));
        else
            edges.push_back(nullptr);
    }
}

void BodyReader::ReadNormals(Int32 count) {
    DBPrint(" Normal V Indexes:\n");
    for (Int32 j = 1; j <= count && Request(API_VectID, j); ++j) {
        const API_VectType& v = record.vect;
        normals.push_back(std::make_shared<LU_Vertex>(v.x, v.y, v.z, j));
        Print("%d: { %f, %f, %f},\n", j, Unsigned0(v.x), Unsigned0(v.y), Unsigned0(v.z));
    }
}

void BodyReader::ReadReferences(Int32 count) {
    DBPrint("\n Poly Edge Refs: ");
    for (Int32 j = 1; j <= count && Request(API_PedgID, j); ++j) {
        references.push_back(record.pedg.pedg);
        Print("%d ", record.pedg.pedg);
    }
}

// Null when the polygon names a normal, a reference or an edge that the body does not have.
LU_PolygonPtr BodyReader::MakePolygon(Int32 index, const API_PgonType& pgon) const {
    const Int64 normalIndex = std::llabs(static_cast<Int64>(pgon.iVect));
    if (!InRange(normals, normalIndex))
        return nullptr;
    const bool empty = pgon.fpedg > pgon.lpedg;
    if (!empty && !(InRange(references, pgon.fpedg) && InRange(references, pgon.lpedg)))
        return nullptr;
    EdgeRefList edgeRefs;
    LU_VertexList polygonVertices;
    for (Int64 k = pgon.fpedg; !empty && k <= pgon.lpedg; ++k) {
        const Int32 r = At(references, k);
        if (r == 0) {
            edgeRefs.push_back(EdgeRef{MakeSeparatorEdge(), false});
            continue;
        }
        const Int64 edgeIndex = std::llabs(static_cast<Int64>(r));
        if (!InRange(edges, edgeIndex) || At(edges, edgeIndex) == nullptr)
            return nullptr;
        const LU_EdgePtr& edge = At(edges, edgeIndex);
        edgeRefs.push_back(EdgeRef{edge, r < 0});
        polygonVertices.push_back(edge->GetVertex(r < 0));
    }
    return std::make_shared<LU_Polygon>(std::move(edgeRefs), std::move(polygonVertices),
                                        At(normals, normalIndex), pgon.iVect < 0, index);
}

void BodyReader::ReadPolygons(Int32 count) {
    DBPrint("\n Poly Refs:\n");
    for (Int32 j = 1; j <= count && Request(API_PgonID, j); ++j) {
        const API_PgonType pgon = record.pgon;
        polygons.push_back(MakePolygon(j, pgon));
        // The references as far as the body has them, last first; then the edges they name.
        const Int64 first = std::max<Int64>(pgon.fpedg, 1);
        const Int64 last = std::min<Int64>(pgon.lpedg, static_cast<Int64>(references.size()));
        std::string refsLine, edgesLine;
        char number[16];
        for (Int64 k = last; k >= first; --k) {
            const Int32 r = At(references, k);
            std::snprintf(number, sizeof number, "%d\t", r);
            refsLine += number;
            if (r != 0) {
                std::snprintf(number, sizeof number, "%lld\t", std::llabs(static_cast<long long>(r)));
                edgesLine += number;
            }
        }
        Print("%d\n", j);
        DBPrint((refsLine + "\n").c_str());
        DBPrint((edgesLine + "\n").c_str());
    }
}

LU_BodyPtr BodyReader::MakeBody(Int32 index) const {
    LU_EdgeList bodyEdges;
    for (const LU_EdgePtr& e : edges)
        if (e != nullptr)
            bodyEdges.push_back(e);
    LU_PolygonList bodyPolygons;
    for (const LU_PolygonPtr& p : polygons)
        if (p != nullptr)
            bodyPolygons.push_back(p);
    // Each edge keeps the first two polygons, in polygon order, that run along it.
    for (const LU_PolygonPtr& p : bodyPolygons)
        for (const EdgeRef& ref : p->GetEdgeRefs())
            ref.edge->AddPolygon(p);
    return std::make_shared<LU_Body>(vertices, std::move(bodyEdges), std::move(bodyPolygons), normals, matrix,
                                     index);
}

// Reads body `index` and appends it, with what could be read of it, unless its own request failed.
// Answers the running result code.
GSErrCode ReadBody(Int32 index, LU_BodyList& bodies) {
    BodyReader reader;
    if (!reader.Request(API_BodyID, index))
        return reader.result;
    const API_BodyType body = reader.record.body;
    std::copy(body.tranmat, body.tranmat + 12, reader.matrix.begin());
    reader.ReadVertices(body.nVert);
    reader.ReadEdges(body.nEdge);
    reader.ReadNormals(body.nVect);
    reader.ReadReferences(body.nPedg);
    reader.ReadPolygons(body.nPgon);
    bodies.push_back(reader.MakeBody(index));
    return reader.result;
}

LU_BodyList ReadElement(const GS::Guid& guid) {
    LU_BodyList bodies;
    API_Elem_Head head{};
    head.guid = GSGuid2APIGuid(guid);
    API_ElemInfo3D info{};
    const GSErrCode err = HostGet3DInfo(head, &info);
    if (err != NoError) {
        // The name is the whole format text; no name holds a conversion.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
        DBPrintf(ApiErrorName(err));
#pragma GCC diagnostic pop
        return bodies;
    }
    GSErrCode result = NoError;
    for (Int64 i = info.fbody; i <= info.lbody && result == NoError; ++i) {
        result = ReadBody(static_cast<Int32>(i), bodies);
        // A body that is gone costs only itself.
        if (result == APIERR_DELETED)
            result = NoError;
    }
    return bodies;
}

} // namespace

LU_Element3D::LU_Element3D(const GS::Guid& guid) : bodies(ReadElement(guid)), elementGuid(guid) {}

LU_Element3D::LU_Element3D(const LU_Element3D& other) : LU_Element3D(other.elementGuid) {}
