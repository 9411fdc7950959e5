#include "CandidateSides.hpp"

#include "VectorHelpers.hpp"

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;
// Directions within this of each other (or of opposite) are parallel.
constexpr double kParallelAngleEps = 0.002;
// Arc angles up to this count as a straight edge.
constexpr double kStraightArcEps = 0.00001;

// One edge of the outline, from point `from` to the next point.
struct OutlineEdge {
    API_Coord from;
    API_Coord to;
    bool curved;
};

template <typename T> Int64 HandleCount(T** handle) {
    return handle == nullptr ? 0 : BMGetHandleSize(handle) / static_cast<Int64>(sizeof(T));
}

// Whether an arc of the outline starts at point `index`, bending the edge from there.
bool IsArcFrom(const API_WallRelation& relData, Int32 index) {
    const Int64 arcCount = HandleCount(relData.parcs);
    for (Int64 k = 0; k < arcCount; ++k) {
        const API_PolyArc& arc = (*relData.parcs)[k];
        if (arc.begIndex == index && !(std::fabs(arc.arcAngle) <= kStraightArcEps))
            return true;
    }
    return false;
}

// The edges of the outline's first subpolygon, point 1 to its closing point, as the host stores them.
// Empty when the outline cannot be read: no subpolygon ends, fewer than three corners, or fewer
// coordinates than the first subpolygon names.
std::vector<OutlineEdge> ReadOutlineEdges(const API_WallRelation& relData) {
    std::vector<OutlineEdge> edges;
    if (HandleCount(relData.pends) < 2)
        return edges;
    const Int32 last = (*relData.pends)[1];
    constexpr Int32 kFewestPoints = 4; // three corners and the closing point
    if (last < kFewestPoints || HandleCount(relData.coords) < static_cast<Int64>(last) + 1)
        return edges;
    const API_Coord* p = *relData.coords;
    for (Int32 i = 1; i < last; ++i)
        edges.push_back(OutlineEdge{p[i], p[i + 1], IsArcFrom(relData, i)});
    return edges;
}

// The reference line and the measures along and across it.
struct ReferenceFrame {
    API_Coord beg;
    API_Coord direction; // end - begin

    // Grows along the reference line (its length times the distance along it).
    double Along(const API_Coord& q) const { return Dot2D(direction, Difference2D(beg, q)); }
    // Grows to the left of the reference line (its length times the distance from it).
    double Across(const API_Coord& q) const {
        return Orientation2D(beg, API_Coord{beg.x + direction.x, beg.y + direction.y}, q);
    }
};

bool RunsAlong(const ReferenceFrame& frame, const OutlineEdge& edge) {
    const API_Coord edgeDirection = Difference2D(edge.from, edge.to);
    if (edge.curved || Length2D(edgeDirection) < kAngleLengthEps)
        return false;
    const double a = AngleBetween2D(frame.direction, edgeDirection);
    return a < kParallelAngleEps || std::fabs(a - kPi) < kParallelAngleEps;
}

API_Coord Midpoint(const OutlineEdge& edge) {
    return API_Coord{(edge.from.x + edge.to.x) / 2.0, (edge.from.y + edge.to.y) / 2.0};
}

// The longest edge along the reference line on each half of the outline: [0] on the half whose points lie
// left of its middle line, [1] right of it. Null where a half has none.
struct LongestPerHalf {
    const OutlineEdge* edge[2] = {nullptr, nullptr};
    double middle = 0.0; // the middle line, as Across measures it
};

// The half of the outline a point lies on (0 left of the middle line, 1 right of it), -1 on the line.
int HalfOf(const ReferenceFrame& frame, const LongestPerHalf& longest, const API_Coord& point) {
    const double across = frame.Across(point);
    return across > longest.middle ? 0 : across < longest.middle ? 1 : -1;
}

// The middle line of the outline parallel to the reference line, halfway between its outermost points.
double MiddleAcross(const ReferenceFrame& frame, const std::vector<OutlineEdge>& edges) {
    double lowest = frame.Across(edges.front().from);
    double highest = lowest;
    for (const OutlineEdge& edge : edges) {
        lowest = std::fmin(lowest, frame.Across(edge.from));
        highest = std::fmax(highest, frame.Across(edge.from));
    }
    return (lowest + highest) / 2.0;
}

