#ifndef SIM_WALLGEOMETRY_HPP
#define SIM_WALLGEOMETRY_HPP

// The plan geometry of walls as the host builds it: where a wall's two sides lie, how its footprint is
// cleaned up where it meets other walls, and which walls it is connected to.
//
// Everything here about one wall is computed from that wall and from the walls that a WallLookup answers
// near it: Near(story, DrawnBounds(wall)). Nothing looks further, so a cache of these results stays right
// until the wall itself or one of those neighbours changes.

#include "sim/project/Project.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace sim {

// Positions closer than this count as one point, and a point this close to a wall's body touches it.
constexpr double kJoinTolerance = 1e-4;
// Directions whose unit cross product stays below this are parallel.
constexpr double kParallelTolerance = 1e-6;

// One wall of the project as the geometry needs it.
struct WallInput {
    API_Guid guid{};
    API_WallType wall{};
    bool cleanup = true;
    std::uint64_t order = 0; // creation order within the project: lower was made earlier
};

// An axis-aligned box in plan.
struct PlanBox {
    API_Coord lo{};
    API_Coord hi{};
    bool Meets(const PlanBox& other, double tolerance) const;
};

// Coordinates equal to the last bit (as numbers: 0 and -0 are one, NaN equals nothing), which is how
// answers made before and after a change are compared.
inline bool EqualCoord(const API_Coord& a, const API_Coord& b) {
    return a.x == b.x && a.y == b.y;
}
bool EqualCoords(const std::vector<API_Coord>& a, const std::vector<API_Coord>& b);

// The box around a wall's drawn footprint (its rectangle between the side lines, or its curved band with
// its arcs whole) and its reference line, which may run outside the wall.
PlanBox DrawnBounds(const API_WallType& wall);

// Where the geometry finds a wall's neighbours.
class WallLookup {
public:
    virtual ~WallLookup() = default;
    // The wall with this GUID, or null.
    virtual const WallInput* Find(const API_Guid& guid) const = 0;
    // Every wall on the story whose DrawnBounds meets the box (within kJoinTolerance), in creation order.
    virtual std::vector<const WallInput*> Near(Int16 story, const PlanBox& box) const = 0;
};

// A lookup over a plain list of walls; it searches the whole list.
class WallListLookup : public WallLookup {
public:
    explicit WallListLookup(std::vector<WallInput> walls);
    const WallInput* Find(const API_Guid& guid) const override;
    std::vector<const WallInput*> Near(Int16 story, const PlanBox& box) const override;
    const std::vector<WallInput>& Walls() const { return walls; }

private:
    std::vector<WallInput> walls;
};

// Every wall of the project, in creation order.
std::vector<WallInput> CollectWalls(const Project& project);

// The plan frame of a straight wall: t runs along the reference line from the begin point, s to its left.
struct WallFrame {
    API_Coord beg{};
    API_Coord end{};
    API_Coord u{}; // unit direction from begin to end; (0, 0) for a wall of zero length
    API_Coord n{}; // u turned a quarter to the left
    double length = 0.0;
    double lo = 0.0;         // s of the side line on the right
    double hi = 0.0;         // s of the side line on the left
    bool sideOneIsHi = true; // side 1 lies on the left unless the wall is flipped

    API_Coord At(double t, double s) const;
    double T(const API_Coord& p) const;
    double S(const API_Coord& p) const;
    // The side (0 or 1) whose line is at lo (false) or hi (true).
    int SideAt(bool atHi) const { return atHi == sideOneIsHi ? 1 : 0; }
};

WallFrame MakeFrame(const API_WallType& wall);

bool IsCurved(const API_WallType& wall);
bool IsSlanted(const API_WallType& wall);
// Straight, vertical and of some length.
bool IsPlainWall(const API_WallType& wall);

// What each edge of a cleaned footprint is: a piece of the side line on the right (lo) or on the left
// (hi), or a piece of the cut across the begin end or the end end.
enum class PlanEdge : unsigned char { Lo, End, Hi, Begin };

