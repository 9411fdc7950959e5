#include "sim/walls/WallPlanEnds.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace sim::plan {

namespace {

// A corner that is a tip behind the joint point gives way to square cuts when it lies farther from the
// joint point than this many times the thicker wall's thickness.
constexpr double kMitreLimit = 4.0;
// A joint point closer than this to a wall's side line lies on it.
constexpr double kOnSideLine = 1e-6;
// Where the joint point lies outside a wall, the walls share a hub this far (as a share of each wall's
// thickness) inside every one of them, if there is one this close to the joint point (in thicknesses of
// the thickest wall).
constexpr double kHubMargins[] = {0.25, 0.1, 0.02};
constexpr double kHubReach = 2.0;

struct JointArm {
    Arm arm;
    std::uint64_t order = 0;
    bool mine = false;
    double angle = 0.0; // of the direction it leaves in, set for the sort
};

// How the two walls of a neighbouring pair (the second counter-clockwise from the first about the joint
// point) end on the side they face each other: at the corner where the first's left side line meets the
// second's right side line, or square at the joint point. Square cuts that would run into each other
// share one cut line instead: the thicker wall's, whose end stays square while the thinner one follows
// it; walls of equal thickness share the bisector. They run into each other where the pair turns by less
// than half a turn and both walls reach past the joint point towards each other (the first's left side
// line and the second's right side line lie off their lines through it): near the joint point the two
// walls then cover the same angle. Where one of them stops at its line through the joint point (its
// reference line on that face) or short of it, the two square cuts only meet at the joint point, and a
// shared line would cut a sliver off the other wall for nothing.
struct SideCut {
    bool corner = false;
    API_Coord point{}; // the corner
    bool shared = false;
    API_Coord ray{}; // the shared cut's direction from the joint point
};

SideCut CutBetween(const Arm& a, const Arm& b) {
    SideCut c;
    double ka = 0.0;
    double kb = 0.0;
    const double turn = Cross(a.d, b.d);
    if (std::fabs(turn) >= kParallelTolerance &&
        IntersectLines(a.LeftLinePoint(), a.d, b.RightLinePoint(), b.d, &ka, &kb)) {
        c.point = Add(a.LeftLinePoint(), Scale(a.d, ka));
        // ka and kb measure along each wall from the joint point: negative is behind it, a tip.
        const bool tip = ka < -kJoinTolerance || kb < -kJoinTolerance;
        const double limit = kMitreLimit * std::max(a.Thickness(), b.Thickness());
        c.corner = !(tip && Distance(c.point, a.point) > limit);
    }
    const bool reachEachOther = a.wL > kOnSideLine && b.wR > kOnSideLine;
    if (!c.corner && turn >= kParallelTolerance && reachEachOther) {
        c.shared = true;
        const API_Coord ownA = a.left;
        const API_Coord ownB = Scale(b.left, -1.0);
        c.ray = a.Thickness() > b.Thickness()   ? ownA
                : b.Thickness() > a.Thickness() ? ownB
                                                : Unit(Add(ownA, ownB));
    }
    return c;
}

// Where a side line of `me` (through `sidePoint`, the side's point abreast of the joint point) ends by
// the cut on that side.
API_Coord SideEnd(const Arm& me, const API_Coord& sidePoint, const SideCut& c) {
    if (c.corner)
        return c.point;
    double k = 0.0;
    double kRay = 0.0;
    if (c.shared && IntersectLines(sidePoint, me.d, me.point, c.ray, &k, &kRay))
        return Add(sidePoint, Scale(me.d, k));
    return sidePoint;
}

// Seen leaving the end, the right side is lo at the begin end and hi at the end end.
double RightSide(const WallShape& w, bool atEnd) {
    return atEnd ? w.Hi() : w.Lo();
}
double LeftSide(const WallShape& w, bool atEnd) {
    return atEnd ? w.Lo() : w.Hi();
}

void Assign(bool atEnd, double qRight, double qLeft, EndCut* cut) {
    cut->qLo = atEnd ? qLeft : qRight;
    cut->qHi = atEnd ? qRight : qLeft;
}

// A line a + v·k across the wall's end.
struct CutLine {
    API_Coord a;
    API_Coord v;
};

// The right side stops on one line, the left side on another.
bool CutAlongLines(const WallShape& w, bool atEnd, const CutLine& right, const CutLine& left, EndCut* cut) {
    const double near = w.EndProgress(atEnd);
    const auto qR = w.MeetLine(RightSide(w, atEnd), right.a, right.v, near);
    const auto qL = w.MeetLine(LeftSide(w, atEnd), left.a, left.v, near);
    if (!qR || !qL)
        return false;
    Assign(atEnd, *qR, *qL, cut);
    return true;
}

bool CutAlongLine(const WallShape& w, bool atEnd, const CutLine& line, EndCut* cut) {
    return CutAlongLines(w, atEnd, line, line, cut);
}

// Where a cut line crosses the right and the left side line, along the arm from the joint point. False
// for a line along the wall.
bool Crossings(const Arm& me, const CutLine& line, double* aR, double* aL) {
    double k = 0.0;
    if (Length(line.v) <= kJoinTolerance || std::fabs(Cross(Unit(line.v), me.d)) < kParallelTolerance)
        return false;
    return IntersectLines(me.RightLinePoint(), me.d, line.a, line.v, aR, &k) &&
           IntersectLines(me.LeftLinePoint(), me.d, line.a, line.v, aL, &k);
}

// The wall keeps what lies beyond both cut lines, on the side of its body. Where the two cross inside the
// wall, its end runs from the one to the other through their crossing.
bool ClipCut(const WallShape& w, bool atEnd, const Arm& me, const CutLine& first, const CutLine& second,
             EndCut* cut) {
    double r0 = 0.0, l0 = 0.0, r1 = 0.0, l1 = 0.0;
    const bool cuts0 = Crossings(me, first, &r0, &l0);
    const bool cuts1 = Crossings(me, second, &r1, &l1);
    if (!cuts0 && !cuts1)
        return CutAlongLine(w, atEnd, CutLine{me.point, me.left}, cut);
    if (!cuts0 || !cuts1)
        return CutAlongLine(w, atEnd, cuts0 ? first : second, cut);
    const bool crossInside =
        (r0 - r1 > kSamePoint && l1 - l0 > kSamePoint) || (r1 - r0 > kSamePoint && l0 - l1 > kSamePoint);
    if (!crossInside)
        return CutAlongLine(w, atEnd, r0 + l0 >= r1 + l1 ? first : second, cut);
    const CutLine& right = r0 >= r1 ? first : second;
    const CutLine& left = l0 >= l1 ? first : second;
    double k0 = 0.0;
    double k1 = 0.0;
    if (!IntersectLines(first.a, first.v, second.a, second.v, &k0, &k1))
        return false;
    cut->middle = {Add(first.a, Scale(first.v, k0))};
    return CutAlongLines(w, atEnd, right, left, cut);
}

// A wall whose reference line runs along one of its faces ends on the cut line to its other side's
// corner, which crosses it from the joint point; the cut line to the corner on that face runs along it.
// Where the reference line runs outside the wall and the joint has no hub inside every wall, the wall
// cannot take the joint point into its footprint without a spike or a fold. It keeps clear of each
// neighbour instead: on the side where the joint point lies outside it, of the neighbour's face that
// makes the corner there (or of the square cut there); on its other side, of the cut line from the joint
// point to that side's corner.
bool OutsideCut(const WallShape& w, bool atEnd, const Arm& me, const Arm& prev, const Arm& next,
                const SideCut& right, const SideCut& left, const API_Coord& pR, const API_Coord& pL,
                EndCut* cut) {
    const CutLine toRight{me.point, Sub(pR, me.point)};
    const CutLine toLeft{me.point, Sub(pL, me.point)};
    if (me.wR < -kOnSideLine)
        return ClipCut(w, atEnd, me, toLeft, right.corner ? CutLine{pR, prev.d} : toRight, cut);
    if (me.wL < -kOnSideLine)
        return ClipCut(w, atEnd, me, toRight, left.corner ? CutLine{pL, next.d} : toLeft, cut);
    return CutAlongLine(w, atEnd, me.wR <= kOnSideLine ? toLeft : toRight, cut);
}

// The part of a convex polygon where dot(p, n) <= c.
std::vector<API_Coord> ClipHalfPlane(const std::vector<API_Coord>& polygon, const API_Coord& n, double c) {
    std::vector<API_Coord> out;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const API_Coord& p = polygon[i];
        const API_Coord& q = polygon[(i + 1) % polygon.size()];
        const double dp = Dot(p, n) - c;
        const double dq = Dot(q, n) - c;
        if (dp <= 0.0)
            out.push_back(p);
        if ((dp < 0.0 && dq > 0.0) || (dp > 0.0 && dq < 0.0))
            out.push_back(Add(p, Scale(Sub(q, p), dp / (dp - dq))));
    }
    return out;
}

