#ifndef GEOMETRY_POINT2_HPP
#define GEOMETRY_POINT2_HPP

namespace Geometry {

// A point or vector of the plane with public coordinates.
template <typename T> struct Point2 {
    T x{};
    T y{};

    constexpr Point2() = default;
    constexpr Point2(T xValue, T yValue) : x(xValue), y(yValue) {}

    constexpr Point2 operator+(const Point2& other) const { return {x + other.x, y + other.y}; }
    constexpr Point2 operator-(const Point2& other) const { return {x - other.x, y - other.y}; }
    constexpr Point2 operator-() const { return {-x, -y}; }
    constexpr Point2 operator*(T factor) const { return {x * factor, y * factor}; }
    constexpr Point2 operator/(T divisor) const { return {x / divisor, y / divisor}; }
    Point2& operator+=(const Point2& other) { return *this = *this + other; }
    Point2& operator-=(const Point2& other) { return *this = *this - other; }
    constexpr bool operator==(const Point2& other) const { return x == other.x && y == other.y; }
    constexpr bool operator!=(const Point2& other) const { return !(*this == other); }
};

// Points and vectors share one type: a vector is the difference of two points.
template <typename T> using Vector2 = Point2<T>;
using Point2d = Point2<double>;
using Vector2d = Vector2<double>;

template <typename T> constexpr Vector2<T> MulVector(const Vector2<T>& v, T factor) {
    return v * factor;
}

// Turned a quarter turn clockwise: (x, y) becomes (y, -x).
template <typename T> constexpr Vector2<T> Rot90CW(const Vector2<T>& v) {
    return {v.y, -v.x};
}

} // namespace Geometry

#endif
