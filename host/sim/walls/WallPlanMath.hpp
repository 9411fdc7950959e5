#ifndef SIM_WALLPLANMATH_HPP
#define SIM_WALLPLANMATH_HPP

// Plan vectors and lines for the wall footprints: the small arithmetic that every step of the clean-up
// shares.

#include "api/APITypes.hpp"

#include <cmath>

namespace sim::plan {

constexpr double kPi = 3.14159265358979323846;
// Points of one footprint closer than this are one point.
constexpr double kSamePoint = 1e-9;

inline API_Coord Add(const API_Coord& a, const API_Coord& b) {
    return {a.x + b.x, a.y + b.y};
}
inline API_Coord Sub(const API_Coord& a, const API_Coord& b) {
    return {a.x - b.x, a.y - b.y};
}
inline API_Coord Scale(const API_Coord& a, double f) {
    return {a.x * f, a.y * f};
}
inline double Dot(const API_Coord& a, const API_Coord& b) {
    return a.x * b.x + a.y * b.y;
}
inline double Cross(const API_Coord& a, const API_Coord& b) {
    return a.x * b.y - a.y * b.x;
}
inline double Length(const API_Coord& a) {
    return std::hypot(a.x, a.y);
}
inline double Distance(const API_Coord& a, const API_Coord& b) {
    return Length(Sub(a, b));
}
// The vector turned a quarter to the left.
inline API_Coord Left(const API_Coord& a) {
    return {-a.y, a.x};
}
// The vector at unit length; (0, 0) stays (0, 0).
inline API_Coord Unit(const API_Coord& a) {
    const double l = Length(a);
    return l > 0.0 ? Scale(a, 1.0 / l) : API_Coord{0.0, 0.0};
}

// Where the line p + v·k1 meets the line q + w·k2. False for parallel lines.
inline bool IntersectLines(const API_Coord& p, const API_Coord& v, const API_Coord& q, const API_Coord& w,
                           double* k1, double* k2) {
    const double den = Cross(v, w);
    if (std::fabs(den) <= 1e-14 * Length(v) * Length(w))
        return false;
    const API_Coord pq = Sub(q, p);
    *k1 = Cross(pq, w) / den;
    *k2 = Cross(pq, v) / den;
    return true;
}

// The angle brought into (-pi, pi].
inline double WrapAngle(double a) {
    while (a > kPi)
        a -= 2.0 * kPi;
    while (a <= -kPi)
        a += 2.0 * kPi;
    return a;
}

// Distance from p to the segment a-b.
inline double SegmentDistance(const API_Coord& p, const API_Coord& a, const API_Coord& b) {
    const API_Coord ab = Sub(b, a);
    const double l2 = Dot(ab, ab);
    double k = l2 > 0.0 ? Dot(Sub(p, a), ab) / l2 : 0.0;
    k = k < 0.0 ? 0.0 : (k > 1.0 ? 1.0 : k);
    return Distance(p, Add(a, Scale(ab, k)));
}

} // namespace sim::plan

#endif
