/*
 * Maps a wall's plan footprint into the wall's own coordinates (t along the reference line or arc,
 * s to its left) and answers questions about that ring. WallAxis::Make builds the mapping from a
 * wall. LocalRingOf then checks the plan ring's edge kinds, merges collinear points in plan
 * coordinates, maps each point through WallAxis::Local, puts side corners exactly on lo or hi,
 * snaps near-equal t values together and rejects any ring IsWallRing refuses. EdgeS, Slice,
 * ClipToSlab and InsertSideBreaks read or extend a checked ring. SlantedSection::At slides the
 * side corners of such a ring along their end cuts for a height z and checks the result again.
 */
#include "sim/walls/WallSection.hpp"

#include "sim/bodies/Arcs.hpp"

#include "api/APIErrors.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace sim {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Positions along the wall closer than this are one position (the ends of the reference line included).
constexpr double kSameT = 1e-9;
// Shorter edges are no edges.
constexpr double kMinimumEdge = 1e-9;
// Points whose turn stays below this (relative to the edges' lengths) lie on one line.
constexpr double kCollinear = 1e-10;
// The narrowest section a slanted wall may keep.
constexpr double kMinimumWidth = 1e-6;

// The z component of a × b: positive when b turns left from a.
double Cross(const API_Coord& a, const API_Coord& b) {
    return a.x * b.y - a.y * b.x;
}

API_Coord Minus(const API_Coord& a, const API_Coord& b) {
    return {a.x - b.x, a.y - b.y};
}

// The kinds must run Lo, End, Hi, Begin around the ring, each at least once.
bool KindsInOrder(const std::vector<PlanEdge>& kinds) {
    // Consecutive equal kinds collapse into runs, e.g. Lo,Lo,End,Hi,Begin,Lo gives
    // Lo,End,Hi,Begin,Lo.
    std::vector<PlanEdge> runs;
    for (PlanEdge k : kinds)
        if (runs.empty() || runs.back() != k)
            runs.push_back(k);
    // The ring is closed, so a last run of the first run's kind continues it; the example above
    // drops its final Lo and keeps four runs.
    if (runs.size() > 1 && runs.front() == runs.back())
        runs.pop_back();
    if (runs.size() != 4)
        return false;
    // Equals runs.size() when there is no Lo run, which the loop below rejects.
    const std::size_t lo =
        static_cast<std::size_t>(std::find(runs.begin(), runs.end(), PlanEdge::Lo) - runs.begin());
    const PlanEdge order[] = {PlanEdge::Lo, PlanEdge::End, PlanEdge::Hi, PlanEdge::Begin};
    // Reads the runs cyclically from the Lo run; runs Hi,Begin,Lo,End give lo = 2 and read
    // Lo,End,Hi,Begin, which passes.
    for (std::size_t k = 0; k < 4; ++k)
        if (lo == runs.size() || runs[(lo + k) % 4] != order[k])
            return false;
    return true;
}

// Leaves out the points between two edges of one kind that lie on one line with their neighbours, and
// every point between two side edges of a straight wall.
void MergeCollinear(bool curved, std::vector<API_Coord>* points, std::vector<PlanEdge>* kinds) {
    // Each erase shifts the indices, so the scan restarts after every removal; it stops at three
    // points so a ring remains.
    bool changed = true;
    while (changed && points->size() > 3) {
        changed = false;
        const std::size_t n = points->size();
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t prev = (i + n - 1) % n;
            // kinds[prev] is the edge arriving at point i and kinds[i] the edge leaving it; only a
            // point between two edges of one kind may go.
            if ((*kinds)[prev] != (*kinds)[i])
                continue;
            const API_Coord a = Minus((*points)[i], (*points)[prev]);
            const API_Coord b = Minus((*points)[(i + 1) % n], (*points)[i]);
            const bool side = (*kinds)[i] == PlanEdge::Lo || (*kinds)[i] == PlanEdge::Hi;
            // The positive dot product keeps a point where the ring doubles back on itself; the
            // cross-product bound scales with both edge lengths, so it does not depend on the
            // drawing's units.
            const bool straightOn =
                a.x * b.x + a.y * b.y > 0.0 &&
                std::fabs(Cross(a, b)) <= kCollinear * std::hypot(a.x, a.y) * std::hypot(b.x, b.y);
            // A straight wall's side is one line, so its side points go whatever their direction;
            // removing point i leaves one edge with kind kinds[prev], the same kind.
            if ((side && !curved) || straightOn) {
                points->erase(points->begin() + static_cast<std::ptrdiff_t>(i));
                kinds->erase(kinds->begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                break;
            }
        }
    }
}

