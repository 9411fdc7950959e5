#ifndef GEOMETRY_PLANEEQ_HPP
#define GEOMETRY_PLANEEQ_HPP

#include "Vector3D.hpp"

// A plane as the equation n · p + d = 0 with a unit normal n. A plane made from a zero normal has no
// direction; it is kept as an invalid plane that no comparison finds equal to anything.
class PlaneEq {
public:
    PlaneEq() = default;
    PlaneEq(const Geometry::Vector3D& normal, const Geometry::Coord3D& point);

    bool IsValid() const { return valid; }
    const Geometry::Vector3D& GetNormal() const { return normal; }
    double GetD() const { return d; }

private:
    Geometry::Vector3D normal;
    double d = 0.0;
    bool valid = false;
};

namespace Geometry {

// Signed distance of the point from the plane, positive on the side the normal points to.
double DistPlaneCoord3D(const PlaneEq& plane, const Coord3D& point);

// The point of the plane nearest to the origin.
Coord3D GetAnOnPlanePoint(const PlaneEq& plane);

// The coordinate tolerance of IsPlaneCoord3D, in model units: far above rounding, far below a
// construction detail.
constexpr double PlaneCoordEps = 1e-5;

// Whether the point lies on the plane within PlaneCoordEps.
bool IsPlaneCoord3D(const PlaneEq& plane, const Coord3D& point);

// Whether the two planes are one plane as sets of points: their unit normals agree within the tolerance
// in each component, up to sign, and their distances from the origin (measured along the first
// normal) agree within the tolerance. Which way a plane faces is not part of the question; callers that
// care compare the normals themselves. An invalid plane equals nothing.
bool ArePlanesEqual(const PlaneEq& a, const PlaneEq& b, double tolerance);

} // namespace Geometry

#endif