// The point nearest the joint point that lies inside every wall of the joint by `margin` of its
// thickness (its side lines taken as drawn through the joint), or none within reach.
std::optional<API_Coord> HubWithin(const std::vector<JointArm>& arms, double margin) {
    double thickest = 0.0;
    for (const JointArm& a : arms)
        thickest = std::max(thickest, a.arm.Thickness());
    const double r = 2.0 * kHubReach * thickest;
    std::vector<API_Coord> region = {{-r, -r}, {r, -r}, {r, r}, {-r, r}}; // about the joint point
    for (const JointArm& a : arms) {
        region = ClipHalfPlane(region, a.arm.left, a.arm.wL - margin * a.arm.Thickness());
        region = ClipHalfPlane(region, Scale(a.arm.left, -1.0), a.arm.wR - margin * a.arm.Thickness());
    }
    if (region.size() < 3)
        return std::nullopt;
    API_Coord best{};
    double bestDistance = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < region.size(); ++i) {
        const API_Coord& p = region[i];
        const API_Coord pq = Sub(region[(i + 1) % region.size()], p);
        const double l2 = Dot(pq, pq);
        const double k = l2 > 0.0 ? std::clamp(-Dot(p, pq) / l2, 0.0, 1.0) : 0.0;
        const API_Coord x = Add(p, Scale(pq, k));
        if (Length(x) < bestDistance) {
            bestDistance = Length(x);
            best = x;
        }
    }
    if (bestDistance > kHubReach * thickest)
        return std::nullopt;
    return Add(arms.front().arm.point, best);
}