// Puts the corners of side edges exactly on their side line.
bool PutOnSides(LocalRing* ring, double lo, double hi) {
    // A corner between a Lo and a Hi edge has no end face between the sides and is refused; the
    // negated comparison also refuses a NaN s.
    for (std::size_t i = 0; i < ring->Size(); ++i) {
        const PlanEdge before = ring->kinds[ring->Prev(i)];
        const PlanEdge after = ring->kinds[i];
        const bool onLo = before == PlanEdge::Lo || after == PlanEdge::Lo;
        const bool onHi = before == PlanEdge::Hi || after == PlanEdge::Hi;
        if (onLo && onHi)
            return false;
        if (!onLo && !onHi)
            continue;
        double& s = ring->points[i].s;
        const double side = onLo ? lo : hi;
        if (!(std::fabs(s - side) <= kSideTolerance))
            return false;
        s = side;
    }
    return true;
}

// Positions along the wall that differ by less than kSameT become one: the ends of the reference line
// stay exact, and a cut that is square within rounding is square.
void SnapPositions(LocalRing* ring, double length) {
    // Ends are pinned first; then t values are sorted and each joins the already-snapped value
    // before it when closer than kSameT. For 1.0, 1.0+8e-10 and 1.0+1.6e-9, the second becomes 1.0
    // and the third stays, since it is measured from 1.0.
    for (LocalPoint& p : ring->points) {
        if (std::fabs(p.t) < kSameT)
            p.t = 0.0;
        else if (std::fabs(p.t - length) < kSameT)
            p.t = length;
    }
    std::vector<std::size_t> order(ring->Size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return ring->points[a].t < ring->points[b].t; });
    for (std::size_t k = 1; k < order.size(); ++k) {
        const double first = ring->points[order[k - 1]].t;
        double& t = ring->points[order[k]].t;
        if (t - first < kSameT)
            t = first;
    }
}

// The shoelace sum with t as x and s as y: positive for a counter-clockwise ring.
double SignedArea(const LocalRing& ring) {
    double area = 0.0;
    for (std::size_t i = 0; i < ring.Size(); ++i)
        area += ring.From(i).t * ring.To(i).s - ring.To(i).t * ring.From(i).s;
    return area / 2.0;
}

// Every line t = const meets the ring in one interval at most: t turns round twice along the ring, and
// the chain that runs towards growing t stays below the one that runs back.
bool IsMonotone(const LocalRing& ring) {
    // Edges square to the wall (dt == 0) give no direction; the cyclic count of sign changes is 2
    // only when t rises along one chain and falls along the other. With no signs the loop does not
    // run and turns stays 0.
    std::vector<int> signs;
    for (std::size_t i = 0; i < ring.Size(); ++i) {
        const double dt = ring.To(i).t - ring.From(i).t;
        if (dt != 0.0)
            signs.push_back(dt > 0.0 ? 1 : -1);
    }
    int turns = 0;
    for (std::size_t i = 0; i < signs.size(); ++i)
        turns += signs[i] != signs[(i + 1) % signs.size()] ? 1 : 0;
    if (turns != 2)
        return false;
    // At each vertex's t, rising edges (the lower chain of a counter-clockwise ring) bound s from
    // below and falling edges from above; the bounds crossing by more than kMinimumEdge means the
    // chains cross.
    for (const LocalPoint& v : ring.points) {
        double lower = -1e300, upper = 1e300;
        for (std::size_t e = 0; e < ring.Size(); ++e) {
            const LocalPoint& p = ring.From(e);
            const LocalPoint& q = ring.To(e);
            if (p.t == q.t || v.t < std::min(p.t, q.t) || v.t > std::max(p.t, q.t))
                continue;
            const double s = p.s + (q.s - p.s) * (v.t - p.t) / (q.t - p.t);
            if (q.t > p.t)
                lower = std::max(lower, s);
            else
                upper = std::min(upper, s);
        }
        if (lower > upper + kMinimumEdge)
            return false;
    }
    return true;
}

