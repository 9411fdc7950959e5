// The body of a morph: the handle form that memos and morph elements keep, the checks of a body's
// polygons, and the body placed in the 3D model.
//
// Vertices are numbered from 0, edges and normal vectors from 1, each in the order of adding. A polygon
// names its edges by signed index (negative: run backwards) with 0 between two contours; every contour
// must close.

#include "sim/bodies/MorphBody.hpp"

#include "api/APIErrors.hpp"

#include <cmath>
#include <cstring>

namespace sim {

namespace {

// The header starts with these two values; ReadCounts rejects any handle whose first two Int32
// differ from them, so a handle of another layout or version reads as no body.
constexpr Int32 kBodyMagic = 0x4D424459; // 'MBDY'
constexpr Int32 kBodyVersion = 1;
// Cosine tolerance for FindOrAddNormal: a stored normal counts as the same direction when the
// cosine exceeds 1 - 1e-6, which is an angle under about 0.0014 radians.
constexpr double kSameDirection = 1e-6;

// ---- the handle form: a header of counts, then the lists one after the other

class ByteWriter {
public:
    // Appends the raw bytes of value, sizeof(T) of them, exactly as the object lies in memory. The
    // reader must use the same types to get them back.
    template <typename T> void Put(const T& value) {
        const auto* p = reinterpret_cast<const char*>(&value);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
    // Copies the collected bytes into a new handle of exactly their size; an empty writer still
    // asks for a zero-size handle, and a failed allocation comes back as null.
    GSHandle ToHandle() const {
        GSHandle h = BMAllocateHandle(static_cast<Int32>(bytes.size()), ALLCLEAR, 0);
        if (h != nullptr && !bytes.empty())
            std::memcpy(*h, bytes.data(), bytes.size());
        return h;
    }

private:
    std::vector<char> bytes;
};

class ByteReader {
public:
    ByteReader(const char* data, std::size_t size) : data(data), size(size) {}
    // Reads sizeof(T) bytes at the cursor and advances; when fewer bytes remain it returns false
    // and leaves value and the cursor untouched. Writing the test as size - at < sizeof(T) keeps
    // the comparison from wrapping around.
    template <typename T> bool Get(T* value) {
        if (at > size || size - at < sizeof(T))
            return false;
        std::memcpy(value, data + at, sizeof(T));
        at += sizeof(T);
        return true;
    }
    // True only when every byte has been consumed; ReadBodyHandle uses it to reject handles with
    // trailing bytes.
    bool AtEnd() const { return at == size; }

private:
    const char* data;
    std::size_t size;
    std::size_t at = 0;
};

// Reads the three coordinates one after another; the && chain stops at the first short read.
bool GetCoord(ByteReader& r, API_Coord3D* c) {
    return r.Get(&c->x) && r.Get(&c->y) && r.Get(&c->z);
}

// Counts from the handle header. They are later cast to size_t for resize, which is why Valid
// rejects any negative count.
struct Counts {
    Int32 vertices = 0, edges = 0, normals = 0, polygons = 0, refs = 0;
    bool Valid() const { return vertices >= 0 && edges >= 0 && normals >= 0 && polygons >= 0 && refs >= 0; }
};

// Header layout: magic, version, then the counts of vertices, edges, normals and polygons, and the
// total number of edge references over all polygons. A short read, a wrong magic or version, or a
// negative count fails the whole read.
bool ReadCounts(ByteReader& r, Counts* c) {
    Int32 magic = 0, version = 0;
    return r.Get(&magic) && magic == kBodyMagic && r.Get(&version) && version == kBodyVersion &&
           r.Get(&c->vertices) && r.Get(&c->edges) && r.Get(&c->normals) && r.Get(&c->polygons) &&
           r.Get(&c->refs) && c->Valid();
}

// Polygons come in two passes, matching WriteBodyHandle. First a fixed record per polygon: normal,
// material index, overridden flag and edge count. Then all edge references back to back. The first
// pass keeps the counts so the second knows how many references belong to each polygon.
bool ReadPolygons(ByteReader& r, const Counts& c, MorphBody* body) {
    std::vector<Int32> refCounts;
    for (Int32 i = 0; i < c.polygons; ++i) {
        BodyPolygon p;
        Int32 overridden = 0, refCount = 0;
        if (!r.Get(&p.normal) || !r.Get(&p.material.attributeIndex) || !r.Get(&overridden) ||
            !r.Get(&refCount) || refCount < 0)
            return false;
        p.material.overridden = overridden != 0;
        refCounts.push_back(refCount);
        body->polygons.push_back(p);
    }
    // total is Int64 so that summing Int32 counts cannot overflow. Each polygon's count is checked
    // against the header's refs before its resize. Example: refs 7 with counts 4 and 5 fails at
    // the second polygon (4 + 5 = 9), before resizing it to 5.
    Int64 total = 0;
    for (std::size_t i = 0; i < body->polygons.size(); ++i) {
        total += refCounts[i];
        if (total > c.refs)
            return false;
        body->polygons[i].edges.resize(static_cast<std::size_t>(refCounts[i]));
        for (Int32& e : body->polygons[i].edges)
            if (!r.Get(&e))
                return false;
    }
    // Fewer references than the header promised also fails, so the header and the lists must agree
    // exactly.
    return total == c.refs;
}

// Checks that every edge names existing vertices (from 0) and that every polygon has a nonzero
// normal with magnitude within the normal count. Each polygon's edge list must also pass
// CheckPolygonEdges. Later indexing in MorphBodies, StartVertex and PolygonContours depends on
// these checks having passed.
bool ItemsExist(const MorphBody& body) {
    const Int32 nVert = static_cast<Int32>(body.vertices.size());
    for (const BodyEdge& e : body.edges)
        if (e.vert1 < 0 || e.vert1 >= nVert || e.vert2 < 0 || e.vert2 >= nVert)
            return false;
    const Int32 nNormal = static_cast<Int32>(body.normals.size());
    for (const BodyPolygon& p : body.polygons) {
        if (p.normal == 0 || std::abs(p.normal) > nNormal || CheckPolygonEdges(body, p.edges) != NoError)
            return false;
    }
    return true;
}

double Length(const API_Coord3D& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

} // namespace

// Row-major three rows of four: entries 0, 5 and 10 form the diagonal of the turning part. Entries
// 3, 7 and 11 are the move, left at 0.
void IdentityMatrix(double tranmat[12]) {
    for (int i = 0; i < 12; ++i)
        tranmat[i] = (i == 0 || i == 5 || i == 10) ? 1.0 : 0.0;
}

// Each output coordinate is one row dotted with (x, y, z, 1), so the fourth column moves the
// point. Example: with the identity turning part and m[3] = 2, point (1, 0, 0) lands at (3, 0, 0).
API_Coord3D PlacePoint(const double m[12], const API_Coord3D& p) {
    return {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
            m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
}

// Uses only the first three columns of each row, so the move is ignored. The result is not
// renormalised, so a scaling matrix changes the vector's length.
API_Coord3D TurnVector(const double m[12], const API_Coord3D& v) {
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[4] * v.x + m[5] * v.y + m[6] * v.z,
            m[8] * v.x + m[9] * v.y + m[10] * v.z};
}

// Reads the morph's body handle, places every vertex with the morph's matrix and emits one mesh.
// Each polygon becomes rings of vertex indices plus its stored normal, flipped when the polygon's
// normal index is negative and then turned by the matrix. A handle that fails to read or has no
// polygons gives APIERR_NO3D and adds nothing to bodies.
GSErrCode MorphBodies(const Element& morph, std::vector<Mesh3D>* bodies) {
    MorphBody body;
    if (!ReadBodyHandle(morph.morphBody, &body) || body.polygons.empty())
        return APIERR_NO3D;
    const double* m = morph.record.morph.tranmat;
    Mesh3D mesh;
    for (const API_Coord3D& v : body.vertices)
        mesh.AddVertex(PlacePoint(m, v));
    for (const BodyPolygon& polygon : body.polygons) {
        std::vector<std::vector<Int32>> rings = PolygonContours(body, polygon);
        for (auto& ring : rings)
            for (Int32& v : ring)
                ++v; // the 3D model counts vertices from 1
        // ReadBodyHandle has already checked that the magnitude of the normal index is between 1
        // and the normal count, so the shift by one lands inside the list.
        const API_Coord3D& n = body.normals[static_cast<std::size_t>(std::abs(polygon.normal) - 1)];
        const double sign = polygon.normal < 0 ? -1.0 : 1.0;
        const API_Coord3D outward = TurnVector(m, API_Coord3D{n.x * sign, n.y * sign, n.z * sign});
        mesh.AddPolygon(std::move(rings), outward);
    }
    bodies->push_back(std::move(mesh));
    return NoError;
}

// Writes the layout ReadBodyHandle reads. First a header with the counts and the total of edge
// references, then the vertex, edge and normal lists as raw structs. Then the fixed per-polygon
// records, and last all edge references concatenated in polygon order. Example: polygons with 4
// and 3 edge references put refs 7 in the header and seven Int32 at the end.
GSHandle WriteBodyHandle(const MorphBody& body) {
    ByteWriter w;
    Int32 refs = 0;
    for (const BodyPolygon& p : body.polygons)
        refs += static_cast<Int32>(p.edges.size());
    for (Int32 v : {kBodyMagic, kBodyVersion, static_cast<Int32>(body.vertices.size()),
                    static_cast<Int32>(body.edges.size()), static_cast<Int32>(body.normals.size()),
                    static_cast<Int32>(body.polygons.size()), refs})
        w.Put(v);
    for (const API_Coord3D& c : body.vertices)
        w.Put(c);
    for (const BodyEdge& e : body.edges)
        w.Put(e);
    for (const API_Coord3D& c : body.normals)
        w.Put(c);
    for (const BodyPolygon& p : body.polygons) {
        for (Int32 v : {p.normal, p.material.attributeIndex, static_cast<Int32>(p.material.overridden),
                        static_cast<Int32>(p.edges.size())})
            w.Put(v);
    }
    for (const BodyPolygon& p : body.polygons)
        for (Int32 e : p.edges)
            w.Put(e);
    return w.ToHandle();
}

bool ReadBodyHandle(GSConstHandle handle, MorphBody* body) {
    // A null or dead handle is not a body, and the output body is left unchanged.
    if (handle == nullptr || body == nullptr || !BMIsLiveHandle(handle))
        return false;
    ByteReader r(*handle, static_cast<std::size_t>(BMGetHandleSize(handle)));
    Counts c;
    if (!ReadCounts(r, &c))
        return false;
    // Reads into a local body and moves it out only after every check passes, so a failed read
    // never leaves body half filled.
    MorphBody read;
    // ReadCounts has checked that the counts are not negative, so the casts to size_t keep their
    // values.
    read.vertices.resize(static_cast<std::size_t>(c.vertices));
    for (API_Coord3D& v : read.vertices)
        if (!GetCoord(r, &v))
            return false;
    read.edges.resize(static_cast<std::size_t>(c.edges));
    for (BodyEdge& e : read.edges)
        if (!r.Get(&e.vert1) || !r.Get(&e.vert2))
            return false;
    read.normals.resize(static_cast<std::size_t>(c.normals));
    for (API_Coord3D& n : read.normals)
        if (!GetCoord(r, &n))
            return false;
    // Order matters here. The polygons must be read before AtEnd can tell whether bytes are left
    // over, and ItemsExist needs the whole body to check the indices.
    if (!ReadPolygons(r, c, &read) || !r.AtEnd() || !ItemsExist(read))
        return false;
    *body = std::move(read);
    return true;
}

// Copies byte for byte into a freshly cleared handle of the same size; a failed allocation returns
// null.
GSHandle CopyHandle(GSConstHandle handle) {
    if (handle == nullptr)
        return nullptr;
    const Int32 size = BMGetHandleSize(handle);
    GSHandle copy = BMAllocateHandle(size, ALLCLEAR, 0);
    if (copy != nullptr && size > 0)
        std::memcpy(*copy, *handle, static_cast<std::size_t>(size));
    return copy;
}

// Checks in three passes: the ends, then the index range, then a walk. The walk links each edge's
// end vertex to the start of the next edge in its contour, wrapping from a contour's last edge to
// its first. Example with edges 1 = (0,1), 2 = (1,2), 3 = (2,0): {1, 2, 3} closes. {1, -2, 3}
// fails, because edge 1 ends at 1 while -2 starts at 2.
GSErrCode CheckPolygonEdges(const MorphBody& body, const std::vector<Int32>& edges) {
    const Int32 nEdge = static_cast<Int32>(body.edges.size());
    // Rejecting a leading 0 here also means edges[i - 1] below is never read at i = 0.
    if (edges.empty() || edges.front() == 0 || edges.back() == 0)
        return APIERR_IRREGULARPOLY;
    // The range check comes before the walk because the walk indexes body.edges with |e| - 1. A 0
    // passes here and is handled as a separator.
    for (Int32 e : edges)
        if (std::abs(e) > nEdge)
            return APIERR_BADINDEX;
    std::size_t contourStart = 0;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const Int32 e = edges[i];
        if (e == 0) {
            // Two zeros in a row would make an empty contour.
            if (edges[i - 1] == 0)
                return APIERR_IRREGULARPOLY;
            contourStart = i + 1;
            continue;
        }
        // The last edge of a contour must end where that contour's first edge, at contourStart,
        // begins.
        const bool lastOfContour = i + 1 == edges.size() || edges[i + 1] == 0;
        const Int32 next = lastOfContour ? edges[contourStart] : edges[i + 1];
        const BodyEdge& edge = body.edges[static_cast<std::size_t>(std::abs(e) - 1)];
        const Int32 end = e > 0 ? edge.vert2 : edge.vert1;
        if (end != StartVertex(body, next))
            return APIERR_IRREGULARPOLY;
    }
    return NoError;
}

// A positive reference runs from vert1 to vert2; a negative one runs backwards and so starts at
// vert2. The caller must pass a nonzero reference within the edge count.
Int32 StartVertex(const MorphBody& body, Int32 signedEdge) {
    const BodyEdge& edge = body.edges[static_cast<std::size_t>(std::abs(signedEdge) - 1)];
    return signedEdge > 0 ? edge.vert1 : edge.vert2;
}

// Each edge gives only its start vertex, so a closed contour of n edges yields n vertices with no
// repeat of the first. The list starts with one empty contour and opens a new one at each 0.
// Example: {1, 2, 3, 0, 4, 5, 6} gives two lists of three vertices.
std::vector<std::vector<Int32>> PolygonContours(const MorphBody& body, const BodyPolygon& polygon) {
    std::vector<std::vector<Int32>> contours(1);
    for (Int32 e : polygon.edges) {
        if (e == 0)
            contours.emplace_back();
        else
            contours.back().push_back(StartVertex(body, e));
    }
    return contours;
}

// Newell's method sums, over each edge a to b, one component term per axis. The total is twice the
// area vector and points to the side from which the contours run counter-clockwise. Holes wound
// the other way subtract their area. When the length is below 1e-12 it returns false and leaves
// normal unchanged.
bool ContourNormal(const MorphBody& body, const std::vector<std::vector<Int32>>& contours,
                   API_Coord3D* normal) {
    API_Coord3D n{0.0, 0.0, 0.0};
    for (const auto& contour : contours) {
        for (std::size_t i = 0; i < contour.size(); ++i) {
            const API_Coord3D& a = body.vertices[static_cast<std::size_t>(contour[i])];
            const API_Coord3D& b = body.vertices[static_cast<std::size_t>(contour[(i + 1) % contour.size()])];
            n.x += (a.y - b.y) * (a.z + b.z);
            n.y += (a.z - b.z) * (a.x + b.x);
            n.z += (a.x - b.x) * (a.y + b.y);
        }
    }
    const double len = Length(n);
    if (len < 1e-12)
        return false;
    *normal = API_Coord3D{n.x / len, n.y / len, n.z / len};
    return true;
}

// A linear search for the cosine between each stored normal and unitNormal; the caller must pass
// unitNormal at unit length, and stored normals are divided by their own length. The first normal
// within tolerance wins and its index from 1 is returned, negated when it points the opposite way.
// Otherwise unitNormal is appended. Example: stored (0,0,2) and unitNormal (0,0,-1) give cosine
// -1, so -1 is returned.
Int32 FindOrAddNormal(MorphBody& body, const API_Coord3D& unitNormal) {
    for (std::size_t i = 0; i < body.normals.size(); ++i) {
        const API_Coord3D& m = body.normals[i];
        const double len = Length(m);
        const double dot = (m.x * unitNormal.x + m.y * unitNormal.y + m.z * unitNormal.z) / len;
        if (dot > 1.0 - kSameDirection)
            return static_cast<Int32>(i) + 1;
        if (dot < -1.0 + kSameDirection)
            return -(static_cast<Int32>(i) + 1);
    }
    body.normals.push_back(unitNormal);
    return static_cast<Int32>(body.normals.size());
}

} // namespace sim
