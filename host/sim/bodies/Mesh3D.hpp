#ifndef SIM_MESH3D_HPP
#define SIM_MESH3D_HPP

// One body of the host's 3D model, in the form its 3D engine hands out: vertices, edges between two
// vertices, normal vectors, polygons, and the list of signed edge references that the polygons run
// along. Every index counts from 1 within the body. An edge is made once and shared by the polygons on
// both of its sides: the first polygon that runs along it names it forwards, the other backwards. A
// normal vector serves every polygon that faces along it or against it (a negative index).

#include "api/APITypes.hpp"

#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace sim {

class Mesh3D {
public:
    // Answers the new vertex's index.
    Int32 AddVertex(const API_Coord3D& position);
    // Where a body touches itself along an edge (two solid wedges meeting at it), four polygons run along
    // one pair of vertices; each pair of them that bounds one wedge shares an edge of its own. A tag per
    // vertex pair (smaller index first) tells those edges apart; untagged pairs have tag 0.
    using EdgeTags = std::map<std::pair<Int32, Int32>, Int32>;

    // A polygon: the first ring is its outer contour, the others its holes, each a list of vertex indices
    // listed once. The rings are turned so that, seen from where `outward` points, the outer contour
    // runs counter-clockwise and the holes clockwise; the polygon's normal is its plane's unit normal on
    // that side. A ring without area is left out, and so is a polygon whose outer ring has none.
    void AddPolygon(std::vector<std::vector<Int32>> rings, const API_Coord3D& outward,
                    const EdgeTags& tags = EdgeTags());
    // As AddPolygon, for a polygon whose plane's outward unit normal is known exactly: it becomes the
    // polygon's normal as given, free of the rounding that computing it from the vertices brings.
    void AddPlanePolygon(std::vector<std::vector<Int32>> rings, const API_Coord3D& normal,
                         const EdgeTags& tags = EdgeTags());

    Int32 VertexCount() const { return static_cast<Int32>(vertices.size()); }
    Int32 EdgeCount() const { return static_cast<Int32>(edges.size()); }
    Int32 NormalCount() const { return static_cast<Int32>(normals.size()); }
    Int32 EdgeRefCount() const { return static_cast<Int32>(edgeRefs.size()); }
    Int32 PolygonCount() const { return static_cast<Int32>(polygons.size()); }

    // Fills the component that the record's type and index name (index from 1). Answers
    // APIERR_BADINDEX for an index outside the body and APIERR_BADPARS for an unknown type.
    GSErrCode Fill(API_Component3D* component) const;

    bool operator==(const Mesh3D& other) const;
    bool operator!=(const Mesh3D& other) const { return !(*this == other); }

private:
    struct Edge {
        Int32 vert1;
        Int32 vert2;
        Int32 pgon1;
        Int32 pgon2;
    };
    struct Polygon {
        Int32 normal;
        Int32 firstRef;
        Int32 lastRef;
    };

    void Add(std::vector<std::vector<Int32>> rings, const API_Coord3D& outward, const EdgeTags& tags,
             bool outwardIsNormal);
    Int32 EdgeRef(Int32 from, Int32 to, Int32 tag, Int32 polygon);
    Int32 NormalRef(const API_Coord3D& normal);
    API_Coord3D RingNormal(const std::vector<Int32>& ring) const;

    std::vector<API_Coord3D> vertices;
    std::vector<Edge> edges;
    std::vector<API_Coord3D> normals;
    std::vector<Int32> edgeRefs;
    std::vector<Polygon> polygons;
    std::map<std::tuple<Int32, Int32, Int32>, Int32> edgeIndex; // (smaller vertex, larger vertex, tag) → edge
};

} // namespace sim

#endif