// Simple, counter-clockwise, monotone, with side edges that run the right way and no edge of no length.
bool IsWallRing(const LocalRing& ring) {
    for (std::size_t e = 0; e < ring.Size(); ++e) {
        const double dt = ring.To(e).t - ring.From(e).t;
        if (std::hypot(dt, ring.To(e).s - ring.From(e).s) < kMinimumEdge)
            return false;
        // With s to the left, a counter-clockwise ring runs forward along its lo side and back
        // along its hi side.
        if ((ring.kinds[e] == PlanEdge::Lo && !(dt > 0.0)) || (ring.kinds[e] == PlanEdge::Hi && !(dt < 0.0)))
            return false;
    }
    return SignedArea(ring) > 0.0 && IsMonotone(ring);
}

} // namespace

// ---- WallAxis

bool WallAxis::Make(const API_WallType& wall, WallAxis* axis) {
    // Built in a local and written to *axis only on success, so a failure leaves *axis as it was.
    WallAxis a;
    a.frame = MakeFrame(wall);
    a.curved = IsCurved(wall);
    // The negated test also refuses a NaN length.
    if (!(a.frame.length > 0.0) || !std::isfinite(a.frame.length))
        return false;
    a.length = a.frame.length;
    if (a.curved) {
        // The arc must turn less than a full circle either way.
        if (!std::isfinite(wall.angle) || !(std::fabs(wall.angle) < 2.0 * kPi))
            return false;
        ArcCentre(wall.begC, wall.endC, wall.angle, &a.centre, &a.radius);
        if (!(a.radius > 0.0) || !std::isfinite(a.radius))
            return false;
        a.arc = wall.angle;
        a.sign = wall.angle > 0.0 ? 1.0 : -1.0;
        a.start = std::atan2(wall.begC.y - a.centre.y, wall.begC.x - a.centre.x);
        // The chord length is replaced by the arc length: radius 2 and angle π/2 give π.
        a.length = a.radius * std::fabs(wall.angle);
        // Both side arcs keep a radius: the inner side does not reach the centre.
        if (!(a.radius - a.sign * a.frame.lo > 0.0) || !(a.radius - a.sign * a.frame.hi > 0.0))
            return false;
    }
    *axis = a;
    return true;
}

API_Coord WallAxis::At(double t, double s) const {
    if (!curved)
        return frame.At(t, s);
    // t / radius is the angle turned; sign makes it grow in the arc's direction. For a
    // counter-clockwise arc the left side (positive s) faces the centre, so its radius is smaller.
    const double phi = start + sign * t / radius;
    const double r = radius - sign * s;
    return {centre.x + r * std::cos(phi), centre.y + r * std::sin(phi)};
}

// The inverse of At.
LocalPoint WallAxis::Local(const API_Coord& p) const {
    if (!curved)
        return {frame.T(p), frame.S(p)};
    // The angle from the arc's middle, so that points a little beyond either end keep their side.
    const double middle = start + arc / 2.0;
    double d = std::atan2(p.y - centre.y, p.x - centre.x) - middle;
    // Wraps the difference into [-π, π] about the middle. With arc π/2 counter-clockwise and start
    // 0 (middle π/4), a point at angle 0 gives d = -π/4 and t = 0, and one at π/2 gives t =
    // radius·π/2, the length.
    d = std::remainder(d, 2.0 * kPi);
    const double t = radius * (sign * d + std::fabs(arc) / 2.0);
    const double s = sign * (radius - std::hypot(p.x - centre.x, p.y - centre.y));
    return {t, s};
}

// At's derivative in t at s = 0, already of unit length since the radius cancels.
API_Coord WallAxis::Along(double t) const {
    if (!curved)
        return frame.u;
    const double phi = start + sign * t / radius;
    return {-sign * std::sin(phi), sign * std::cos(phi)};
}

