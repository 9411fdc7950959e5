/*
 * Describes a wall in progress and side offset: on a straight wall progress q is distance along
 * the frame, on a curved one it is the angle turned from the begin point about the centre in the
 * wall's turning direction, and s selects a line across the wall, its two sides being Lo and Hi.
 * The constructor fixes the frame and, for a curved wall, the sweep, turning sign, centre, radius
 * and start angle that every other method reads. The meeting methods answer in progress along a
 * side, picking the meeting nearest a given progress, and the side chains and drawn ring stand for
 * a curved wall by its segments in touch tests.
 */
#include "sim/walls/WallPlanShape.hpp"

#include "sim/bodies/Arcs.hpp"

#include <algorithm>
#include <limits>

namespace sim::plan {

namespace {

// How far a meeting may lie outside a chain segment and still count as on it.
constexpr double kChainSlack = 1e-9;

API_Coord Polar(const API_Coord& centre, double r, double phi) {
    return {centre.x + r * std::cos(phi), centre.y + r * std::sin(phi)};
}

} // namespace

WallShape::WallShape(const API_WallType& wall) : f(MakeFrame(wall)), curved(IsCurved(wall)) {
    // NaN length or thickness fails these comparisons too, so such a wall is invalid.
    valid = f.length > 0.0 && f.hi - f.lo > 0.0 && std::isfinite(f.length) && std::isfinite(f.hi - f.lo);
    if (!curved)
        return;
    sweep = wall.angle;
    // turn is the sign that makes progress grow along the wall whichever way it bends; Point,
    // Tangent and ProgressNear all multiply by it.
    turn = sweep > 0.0 ? 1.0 : -1.0;
    segments = ArcSegments(sweep);
    ArcCentre(f.beg, f.end, sweep, &centre, &radius);
    // Start angle of the begin point about the centre, so Point(0, s) lies abreast of the begin
    // point.
    start = std::atan2(f.beg.y - centre.y, f.beg.x - centre.x);
    // A curved wall also needs less than a full turn, a finite radius and both side circles wider
    // than the join tolerance.
    valid = valid && std::fabs(sweep) < 2.0 * kPi && std::isfinite(radius) &&
            std::min(SideRadius(f.lo), SideRadius(f.hi)) > kJoinTolerance;
}

API_Coord WallShape::Point(double q, double s) const {
    if (!curved)
        return f.At(q, s);
    return Polar(centre, SideRadius(s), start + turn * q);
}

API_Coord WallShape::Tangent(double q) const {
    if (!curved)
        return f.u;
    const double phi = start + turn * q;
    // The derivative of (cos φ, sin φ) is (-sin φ, cos φ); scaled by turn it points the way
    // progress grows, so turn -1 at φ 0 gives (0, -1).
    return Scale(API_Coord{-std::sin(phi), std::cos(phi)}, turn);
}

Arm WallShape::ArmAt(bool atEnd) const {
    Arm arm;
    arm.point = EndPoint(atEnd);
    const API_Coord t = Tangent(EndProgress(atEnd));
    // d always points from the joint point into the wall's body.
    arm.d = atEnd ? Scale(t, -1.0) : t;
    arm.left = Left(arm.d);
    // Leaving from the begin point the hi side lies on the left; leaving from the end point, the lo side.
    arm.wL = atEnd ? -f.lo : f.hi;
    // wL and wR are the side lines' offsets to the arm's left and right: with lo -0.1 and hi 0.2,
    // the begin arm gets wL 0.2 and wR 0.1, the end arm wL 0.1 and wR 0.2.
    arm.wR = atEnd ? f.hi : -f.lo;
    return arm;
}

double WallShape::SideLength(double s, double dq) const {
    // On a curved wall progress is radians, so arc length is progress times that side's radius.
    return curved ? dq * SideRadius(s) : dq;
}

bool WallShape::IsInner(double s) const {
    // s is expected to be exactly one of the two side offsets; any other value is compared with
    // the lo side.
    const double other = s == f.lo ? f.hi : f.lo;
    return SideRadius(s) < SideRadius(other);
}

double WallShape::ProgressNear(const API_Coord& p, double near) const {
    const double phi = std::atan2(p.y - centre.y, p.x - centre.x);
    // The wrapped angle keeps the answer within half a turn of near: with start 0, turn 1 and near
    // 0, a point at angle -0.1 gives -0.1 rather than 2π - 0.1.
    return near + turn * WrapAngle(phi - (start + turn * near));
}

// The meetings of the side circle with the line a + v·k for k in [kLo, kHi]; the one nearer the side's
// point at `near`.
std::optional<double> WallShape::MeetCircle(double s, const API_Coord& a, const API_Coord& v, double near,
                                            double kLo, double kHi, double* k) const {
    // Substituting a + v·k into |x - centre|² = r² and dividing by v·v gives k² + 2bk + c = 0,
    // with roots -b ± √(b² - c); a zero v has no line to meet.
    const double vv = Dot(v, v);
    if (!(vv > 0.0))
        return std::nullopt;
    const double r = SideRadius(s);
    const API_Coord ac = Sub(a, centre);
    const double b = Dot(ac, v) / vv;
    const double c = (Dot(ac, ac) - r * r) / vv;
    const double disc = b * b - c;
    if (disc < 0.0)
        return std::nullopt;
    const API_Coord target = Point(near, s);
    std::optional<double> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    // A tangent line gives the same root twice; roots outside [kLo, kHi] are skipped, and if both
    // are, no meeting is returned.
    for (double root : {-b - std::sqrt(disc), -b + std::sqrt(disc)}) {
        if (root < kLo || root > kHi)
            continue;
        const API_Coord x = Add(a, Scale(v, root));
        const double d = Distance(x, target);
        if (d < bestDistance) {
            bestDistance = d;
            // Of the two meetings the one nearer the side's point at near wins, answered as
            // progress near near.
            best = ProgressNear(x, near);
            *k = root;
        }
    }
    return best;
}

std::optional<double> WallShape::MeetLine(double s, const API_Coord& a, const API_Coord& v,
                                          double near) const {
    if (curved) {
        double k = 0.0;
        const double inf = std::numeric_limits<double>::infinity();
        return MeetCircle(s, a, v, near, -inf, inf, &k);
    }
    // Crossing w0 + u·t = a + v·k with v eliminates k: t = Cross(a - w0, v) / Cross(u, v), which
    // is already progress along the side.
    const double den = Cross(f.u, v);
    // The tolerance scales with |v| so a long cut line is not taken as parallel only for its
    // length.
    if (std::fabs(den) <= kParallelTolerance * Length(v))
        return std::nullopt;
    const API_Coord w0 = Add(f.beg, Scale(f.n, s));
    return Cross(Sub(a, w0), v) / den;
}

std::optional<ChainHit> WallShape::MeetChain(double s, const std::vector<API_Coord>& chain,
                                             double near) const {
    std::optional<ChainHit> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    const API_Coord target = Point(near, s);
    // Each chain segment is a line for k in [0, 1], widened by kChainSlack so a meeting exactly at
    // a break is not lost between two segments.
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        const API_Coord a = chain[i];
        const API_Coord v = Sub(chain[i + 1], a);
        double k = 0.0;
        std::optional<double> q;
        if (curved) {
            q = MeetCircle(s, a, v, near, -kChainSlack, 1.0 + kChainSlack, &k);
        } else {
            double t = 0.0;
            if (IntersectLines(Add(f.beg, Scale(f.n, s)), f.u, a, v, &t, &k) && k >= -kChainSlack &&
                k <= 1.0 + kChainSlack)
                q = t;
        }
        if (!q)
            continue;
        const double d = Distance(Point(*q, s), target);
        if (d < bestDistance) {
            bestDistance = d;
            // along is the segment index plus the clamped fraction: a meeting 30% along segment 2
            // gives 2.3, which ButtCut uses to pick the chain points between the two side
            // meetings.
            best = ChainHit{*q, static_cast<double>(i) + std::clamp(k, 0.0, 1.0)};
        }
    }
    return best;
}

