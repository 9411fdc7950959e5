// The plane geometry the tiling decisions rest on: tolerances, truncations and the projection rules.

#include "VectorHelpers.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

API_Coord Unit(double angle) {
    return API_Coord{std::cos(angle), std::sin(angle)};
}

void ExpectPoint(API_Coord actual, double x, double y) {
    EXPECT_DOUBLE_EQ(actual.x, x);
    EXPECT_DOUBLE_EQ(actual.y, y);
}

void ExpectSector(API_Sector actual, double x1, double y1, double x2, double y2) {
    ExpectPoint(actual.c1, x1, y1);
    ExpectPoint(actual.c2, x2, y2);
}

struct AngleCase {
    const char* name;
    API_Coord u;
    API_Coord v;
    double expected; // exact
};

// The cases show that the cosine is cut before acos is taken. Vectors 0.0005 and 0.0015 apart come
// back as acos 0.999999 and acos 0.999998, not as their true angles. A zero vector, or two vectors
// shorter than the guard, give 0. Parallel diagonals give a small nonzero angle because their
// rounded cosine drops just below 1.
TEST(VectorHelpers, AngleBetween2DAnswersOnlyCutCosines) {
    const AngleCase cases[] = {
        {"zero vector", {1, 0}, {0, 0}, 0.0},
        {"both shorter than the guard", {0.000009, 0}, {0, 0.000009}, 0.0},
        {"0.0005 apart reads as acos 0.999999", {1, 0}, Unit(0.0005), 0.0014142136802445852},
        {"0.0015 apart reads as acos 0.999998", {1, 0}, Unit(0.0015), 0.0020000003333067277},
        {"opposite", {2, 0}, {-3, 0}, std::acos(-1.0)},
        {"parallel along an axis: a cosine of exactly 1", {2, 0}, {5, 0}, 0.0},
        {"parallel diagonals: the rounded cosine falls just below 1", {2, 2}, {5, 5}, 0.0014142136802445852},
        {"right angle", {1, 0}, {0, 7}, std::acos(0.0)},
    };
    // All cases run in one test, so each failure carries its case name to show which row broke.
    for (const auto& c : cases)
        EXPECT_EQ(AngleBetween2D(c.u, c.v), c.expected) << c.name;
}

TEST(VectorHelpers, AngleBetween3DFollowsTheSameRules) {
    EXPECT_EQ(AngleBetween3D({1, 0, 0}, {0, 0, 0}), 0.0);
    // The same 0.0005 tilt, here in the xz plane, yields the 2D case's value, so the 3D cosine is
    // cut the same way.
    EXPECT_EQ(AngleBetween3D({1, 0, 0}, {std::cos(0.0005), 0, std::sin(0.0005)}), 0.0014142136802445852);
    // Opposite vectors of different lengths along z give exactly pi.
    EXPECT_EQ(AngleBetween3D({0, 0, 1}, {0, 0, -4}), kPi);
}

TEST(VectorHelpers, DistancesDotsAndLengths) {
    // The 3-4-5 and 2-3-6-7 triangles have whole-number lengths, so exact equality holds after the
    // square root.
    EXPECT_EQ(Distance2D({1, 1}, {4, 5}), 5.0);
    EXPECT_EQ(Distance2DCoords(1, 1, 4, 5), 5.0);
    EXPECT_EQ(Distance3D({0, 0, 0}, {2, 3, 6}), 7.0);
    EXPECT_EQ(Distance3DCoords(1, 1, 1, 3, 4, 7), 7.0);
    EXPECT_EQ(Dot2D({1, 2}, {3, 4}), 11.0);
    EXPECT_EQ(Dot3D({1, 2, 3}, {4, 5, 6}), 32.0);
    EXPECT_EQ(Length2D({3, 4}), 5.0);
    EXPECT_EQ(Length3D({2, 3, 6}), 7.0);
    // The difference is second minus first: (4, 7) - (1, 2) = (3, 5).
    ExpectPoint(Difference2D({1, 2}, {4, 7}), 3, 5);
    API_Coord3D d = Difference3D({1, 2, 3}, {4, 7, 5});
    EXPECT_EQ(d.x, 3.0);
    EXPECT_EQ(d.y, 5.0);
    EXPECT_EQ(d.z, 2.0);
}

TEST(VectorHelpers, LineDistancesAndOrientation) {
    EXPECT_EQ(DistanceFromLine(0, 0, 1, 0, 0, 1), 1.0);
    EXPECT_EQ(DistanceFromLine(0, 0, 1, 0, 0, -2), 2.0);
    // Along the x axis, the point above the line reads -1 here, yet Orientation2D below reads +1
    // for a left turn; the two signs run opposite.
    EXPECT_EQ(SignedDistanceFromLine(0, 0, 1, 0, 0, 1), -1.0);
    EXPECT_EQ(SignedDistanceFromLine(0, 0, 1, 0, 0, -1), 1.0);
    EXPECT_EQ(Orientation2D({0, 0}, {1, 0}, {0, 1}), 1.0);
    EXPECT_EQ(Orientation2D({0, 0}, {1, 0}, {0, -1}), -1.0);
    EXPECT_EQ(Orientation2D({0, 0}, {1, 0}, {5, 0}), 0.0);
}

