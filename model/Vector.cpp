/*
 * Vector arithmetic over LU_Vertex positions: length, normalising, unit and same-direction tests
 * within 0.001, and dot and cross products. The cross product goes through the plain Coord3D
 * helpers at the end of the file.
 */
#include "Vector.hpp"

#include <cmath>

namespace lumra {

namespace {
// Serves both as the allowed length error in IsUnit and as the per-component error in
// IsSameDirection.
constexpr double DirectionTolerance = 0.001;

bool IsZeroLength(double length) {
    // Only an exact zero counts; a tiny nonzero length is still divided by.
    return length == 0.0;
}
} // namespace

Vector::Vector(double x, double y, double z, Int32 index) : LU_Vertex(x, y, z, index) {}

Vector::Vector(double x1, double y1, double z1, double x2, double y2, double z2)
    : LU_Vertex(x2 - x1, y2 - y1, z2 - z1, 0) {}

Vector::Vector(const LU_Vertex& v) : LU_Vertex(v.GetX(), v.GetY(), v.GetZ(), v.index) {}

Vector::Vector(const Vector& other) : LU_Vertex(other) {}

Vector Vector::operator=(const Vector& other) {
    SetPosition(other.GetX(), other.GetY(), other.GetZ());
    return *this;
}

double Vector::Length() const {
    return std::sqrt(GetX() * GetX() + GetY() * GetY() + GetZ() * GetZ());
}

Vector Vector::Normalized() const {
    const double length = Length();
    if (IsZeroLength(length))
        return Vector(GetX(), GetY(), GetZ(), index);
    return Vector(GetX() / length, GetY() / length, GetZ() / length, index);
}

void Vector::Normalize() {
    const double length = Length();
    if (IsZeroLength(length))
        return;
    // Scales by 1 / length through a scaling matrix: (3, 4, 0) times 0.2 becomes (0.6, 0.8, 0).
    Transform(Matrix4x4::Scaling(1.0 / length));
}

bool Vector::IsUnit() const {
    return std::fabs(Length() - 1.0) <= DirectionTolerance;
}

bool Vector::IsSameDirection(const Vector& a, const Vector& b) {
    // A vector already unit within the tolerance is compared as it is, without dividing.
    const Vector ua = a.IsUnit() ? a : a.Normalized();
    const Vector ub = b.IsUnit() ? b : b.Normalized();
    return std::fabs(ua.GetX() - ub.GetX()) <= DirectionTolerance &&
           std::fabs(ua.GetY() - ub.GetY()) <= DirectionTolerance &&
           std::fabs(ua.GetZ() - ub.GetZ()) <= DirectionTolerance;
}

double Vector::Dot(const Vector& a, const Vector& b) {
    return a.GetX() * b.GetX() + a.GetY() * b.GetY() + a.GetZ() * b.GetZ();
}

Vector Vector::Cross(const Vector& a, const Vector& b) {
    const Geometry::Coord3D c =
        CrossPoints(MakePoint(a.GetX(), a.GetY(), a.GetZ()), MakePoint(b.GetX(), b.GetY(), b.GetZ()));
    // (1, 0, 0) × (0, 1, 0) gives (0, 0, 1), with index 0.
    return Vector(c.x, c.y, c.z, 0);
}

Geometry::Coord3D MakePoint(double x, double y, double z) {
    return Geometry::Coord3D(x, y, z);
}

Geometry::Coord3D CrossPoints(const Geometry::Coord3D& a, const Geometry::Coord3D& b) {
    return MakePoint(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

} // namespace lumra
