/*
 * Checks the host Geometry helpers the model builds on: a PlaneEq made from a normal and a point,
 * its signed distance and on-plane tests, plane equality as point sets within a tolerance,
 * SignedAngle's bringing of angles into one turn, and 2D vector and point arithmetic.
 */
#include "geometry/Geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Geometry::Coord3D;
using Geometry::Vector3D;

constexpr double Pi = 3.14159265358979323846;
constexpr double Rounding = 1e-12;
// The tolerance passed to ArePlanesEqual, the same 0.001 the model tests use elsewhere.
constexpr double ModelTolerance = 0.001;

TEST(ModelGeometry, PlaneEquationThroughAPoint) {
    // Normal (0,2,0) through (5,3,7) is the plane y = 3.
    const PlaneEq plane(Vector3D(0, 2, 0), Coord3D(5, 3, 7));
    ASSERT_TRUE(plane.IsValid());
    // The distance is divided by the normal's length: (0,4,0) lies 1 above y = 3, not 2.
    EXPECT_DOUBLE_EQ(Geometry::DistPlaneCoord3D(plane, Coord3D(0, 4, 0)), 1);
    // Points on the far side from the normal get a negative distance: y = 1 is 2 below.
    EXPECT_DOUBLE_EQ(Geometry::DistPlaneCoord3D(plane, Coord3D(-9, 1, 2)), -2);
    const Coord3D onPlane = Geometry::GetAnOnPlanePoint(plane);
    EXPECT_NEAR(Geometry::DistPlaneCoord3D(plane, onPlane), 0, Rounding);
    // An offset of 1e-6 counts as on the plane, one of 1e-3 does not.
    EXPECT_TRUE(Geometry::IsPlaneCoord3D(plane, Coord3D(100, 3.000001, -4)));
    EXPECT_FALSE(Geometry::IsPlaneCoord3D(plane, Coord3D(100, 3.001, -4)));
    // A zero normal makes an invalid plane, and a default plane contains no point, not even the
    // origin.
    EXPECT_FALSE(PlaneEq(Vector3D(0, 0, 0), Coord3D(1, 1, 1)).IsValid());
    EXPECT_FALSE(Geometry::IsPlaneCoord3D(PlaneEq(), Coord3D(0, 0, 0)));
}

struct PlanePairCase {
    const char* name;
    PlaneEq a;
    PlaneEq b;
    bool equal;
};

TEST(ModelGeometry, PlanesAreEqualAsPointSetsWithinTheTolerance) {
    const Vector3D up(0, 1, 0);
    // Planes compare as point sets: normal length and sign do not matter, an offset of 0.0009
    // passes and 0.0011 fails, and a tilt of 0.01 fails even through the same point. Invalid
    // planes never compare equal.
    const std::vector<PlanePairCase> cases{
        {"same", PlaneEq(up, Coord3D(0, 2, 0)), PlaneEq(up, Coord3D(9, 2, -3)), true},
        {"longerNormal", PlaneEq(up, Coord3D(0, 2, 0)), PlaneEq(up * 5, Coord3D(1, 2, 1)), true},
        {"flipped", PlaneEq(up, Coord3D(0, 2, 0)), PlaneEq(-up, Coord3D(0, 2, 0)), true},
        {"offsetWithin", PlaneEq(up, Coord3D(0, 2, 0)), PlaneEq(up, Coord3D(0, 2.0009, 0)), true},
        {"offsetBeyond", PlaneEq(up, Coord3D(0, 2, 0)), PlaneEq(up, Coord3D(0, 2.0011, 0)), false},
        {"parallel", PlaneEq(up, Coord3D(0, 2, 0)), PlaneEq(up, Coord3D(0, 2.5, 0)), false},
        {"flippedParallel", PlaneEq(up, Coord3D(0, 2, 0)), PlaneEq(-up, Coord3D(0, 2.5, 0)), false},
        {"tilted", PlaneEq(up, Coord3D(0, 0, 0)), PlaneEq(Vector3D(0, 1, 0.01), Coord3D(0, 0, 0)), false},
        {"invalid", PlaneEq(), PlaneEq(), false},
    };
    for (const PlanePairCase& c : cases) {
        EXPECT_EQ(Geometry::ArePlanesEqual(c.a, c.b, ModelTolerance), c.equal) << c.name;
        // Both orders are asked, so the result must not depend on which plane comes first.
        EXPECT_EQ(Geometry::ArePlanesEqual(c.b, c.a, ModelTolerance), c.equal) << c.name;
    }
}

TEST(ModelGeometry, SignedAngleBringsAnglesIntoOneTurn) {
    const double eps = Geometry::SignedAngle::eps;
    // Negative angles get whole turns added, −π/2 → 1.5π and −7 → −7 + 4π; larger ones lose turns,
    // 3π → π; yet exactly 2π stays 2π and −eps/2 stays as given.
    const std::vector<std::pair<double, double>> cases{
        {0, 0},       {1, 1},        {-Pi / 2, 1.5 * Pi},  {-eps / 2, -eps / 2},      {2 * Pi, 2 * Pi},
        {3 * Pi, Pi}, {-3 * Pi, Pi}, {5 * Pi / 2, Pi / 2}, {-7, 2 * Pi - 7 + 2 * Pi},
    };
    for (const auto& [given, expected] : cases)
        EXPECT_NEAR(Geometry::SignedAngle(given).Get(), expected, Rounding) << given;
    // Real::Zero is exactly zero and Real::eps is a positive tolerance.
    EXPECT_EQ(Geometry::Real::Zero, 0.0);
    EXPECT_GT(Geometry::Real::eps, 0.0);
}

TEST(ModelGeometry, PlaneVectors) {
    const Geometry::Vector2d v(3, 4);
    EXPECT_EQ(Geometry::MulVector(v, 0.5), Geometry::Vector2d(1.5, 2));
    // Rot90CW maps (x, y) to (y, −x): (3,4) → (4,−3) and (1,0) → (0,−1).
    EXPECT_EQ(Geometry::Rot90CW(v), Geometry::Vector2d(4, -3));
    EXPECT_EQ(Geometry::Rot90CW(Geometry::Vector2d(1, 0)), Geometry::Vector2d(0, -1));
    const Geometry::Point2d a(1, 2);
    EXPECT_EQ(a + v - v, a);
    EXPECT_EQ(-a, Geometry::Point2d(-1, -2));
}

} // namespace