TEST(VectorHelpers, PerpendicularFootTakesAxisValuesFromOnePoint) {
    // Nearly along y: x is the start's; nearly along x: y is the end's.
    ExpectPoint(PerpendicularFoot({5, 7}, {{2, 0}, {2.00005, 10}}), 2, 7);
    ExpectPoint(PerpendicularFoot({5, 7}, {{0, 3}, {10, 3.00005}}), 5, 3.00005);
    // For a diagonal line neither shortcut applies, and the true foot is taken: (0, 2) onto y = x
    // gives (1, 1).
    ExpectPoint(PerpendicularFoot({0, 2}, {{0, 0}, {2, 2}}), 1, 1);
}

TEST(VectorHelpers, ProjectSegmentOnSegmentKeepsFeetWithinReach) {
    const API_Sector a{{0, 0}, {10, 0}};
    // Both feet fall inside a, so b simply drops onto y = 0.
    ExpectSector(ProjectSegmentOnSegment(a, {{2, 1}, {8, 1}}), 2, 0, 8, 0);
    // The foot (-5, 0) lies 15 from a's end: the start stays.
    ExpectSector(ProjectSegmentOnSegment(a, {{-5, 1}, {8, 1}}), 0, 0, 8, 0);
    // The foot (12, 0) lies 12 from a's start: the end stays.
    ExpectSector(ProjectSegmentOnSegment(a, {{2, 1}, {12, 1}}), 2, 0, 10, 0);
    // Feet exactly a's length from the opposite end do not replace (strict comparison).
    ExpectSector(ProjectSegmentOnSegment(a, {{20, 1}, {-10, 1}}), 0, 0, 10, 0);
}

TEST(VectorHelpers, ReverseAndOffsetSegments) {
    // Reversing swaps c1 and c2, so ExpectSector's order check catches any mix-up.
    ExpectSector(ReverseSegment({{1, 2}, {3, 4}}), 3, 4, 1, 2);
    // A positive offset moves a segment running along +x towards +y. Below, a segment running
    // along +y moves towards -x, so positive means left of the direction.
    ExpectSector(OffsetSegment({{0, 0}, {10, 0}}, 2), 0, 2, 10, 2);
    ExpectSector(OffsetSegment({{0, 0}, {10, 0}}, -2), 0, -2, 10, -2);
    API_Sector up = OffsetSegment({{0, 0}, {0, 5}}, 1);
    // Checked with a tolerance because cos and sin of a right angle leave residues near 1e-16.
    EXPECT_NEAR(up.c1.x, -1.0, 1e-15);
    EXPECT_NEAR(up.c2.y, 5.0, 1e-15);
}

TEST(VectorHelpers, RotationsAreCounterClockwise) {
    API_Coord p = RotateAroundOrigin({1, 0}, kPi / 2);
    EXPECT_NEAR(p.x, 0.0, 1e-15);
    EXPECT_NEAR(p.y, 1.0, 1e-15);
    API_Coord q = RotateAroundPoint({2, 1}, {1, 1}, kPi);
    EXPECT_NEAR(q.x, 0.0, 1e-15);
    EXPECT_NEAR(q.y, 1.0, 1e-15);
}

TEST(VectorHelpers, TruncateTo4DecimalsCutsTowardZero) {
    const std::pair<double, double> cases[] = {
        {kPi / 2, 1.5707}, {1.57089, 1.5708}, {1.57079, 1.5707}, {-1.23456, -1.2345}, {0.0, 0.0}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(TruncateTo4Decimals(in), out) << in;
    // A slant of pi/2 + 0.00001 no longer reads as upright.
    EXPECT_NE(TruncateTo4Decimals(kPi / 2 + 0.00001), TruncateTo4Decimals(kPi / 2));
}

// A wall from (1, 1) to (1, 5) runs along +y, so its right is +x and the normal is exactly (1, 0,
// 0), with z zero.
TEST(VectorHelpers, WallNormalPointsToTheRightOfTheWall) {
    API_Element wall{};
    wall.header.typeID = API_WallID;
    wall.wall.begC = {1, 1};
    wall.wall.endC = {1, 5};
    API_Coord3D n = WallNormal(wall);
    EXPECT_EQ(n.x, 1.0);
    EXPECT_EQ(n.y, 0.0);
    EXPECT_EQ(n.z, 0.0);
}

} // namespace