LongestPerHalf FindLongestPerHalf(const ReferenceFrame& frame, const std::vector<OutlineEdge>& edges) {
    LongestPerHalf found;
    found.middle = MiddleAcross(frame, edges);
    double length[2] = {0.0, 0.0};
    for (const OutlineEdge& edge : edges) {
        if (!RunsAlong(frame, edge))
            continue;
        const int half = HalfOf(frame, found, Midpoint(edge));
        const double edgeLength = Distance2D(edge.from, edge.to);
        // Of equally long edges the first in the outline's order stays.
        if (half >= 0 && (found.edge[half] == nullptr || edgeLength > length[half])) {
            found.edge[half] = &edge;
            length[half] = edgeLength;
        }
    }
    return found;
}

API_Sector Directed(const OutlineEdge& edge, bool reversed) {
    return reversed ? API_Sector{edge.to, edge.from} : API_Sector{edge.from, edge.to};
}

// Side 1 leaves its end nearer the first corner along the reference line; side 2 runs the same way.
void DirectSides(const ReferenceFrame& frame, const API_Coord& first, const OutlineEdge& edge1,
                 const OutlineEdge& edge2, API_Sector sides[2]) {
    const double firstAlong = frame.Along(first);
    const bool fromStart =
        std::fabs(frame.Along(edge1.from) - firstAlong) <= std::fabs(frame.Along(edge1.to) - firstAlong);
    const API_Sector side1 = Directed(edge1, !fromStart);
    const bool side1Forward = frame.Along(side1.c2) > frame.Along(side1.c1);
    const bool edge2Forward = frame.Along(edge2.to) > frame.Along(edge2.from);
    sides[0] = side1;
    sides[1] = Directed(edge2, edge2Forward != side1Forward);
}

// The four-corner rule on the corners of a four-cornered outline (points 1 to 4, the edges' starts).
void FourCornerSides(const std::vector<OutlineEdge>& edges, const API_Coord& wallBeg,
                     const API_Coord& wallEnd, API_Sector sides[2]) {
    const API_Coord& p1 = edges[0].from;
    const API_Coord& p2 = edges[1].from;
    const API_Coord& p3 = edges[2].from;
    const API_Coord& p4 = edges[3].from;
    const double a = AngleBetween2D(Difference2D(wallBeg, wallEnd), Difference2D(p1, p2));
    if (a < kParallelAngleEps || std::fabs(a - kPi) < kParallelAngleEps) {
        sides[0] = API_Sector{p1, p2};
        sides[1] = API_Sector{p4, p3};
    } else {
        sides[0] = API_Sector{p1, p4};
        sides[1] = API_Sector{p2, p3};
    }
}

// The rule of parallel edges on the outline's edges (not empty).
bool ParallelEdgeSides(const std::vector<OutlineEdge>& edges, const API_Coord& wallBeg,
                       const API_Coord& wallEnd, API_Sector sides[2]) {
    const ReferenceFrame frame{wallBeg, Difference2D(wallBeg, wallEnd)};
    if (!(Length2D(frame.direction) >= kAngleLengthEps))
        return false;
    const LongestPerHalf longest = FindLongestPerHalf(frame, edges);
    const API_Coord first = edges.front().from;
    const int firstHalf = HalfOf(frame, longest, first);
    if (firstHalf < 0 || longest.edge[0] == nullptr || longest.edge[1] == nullptr)
        return false;
    DirectSides(frame, first, *longest.edge[firstHalf], *longest.edge[1 - firstHalf], sides);
    return true;
}

} // namespace

bool CandidateSidesByCornersOrParallelEdges(const API_WallRelation& relData, const API_Coord& wallBeg,
                                            const API_Coord& wallEnd, API_Sector sides[2]) {
    constexpr std::size_t kFourCorners = 4;
    const std::vector<OutlineEdge> edges = ReadOutlineEdges(relData);
    if (edges.size() < kFourCorners)
        return false;
    if (edges.size() > kFourCorners)
        return ParallelEdgeSides(edges, wallBeg, wallEnd, sides);
    FourCornerSides(edges, wallBeg, wallEnd, sides);
    return true;
}
