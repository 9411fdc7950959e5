/*
 * Plain closed formulas for distance, dot product, length, angle, offset, projection and rotation.
 * The two angle functions share AngleFromCosine, ProjectSegmentOnSegment builds on
 * PerpendicularFoot and Distance2D, DistanceFromLine takes the absolute value of
 * SignedDistanceFromLine, and the rotation about the origin is the rotation about (0, 0).
 */
#include "VectorHelpers.hpp"

#include "IntegerConversion.hpp"

#include "geometry/Geometry.hpp"

#include <cmath>

double Distance2D(API_Coord a, API_Coord b) {
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
}

double Distance2DCoords(double x1, double y1, double x2, double y2) {
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

double Distance3D(API_Coord3D a, API_Coord3D b) {
    return Distance3DCoords(a.x, a.y, a.z, b.x, b.y, b.z);
}

double Distance3DCoords(double x1, double y1, double z1, double x2, double y2, double z2) {
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) + (z2 - z1) * (z2 - z1));
}

double Dot2D(API_Coord a, API_Coord b) {
    return a.x * b.x + a.y * b.y;
}

double Dot3D(API_Coord3D a, API_Coord3D b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

double Length2D(API_Coord v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

double Length3D(API_Coord3D v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

namespace {

// The tiling's angle decisions rest on cosines cut to six decimals: tiny differences in the host's
// coordinates must not turn "parallel" into "almost parallel". A cosine that is no number (vectors whose
// squared lengths overflow) cuts to 0: such vectors count as perpendicular, never as parallel.
double AngleFromCosine(double c) {
    // Cut toward zero: 0.9999996 becomes 999999.6, then 999999, then 0.999999. A NaN cosine goes
    // through the integer conversion as 0, which gives pi/2.
    c = static_cast<double>(lumra::TruncateToInteger<Int32>(c * 1000000.0)) / 1000000.0;
    // A cut cosine that still lies beyond ±1 after rounding error answers 0 instead of reaching
    // acos.
    if (c < -1.0 || c > 1.0)
        return 0.0;
    return std::acos(c);
}

} // namespace

double AngleBetween2D(API_Coord u, API_Coord v) {
    double lu = Length2D(u);
    // Either length is checked before the division, so a zero-length vector never divides by zero.
    if (lu < kAngleLengthEps)
        return 0.0;
    double lv = Length2D(v);
    if (lv < kAngleLengthEps)
        return 0.0;
    return AngleFromCosine(Dot2D(u, v) / (lu * lv));
}

double AngleBetween3D(API_Coord3D u, API_Coord3D v) {
    double lu = Length3D(u);
    if (lu < kAngleLengthEps)
        return 0.0;
    double lv = Length3D(v);
    if (lv < kAngleLengthEps)
        return 0.0;
    return AngleFromCosine(Dot3D(u, v) / (lu * lv));
}

API_Coord Difference2D(API_Coord a, API_Coord b) {
    return API_Coord{b.x - a.x, b.y - a.y};
}

API_Coord3D Difference3D(API_Coord3D a, API_Coord3D b) {
    return API_Coord3D{b.x - a.x, b.y - a.y, b.z - a.z};
}

double DistanceFromLine(double x1, double y1, double x2, double y2, double px, double py) {
    return std::fabs(SignedDistanceFromLine(x1, y1, x2, y2, px, py));
}

double SignedDistanceFromLine(double x1, double y1, double x2, double y2, double px, double py) {
    // The cross product of the line direction with the point, divided by the line's length. For
    // the line (0,0) to (1,0) and the point (0,1): (0 - 1 + 0 - 0) / 1 = -1, a point on the left.
    return ((y2 - y1) * px - (x2 - x1) * py + x2 * y1 - y2 * x1) /
           std::sqrt((y2 - y1) * (y2 - y1) + (x2 - x1) * (x2 - x1));
}

double Orientation2D(API_Coord a, API_Coord b, API_Coord c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

API_Coord PerpendicularFoot(API_Coord p, API_Sector s) {
    const double x1 = s.c1.x, y1 = s.c1.y, x2 = s.c2.x, y2 = s.c2.y;
    // A vertical line has no slope, so the foot keeps the line's x and the point's y.
    if (std::fabs(x2 - x1) < kAxisParallelEps)
        return API_Coord{x1, p.y};
    if (std::fabs(y2 - y1) < kAxisParallelEps)
        return API_Coord{p.x, y2};
    // The line is written as y = m*x + k. For m = 1, k = 0 and p = (2, 0) the foot is (1, 1).
    const double m = (y2 - y1) / (x2 - x1);
    const double k = y1 - m * x1;
    return API_Coord{(m * p.y + p.x - m * k) / (m * m + 1.0), (m * m * p.y + m * p.x + k) / (m * m + 1.0)};
}

API_Sector ProjectSegmentOnSegment(API_Sector a, API_Sector b) {
    const double length = Distance2D(a.c1, a.c2);
    API_Sector result = a;
    API_Coord f1 = PerpendicularFoot(b.c1, a);
    // For a from (0,0) to (4,0) and b.c1 = (1,3): the foot (1,0) lies 3 from a.c2, and 3 < 4, so
    // it replaces a.c1.
    if (length > Distance2D(f1, a.c2))
        result.c1 = f1;
    API_Coord f2 = PerpendicularFoot(b.c2, a);
    if (length > Distance2D(f2, a.c1))
        result.c2 = f2;
    return result;
}

API_Sector ReverseSegment(API_Sector s) {
    return API_Sector{s.c2, s.c1};
}

API_Sector OffsetSegment(API_Sector s, double d) {
    const double theta = std::atan2(s.c2.y - s.c1.y, s.c2.x - s.c1.x);
    // (-sin, cos) is the left normal of the direction. A segment along +x with d = 2 moves to y +
    // 2.
    const double dx = -d * std::sin(theta);
    const double dy = d * std::cos(theta);
    return API_Sector{{s.c1.x + dx, s.c1.y + dy}, {s.c2.x + dx, s.c2.y + dy}};
}

API_Coord RotateAroundPoint(API_Coord p, API_Coord c, double alpha) {
    const double cosA = std::cos(alpha);
    const double sinA = std::sin(alpha);
    // The standard rotation matrix applied to p - c. Turning (1,0) about the origin by pi/2 gives
    // (0,1).
    return API_Coord{c.x + (p.x - c.x) * cosA - (p.y - c.y) * sinA,
                     c.y + (p.x - c.x) * sinA + (p.y - c.y) * cosA};
}

API_Coord RotateAroundOrigin(API_Coord p, double alpha) {
    return RotateAroundPoint(p, API_Coord{0.0, 0.0}, alpha);
}

double TruncateTo4Decimals(double x) {
    return static_cast<double>(lumra::TruncateToInteger<Int32>(x * 10000.0)) / 10000.0;
}

API_Coord3D WallNormal(const API_Element& wall) {
    Geometry::Vector2d d(wall.wall.endC.x - wall.wall.begC.x, wall.wall.endC.y - wall.wall.begC.y);
    const double length = std::sqrt(d.x * d.x + d.y * d.y);
    // The direction is divided by its length before the turn. A wall from (0,0) to (2,0) has the
    // unit direction (1,0), and its normal is (0,-1).
    Geometry::Vector2d normal = Geometry::Rot90CW(Geometry::MulVector(d, 1.0 / length));
    return API_Coord3D{normal.x, normal.y, 0.0};
}