// Where the joint point lies outside a wall, the walls of the joint share another hub: the nearest
// point well inside all of them, or failing that, just inside.
std::optional<API_Coord> SharedHub(const std::vector<JointArm>& arms) {
    for (double margin : kHubMargins)
        if (const auto hub = HubWithin(arms, margin))
            return hub;
    return std::nullopt;
}

// Every wall of the joint as seen from another point of its reference line's neighbourhood.
void MoveJointPoint(std::vector<JointArm>& arms, const API_Coord& hub) {
    for (JointArm& a : arms) {
        const double shift = Dot(Sub(hub, a.arm.point), a.arm.left);
        a.arm.wL -= shift;
        a.arm.wR += shift;
        a.arm.point = hub;
    }
}

bool JointCut(const WallShape& w, bool atEnd, std::vector<JointArm> arms, EndCut* cut) {
    const bool outside = std::any_of(arms.begin(), arms.end(), [](const JointArm& a) {
        return a.arm.wL < -kOnSideLine || a.arm.wR < -kOnSideLine;
    });
    if (outside)
        if (const auto hub = SharedHub(arms))
            MoveJointPoint(arms, *hub);
    // Each arm's angle once, not once per comparison: a crowded joint sorts many arms.
    for (JointArm& a : arms)
        a.angle = std::atan2(a.arm.d.y, a.arm.d.x);
    std::sort(arms.begin(), arms.end(), [](const JointArm& x, const JointArm& y) {
        return x.angle != y.angle ? x.angle < y.angle : x.order < y.order;
    });
    const std::size_t k = arms.size();
    const std::size_t m = static_cast<std::size_t>(
        std::find_if(arms.begin(), arms.end(), [](const JointArm& a) { return a.mine; }) - arms.begin());
    const Arm& me = arms[m].arm;
    const Arm& prev = arms[(m + k - 1) % k].arm;
    const Arm& next = arms[(m + 1) % k].arm;
    const SideCut right = CutBetween(prev, me);
    const SideCut left = CutBetween(me, next);
    const API_Coord pR = SideEnd(me, me.RightLinePoint(), right);
    const API_Coord pL = SideEnd(me, me.LeftLinePoint(), left);
    if (k == 2 && right.corner && left.corner) // the mitre, from one corner to the other
        return CutAlongLine(w, atEnd, CutLine{pR, Sub(pL, pR)}, cut);
    if (me.wR > kOnSideLine && me.wL > kOnSideLine) {
        // Corner, joint point, corner: the walls share the joint point without gap or overlap.
        cut->middle = {me.point};
        return CutAlongLines(w, atEnd, CutLine{me.point, Sub(pR, me.point)},
                             CutLine{me.point, Sub(pL, me.point)}, cut);
    }
    return OutsideCut(w, atEnd, me, prev, next, right, left, pR, pL, cut);
}