// A wall's footprint after clean-up with the walls it meets, at the height of its base.
struct WallPlan {
    // APIERR_NOTSUPPORTED (or another code) when no simple footprint can be built; ring is then empty.
    GSErrCode status = NoError;
    // A simple polygon, counter-clockwise, not closed, without repeated points: it starts at the begin
    // end's corner on the lo side and runs along the lo side (Lo edges; one for a straight wall, the
    // segments of the arc for a curved one), across the end end (End edges: one straight cut, or corner,
    // joint point, corner; or across the segments of a curved face it butts into), back along the hi side
    // (Hi edges) and across the begin end (Begin edges). A curved wall's arcs end where they meet the
    // end's cut; their points in between are the segment breaks of the drawn wall, so that a wall butting
    // into a curved one ends on the same segments.
    std::vector<API_Coord> ring;
    // edges[i] is the kind of the edge from ring[i] to ring[(i + 1) % ring.size()].
    std::vector<PlanEdge> edges;

    bool operator==(const WallPlan& o) const;
    bool operator!=(const WallPlan& o) const { return !(*this == o); }
};

// How the footprint is cleaned up at each end of the reference line (only with walls on the same story,
// both with clean-up on):
// - Joint at a point: the walls whose reference lines end at this end (within kJoinTolerance) are sorted
//   by the direction in which each leaves it (a curved wall along the tangent of its arc). Each pair of
//   neighbours in that order meets where the left side line of the one and the right side line of the
//   next cross, unless those lines are parallel or cross in a tip behind the joint point (along either
//   wall) farther from it than 4 times the thicker wall's thickness: then both are cut square at the
//   joint point on that side, and where two such square cuts would run into each other both follow the
//   thicker wall's. Two walls: the end runs straight from its one corner to its other (the mitre), or
//   through the joint point where a side is cut square. Three or more: corner, joint point, corner. A
//   reference line that runs along a face of its wall leaves the joint point out: the end runs straight
//   across on the cut to the other side's corner. Where a reference line runs outside its wall, the
//   walls of the joint share the point nearest the joint point that lies inside all of them instead;
//   failing one, that wall keeps clear of its neighbours' cuts and faces.
// - T junction: an end that touches another wall's body away from that wall's ends (and not along it)
//   stops at the face it reaches first; the first such wall in creation order decides.
// - Otherwise, and where a wall crosses another away from its ends, the end stays as drawn.
WallPlan CleanedPlan(const WallLookup& walls, const WallInput& wall);

// The plan outline of any wall as its relation data gives it: closed point list (last = first) and the
// arcs on its edges, by 0-based point index (an arc runs from point k to point k + 1).
struct Outline {
    std::vector<API_Coord> points;
    std::vector<API_PolyArc> arcs;

    bool operator==(const Outline& o) const;
};
// The outline of the cleaned plan, collinear points left out, from the begin end's corner on the lo side;
// a curved wall's sides as two arcs with the angles that its cleaned sides turn. Fails as CleanedPlan
// does.
GSErrCode WallOutline(const WallLookup& walls, const WallInput& wall, Outline* outline);

// The points of a curved wall's side line at left offset s, from the begin end to the end end, in the
// straight segments that its 3D body follows.
std::vector<API_Coord> CurvedSideLine(const API_WallType& wall, double s);

// The connections of a wall, in the host's order: joined at the begin point, at the end point (walls
// ending there, or whose body the point touches), walls whose end touches its side 1 face, walls whose
// end touches its side 0 face (its body, away from its ends, by the face the other wall reaches first),
// other contacts (bodies that meet). Bodies are the cleaned footprints, each cleaned with the walls near
// this one; contacts are looked for among the walls whose DrawnBounds meet this wall's. Each list in
// creation order.
struct WallConnections {
    std::array<std::vector<API_Guid>, 5> lists;
};
WallConnections ConnectionsOf(const WallLookup& walls, const WallInput& wall);
// The lists of a wall's connections that one of the walls near it is in, given the footprint that
// ConnectionsOf cleans for each (`mine` for the wall, `theirs` for the other, as CleanedPlan makes them):
// ConnectionsOf puts each wall near the wall, in creation order, into the lists this answers for it.
std::array<bool, 5> ConnectionListsOf(const WallInput& me, const WallPlan& mine, const WallInput& other,
                                      const WallPlan& theirs);

} // namespace sim

#endif
