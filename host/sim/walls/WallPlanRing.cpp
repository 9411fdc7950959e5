/*
 * Builds a wall's cleaned footprint as one closed ring from the cuts at its two ends. BuildPlan
 * asks CutEnd for the begin cut, then the end cut, and PlanFromCuts checks that both side lines
 * keep some length, walks the sides and ends into the ring, merges coinciding points, drops
 * straight points across the ends and refuses anything IsSimpleRing rejects. Each ring point
 * carries the PlanEdge of the edge that leaves it, so ring and edges stay the same length and are
 * always erased in step. A refused plan carries APIERR_NOTSUPPORTED as its status.
 */
#include "sim/walls/WallPlanRing.hpp"
#include "sim/walls/WallPlanEnds.hpp"

#include "api/APIErrors.hpp"

namespace sim::plan {

namespace {

// A cleaned footprint must keep at least this much of each side line.
constexpr double kMinimumSide = 1e-6;

void Push(WallPlan* plan, const API_Coord& p, PlanEdge edge) {
    plan->ring.push_back(p);
    plan->edges.push_back(edge);
}

// The walk goes forward along the lo side, across the end from lo to hi (so end.middle is taken as
// listed), back along the hi side, then across the begin from hi to lo, which is why beg.middle is
// read in reverse; this order is what gives IsSimpleRing its positive area.
void Assemble(const WallShape& w, const EndCut& beg, const EndCut& end, WallPlan* plan) {
    const double lo = w.Lo();
    const double hi = w.Hi();
    Push(plan, w.Point(beg.qLo, lo), PlanEdge::Lo);
    // Only breaks strictly between the two cuts stay: with a curved sweep of π/2 in four segments
    // the breaks lie at π/8, π/4 and 3π/8, and a begin cut at qLo 0.5 drops only the first.
    for (int k = 1; k < w.Segments(); ++k)
        if (w.BreakProgress(k) > beg.qLo && w.BreakProgress(k) < end.qLo)
            Push(plan, w.BreakPoint(k, lo), PlanEdge::Lo);
    Push(plan, w.Point(end.qLo, lo), PlanEdge::End);
    for (const API_Coord& p : end.middle)
        Push(plan, p, PlanEdge::End);
    Push(plan, w.Point(end.qHi, hi), PlanEdge::Hi);
    // Hi breaks come in falling order because the hi side is walked from the end back to the
    // begin.
    for (int k = w.Segments() - 1; k >= 1; --k)
        if (w.BreakProgress(k) > beg.qHi && w.BreakProgress(k) < end.qHi)
            Push(plan, w.BreakPoint(k, hi), PlanEdge::Hi);
    Push(plan, w.Point(beg.qHi, hi), PlanEdge::Begin);
    for (auto it = beg.middle.rbegin(); it != beg.middle.rend(); ++it)
        Push(plan, *it, PlanEdge::Begin);
}

void Erase(WallPlan* plan, std::size_t point, std::size_t edge) {
    plan->ring.erase(plan->ring.begin() + static_cast<std::ptrdiff_t>(point));
    plan->edges.erase(plan->edges.begin() + static_cast<std::ptrdiff_t>(edge));
}

// Points that coincide become one; the edge between them goes. The ring keeps its first point.
void MergeRepeatedPoints(WallPlan* plan) {
    std::size_t i = 0;
    while (plan->ring.size() > 1 && i < plan->ring.size()) {
        const std::size_t n = plan->ring.size();
        // Erasing point i+1 with edge i keeps point i but gives it the tag of the edge that left
        // point i+1, which now leaves the merged point; i is not advanced, so the merged point is
        // compared with its new neighbour.
        if (Distance(plan->ring[i], plan->ring[(i + 1) % n]) >= kSamePoint) {
            ++i;
        } else if (i + 1 < n) {
            Erase(plan, i + 1, i);
        } else {
            // The last point repeating the first goes instead of the first, so the ring still
            // starts at the begin end's lo corner.
            Erase(plan, i, i);
        }
    }
}

// A joint point that lies on the straight line between its neighbours across an end is no corner.
void DropStraightEndPoints(WallPlan* plan) {
    // Only a point whose incoming and outgoing edges are both End or both Begin can go, so side
    // breaks and corners stay; starting at 1 keeps i-1 without wrapping, and the ring never
    // shrinks below three points.
    for (std::size_t i = 1; i < plan->ring.size() && plan->ring.size() > 3;) {
        const std::size_t n = plan->ring.size();
        const PlanEdge e = plan->edges[i];
        const API_Coord a = Sub(plan->ring[i], plan->ring[i - 1]);
        const API_Coord b = Sub(plan->ring[(i + 1) % n], plan->ring[i]);
        const bool across = e == plan->edges[i - 1] && (e == PlanEdge::End || e == PlanEdge::Begin);
        if (across && std::fabs(Cross(a, b)) <= kSamePoint * Length(a) * Length(b) && Dot(a, b) > 0.0)
            Erase(plan, i, i);
        else
            ++i;
    }
}

bool SidesRunForward(const WallShape& w, const EndCut& beg, const EndCut& end) {
    // Differences are lengths on a straight wall and radians on a curved one: straight cuts at 0.1
    // and 2.9 leave 2.8 of side.
    const double dLo = end.qLo - beg.qLo;
    const double dHi = end.qHi - beg.qHi;
    if (!(w.SideLength(w.Lo(), dLo) > kMinimumSide && w.SideLength(w.Hi(), dHi) > kMinimumSide))
        return false;
    // A curved side spanning a full turn or more would overlap itself, so it is refused as well.
    return !w.Curved() || (dLo < 2.0 * kPi && dHi < 2.0 * kPi);
}

// A proper crossing needs all four orientations nonzero and of opposite signs in pairs; touching,
// collinear overlap and near misses are caught by the endpoint distances below.
bool EdgesMeet(const API_Coord& a, const API_Coord& b, const API_Coord& c, const API_Coord& d) {
    const double o1 = Cross(Sub(b, a), Sub(c, a));
    const double o2 = Cross(Sub(b, a), Sub(d, a));
    const double o3 = Cross(Sub(d, c), Sub(a, c));
    const double o4 = Cross(Sub(d, c), Sub(b, c));
    if (((o1 > 0.0) != (o2 > 0.0)) && ((o3 > 0.0) != (o4 > 0.0)) && o1 != 0.0 && o2 != 0.0 && o3 != 0.0 &&
        o4 != 0.0)
        return true;
    return SegmentDistance(a, c, d) < kSamePoint || SegmentDistance(b, c, d) < kSamePoint ||
           SegmentDistance(c, a, b) < kSamePoint || SegmentDistance(d, a, b) < kSamePoint;
}

// Shoelace sum: positive for a counter-clockwise ring.
double SignedArea(const std::vector<API_Coord>& ring) {
    double area = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i)
        area += Cross(ring[i], ring[(i + 1) % ring.size()]);
    return area / 2.0;
}

BuiltPlan Refused() {
    BuiltPlan b;
    b.plan.status = APIERR_NOTSUPPORTED;
    return b;
}

} // namespace

