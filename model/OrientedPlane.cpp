/*
 * Holds a normal and a point; assignment copies both and skips self-assignment.
 */
#include "OrientedPlane.hpp"

OrientedPlane::OrientedPlane(const LU_Vertex& normalSource, const LU_Vertex& pointSource)
    : normal(normalSource), point(pointSource) {}

OrientedPlane& OrientedPlane::operator=(const OrientedPlane& other) {
    if (this == &other)
        return *this;
    normal = other.normal;
    point = other.point;
    return *this;
}
