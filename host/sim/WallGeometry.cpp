/*
 * Computes the plan geometry of walls: side lines, footprints cleaned up at joints, outlines,
 * connection lists and bounding boxes. MakeFrame turns a wall record into a frame with t along the
 * reference line and s to its left; every cut, touch and join test works in those coordinates.
 * CleanedPlan has CutAt decide each straight end, finding neighbours only through the lookup's
 * Near around that end point, and CleanedFootprint turns the two cuts into four corners; curved
 * walls skip clean-up and are traced in segments by CurvedSideLine. ConnectionsOf fills list 4
 * last, because it takes only walls that no earlier list holds. Nothing is cached: each call
 * recomputes from the lookup.
 */
#include "WallGeometry.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace sim {

namespace {

constexpr double kHalfPi = 1.5707963267948966;
// Used both for "not curved" (arc angle near zero) and for "not slanted" (slant angles near π/2).
constexpr double kAngleTolerance = 1e-9;
// A curved wall is followed in segments of at most this central angle.
constexpr double kArcStep = 3.14159265358979323846 / 18.0;
// A cleaned footprint must keep at least this much of each side line.
constexpr double kMinimumSide = 1e-9;

API_Coord Add(const API_Coord& a, const API_Coord& b) {
    return {a.x + b.x, a.y + b.y};
}
API_Coord Sub(const API_Coord& a, const API_Coord& b) {
    return {a.x - b.x, a.y - b.y};
}
API_Coord Scale(const API_Coord& a, double f) {
    return {a.x * f, a.y * f};
}
double Dot(const API_Coord& a, const API_Coord& b) {
    return a.x * b.x + a.y * b.y;
}
double Cross(const API_Coord& a, const API_Coord& b) {
    return a.x * b.y - a.y * b.x;
}
double Distance(const API_Coord& a, const API_Coord& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool SamePoint(const API_Coord& a, const API_Coord& b) {
    return Distance(a, b) < kJoinTolerance;
}

// Straight and of some length: the walls whose drawn rectangle is their body's base.
bool HasRectangle(const API_WallType& wall) {
    // A zero-length wall has u = (0, 0), so every T and S in its frame would be 0; it is kept out
    // of every junction and contact test.
    return !IsCurved(wall) && MakeFrame(wall).length > 0.0;
}

bool AreParallel(const WallFrame& a, const WallFrame& b) {
    // u is a unit vector, so the cross product is the sine of the angle between the walls; below
    // 1e-6 they count as parallel. TAtLine divides by this same cross product, so callers must
    // exclude parallel walls first.
    return std::fabs(Cross(a.u, b.u)) < kParallelTolerance;
}

bool IsEndOf(const WallFrame& f, const API_Coord& p) {
    return SamePoint(p, f.beg) || SamePoint(p, f.end);
}

// Whether the point lies on or in the wall's rectangle as drawn.
bool TouchesBody(const WallFrame& f, const API_Coord& p) {
    // t is measured along the reference line from the begin point, and s across it; the body is t
    // in [0, length] and s in [lo, hi], each widened by kJoinTolerance.
    const double t = f.T(p);
    const double s = f.S(p);
    return t >= -kJoinTolerance && t <= f.length + kJoinTolerance && s >= f.lo - kJoinTolerance &&
           s <= f.hi + kJoinTolerance;
}

// The side line of `v` that a wall running along `dir` reaches first.
double NearFaceOffset(const WallFrame& v, const API_Coord& dir) {
    // A wall moving in +n reaches the right side line (lo) first. For example, with lo = -0.1 and
    // hi = 0.1, a wall coming from s = -1 toward +n stops at s = -0.1.
    return Dot(dir, v.n) > 0.0 ? v.lo : v.hi;
}

// t along `w` where its line at left offset s crosses the line through `a` along `dir`.
double TAtLine(const WallFrame& w, double s, const API_Coord& a, const API_Coord& dir) {
    const API_Coord w0 = Add(w.beg, Scale(w.n, s));
    // Solves Cross(w0 + t·u − a, dir) = 0 for t; the denominator is zero for parallel lines.
    return Cross(Sub(a, w0), dir) / Cross(w.u, dir);
}

API_Coord LineThrough(const WallFrame& v, double s) {
    return Add(v.beg, Scale(v.n, s));
}

// The new ends of the two side lines at one end: t at lo and t at hi.
struct EndCut {
    double lo;
    double hi;
};

EndCut Mitre(const WallFrame& w, bool wAtEnd, const WallFrame& v, bool vAtEnd) {
    // awayW and awayV point from the joint into each wall's body.
    const API_Coord awayW = wAtEnd ? Scale(w.u, -1.0) : w.u;
    const API_Coord awayV = vAtEnd ? Scale(v.u, -1.0) : v.u;
    // The inner sides of the corner meet at the inner corner, the outer ones at the outer corner; the
    // mitre runs through both.
    const bool wInnerIsHi = Dot(w.n, awayV) > 0.0;
    const bool vInnerIsHi = Dot(v.n, awayW) > 0.0;
    const double vInner = vInnerIsHi ? v.hi : v.lo;
    const double vOuter = vInnerIsHi ? v.lo : v.hi;
    // Inner side lines meet at the inner corner and outer ones at the outer corner. Example: w
    // from (0,0) to (4,0) and v from (4,0) to (4,3), both with lo = -0.1 and hi = 0.1. Then
    // wInnerIsHi and vInnerIsHi are true, so w's lo line (y = -0.1) meets v's outer line x = 4.1
    // at t = 4.1, and its hi line meets x = 3.9 at t = 3.9.
    const double tAtLo = TAtLine(w, w.lo, LineThrough(v, wInnerIsHi ? vOuter : vInner), v.u);
    const double tAtHi = TAtLine(w, w.hi, LineThrough(v, wInnerIsHi ? vInner : vOuter), v.u);
    return {tAtLo, tAtHi};
}

EndCut ButtCut(const WallFrame& w, bool wAtEnd, const WallFrame& v) {
    // This is the direction in which w moves toward the end being cut. Both of w's side lines stop
    // on the one face of v that this direction reaches first.
    const API_Coord towardEnd = wAtEnd ? w.u : Scale(w.u, -1.0);
    const API_Coord face = LineThrough(v, NearFaceOffset(v, towardEnd));
    return {TAtLine(w, w.lo, face, v.u), TAtLine(w, w.hi, face, v.u)};
}

bool CleansUpWith(const WallInput& a, const WallInput& b) {
    // Both walls must opt in, and both must be straight, vertical, of some length and not
    // parallel. The last check keeps TAtLine from dividing by zero in Mitre.
    return a.cleanup && b.cleanup && IsPlainWall(a.wall) && IsPlainWall(b.wall) &&
           !AreParallel(MakeFrame(a.wall), MakeFrame(b.wall));
}

// Where the footprint's two ends cross the side lines, as t along the reference line.
struct Footprint {
    double begLo = 0.0;
    double begHi = 0.0;
    double endLo = 0.0;
    double endHi = 0.0;
};

Footprint DrawnFootprint(const WallFrame& frame) {
    // This is the rectangle as drawn: both side lines run from t = 0 to t = length.
    return {0.0, 0.0, frame.length, frame.length};
}

std::array<API_Coord, 4> FootprintCorners(const WallFrame& frame, const Footprint& f) {
    // The corners come in counter-clockwise order: begin-lo, end-lo, end-hi, begin-hi. This
    // matches the Lo, End, Hi, Begin edge kinds that CleanedPlan assigns.
    return {frame.At(f.begLo, frame.lo), frame.At(f.endLo, frame.lo), frame.At(f.endHi, frame.hi),
            frame.At(f.begHi, frame.hi)};
}

PlanBox PointBox(const API_Coord& p) {
    return {p, p};
}

std::vector<const WallInput*> Others(const WallLookup& walls, const WallInput& me, const PlanBox& box) {
    // Near already limits the walls to this wall's story and box; only the wall itself has to be
    // removed.
    std::vector<const WallInput*> near = walls.Near(me.wall.head.floorInd, box);
    near.erase(
        std::remove_if(near.begin(), near.end(), [&](const WallInput* w) { return w->guid == me.guid; }),
        near.end());
    return near;
}

std::optional<EndCut> CutAt(const WallLookup& walls, const WallInput& me, bool atEnd) {
    const WallFrame w = MakeFrame(me.wall);
    const API_Coord p = atEnd ? w.end : w.beg;
    const std::vector<const WallInput*> near = Others(walls, me, PointBox(p));
    std::vector<const WallInput*> endingHere;
    // A neighbour that is curved still counts here, because IsEndOf uses its begC and endC.
    // CleansUpWith then rejects it, so the end stays as drawn.
    for (const WallInput* other : near)
        if (IsEndOf(MakeFrame(other->wall), p))
            endingHere.push_back(other);
    if (endingHere.size() == 1) {
        const WallInput& other = *endingHere.front();
        // When the single wall ending here does not clean up with this one, the end keeps its
        // drawn cut. No T junction is tried in its place.
        if (!CleansUpWith(me, other))
            return std::nullopt;
        const WallFrame v = MakeFrame(other.wall);
        return Mitre(w, atEnd, v, SamePoint(p, v.end));
    }
    if (!endingHere.empty())
        return std::nullopt; // where three or more walls meet, every wall keeps its drawn end
    // With no wall ending here, the first touched wall in Near's order (creation order) decides
    // the T junction. If that wall refuses clean-up, the end stays drawn even when a later wall
    // would accept.
    for (const WallInput* otherPtr : near) {
        const WallInput& other = *otherPtr;
        if (!IsPlainWall(other.wall))
            continue;
        const WallFrame v = MakeFrame(other.wall);
        if (AreParallel(w, v) || !TouchesBody(v, p))
            continue;
        if (!CleansUpWith(me, other))
            return std::nullopt;
        return ButtCut(w, atEnd, v);
    }
    return std::nullopt;
}

Footprint CleanedFootprint(const WallLookup& walls, const WallInput& me) {
    const WallFrame w = MakeFrame(me.wall);
    const Footprint drawn = DrawnFootprint(w);
    // A wall with clean-up switched off, or one that is curved, slanted or of zero length, keeps
    // its drawn rectangle. It may still cut its neighbours, but only if they clean up with it.
    if (!me.cleanup || !IsPlainWall(me.wall))
        return drawn;
    Footprint f = drawn;
    // Each end is decided on its own, so one end can be mitred while the other is butted or left
    // as drawn.
    if (auto cut = CutAt(walls, me, false)) {
        f.begLo = cut->lo;
        f.begHi = cut->hi;
    }
    if (auto cut = CutAt(walls, me, true)) {
        f.endLo = cut->lo;
        f.endHi = cut->hi;
    }
    // A cut that leaves either side line shorter than kMinimumSide, or turns it back on itself,
    // drops both cuts.
    if (f.endLo - f.begLo < kMinimumSide || f.endHi - f.begHi < kMinimumSide)
        return drawn;
    return f;
}

std::vector<API_Coord> Corners(const WallFrame& f) {
    const auto c = FootprintCorners(f, DrawnFootprint(f));
    return {c.begin(), c.end()};
}

// Separating-axis test of two drawn rectangles; touching counts as overlapping.
bool RectanglesMeet(const WallFrame& a, const WallFrame& b) {
    const std::vector<API_Coord> ca = Corners(a);
    const std::vector<API_Coord> cb = Corners(b);
    // These four axes are the edge normals of the two rectangles. For two convex quadrilaterals, a
    // gap along none of them means the rectangles overlap or touch.
    for (const API_Coord& axis : {a.u, a.n, b.u, b.n}) {
        auto range = [&](const std::vector<API_Coord>& pts) {
            double lo = Dot(pts.front(), axis), hi = lo;
            for (const API_Coord& p : pts) {
                lo = std::min(lo, Dot(p, axis));
                hi = std::max(hi, Dot(p, axis));
            }
            return std::make_pair(lo, hi);
        };
        const auto ra = range(ca);
        const auto rb = range(cb);
        // The ranges are compared with the join tolerance, so rectangles up to 1e-4 apart still
        // meet.
        if (ra.second < rb.first - kJoinTolerance || rb.second < ra.first - kJoinTolerance)
            return false;
    }
    return true;
}

void AddOnce(std::vector<API_Guid>& list, const API_Guid& guid) {
    if (std::find(list.begin(), list.end(), guid) == list.end())
        list.push_back(guid);
}

bool Listed(const WallConnections& c, const API_Guid& guid) {
    for (const auto& list : c.lists)
        if (std::find(list.begin(), list.end(), guid) != list.end())
            return true;
    return false;
}

std::vector<API_Guid> JoinedAt(const WallLookup& walls, const WallInput& me, const API_Coord& p) {
    const WallFrame w = MakeFrame(me.wall);
    std::vector<API_Guid> result;
    for (const WallInput* other : Others(walls, me, PointBox(p))) {
        const WallFrame v = MakeFrame(other->wall);
        // A wall counts as joined at p if it ends there, or if p lies on its body. The second case
        // needs both walls to have a rectangle and not to be parallel, matching the T junction
        // condition in CutAt.
        if (IsEndOf(v, p) ||
            (HasRectangle(me.wall) && HasRectangle(other->wall) && !AreParallel(w, v) && TouchesBody(v, p)))
            AddOnce(result, other->guid);
    }
    return result;
}

// Walls whose end touches this wall's faces: list 2 for side 1, list 3 for side 0.
void AddButtingWalls(const WallLookup& walls, const WallInput& me, WallConnections& c) {
    if (!HasRectangle(me.wall))
        return;
    const WallFrame w = MakeFrame(me.wall);
    for (const WallInput* other : Others(walls, me, DrawnBounds(me.wall))) {
        if (!HasRectangle(other->wall))
            continue;
        const WallFrame v = MakeFrame(other->wall);
        if (AreParallel(w, v))
            continue;
        for (bool atEnd : {false, true}) {
            const API_Coord q = atEnd ? v.end : v.beg;
            // An end that lands on one of this wall's own end points is a joint, which lists 0 and
            // 1 already report, so it is skipped here.
            if (IsEndOf(w, q) || !TouchesBody(w, q))
                continue;
            const API_Coord toward = atEnd ? v.u : Scale(v.u, -1.0);
            // The face that the other wall reaches first is the face it butts against. SideAt then
            // turns lo or hi into side 0 or side 1, taking flipping into account.
            const bool atHi = NearFaceOffset(w, toward) == w.hi;
            AddOnce(c.lists[w.SideAt(atHi) == 1 ? 2 : 3], other->guid);
        }
    }
}

void AddOtherContacts(const WallLookup& walls, const WallInput& me, WallConnections& c) {
    if (!HasRectangle(me.wall))
        return;
    const WallFrame w = MakeFrame(me.wall);
    for (const WallInput* other : Others(walls, me, DrawnBounds(me.wall))) {
        // A wall already listed in a join or butt list is skipped, so each neighbour lands in list
        // 4 only when nothing else relates it.
        if (!HasRectangle(other->wall) || Listed(c, other->guid))
            continue;
        if (RectanglesMeet(w, MakeFrame(other->wall)))
            c.lists[4].push_back(other->guid);
    }
}

} // namespace

API_Coord WallFrame::At(double t, double s) const {
    return Add(beg, Add(Scale(u, t), Scale(n, s)));
}
double WallFrame::T(const API_Coord& p) const {
    return Dot(Sub(p, beg), u);
}
double WallFrame::S(const API_Coord& p) const {
    return Dot(Sub(p, beg), n);
}

std::vector<WallInput> CollectWalls(const Project& project) {
    std::vector<WallInput> walls;
    for (const API_Guid& guid : project.Order()) {
        const Element* e = project.Find(guid);
        if (e != nullptr && e->record.header.typeID == API_WallID)
            walls.push_back(WallInput{guid, e->record.wall, e->cleanup, walls.size()});
    }
    return walls;
}

WallFrame MakeFrame(const API_WallType& wall) {
    WallFrame f;
    f.beg = wall.begC;
    f.end = wall.endC;
    f.length = Distance(f.beg, f.end);
    if (f.length > 0.0)
        f.u = Scale(Sub(f.end, f.beg), 1.0 / f.length);
    // n is u turned left. For a zero-length wall, n stays (0, 0) as well.
    f.n = {-f.u.y, f.u.x};
    const double toSide0 = wall.thickness - wall.offset;
    const double toSide1 = wall.offset;
    f.sideOneIsHi = !wall.flipped;
    // Example: thickness 0.3 and offset 0.1 give lo = -0.2 (side 0, on the right) and hi = 0.1
    // (side 1). Flipped, they give lo = -0.1 and hi = 0.2, and side 1 moves to the right.
    f.lo = wall.flipped ? -toSide1 : -toSide0;
    f.hi = wall.flipped ? toSide0 : toSide1;
    return f;
}

bool IsCurved(const API_WallType& wall) {
    return std::fabs(wall.angle) > kAngleTolerance;
}

bool IsSlanted(const API_WallType& wall) {
    return std::fabs(wall.slantAlpha - kHalfPi) > kAngleTolerance ||
           std::fabs(wall.slantBeta - kHalfPi) > kAngleTolerance;
}

bool IsPlainWall(const API_WallType& wall) {
    return HasRectangle(wall) && !IsSlanted(wall);
}

void ArcCentre(const API_Coord& beg, const API_Coord& end, double angle, API_Coord* centre, double* radius) {
    const double chord = Distance(beg, end);
    const double half = angle / 2.0;
    *radius = chord / (2.0 * std::fabs(std::sin(half)));
    const API_Coord u = chord > 0.0 ? Scale(Sub(end, beg), 1.0 / chord) : API_Coord{0.0, 0.0};
    const API_Coord left{-u.y, u.x};
    const double sign = angle > 0.0 ? 1.0 : -1.0;
    *centre = Add(Scale(Add(beg, end), 0.5), Scale(left, sign * *radius * std::cos(half)));
}

int ArcSegments(double angle) {
    // The step is 10°, so 25° gives ceil(2.5) = 3 segments. Every arc gets at least 2, so 5° also
    // gives 2.
    return std::max(2, static_cast<int>(std::ceil(std::fabs(angle) / kArcStep)));
}

std::vector<API_Coord> CurvedSideLine(const API_WallType& wall, double s) {
    API_Coord centre{};
    double radius = 0.0;
    ArcCentre(wall.begC, wall.endC, wall.angle, &centre, &radius);
    const int segments = ArcSegments(wall.angle);
    // Walking counter-clockwise, the left side is the one toward the centre.
    const double sideRadius = radius - (wall.angle > 0.0 ? s : -s);
    const double start = std::atan2(wall.begC.y - centre.y, wall.begC.x - centre.x);
    std::vector<API_Coord> points;
    for (int k = 0; k <= segments; ++k) {
        // The points are evenly spaced in angle from the begin point's polar angle. There are
        // segments + 1 of them, and the last lies on the end end's radius.
        const double phi = start + wall.angle * k / segments;
        points.push_back({centre.x + sideRadius * std::cos(phi), centre.y + sideRadius * std::sin(phi)});
    }
    return points;
}

GSErrCode WallOutline(const WallLookup& walls, const WallInput& me, Outline* outline) {
    const API_WallType& wall = me.wall;
    const WallFrame f = MakeFrame(wall);
    if (IsCurved(wall)) {
        const std::vector<API_Coord> lo = CurvedSideLine(wall, f.lo);
        const std::vector<API_Coord> hi = CurvedSideLine(wall, f.hi);
        // Only the four corners are kept; each long edge is given as one arc. The hi arc runs from
        // the end end back to the begin end, so its angle is negated.
        outline->points = {lo.front(), lo.back(), hi.back(), hi.front(), lo.front()};
        outline->arcs = {API_PolyArc{0, 1, wall.angle}, API_PolyArc{2, 3, -wall.angle}};
        return NoError;
    }
    const WallPlan plan = CleanedPlan(walls, me);
    if (plan.status != NoError)
        return plan.status;
    outline->points = plan.ring;
    outline->points.push_back(plan.ring.front());
    outline->arcs.clear();
    return NoError;
}

WallConnections ConnectionsOf(const WallLookup& walls, const WallInput& me) {
    const WallFrame w = MakeFrame(me.wall);
    WallConnections c;
    c.lists[0] = JoinedAt(walls, me, w.beg);
    c.lists[1] = JoinedAt(walls, me, w.end);
    AddButtingWalls(walls, me, c);
    AddOtherContacts(walls, me, c);
    return c;
}

bool PlanBox::Meets(const PlanBox& o, double tolerance) const {
    return lo.x <= o.hi.x + tolerance && o.lo.x <= hi.x + tolerance && lo.y <= o.hi.y + tolerance &&
           o.lo.y <= hi.y + tolerance;
}

PlanBox DrawnBounds(const API_WallType& wall) {
    const WallFrame f = MakeFrame(wall);
    std::vector<API_Coord> points;
    if (IsCurved(wall)) {
        points = CurvedSideLine(wall, f.lo);
        const std::vector<API_Coord> hi = CurvedSideLine(wall, f.hi);
        points.insert(points.end(), hi.begin(), hi.end());
    } else {
        const auto c = FootprintCorners(f, DrawnFootprint(f));
        points.assign(c.begin(), c.end());
    }
    PlanBox box{points.front(), points.front()};
    for (const API_Coord& p : points) {
        box.lo = {std::min(box.lo.x, p.x), std::min(box.lo.y, p.y)};
        box.hi = {std::max(box.hi.x, p.x), std::max(box.hi.y, p.y)};
    }
    return box;
}

WallListLookup::WallListLookup(std::vector<WallInput> list) : walls(std::move(list)) {}

const WallInput* WallListLookup::Find(const API_Guid& guid) const {
    for (const WallInput& w : walls)
        if (w.guid == guid)
            return &w;
    return nullptr;
}

// This is a linear scan that recomputes each wall's DrawnBounds per call. Results come back in
// list order, which is creation order when the list comes from CollectWalls.
std::vector<const WallInput*> WallListLookup::Near(Int16 story, const PlanBox& box) const {
    std::vector<const WallInput*> out;
    for (const WallInput& w : walls)
        if (w.wall.head.floorInd == story && DrawnBounds(w.wall).Meets(box, kJoinTolerance))
            out.push_back(&w);
    return out;
}

bool WallPlan::operator==(const WallPlan& o) const {
    // Coordinates are compared exactly. The change tracker relies on identical inputs producing
    // identical footprints, so any recomputed difference counts as a change.
    if (status != o.status || edges != o.edges || ring.size() != o.ring.size())
        return false;
    for (std::size_t i = 0; i < ring.size(); ++i)
        if (ring[i].x != o.ring[i].x || ring[i].y != o.ring[i].y)
            return false;
    return true;
}

WallPlan CleanedPlan(const WallLookup& walls, const WallInput& me) {
    WallPlan plan;
    const WallFrame f = MakeFrame(me.wall);
    if (IsCurved(me.wall)) {
        const std::vector<API_Coord> lo = CurvedSideLine(me.wall, f.lo);
        const std::vector<API_Coord> hi = CurvedSideLine(me.wall, f.hi);
        // The ring holds the lo points from begin to end, then the hi points from end back to
        // begin. That makes 2·segments + 2 points: segments Lo edges, one End, segments Hi and one
        // Begin.
        for (std::size_t i = 0; i + 1 < lo.size(); ++i) {
            plan.ring.push_back(lo[i]);
            plan.edges.push_back(PlanEdge::Lo);
        }
        plan.ring.push_back(lo.back());
        plan.edges.push_back(PlanEdge::End);
        for (std::size_t i = hi.size(); i-- > 1;) {
            plan.ring.push_back(hi[i]);
            plan.edges.push_back(PlanEdge::Hi);
        }
        plan.ring.push_back(hi.front());
        plan.edges.push_back(PlanEdge::Begin);
        return plan;
    }
    // Straight walls always yield four corners; status stays NoError on this path.
    const auto c = FootprintCorners(f, CleanedFootprint(walls, me));
    plan.ring.assign(c.begin(), c.end());
    plan.edges = {PlanEdge::Lo, PlanEdge::End, PlanEdge::Hi, PlanEdge::Begin};
    return plan;
}

} // namespace sim
