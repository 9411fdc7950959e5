#ifndef SIM_WALLGEOMETRY_HPP
#define SIM_WALLGEOMETRY_HPP

// The plan geometry of walls as the host builds it: where a wall's two sides lie, how its footprint is
// cleaned up where it meets other walls, and which walls it is connected to.
//
// Everything here about one wall is computed from that wall and from the walls that a WallLookup answers
// near it: Near(story, DrawnBounds(wall)). Nothing looks further, so a cache of these results stays right
// until the wall itself or one of those neighbours changes.

#include "Project.hpp"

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
    // joint point, corner), back along the hi side (Hi edges) and across the begin end (Begin edges).
    std::vector<API_Coord> ring;
    // edges[i] is the kind of the edge from ring[i] to ring[(i + 1) % ring.size()].
    std::vector<PlanEdge> edges;

    bool operator==(const WallPlan& o) const;
    bool operator!=(const WallPlan& o) const { return !(*this == o); }
};

WallPlan CleanedPlan(const WallLookup& walls, const WallInput& wall);

// The plan outline of any wall as its relation data gives it: closed point list (last = first) and the
// arcs on its edges, by 0-based point index (an arc runs from point k to point k + 1).
struct Outline {
    std::vector<API_Coord> points;
    std::vector<API_PolyArc> arcs;
};
// The outline of the cleaned plan, collinear points left out. Fails as CleanedPlan does.
GSErrCode WallOutline(const WallLookup& walls, const WallInput& wall, Outline* outline);

// The points of a curved wall's side line at left offset s, from the begin end to the end end, in the
// straight segments that its 3D body follows.
std::vector<API_Coord> CurvedSideLine(const API_WallType& wall, double s);
// The centre and radius of the arc from `beg` to `end` with the signed central angle (positive:
// counter-clockwise, the centre on the left), and the number of straight segments that follow it.
void ArcCentre(const API_Coord& beg, const API_Coord& end, double angle, API_Coord* centre, double* radius);
int ArcSegments(double angle);

// The connections of a wall, in the host's order: joined at the begin point, at the end point, walls
// whose end touches its side 1 face, walls whose end touches its side 0 face, other contacts. Each list
// in creation order.
struct WallConnections {
    std::array<std::vector<API_Guid>, 5> lists;
};
WallConnections ConnectionsOf(const WallLookup& walls, const WallInput& wall);

} // namespace sim

#endif
