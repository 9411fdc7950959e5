#ifndef LUMRA_VECTOR2D_HPP
#define LUMRA_VECTOR2D_HPP

// Plan vectors of the wall model: the parallel test that decides which connected walls take part in a
// wall side, and the pieces it is made of.

#include "geometry/Point2.hpp"

// v / |v|; (1, 0) for a vector too short to have a direction (|v| not above 1e-12).
Geometry::Vector2d Normalize2D(const Geometry::Vector2d& v);

// |x|, |y| and the length each within the tolerance.
bool IsNearZero2D(const Geometry::Vector2d& v, double tolerance);

// a.x · b.y − a.y · b.x.
double Cross2D(const Geometry::Vector2d& a, const Geometry::Vector2d& b);

// Same or opposite direction within a unit cross product of 1e-5. A vector near zero (1e-12) has no
// direction and is parallel to everything.
bool AreParallel(const Geometry::Vector2d& a, const Geometry::Vector2d& b);

#endif
