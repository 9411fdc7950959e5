#ifndef SIM_WALLPLANSHAPE_HPP
#define SIM_WALLPLANSHAPE_HPP

// The drawn plan shape of one wall, straight or curved, as the clean-up sees it: its two side lines, where
// they meet the cut lines of a junction, and the wall as it leaves one of its ends.

#include "sim/walls/WallGeometry.hpp"
#include "sim/walls/WallPlanMath.hpp"

#include <optional>
#include <vector>

namespace sim::plan {

// A wall as seen from one end of its reference line, leaving that point: the direction in which it
// leaves, that direction turned to the left, and how far its left and its right side line lie from the
// reference line (negative when the reference line runs outside the wall on that side). A curved wall
// leaves along the tangent of its reference arc.
struct Arm {
    API_Coord point{};
    API_Coord d{};
    API_Coord left{};
    double wL = 0.0;
    double wR = 0.0;
    double Thickness() const { return wL + wR; }
    API_Coord LeftLinePoint() const { return Add(point, Scale(left, wL)); }
    API_Coord RightLinePoint() const { return Sub(point, Scale(left, wR)); }
};

// Where a side line meets a chain of points: the progress along the side (see WallShape) and the position
// along the chain (segment index plus the fraction of that segment).
struct ChainHit {
    double q = 0.0;
    double along = 0.0;
};

// Positions along a wall are given as progress q: for a straight wall the distance t along the reference
// line from its begin point; for a curved wall the angle turned about the arc's centre from the begin
// point, in radians, growing towards the end point whichever way the arc turns. A side is named by its
// left offset s, as in WallFrame (lo or hi).
class WallShape {
public:
    explicit WallShape(const API_WallType& wall);

    // Of some length and thickness, and for a curved wall an arc whose sides keep a positive radius.
    bool Valid() const { return valid; }
    bool Curved() const { return curved; }
    const WallFrame& Frame() const { return f; }
    double Lo() const { return f.lo; }
    double Hi() const { return f.hi; }
    // The progress at the end point.
    double Span() const { return curved ? std::fabs(sweep) : f.length; }
    double EndProgress(bool atEnd) const { return atEnd ? Span() : 0.0; }
    API_Coord EndPoint(bool atEnd) const { return atEnd ? f.end : f.beg; }

    API_Coord Point(double q, double s) const;
    // The unit direction from the begin end towards the end end at progress q.
    API_Coord Tangent(double q) const;
    Arm ArmAt(bool atEnd) const;
    // The length of the side at s over a step dq of progress.
    double SideLength(double s, double dq) const;

    // The progress where the side at s meets the line a + v·k; of two meetings, the one nearer the side's
    // point at progress `near`.
    std::optional<double> MeetLine(double s, const API_Coord& a, const API_Coord& v, double near) const;
    // The same for a chain of points (an open polyline).
    std::optional<ChainHit> MeetChain(double s, const std::vector<API_Coord>& chain, double near) const;

    // A curved wall's side lines are followed in this many straight segments; the breaks between them
    // lie at the progress of BreakProgress(k), 0 < k < Segments(). A straight wall has one segment.
    int Segments() const { return segments; }
    double BreakProgress(int k) const;
    API_Coord BreakPoint(int k, double s) const;

    // The side line at s as drawn, from the begin end to the end end, in its segments.
    std::vector<API_Coord> SideChain(double s) const;
    // The drawn footprint, counter-clockwise from the begin end's corner on the lo side.
    std::vector<API_Coord> DrawnRing() const;
    // Whether p lies on or in the drawn footprint, within kJoinTolerance.
    bool Touches(const API_Coord& p) const;
    // Whether p lies on or in the drawn footprint away from its two end faces: where another wall's end
    // makes a T junction.
    bool TouchesBetweenEnds(const API_Coord& p) const;

    // Curved walls: the centre of the arc, the radius of the side at s, +1 when the arc turns
    // counter-clockwise and -1 when it turns clockwise.
    API_Coord Centre() const { return centre; }
    double SideRadius(double s) const { return radius - turn * s; }
    double Turn() const { return turn; }
    // Curved walls: the side at s lies on the inner side (nearer the centre) of the other.
    bool IsInner(double s) const;

private:
    std::optional<double> MeetCircle(double s, const API_Coord& a, const API_Coord& v, double near,
                                     double kLo, double kHi, double* k) const;
    double ProgressNear(const API_Coord& p, double near) const;

    WallFrame f;
    bool curved = false;
    bool valid = false;
    double sweep = 0.0; // the wall's arc angle
    double turn = 1.0;
    API_Coord centre{};
    double radius = 0.0;
    double start = 0.0; // the angle of the begin point about the centre
    int segments = 1;
};

// Whether two points count as one.
inline bool SamePoint(const API_Coord& a, const API_Coord& b) {
    return Distance(a, b) < kJoinTolerance;
}

// Whether p lies in or on the ring (closed implicitly), within `tolerance`.
bool RingTouches(const std::vector<API_Coord>& ring, const API_Coord& p, double tolerance);
// Whether two rings overlap or touch, within `tolerance`.
bool RingsMeet(const std::vector<API_Coord>& a, const std::vector<API_Coord>& b, double tolerance);

} // namespace sim::plan

#endif
