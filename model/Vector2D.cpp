/*
 * Plan-vector helpers for the wall parallel test: normalising with a fallback direction, a
 * near-zero check and the 2D cross product, which AreParallel combines.
 */
#include "Vector2D.hpp"

#include <cmath>

namespace {

// Below this length a vector has no direction.
constexpr double DirectionlessLength = 1e-12;
// Unit vectors whose cross product stays within this are parallel.
constexpr double ParallelCross = 1e-5;

} // namespace

Geometry::Vector2d Normalize2D(const Geometry::Vector2d& v) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length > DirectionlessLength)
        return v / length;
    return Geometry::Vector2d(1.0, 0.0);
}

bool IsNearZero2D(const Geometry::Vector2d& v, double tolerance) {
    return std::fabs(v.x) <= tolerance && std::fabs(v.y) <= tolerance &&
           std::fabs(v.x * v.x + v.y * v.y) <= tolerance * tolerance;
}

double Cross2D(const Geometry::Vector2d& a, const Geometry::Vector2d& b) {
    return a.x * b.y - a.y * b.x;
}

bool AreParallel(const Geometry::Vector2d& a, const Geometry::Vector2d& b) {
    // Short vectors answer true first, so the (1, 0) fallback of Normalize2D never takes part in
    // this test.
    if (IsNearZero2D(a, DirectionlessLength) || IsNearZero2D(b, DirectionlessLength))
        return true;
    // (2, 0) and (−3, 0.00001) become (1, 0) and (−1, 3.3e-6); the cross product 3.3e-6 is within
    // 1e-5, so they are parallel.
    return std::fabs(Cross2D(Normalize2D(a), Normalize2D(b))) <= ParallelCross;
}