double WallShape::BreakProgress(int k) const {
    // On a curved wall breaks split the sweep evenly: a sweep of π/2 in four segments puts break 1
    // at π/8.
    return curved ? std::fabs(sweep) * k / segments : f.length * k;
}

API_Coord WallShape::BreakPoint(int k, double s) const {
    if (!curved)
        return f.At(f.length * k, s);
    // sweep is signed, so this is the same point as Point(BreakProgress(k), s).
    return Polar(centre, SideRadius(s), start + sweep * k / segments);
}

std::vector<API_Coord> WallShape::SideChain(double s) const {
    std::vector<API_Coord> chain;
    for (int k = 0; k <= segments; ++k)
        chain.push_back(BreakPoint(k, s));
    return chain;
}

std::vector<API_Coord> WallShape::DrawnRing() const {
    std::vector<API_Coord> ring = SideChain(f.lo);
    const std::vector<API_Coord> hi = SideChain(f.hi);
    // The lo chain forward and the hi chain backward close the uncut footprint into one ring.
    ring.insert(ring.end(), hi.rbegin(), hi.rend());
    return ring;
}

bool WallShape::Touches(const API_Coord& p) const {
    if (!curved) {
        // T is progress along the frame and S the offset across it; the drawn rectangle is grown
        // by kJoinTolerance on every side.
        const double t = f.T(p);
        const double s = f.S(p);
        return t >= -kJoinTolerance && t <= f.length + kJoinTolerance && s >= f.lo - kJoinTolerance &&
               s <= f.hi + kJoinTolerance;
    }
    // A curved wall is tested against its segmented ring, not the true arcs.
    return RingTouches(DrawnRing(), p, kJoinTolerance);
}