bool IsSimpleRing(const std::vector<API_Coord>& ring) {
    const std::size_t n = ring.size();
    if (n < 3 || !(SignedArea(ring) > 0.0))
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        const API_Coord& p = ring[i];
        const API_Coord a = Sub(p, ring[(i + n - 1) % n]);
        const API_Coord b = Sub(ring[(i + 1) % n], p);
        if (std::fabs(Cross(a, b)) <= kSamePoint * Length(a) * Length(b) && Dot(a, b) < 0.0)
            return false; // the ring doubles back here
        for (std::size_t j = i + 1; j < n; ++j)
            if (Distance(p, ring[j]) < kSamePoint)
                return false;
    }
    // j starts at i+2 so an edge is never tested against the next one, which shares a point with
    // it.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue; // neighbours across the ring's start
            if (EdgesMeet(ring[i], ring[i + 1], ring[j], ring[(j + 1) % n]))
                return false;
        }
    return true;
}

BuiltPlan BuildPlan(const WallLookup& walls, const WallInput& me) {
    const WallShape w(me.wall);
    EndCut beg;
    EndCut end;
    // An invalid wall or a failed cut refuses the plan; the end cut is only made once the begin
    // cut has succeeded.
    if (!w.Valid() || !CutEnd(walls, me, w, false, &beg) || !CutEnd(walls, me, w, true, &end))
        return Refused();
    return PlanFromCuts(w, beg, end);
}

BuiltPlan PlanFromCuts(const WallShape& w, const EndCut& beg, const EndCut& end) {
    if (!SidesRunForward(w, beg, end))
        return Refused();
    BuiltPlan b;
    Assemble(w, beg, end, &b.plan);
    MergeRepeatedPoints(&b.plan);
    DropStraightEndPoints(&b.plan);
    if (!IsSimpleRing(b.plan.ring))
        return Refused();
    // Each side's progress range is kept for WallOutline, which turns loTo - loFrom and hiTo -
    // hiFrom into arc angles.
    b.loFrom = beg.qLo;
    b.loTo = end.qLo;
    b.hiFrom = beg.qHi;
    b.hiTo = end.qHi;
    return b;
}

} // namespace sim::plan
