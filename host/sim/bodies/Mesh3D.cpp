/*
 * Builds one body in 1-based arrays. AddVertex appends positions. AddPolygon and AddPlanePolygon
 * pass to Add, which orients the rings, takes a normal index from NormalRef and appends one signed
 * reference per ring edge from EdgeRef, recording the polygon's inclusive range in edgeRefs.
 * Vertex indices handed to polygons must be ones AddVertex answered, since RingNormal subtracts
 * one to reach the vertex. Fill then reads the finished arrays by component type and index.
 */
#include "sim/bodies/Mesh3D.hpp"

#include "api/APIErrors.hpp"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

// Rings whose doubled area stays below this have no direction.
constexpr double kMinimumArea = 1e-12;

double Dot(const API_Coord3D& a, const API_Coord3D& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

bool Same(const API_Coord3D& a, const API_Coord3D& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

API_Coord3D Negated(const API_Coord3D& a) {
    return {-a.x, -a.y, -a.z};
}

} // namespace

Int32 Mesh3D::AddVertex(const API_Coord3D& position) {
    vertices.push_back(position);
    // The count after the push is the new index, so the first vertex is 1.
    return VertexCount();
}

// Newell's normal: its length is twice the ring's area.
API_Coord3D Mesh3D::RingNormal(const std::vector<Int32>& ring) const {
    API_Coord3D n{0.0, 0.0, 0.0};
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const API_Coord3D& a = vertices[static_cast<std::size_t>(ring[i] - 1)];
        const API_Coord3D& b = vertices[static_cast<std::size_t>(ring[(i + 1) % ring.size()] - 1)];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

// Edges are keyed by the unordered vertex pair plus the tag. The first polygon along a key creates
// the edge with `from` as vert1 and itself as pgon1. A later polygon gets the same edge, negative
// when it runs the other way: made as 3→7, an edge is named -k by a polygon running 7→3.
Int32 Mesh3D::EdgeRef(Int32 from, Int32 to, Int32 tag, Int32 polygon) {
    const auto key = std::make_tuple(std::min(from, to), std::max(from, to), tag);
    auto it = edgeIndex.find(key);
    if (it == edgeIndex.end()) {
        edges.push_back(Edge{from, to, polygon, 0});
        edgeIndex.emplace(key, EdgeCount());
        return EdgeCount();
    }
    Edge& edge = edges[static_cast<std::size_t>(it->second - 1)];
    // pgon2 is filled only while empty, and never with the polygon already in pgon1.
    if (edge.pgon2 == 0 && edge.pgon1 != polygon)
        edge.pgon2 = polygon;
    return edge.vert1 == from ? it->second : -it->second;
}

// Linear search with exact comparison. An opposite normal reuses the entry with a negative index:
// after (0,0,1) is stored as 1, (0,0,-1) answers -1.
Int32 Mesh3D::NormalRef(const API_Coord3D& normal) {
    for (std::size_t i = 0; i < normals.size(); ++i) {
        if (Same(normals[i], normal))
            return static_cast<Int32>(i + 1);
        if (Same(normals[i], Negated(normal)))
            return -static_cast<Int32>(i + 1);
    }
    normals.push_back(normal);
    return NormalCount();
}

void Mesh3D::AddPolygon(std::vector<std::vector<Int32>> rings, const API_Coord3D& outward,
                        const EdgeTags& tags) {
    Add(std::move(rings), outward, tags, false);
}

void Mesh3D::AddPlanePolygon(std::vector<std::vector<Int32>> rings, const API_Coord3D& normal,
                             const EdgeTags& tags) {
    // No -0 components: a normal and its opposite stay one normal vector.
    Add(std::move(rings), {normal.x + 0.0, normal.y + 0.0, normal.z + 0.0}, tags, true);
}

void Mesh3D::Add(std::vector<std::vector<Int32>> rings, const API_Coord3D& outward, const EdgeTags& tags,
                 bool outwardIsNormal) {
    // An empty polygon, or one whose outer ring has no area, adds nothing at all: no normal, edge
    // or reference.
    if (rings.empty())
        return;
    const API_Coord3D area = RingNormal(rings.front());
    const double length = std::sqrt(Dot(area, area));
    if (length < kMinimumArea)
        return;
    API_Coord3D normal{area.x / length, area.y / length, area.z / length};
    if (Dot(normal, outward) < 0.0) {
        std::reverse(rings.front().begin(), rings.front().end());
        normal = Negated(normal);
    }
    // Ring directions were already settled from the computed normal; only the stored normal is
    // replaced by the given one.
    if (outwardIsNormal)
        normal = outward;
    // A hole facing along the normal is reversed so that it runs clockwise seen from outside.
    for (std::size_t k = 1; k < rings.size(); ++k)
        if (Dot(RingNormal(rings[k]), normal) > 0.0)
            std::reverse(rings[k].begin(), rings[k].end());

    // The polygon's index is known before it is pushed, so EdgeRef can record it on the edges.
    const Int32 polygon = PolygonCount() + 1;
    Polygon p{NormalRef(normal), EdgeRefCount() + 1, 0};
    bool first = true;
    for (const auto& ring : rings) {
        const API_Coord3D ringArea = RingNormal(ring);
        // Holes without area are skipped; the outer ring already passed the same test above.
        if (std::sqrt(Dot(ringArea, ringArea)) < kMinimumArea)
            continue;
        // A 0 reference goes before each kept hole, never before the outer contour.
        if (!first)
            edgeRefs.push_back(0); // the next contour is a hole
        first = false;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const Int32 from = ring[i];
            const Int32 to = ring[(i + 1) % ring.size()];
            // Tags are looked up by the smaller-first pair; a pair without a tag uses 0.
            auto tag = tags.find(std::make_pair(std::min(from, to), std::max(from, to)));
            edgeRefs.push_back(EdgeRef(from, to, tag == tags.end() ? 0 : tag->second, polygon));
        }
    }
    // lastRef is inclusive: a lone triangle added first spans references 1 to 3.
    p.lastRef = EdgeRefCount();
    polygons.push_back(p);
}

GSErrCode Mesh3D::Fill(API_Component3D* c) const {
    const Int32 i = c->header.index;
    auto inside = [i](Int32 count) { return i >= 1 && i <= count; };
    // `at` is computed before the range check but read only after it passes.
    const std::size_t at = static_cast<std::size_t>(i - 1);
    switch (c->header.typeID) {
    case API_VertID:
        if (!inside(VertexCount()))
            return APIERR_BADINDEX;
        c->vert.x = vertices[at].x;
        c->vert.y = vertices[at].y;
        c->vert.z = vertices[at].z;
        return NoError;
    case API_EdgeID:
        if (!inside(EdgeCount()))
            return APIERR_BADINDEX;
        c->edge.vert1 = edges[at].vert1;
        c->edge.vert2 = edges[at].vert2;
        c->edge.pgon1 = edges[at].pgon1;
        c->edge.pgon2 = edges[at].pgon2;
        return NoError;
    case API_VectID:
        if (!inside(NormalCount()))
            return APIERR_BADINDEX;
        c->vect.x = normals[at].x;
        c->vect.y = normals[at].y;
        c->vect.z = normals[at].z;
        return NoError;
    case API_PedgID:
        if (!inside(EdgeRefCount()))
            return APIERR_BADINDEX;
        c->pedg.pedg = edgeRefs[at];
        return NoError;
    case API_PgonID:
        if (!inside(PolygonCount()))
            return APIERR_BADINDEX;
        c->pgon.iVect = polygons[at].normal;
        c->pgon.fpedg = polygons[at].firstRef;
        c->pgon.lpedg = polygons[at].lastRef;
        return NoError;
    default:
        return APIERR_BADPARS;
    }
}

// Arrays are compared in order with exact coordinates. edgeIndex is left out, since it follows
// from edges.
bool Mesh3D::operator==(const Mesh3D& o) const {
    auto sameCoords = [](const std::vector<API_Coord3D>& a, const std::vector<API_Coord3D>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), Same);
    };
    auto sameEdges = [](const Edge& a, const Edge& b) {
        return a.vert1 == b.vert1 && a.vert2 == b.vert2 && a.pgon1 == b.pgon1 && a.pgon2 == b.pgon2;
    };
    auto samePolygons = [](const Polygon& a, const Polygon& b) {
        return a.normal == b.normal && a.firstRef == b.firstRef && a.lastRef == b.lastRef;
    };
    return sameCoords(vertices, o.vertices) && sameCoords(normals, o.normals) && edgeRefs == o.edgeRefs &&
           std::equal(edges.begin(), edges.end(), o.edges.begin(), o.edges.end(), sameEdges) &&
           std::equal(polygons.begin(), polygons.end(), o.polygons.begin(), o.polygons.end(), samePolygons);
}

} // namespace sim