// ---- LocalRing

double LocalRing::TMin() const {
    double t = points.front().t;
    for (const LocalPoint& p : points)
        t = std::min(t, p.t);
    return t;
}

double LocalRing::TMax() const {
    double t = points.front().t;
    for (const LocalPoint& p : points)
        t = std::max(t, p.t);
    return t;
}

// Collinearity is tested in plan coordinates, where straight lines are straight, before the
// mapping; s is made exact and t snapped before IsWallRing, so the check sees the final values.
// *out is written only on success.
GSErrCode LocalRingOf(const WallAxis& axis, const WallFrame& frame, const WallPlan& plan, LocalRing* out) {
    if (plan.status != NoError)
        return plan.status;
    if (plan.ring.size() < 3 || plan.edges.size() != plan.ring.size() || !KindsInOrder(plan.edges))
        return APIERR_NOTSUPPORTED;
    for (const API_Coord& p : plan.ring)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return APIERR_NOTSUPPORTED;
    std::vector<API_Coord> points = plan.ring;
    std::vector<PlanEdge> kinds = plan.edges;
    MergeCollinear(axis.Curved(), &points, &kinds);
    LocalRing ring;
    ring.curved = axis.Curved();
    ring.kinds = kinds;
    for (const API_Coord& p : points)
        ring.points.push_back(axis.Local(p));
    if (!PutOnSides(&ring, frame.lo, frame.hi))
        return APIERR_NOTSUPPORTED;
    SnapPositions(&ring, axis.Length());
    if (!IsWallRing(ring))
        return APIERR_NOTSUPPORTED;
    *out = std::move(ring);
    return NoError;
}

// Exact matches answer the corner's own s, so corners are reproduced bitwise; an edge square to
// the wall answers its first point. Otherwise s is linear in t: p (0,0), q (2,1), c = 1 give 0.5.
// *offArc is only ever set to true, so it gathers over calls.
double EdgeS(const LocalRing& ring, std::size_t edge, double c, bool* offArc) {
    const LocalPoint& p = ring.From(edge);
    const LocalPoint& q = ring.To(edge);
    if (c == p.t || p.t == q.t)
        return p.s;
    if (c == q.t)
        return q.s;
    if (ring.curved)
        *offArc = true;
    return p.s + (q.s - p.s) * (c - p.t) / (q.t - p.t);
}

// Half-open t ranges count a vertex exactly at c on one side only. For a ring over t 0..2 and s
// 0..1, c = 2 to the right meets no edge and gives none, while to the left it meets both sides and
// gives (0, 1). Edges square to the wall are skipped.
std::optional<std::pair<double, double>> Slice(const LocalRing& ring, double c, bool right, bool* offArc) {
    std::vector<double> hits;
    for (std::size_t e = 0; e < ring.Size(); ++e) {
        const double a = std::min(ring.From(e).t, ring.To(e).t);
        const double b = std::max(ring.From(e).t, ring.To(e).t);
        if (a == b)
            continue;
        if (right ? (a <= c && c < b) : (a < c && c <= b))
            hits.push_back(EdgeS(ring, e, c, offArc));
    }
    if (hits.size() != 2)
        return std::nullopt;
    std::sort(hits.begin(), hits.end());
    if (!(hits[0] < hits[1]))
        return std::nullopt;
    return std::make_pair(hits[0], hits[1]);
}

// Keeps vertices inside [ta, tb] and adds the points where an edge passes strictly through ta or
// tb, in the edge's direction: an edge from t = 3 to 0 with ta = 1 and tb = 2 adds 2 then 1.
std::vector<LocalPoint> ClipToSlab(const LocalRing& ring, double ta, double tb, bool* offArc) {
    std::vector<LocalPoint> out;
    auto add = [&out](const LocalPoint& p) {
        if (out.empty() || out.back() != p)
            out.push_back(p);
    };
    for (std::size_t e = 0; e < ring.Size(); ++e) {
        const LocalPoint& p = ring.From(e);
        const LocalPoint& q = ring.To(e);
        if (p.t >= ta && p.t <= tb)
            add(p);
        std::vector<double> crossings;
        for (double c : {ta, tb})
            if ((p.t < c && c < q.t) || (q.t < c && c < p.t))
                crossings.push_back(c);
        if (q.t < p.t)
            std::reverse(crossings.begin(), crossings.end());
        for (double c : crossings)
            add({c, EdgeS(ring, e, c, offArc)});
    }
    // A repeated closing point is dropped; fewer than three points enclose nothing.
    while (out.size() > 1 && out.front() == out.back())
        out.pop_back();
    if (out.size() < 3)
        out.clear();
    return out;
}

