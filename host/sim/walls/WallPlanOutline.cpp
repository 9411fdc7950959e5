// The outline of a wall as its relation data gives it: the corners of the cleaned footprint, with the
// sides of a curved wall as arcs.

#include "sim/walls/WallGeometry.hpp"
#include "sim/walls/WallPlanRing.hpp"

namespace sim {

namespace {

using namespace plan;

// Sines of the turn below this leave a point out as lying on a straight line.
constexpr double kStraightTurn = 1e-9;

bool IsArcEdge(const WallShape& w, PlanEdge e) {
    return w.Curved() && (e == PlanEdge::Lo || e == PlanEdge::Hi);
}

// Whether ring point i is a corner of the outline: not a break inside an arc, not on a straight line.
bool IsCorner(const WallShape& w, const WallPlan& plan, std::size_t i) {
    const std::size_t n = plan.ring.size();
    const PlanEdge before = plan.edges[(i + n - 1) % n];
    const PlanEdge after = plan.edges[i];
    if (IsArcEdge(w, before) || IsArcEdge(w, after))
        return !(before == after);
    const API_Coord a = Sub(plan.ring[i], plan.ring[(i + n - 1) % n]);
    const API_Coord b = Sub(plan.ring[(i + 1) % n], plan.ring[i]);
    return std::fabs(Cross(a, b)) > kStraightTurn * Length(a) * Length(b) || Dot(a, b) < 0.0;
}

} // namespace

GSErrCode WallOutline(const WallLookup& walls, const WallInput& me, Outline* outline) {
    const BuiltPlan built = BuildPlan(walls, me);
    const WallPlan& plan = built.plan;
    if (plan.status != NoError)
        return plan.status;
    const WallShape w(me.wall);
    const std::size_t n = plan.ring.size();
    std::vector<bool> corner(n);
    for (std::size_t i = 0; i < n; ++i)
        corner[i] = IsCorner(w, plan, i);
    // The outline starts at the begin end's corner on the lo side: the ring's first point, or the corner
    // where the straight run through it starts.
    std::size_t first = 0;
    for (std::size_t k = 0; k < n && !corner[first]; ++k)
        first = (first + n - 1) % n;
    outline->points.clear();
    outline->arcs.clear();
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = (first + k) % n;
        if (!corner[i])
            continue;
        const Int32 index = static_cast<Int32>(outline->points.size());
        outline->points.push_back(plan.ring[i]);
        if (IsArcEdge(w, plan.edges[i])) {
            const bool lo = plan.edges[i] == PlanEdge::Lo;
            const double angle =
                lo ? w.Turn() * (built.loTo - built.loFrom) : -w.Turn() * (built.hiTo - built.hiFrom);
            outline->arcs.push_back(API_PolyArc{index, index + 1, angle});
        }
    }
    outline->points.push_back(outline->points.front());
    return NoError;
}

} // namespace sim