bool WallShape::TouchesBetweenEnds(const API_Coord& p) const {
    if (!Touches(p))
        return false;
    if (!curved)
        return f.T(p) > kJoinTolerance && f.T(p) < f.length - kJoinTolerance;
    // Measuring from mid-span lets the wrap reach both ends; the margin is the tolerance as an
    // angle at the reference radius, so 0.01 on radius 5 gives 0.002 radians.
    const double q = ProgressNear(p, Span() / 2.0);
    const double margin = kJoinTolerance / radius;
    return q > margin && q < Span() - margin;
}

bool RingTouches(const std::vector<API_Coord>& ring, const API_Coord& p, double tolerance) {
    const std::size_t n = ring.size();
    bool inside = false;
    // Even-odd ray cast to the right of p; a point within tolerance of any edge counts at once.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const API_Coord& a = ring[i];
        const API_Coord& b = ring[j];
        if (SegmentDistance(p, a, b) <= tolerance)
            return true;
        // The division only runs when a.y and b.y lie on opposite sides of p.y, so b.y - a.y is
        // never zero there.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    // With fewer than three points only nearness to an edge counts.
    return n >= 3 && inside;
}

namespace {

// As EdgesMeet in the ring check, but near contact counts within the given tolerance.
bool SegmentsMeet(const API_Coord& a, const API_Coord& b, const API_Coord& c, const API_Coord& d,
                  double tolerance) {
    const double o1 = Cross(Sub(b, a), Sub(c, a));
    const double o2 = Cross(Sub(b, a), Sub(d, a));
    const double o3 = Cross(Sub(d, c), Sub(a, c));
    const double o4 = Cross(Sub(d, c), Sub(b, c));
    if (((o1 > 0.0 && o2 < 0.0) || (o1 < 0.0 && o2 > 0.0)) &&
        ((o3 > 0.0 && o4 < 0.0) || (o3 < 0.0 && o4 > 0.0)))
        return true;
    return SegmentDistance(a, c, d) <= tolerance || SegmentDistance(b, c, d) <= tolerance ||
           SegmentDistance(c, a, b) <= tolerance || SegmentDistance(d, a, b) <= tolerance;
}

} // namespace

bool RingsMeet(const std::vector<API_Coord>& a, const std::vector<API_Coord>& b, double tolerance) {
    if (a.empty() || b.empty())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j)
            if (SegmentsMeet(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()], tolerance))
                return true;
    // No edge contact yet one ring inside the other: one point of each is tested against the other
    // ring.
    return RingTouches(b, a.front(), tolerance) || RingTouches(a, b.front(), tolerance);
}

} // namespace sim::plan
