#ifndef SIM_WALLSECTION_HPP
#define SIM_WALLSECTION_HPP

// A wall's footprint in the wall's own coordinates, as its body builder needs it: t runs along the
// reference line (a straight wall) or along the reference arc as its arc length (a curved wall), s to
// the left of it. In these coordinates a wall's side lines are s = lo and s = hi, an opening is a
// rectangle in (t, height), and every cut across the wall is a line t = const: the footprint becomes a
// polygon whose vertical slices are single intervals, which is what lets the body be built face by face.

#include "sim/walls/WallGeometry.hpp"

#include <optional>
#include <utility>
#include <vector>

namespace sim {

struct LocalPoint {
    double t = 0.0;
    double s = 0.0;
    bool operator==(const LocalPoint& o) const { return t == o.t && s == o.s; }
    bool operator!=(const LocalPoint& o) const { return !(*this == o); }
};

// Places the wall's own coordinates in the plan.
class WallAxis {
public:
    // False for a wall without length, or a curved wall whose arc cannot be followed or whose inner side
    // would reach the arc's centre.
    static bool Make(const API_WallType& wall, WallAxis* axis);

    bool Curved() const { return curved; }
    // The arc length (curved) or length (straight) of the reference line.
    double Length() const { return length; }
    API_Coord At(double t, double s) const;
    LocalPoint Local(const API_Coord& p) const;
    // The unit direction in which t grows at t.
    API_Coord Along(double t) const;

private:
    WallFrame frame;
    bool curved = false;
    double length = 0.0;
    API_Coord centre{};
    double radius = 0.0;
    double start = 0.0; // the begin point's angle around the centre
    double sign = 1.0;  // 1 when the arc turns counter-clockwise
    double arc = 0.0;   // the signed central angle
};

// A footprint (or its section at some height) in wall coordinates: a simple counter-clockwise ring whose
// edges keep the kinds of the plan's edges.
struct LocalRing {
    std::vector<LocalPoint> points;
    std::vector<PlanEdge> kinds; // kinds[i]: the edge from points[i] to the next point
    bool curved = false;         // its side edges follow an arc: points between corners are not on them

    std::size_t Size() const { return points.size(); }
    std::size_t Next(std::size_t i) const { return (i + 1) % points.size(); }
    std::size_t Prev(std::size_t i) const { return (i + points.size() - 1) % points.size(); }
    const LocalPoint& From(std::size_t edge) const { return points[edge]; }
    const LocalPoint& To(std::size_t edge) const { return points[Next(edge)]; }
    bool Perpendicular(std::size_t edge) const { return From(edge).t == To(edge).t; }
    double TMin() const;
    double TMax() const;
};

// The plan's ring in wall coordinates, checked: edge kinds in the order Lo, End, Hi, Begin; corners on
// the side lines within kSideTolerance (then put exactly on them); a simple counter-clockwise ring that
// every line t = const meets in one interval at most. Consecutive side edges of a straight wall, and
// collinear points between edges of one kind, are merged. APIERR_NOTSUPPORTED for any other ring.
GSErrCode LocalRingOf(const WallAxis& axis, const WallFrame& frame, const WallPlan& plan, LocalRing* ring);

// The side lines' distance from a point that still counts as lying on them.
constexpr double kSideTolerance = 1e-6;

// s on the edge at t = c. Answers the edge's end points exactly; a point between the corners of a curved
// ring's edge has no place in it, and sets `*offArc`.
double EdgeS(const LocalRing& ring, std::size_t edge, double c, bool* offArc);

// The footprint's slice just right (t slightly above c) or just left of the line t = c, as (s low,
// s high); none where the footprint has no width there.
std::optional<std::pair<double, double>> Slice(const LocalRing& ring, double c, bool right, bool* offArc);

// The part of the ring between t = ta and t = tb (ta < tb), as a ring; empty where they do not meet.
std::vector<LocalPoint> ClipToSlab(const LocalRing& ring, double ta, double tb, bool* offArc);

// Curved walls: puts points on both side arcs at each t of `breaks` that lies inside a side edge.
void InsertSideBreaks(LocalRing* ring, const std::vector<double>& breaks);

// The footprint of a slanted wall at height z above its base: the side lines moved to lo(z) and hi(z),
// the cuts across its ends where the plan puts them.
class SlantedSection {
public:
    SlantedSection(LocalRing base, double lo, double hi, double cotLo, double cotHi)
        : base(std::move(base)), lo(lo), hi(hi), cotLo(cotLo), cotHi(cotHi) {}
    double SideS(bool atHi, double z) const { return atHi ? hi - z * cotHi : lo + z * cotLo; }
    // False where the section is no longer the plan's ring with its side lines moved (an end's corner
    // passed the joint point, a side that shrank to nothing or turned round, slants that meet).
    bool At(double z, LocalRing* section) const;

private:
    LocalRing base;
    double lo;
    double hi;
    double cotLo;
    double cotHi;
};

} // namespace sim

#endif
