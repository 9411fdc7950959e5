#ifndef SIM_FACEASSEMBLY_HPP
#define SIM_FACEASSEMBLY_HPP

// Faces made one by one, joined into one closed body as a 3D engine hands it out: a position is one
// vertex, an edge of one face that runs past a corner of another is split there, and every edge ends up
// between exactly two faces, named forwards by one and backwards by the other. Where the body touches
// itself along a line (two solid wedges that meet only there, as where two openings touch at a corner),
// four faces run along one pair of vertices: the two that bound one wedge share one edge, the other two
// another.

#include "sim/bodies/Mesh3D.hpp"

#include <array>
#include <cstddef>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace sim {

class FaceAssembly {
public:
    // The vertex at this position (one per position).
    Int32 Vertex(const API_Coord3D& position);
    // A flat face: the outer contour, then its holes, as vertices of this assembly in either direction;
    // `outward` points out of the body. Contours without area are left out. With `exact`, `outward` is
    // the face plane's unit normal and becomes the face's normal as given.
    void AddFace(std::vector<std::vector<Int32>> rings, const API_Coord3D& outward, bool exact = false);
    bool Empty() const { return faces.empty(); }
    // Splits edges at the corners that lie on them, checks that the faces close the body, and adds them
    // to the mesh in the order they were made. APIERR_NOTSUPPORTED when they do not close it: an edge
    // without a face on its other side, or faces along one line that do not pair up wedge by wedge.
    GSErrCode Finish(Mesh3D* mesh);

private:
    struct Face {
        std::vector<std::vector<Int32>> rings;
        API_Coord3D outward;
        bool exact;
    };
    struct PositionHash {
        std::size_t operator()(const std::array<double, 3>& p) const;
    };
    using DirectedEdge = std::pair<Int32, Int32>;

    API_Coord3D Newell(const std::vector<Int32>& ring) const;
    bool Orient(Face* face) const;
    std::vector<DirectedEdge> SortedEdges() const;
    bool SplitAtCorners(std::vector<DirectedEdge>* sorted);
    std::vector<Int32> CornersOn(Int32 a, Int32 b, const std::vector<Int32>& corners) const;
    bool Closed(const std::vector<DirectedEdge>& sorted) const;
    bool PairAlongTouchingLines(const std::vector<DirectedEdge>& sorted);
    Mesh3D::EdgeTags TagsOf(std::size_t face, const std::vector<Int32>& meshIndex) const;

    std::vector<API_Coord3D> points;
    std::unordered_map<std::array<double, 3>, Int32, PositionHash> index;
    std::vector<Face> faces;
    std::map<std::tuple<std::size_t, Int32, Int32>, Int32> tags; // (face, from, to) → its edge's tag
};

} // namespace sim

#endif
