/*
 * Plain 3D vector value with component-wise arithmetic, exact equality and a dot product; Coord3D
 * names the same type, so points and directions mix freely in these operators.
 */
#ifndef GEOMETRY_VECTOR3D_HPP
#define GEOMETRY_VECTOR3D_HPP

namespace Geometry {

// A point or direction of space with public coordinates.
struct Vector3D {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    constexpr Vector3D() = default;
    constexpr Vector3D(double xValue, double yValue, double zValue) : x(xValue), y(yValue), z(zValue) {}

    constexpr Vector3D operator+(const Vector3D& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3D operator-(const Vector3D& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3D operator-() const { return {-x, -y, -z}; }
    constexpr Vector3D operator*(double factor) const { return {x * factor, y * factor, z * factor}; }
    // Compares components exactly, so values that differ only by rounding, such as 0.1 + 0.2 and
    // 0.3, are unequal.
    constexpr bool operator==(const Vector3D& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(const Vector3D& o) const { return !(*this == o); }
};

using Coord3D = Vector3D;

// Example: (1, 2, 3) · (4, 5, 6) = 4 + 10 + 18 = 32.
constexpr double Dot(const Vector3D& a, const Vector3D& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

} // namespace Geometry

#endif
