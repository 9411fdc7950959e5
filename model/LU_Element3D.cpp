/*
 * Implements the element model as a container of bodies and a GUID. It is built from ready bodies,
 * and its assignment shares those bodies. Plane queries and transforms pass to each body in list
 * order, and plane queries join the bodies' answers end to end.
 */
#include "LU_Element3D.hpp"

#include <utility>

LU_Element3D::LU_Element3D() = default;

LU_Element3D::LU_Element3D(const GS::Guid& guid, LU_BodyList elementBodies)
    : bodies(std::move(elementBodies)), elementGuid(guid) {}

LU_Element3D& LU_Element3D::operator=(const LU_Element3D& other) {
    if (this == &other)
        return *this;
    elementGuid = other.elementGuid;
    bodies = other.bodies;
    return *this;
}

LU_PolygonList LU_Element3D::GetPolygonsOnPlane(const OrientedPlane& plane) const {
    LU_PolygonList result;
    for (const LU_BodyPtr& body : bodies) {
        LU_PolygonList found = body->GetPolygonsOnPlane(plane);
        // The polygon objects go in as they are, so the result points at the bodies' own polygons.
        result.insert(result.end(), found.begin(), found.end());
    }
    return result;
}

std::vector<ContourSet> LU_Element3D::GetContoursOnPlane(const OrientedPlane& plane) const {
    std::vector<ContourSet> result;
    for (const LU_BodyPtr& body : bodies) {
        std::vector<ContourSet> found = body->GetContoursOnPlane(plane);
        // The found sets are moved rather than copied, since found is discarded right after.
        result.insert(result.end(), std::make_move_iterator(found.begin()),
                      std::make_move_iterator(found.end()));
    }
    return result;
}

void LU_Element3D::Transform(const Matrix4x4& m) {
    // A body pointer listed twice gets the operation twice.
    for (const LU_BodyPtr& body : bodies)
        body->Transform(m);
}

void LU_Element3D::Translate(double dx, double dy, double dz) {
    for (const LU_BodyPtr& body : bodies)
        body->Translate(dx, dy, dz);
}

void LU_Element3D::RotateX(double angle) {
    for (const LU_BodyPtr& body : bodies)
        body->RotateX(angle);
}

void LU_Element3D::RotateY(double angle) {
    for (const LU_BodyPtr& body : bodies)
        body->RotateY(angle);
}

void LU_Element3D::RotateZ(double angle) {
    for (const LU_BodyPtr& body : bodies)
        body->RotateZ(angle);
}