// A side edge has one s along its whole length, so each new point takes p.s and the edge's kind,
// splitting the side into edges of that kind. A Hi edge runs towards smaller t, hence the
// reversal.
void InsertSideBreaks(LocalRing* ring, const std::vector<double>& breaks) {
    LocalRing out;
    out.curved = ring->curved;
    for (std::size_t e = 0; e < ring->Size(); ++e) {
        const LocalPoint& p = ring->From(e);
        const LocalPoint& q = ring->To(e);
        out.points.push_back(p);
        out.kinds.push_back(ring->kinds[e]);
        if (ring->kinds[e] != PlanEdge::Lo && ring->kinds[e] != PlanEdge::Hi)
            continue;
        std::vector<double> inside;
        for (double c : breaks)
            if (c > std::min(p.t, q.t) && c < std::max(p.t, q.t))
                inside.push_back(c);
        std::sort(inside.begin(), inside.end());
        inside.erase(std::unique(inside.begin(), inside.end()), inside.end());
        if (q.t < p.t)
            std::reverse(inside.begin(), inside.end());
        for (double c : inside) {
            out.points.push_back({c, p.s});
            out.kinds.push_back(ring->kinds[e]);
        }
    }
    *ring = std::move(out);
}

// ---- SlantedSection

bool SlantedSection::At(double z, LocalRing* section) const {
    // The width is hi - lo - z·(cotHi + cotLo): with lo = -0.1, hi = 0.1 and both cotangents 0.5,
    // z = 0.19 leaves 0.01 and z = 0.2 leaves none.
    if (!(SideS(true, z) - SideS(false, z) >= kMinimumWidth))
        return false;
    *section = base;
    for (std::size_t i = 0; i < base.Size(); ++i) {
        const PlanEdge before = base.kinds[base.Prev(i)];
        const PlanEdge after = base.kinds[i];
        const bool onLo = before == PlanEdge::Lo || after == PlanEdge::Lo;
        const bool onHi = before == PlanEdge::Hi || after == PlanEdge::Hi;
        if (!onLo && !onHi)
            continue; // a joint point stays where it is
        const double target = SideS(onHi, z);
        if (target == base.points[i].s)
            continue;
        // The corner slides along the cut that it ends.
        const bool sideBefore = before == PlanEdge::Lo || before == PlanEdge::Hi;
        // The cut is the corner's non-side edge: the one leaving i when the edge arriving is a
        // side, else the one arriving.
        const std::size_t cut = sideBefore ? i : base.Prev(i);
        const LocalPoint& a = base.From(cut);
        const LocalPoint& b = base.To(cut);
        if (!(std::fabs(b.s - a.s) > kMinimumEdge))
            return false;
        // Moves along the base cut's line to the target s: a cut from (5, -0.1) to (5.2, 0.1) with
        // target 0 puts the corner at t = 5.1. Both ends of a cut slide along the base line, not
        // the moved one.
        section->points[i] = {a.t + (target - a.s) * (b.t - a.t) / (b.s - a.s), target};
    }
    for (std::size_t e = 0; e < base.Size(); ++e) {
        const double dt0 = base.To(e).t - base.From(e).t, ds0 = base.To(e).s - base.From(e).s;
        const double dt1 = section->To(e).t - section->From(e).t, ds1 = section->To(e).s - section->From(e).s;
        // A dot product of zero or less between an edge before and after the move means the edge
        // collapsed or reversed.
        if (!(dt0 * dt1 + ds0 * ds1 > 0.0))
            return false; // the edge shrank to nothing or turned round
    }
    return IsWallRing(*section);
}

} // namespace sim
