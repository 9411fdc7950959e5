/*
 * Builds planes in the form n · p + d = 0 with a unit normal and derives distance, a point on the
 * plane and equality from that form. For example normal (0, 0, 2) through (1, 1, 3) gives n = (0,
 * 0, 1) and d = -3.
 */
#include "PlaneEq.hpp"

#include <cmath>

PlaneEq::PlaneEq(const Geometry::Vector3D& normalDirection, const Geometry::Coord3D& point) {
    const double length = std::sqrt(Geometry::Dot(normalDirection, normalDirection));
    // The negated comparison also rejects a NaN length, and isfinite rejects an infinite one;
    // either way the plane keeps its default invalid state.
    if (!(length > 0.0) || !std::isfinite(length))
        return;
    normal = normalDirection * (1.0 / length);
    d = -Geometry::Dot(normal, point);
    valid = true;
}

namespace Geometry {

double DistPlaneCoord3D(const PlaneEq& plane, const Coord3D& point) {
    return Dot(plane.GetNormal(), point) + plane.GetD();
}

// -d · n is the nearest point only because n has unit length; with d = -3 and n = (0, 0, 1) it
// gives (0, 0, 3).
Coord3D GetAnOnPlanePoint(const PlaneEq& plane) {
    return plane.GetNormal() * -plane.GetD();
}

bool IsPlaneCoord3D(const PlaneEq& plane, const Coord3D& point) {
    return plane.IsValid() && std::fabs(DistPlaneCoord3D(plane, point)) <= PlaneCoordEps;
}

namespace {

bool AreWithin(const Vector3D& a, const Vector3D& b, double tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}

} // namespace

bool ArePlanesEqual(const PlaneEq& a, const PlaneEq& b, double tolerance) {
    if (!a.IsValid() || !b.IsValid())
        return false;
    // Bring b to face a's way, so that a plane and its flipped twin compare alike.
    const double sign = Dot(a.GetNormal(), b.GetNormal()) < 0.0 ? -1.0 : 1.0;
    const Vector3D bNormal = b.GetNormal() * sign;
    const double bD = b.GetD() * sign;
    return AreWithin(a.GetNormal(), bNormal, tolerance) && std::fabs(a.GetD() - bD) <= tolerance;
}

} // namespace Geometry