// A wall whose end touches another wall's body stops at the face it reaches first: a straight line, or
// the segments of a curved wall's side, whose breaks between the two side lines become the end's points.
bool ButtCut(const WallShape& w, bool atEnd, const WallShape& v, EndCut* cut) {
    const API_Coord toward = atEnd ? w.Tangent(w.Span()) : Scale(w.Tangent(0.0), -1.0);
    if (!v.Curved()) {
        const WallFrame& vf = v.Frame();
        const double face = Dot(toward, vf.n) > 0.0 ? vf.lo : vf.hi;
        return CutAlongLine(w, atEnd, CutLine{Add(vf.beg, Scale(vf.n, face)), vf.u}, cut);
    }
    const bool outward = Dot(toward, Sub(w.EndPoint(atEnd), v.Centre())) > 0.0;
    const double face = v.IsInner(v.Lo()) == outward ? v.Lo() : v.Hi();
    const std::vector<API_Coord> chain = v.SideChain(face);
    const double near = w.EndProgress(atEnd);
    const auto lo = w.MeetChain(w.Lo(), chain, near);
    const auto hi = w.MeetChain(w.Hi(), chain, near);
    if (!lo || !hi)
        return false;
    cut->qLo = lo->q;
    cut->qHi = hi->q;
    cut->middle.clear();
    if (lo->along < hi->along) {
        for (double k = std::floor(lo->along) + 1.0; k < hi->along; k += 1.0)
            cut->middle.push_back(chain[static_cast<std::size_t>(k)]);
    } else {
        for (double k = std::ceil(lo->along) - 1.0; k > hi->along; k -= 1.0)
            cut->middle.push_back(chain[static_cast<std::size_t>(k)]);
    }
    return true;
}

bool SameDirection(const WallShape& a, const WallShape& b) {
    return !a.Curved() && !b.Curved() && std::fabs(Cross(a.Frame().u, b.Frame().u)) < kParallelTolerance;
}

} // namespace

bool TakesPartAt(const WallShape& other, const API_Coord& p) {
    return other.Valid() && (SamePoint(other.EndPoint(false), p) || SamePoint(other.EndPoint(true), p) ||
                             other.TouchesBetweenEnds(p));
}

std::array<bool, 2> TakesPartAtEnds(const WallShape& other, Int16 story, const PlanBox& bounds,
                                    const WallInput& wall) {
    std::array<bool, 2> at{};
    if (!wall.cleanup || story != wall.wall.head.floorInd || !WallShape(wall.wall).Valid())
        return at;
    for (int k = 0; k < 2; ++k) {
        const API_Coord& p = k == 0 ? wall.wall.begC : wall.wall.endC;
        at[k] = bounds.Meets(PlanBox{p, p}, kJoinTolerance) && TakesPartAt(other, p);
    }
    return at;
}

bool CutEnd(const WallLookup& walls, const WallInput& me, const WallShape& w, bool atEnd, EndCut* cut) {
    const double q = w.EndProgress(atEnd);
    *cut = EndCut{q, q, {}};
    if (!me.cleanup)
        return true;
    const API_Coord p = w.EndPoint(atEnd);
    const std::vector<const WallInput*> near = walls.Near(me.wall.head.floorInd, PlanBox{p, p});
    std::vector<JointArm> arms;
    bool shared = false; // another wall's reference line ends here too
    for (const WallInput* other : near) {
        const WallShape s(other->wall);
        if (other->guid == me.guid || !s.Valid())
            continue;
        for (bool end : {false, true}) {
            if (!SamePoint(s.EndPoint(end), p))
                continue;
            shared = true;
            if (other->cleanup) {
                Arm arm = s.ArmAt(end);
                arm.point = p; // one joint point for every wall of the joint
                arms.push_back(JointArm{arm, other->order, false});
            }
            break;
        }
    }
    if (shared) {
        if (arms.empty())
            return true;
        arms.push_back(JointArm{w.ArmAt(atEnd), me.order, true});
        return JointCut(w, atEnd, std::move(arms), cut);
    }
    for (const WallInput* other : near) {
        const WallShape v(other->wall);
        if (other->guid == me.guid || !v.Valid() || SameDirection(w, v) || !v.TouchesBetweenEnds(p))
            continue;
        EndCut butt = *cut;
        if (other->cleanup && ButtCut(w, atEnd, v, &butt))
            *cut = butt;
        return true;
    }
    return true;
}

} // namespace sim::plan
