/*
 * Checks the integer-grid boolean operations on planar contours in the x/z plane:
 * ContourBooleanInput takes subject and clip lists of polygons, each a set whose first contour is
 * the outer one and whose later contours are holes, converts them to ClipperLib paths, unites or
 * subtracts them and builds new closed contours at y = 0. The tests check the result's shape and
 * orientation, that coordinates are truncated toward zero onto the grid, that the orientation test
 * stays exact for any coordinate, and that coordinates out of the library's range surface as its
 * exception. Helpers flatten results to (x, z) lists so runs can be compared entry by entry.
 */
#include "ContourBoolean.hpp"
#include "ModelBuilders.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using modeltest::Area;
using modeltest::ClosedContour;
using modeltest::Rectangle;
using modeltest::Reversed;
using modeltest::TotalArea;

// One step of the integer grid, and the area error that snapping a handful of corners to it can add.
constexpr double GridStep = 1.0 / ContourBooleanInput::GridScale;
constexpr double AreaTolerance = 1e-5;

using Sets = std::vector<ContourSet>;
using Coordinates = std::vector<std::vector<std::pair<double, double>>>;

// The clip list is empty by default, so the call unites the subject polygons with one another
// alone.
Sets Unite(Sets subject, Sets clip = {}) {
    ContourBooleanInput input(std::move(subject));
    input.SetClip(std::move(clip));
    return input.UniteContours();
}

// Subtracts the union of the clip polygons from the subject polygons; both lists are moved into
// the input.
Sets Subtract(Sets subject, Sets clip) {
    ContourBooleanInput input(std::move(subject));
    input.SetClip(std::move(clip));
    return input.SubtractContours();
}

// Flattens each contour to (x, z) pairs and drops y and the set boundaries; comparing two results
// this way also compares their start vertices and their order.
Coordinates CoordinatesOf(const Sets& sets) {
    Coordinates result;
    for (const ContourSet& set : sets)
        for (const Contour& contour : set) {
            result.emplace_back();
            for (const LU_VertexPtr& v : contour)
                result.back().emplace_back(v->GetX(), v->GetZ());
        }
    return result;
}

// Every result contour is closed with its own first vertex object, lies at y = 0, and its outer contour
// runs counter-clockwise and its holes clockwise.
void ExpectWellFormed(const Sets& sets) {
    // A well-formed result set is never empty.
    for (const ContourSet& set : sets) {
        ASSERT_FALSE(set.empty());
        for (std::size_t i = 0; i < set.size(); ++i) {
            const Contour& contour = set[i];
            // A closed triangle needs its three corners plus the repeated first vertex, so four
            // entries is the minimum.
            ASSERT_GE(contour.size(), 4u);
            EXPECT_EQ(contour.front(), contour.back());
            // ContourOrientation answers true for clockwise, so the outer contour, i = 0, must
            // give false and every hole true.
            EXPECT_EQ(ContourBooleanInput::ContourOrientation(contour), i > 0) << "contour " << i;
            for (const LU_VertexPtr& v : contour) {
                EXPECT_EQ(v->GetY(), 0.0);
                // Result vertices are new objects, so they carry index 0 and flag 0 whatever the
                // input vertices held.
                EXPECT_EQ(v->index, 0);
                EXPECT_EQ(v->GetFlag(), 0);
            }
        }
    }
}

std::size_t ContourCount(const Sets& sets) {
    std::size_t count = 0;
    for (const ContourSet& set : sets)
        count += set.size();
    return count;
}

// An empty subject gives nothing, with or without a clip.
TEST(ContourBoolean, EmptyListsGiveEmptyResults) {
    EXPECT_TRUE(Unite({}).empty());
    EXPECT_TRUE(Subtract({}, {}).empty());
    EXPECT_TRUE(Subtract({}, {{Rectangle(0, 0, 1, 1)}}).empty());
}

TEST(ContourBoolean, UnionOfClipAloneIsTheClipsUnion) {
    // Two 2×2 squares overlapping in a 1×1 corner: 4 + 4 − 1 = 7, one polygon.
    const Sets result = Unite({}, {{Rectangle(0, 0, 2, 2)}, {Rectangle(1, 1, 3, 3)}});
    ExpectWellFormed(result);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_NEAR(TotalArea(result), 7, AreaTolerance);
}

TEST(ContourBoolean, OneSquareComesBackAsNewClosedVertices) {
    // The fifth argument to Rectangle does not reach the result, whose vertices lie at y = 0.
    const Contour square = Rectangle(0, 0, 2, 2, 5);
    const Sets result = Unite({{square}});
    ExpectWellFormed(result);
    ASSERT_EQ(result.size(), 1u);
    ASSERT_EQ(result[0].size(), 1u);
    const Contour& contour = result[0][0];
    ASSERT_EQ(contour.size(), 5u);
    // A set of corners, so the test does not depend on which corner the result starts with.
    std::set<std::pair<double, double>> corners;
    for (std::size_t i = 0; i < 4; ++i) {
        corners.emplace(contour[i]->GetX(), contour[i]->GetZ());
        for (const LU_VertexPtr& input : square)
            EXPECT_NE(contour[i], input);
    }
    EXPECT_EQ(corners, (std::set<std::pair<double, double>>{{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
}

TEST(ContourBoolean, OverlappingSquaresUniteIntoOne) {
    const Sets result = Unite({{Rectangle(0, 0, 2, 2)}, {Rectangle(1, 1, 3, 3)}});
    ExpectWellFormed(result);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].size(), 1u);
    EXPECT_NEAR(TotalArea(result), 7, AreaTolerance);
}

TEST(ContourBoolean, SubjectAndClipUniteAlike) {
    // Whether a square is given as clip or as a second subject, the same coordinates come out in
    // the same order.
    const Sets asClip = Unite({{Rectangle(0, 0, 2, 2)}}, {{Rectangle(1, 1, 3, 3)}});
    const Sets asSubject = Unite({{Rectangle(0, 0, 2, 2)}, {Rectangle(1, 1, 3, 3)}});
    EXPECT_EQ(CoordinatesOf(asClip), CoordinatesOf(asSubject));
}

TEST(ContourBoolean, SquareOutOfTheMiddleLeavesAHole) {
    // 16 − 4 = 12, left as one outer contour and one hole.
    const Sets result = Subtract({{Rectangle(0, 0, 4, 4)}}, {{Rectangle(1, 1, 3, 3)}});
    ExpectWellFormed(result);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].size(), 2u);
    EXPECT_NEAR(Area(result[0]), 12, AreaTolerance);
}

// Islands inside a hole are not read back from the library's tree.
TEST(ContourBoolean, IslandInsideAHoleIsLost) {
    const Sets framed = Subtract({{Rectangle(0, 0, 4, 4)}}, {{Rectangle(1, 1, 3, 3)}});
    // Uniting a 1×1 island inside the 2×2 hole leaves the area at 12 and the contour count at two.
    const Sets result = Unite(framed, {{Rectangle(1.5, 1.5, 2.5, 2.5)}});
    ExpectWellFormed(result);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].size(), 2u);
    EXPECT_NEAR(Area(result[0]), 12, AreaTolerance);
}

TEST(ContourBoolean, DisjointPolygonsStaySeparate) {
    // The squares do not touch, so each remains its own polygon with area 1.
    const Sets result = Unite({{Rectangle(0, 0, 1, 1)}, {Rectangle(2, 0, 3, 1)}});
    ExpectWellFormed(result);
    EXPECT_EQ(result.size(), 2u);
    EXPECT_NEAR(TotalArea(result), 2, AreaTolerance);
}

// A wall face with a grid of openings: one outer contour, one hole per opening, the openings' area gone.
TEST(ContourBoolean, WallFaceWithOpenings) {
    // Twelve 0.6×0.6 openings, 0.36 each; the furthest reaches x = 4.4 and z = 2.7, so all lie
    // inside the 5×3 face without touching one another.
    Sets openings;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 3; ++row)
            openings.push_back(
                {Rectangle(0.5 + column * 1.1, 0.3 + row * 0.9, 1.1 + column * 1.1, 0.9 + row * 0.9)});
    const Sets result = Subtract({{Rectangle(0, 0, 5, 3)}}, openings);
    ExpectWellFormed(result);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].size(), 1u + openings.size());
    // 15 − 12 × 0.36 = 10.68.
    EXPECT_NEAR(Area(result[0]), 15 - 12 * 0.36, AreaTolerance);
}

// A coordinate given for a square's lowest corner and the value expected after snapping.
struct TruncationCase {
    double given;
    double expected;
};

class ContourBooleanTruncation : public testing::TestWithParam<TruncationCase> {};

// Coordinates are truncated toward zero onto the grid, never rounded and never floored.
TEST_P(ContourBooleanTruncation, SnapsTowardZero) {
    const TruncationCase c = GetParam();
    // The same value is used for x and z, so both lowest coordinates must match expected.
    const Sets result = Unite({{Rectangle(c.given, c.given, c.given + 1, c.given + 1)}});
    ASSERT_EQ(result.size(), 1u);
    double lowestX = std::numeric_limits<double>::max();
    double lowestZ = std::numeric_limits<double>::max();
    for (const LU_VertexPtr& v : result[0][0]) {
        lowestX = std::min(lowestX, v->GetX());
        lowestZ = std::min(lowestZ, v->GetZ());
    }
    EXPECT_DOUBLE_EQ(lowestX, c.expected);
    EXPECT_DOUBLE_EQ(lowestZ, c.expected);
}

// −0.0000019 gives −0.000001: flooring would give −0.000002 and rounding would give −0.000002 too,
// while 0.0000009 truncates to 0 from either side.
INSTANTIATE_TEST_SUITE_P(ContourBoolean, ContourBooleanTruncation,
                         testing::Values(TruncationCase{0.0000019, 0.000001},
                                         TruncationCase{-0.0000019, -0.000001},
                                         TruncationCase{0.0000009, 0.0}, TruncationCase{-0.0000009, 0.0},
                                         TruncationCase{2.5000019, 2.500001},
                                         TruncationCase{-2.5000019, -2.500001}),
                         // The given coordinate: Minus2_5000019 for -2.5000019.
                         [](const testing::TestParamInfo<TruncationCase>& info) {
                             // The name is built from the magnitude printed to seven decimals,
                             // with a Plus or Minus prefix and the point turned into an
                             // underscore, because gtest accepts only letters, digits and
                             // underscores in names.
                             char digits[32];
                             std::snprintf(digits, sizeof digits, "%.7f", std::fabs(info.param.given));
                             std::string name = std::string(info.param.given < 0 ? "Minus" : "Plus") + digits;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

// Metamorphic: the direction in which the input contours run does not change the result at all.
TEST(ContourBoolean, EitherOrientationGivesTheSameResult) {
    const Contour outer = Rectangle(0, 0, 4, 4);
    const Contour hole = Rectangle(1, 1, 3, 3);
    // The reference is one set holding both contours, the hole taken as a hole by its place in the
    // set.
    const Coordinates expected = CoordinatesOf(Unite({{outer, hole}}));
    for (bool flipOuter : {false, true})
        for (bool flipHole : {false, true}) {
            const Contour o = flipOuter ? Reversed(outer) : outer;
            const Contour h = flipHole ? Reversed(hole) : hole;
            // Orientation comes from a contour's place in its set, not from its winding, so all
            // four winding combinations give identical coordinate lists, by union and by
            // subtraction alike.
            EXPECT_EQ(CoordinatesOf(Unite({{o, h}})), expected) << flipOuter << flipHole;
            EXPECT_EQ(CoordinatesOf(Subtract({{o}}, {{h}})), expected) << flipOuter << flipHole;
        }
}

// Metamorphic: moving the input by whole grid steps moves the result by the same amount, and y plays
// no part.
TEST(ContourBoolean, MovedInputGivesMovedResult) {
    // there is here moved by +3 in x and −2 in z, with other values in Rectangle's fifth argument.
    const Sets here = Subtract({{Rectangle(0, 0, 4, 4)}, {Rectangle(3, 3, 6, 5)}}, {{Rectangle(1, 1, 2, 2)}});
    const Sets there =
        Subtract({{Rectangle(3, -2, 7, 2, 9)}, {Rectangle(6, 1, 9, 3, -4)}}, {{Rectangle(4, -1, 5, 0, 1)}});
    ASSERT_EQ(ContourCount(here), ContourCount(there));
    EXPECT_NEAR(TotalArea(here), TotalArea(there), AreaTolerance);
    std::multiset<std::pair<double, double>> expected;
    std::multiset<std::pair<double, double>> found;
    for (const auto& contour : CoordinatesOf(here))
        for (const auto& [x, z] : contour)
            expected.emplace(std::round((x + 3) / GridStep), std::round((z - 2) / GridStep));
    for (const auto& contour : CoordinatesOf(there))
        for (const auto& [x, z] : contour)
            found.emplace(std::round(x / GridStep), std::round(z / GridStep));
    EXPECT_EQ(found, expected);
}

TEST(ContourBoolean, DegenerateContoursContributeNothing) {
    // Each case has no area once it is on the grid: points on one line, a square lying within one
    // grid cell, and contours with two, one or no vertices.
    const std::vector<std::pair<const char*, Contour>> degenerate{
        {"collinear", ClosedContour({{0, 0}, {1, 1}, {2, 2}, {3, 3}})},
        {"oneGridCell",
         ClosedContour({{0.1, 0.1}, {0.1000004, 0.1}, {0.1000004, 0.1000004}, {0.1, 0.1000004}})},
        {"twoPoints", ClosedContour({{0, 0}, {1, 0}})},
        {"onePoint", ClosedContour({{1, 1}})},
        {"oneEntry", Contour{modeltest::Vertex(1, 0, 1)}},
        {"empty", Contour{}},
    };
    for (const auto& [name, contour] : degenerate) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Unite({{contour}}).empty());
        // United with a real square, a degenerate contour changes neither the polygon count nor
        // the area of 1.
        const Sets withSquare = Unite({{Rectangle(0, 0, 1, 1)}, {contour}});
        ASSERT_EQ(withSquare.size(), 1u);
        EXPECT_NEAR(TotalArea(withSquare), 1, AreaTolerance);
    }
    // A polygon with no contours at all also yields nothing.
    EXPECT_TRUE(Unite({ContourSet{}}).empty());
}

TEST(ContourBoolean, PathsRunClockwiseOutsideAndCounterClockwiseInHoles) {
    const Contour counterClockwise = Rectangle(0, 0, 2, 2);
    const Contour clockwise = Reversed(counterClockwise);
    for (const Contour& given : {counterClockwise, clockwise}) {
        // The second argument marks a hole: outer paths come out with negative ClipperLib area and
        // holes with positive area whatever the input's winding, and the closing duplicate is
        // dropped, so five entries give four points.
        const ClipperLib::Path outer = ContourBooleanInput::ContourToPath(given, false);
        const ClipperLib::Path hole = ContourBooleanInput::ContourToPath(given, true);
        ASSERT_EQ(outer.size(), 4u);
        ASSERT_EQ(hole.size(), 4u);
        EXPECT_LT(ClipperLib::Area(outer), 0);
        EXPECT_GT(ClipperLib::Area(hole), 0);
        // Either way the path starts at the contour's first vertex.
        EXPECT_EQ(outer[0], ClipperLib::IntPoint(0, 0));
        EXPECT_EQ(hole[0], ClipperLib::IntPoint(0, 0));
    }
    // A single entry or an empty contour gives an empty path.
    EXPECT_TRUE(ContourBooleanInput::ContourToPath(Contour{modeltest::Vertex(1, 0, 1)}, false).empty());
    EXPECT_TRUE(ContourBooleanInput::ContourToPath(Contour{}, true).empty());

    EXPECT_TRUE(ContourBooleanInput::ContoursToPaths({}).empty());
    // ContoursToPaths takes the first contour as the outer one and the later ones as holes, and
    // orients each by that place, not by its given winding.
    const ClipperLib::Paths paths =
        ContourBooleanInput::ContoursToPaths({clockwise, counterClockwise, clockwise});
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_LT(ClipperLib::Area(paths[0]), 0);
    EXPECT_GT(ClipperLib::Area(paths[1]), 0);
    EXPECT_GT(ClipperLib::Area(paths[2]), 0);
}

// The square (−h, −h) to (h, h), clockwise, given `turns` times round.
Contour ClockwiseSquare(double h, int turns) {
    // In (x, z) these corners run clockwise in the sense ContourOrientation answers true for;
    // repeating them winds the same square several times.
    const std::vector<std::array<double, 2>> corners{{-h, -h}, {-h, h}, {h, h}, {h, -h}};
    std::vector<std::array<double, 2>> points;
    for (int t = 0; t < turns; ++t)
        points.insert(points.end(), corners.begin(), corners.end());
    return ClosedContour(points);
}

// A contour and the answer ContourOrientation must give for it.
struct OrientationCase {
    const char* name;
    Contour contour;
    bool clockwise;
};

// The orientation sum is exact whatever the coordinates: beyond about ±1,500 units a 64-bit sum
// overflows, and a square wound twice at the edge of the library's range passes 128 bits.
TEST(ContourBoolean, OrientationIsExactForAnyCoordinates) {
    // thereAndBack encloses no area and, like the single-entry and empty contours, counts as not
    // clockwise.
    const std::vector<OrientationCase> cases{
        {"clockwise", ClockwiseSquare(1, 1), true},
        {"counterClockwise", Reversed(ClockwiseSquare(1, 1)), false},
        {"thereAndBack", ClosedContour({{0, 0}, {5, 3}}), false},
        {"oneEntry", Contour{modeltest::Vertex(1, 0, 1)}, false},
        {"empty", Contour{}, false},
        {"beyond64BitsClockwise", ClockwiseSquare(5000, 1), true},
        {"beyond64BitsCounterClockwise", Reversed(ClockwiseSquare(5000, 1)), false},
        {"beyond128BitsClockwise", ClockwiseSquare(4.5e12, 2), true},
        {"beyond128BitsCounterClockwise", Reversed(ClockwiseSquare(4.5e12, 2)), false},
        {"outOfRangeClockwise", ClockwiseSquare(1e300, 3), true},
        {"outOfRangeCounterClockwise", Reversed(ClockwiseSquare(1e300, 3)), false},
    };
    for (const OrientationCase& c : cases)
        EXPECT_EQ(ContourBooleanInput::ContourOrientation(c.contour), c.clockwise) << c.name;
}

TEST(ContourBoolean, LargeCoordinatesWithinRangeStillClip) {
    // Far from the origin yet within range; the area tolerance is looser because the grid snapping
    // of such large values adds more error to the sum.
    const double far = 1.0e9;
    const Sets result =
        Unite({{Rectangle(far, far, far + 2, far + 2)}, {Rectangle(far + 1, far + 1, far + 3, far + 3)}});
    ASSERT_EQ(result.size(), 1u);
    EXPECT_NEAR(TotalArea(result), 7, 1e-3);
}

// A coordinate without a grid point (beyond the library's range, infinite or NaN) lands one step outside
// that range, so the library refuses it with its exception, which reaches the caller.
TEST(ContourBoolean, CoordinatesOutOfRangeRaiseTheLibrarysException) {
    // One grid unit past the library's high range, expressed in model units; multiplied back by
    // GridScale it is hiRange + 1.
    const double outOfRange = static_cast<double>(ClipperLib::hiRange + 1) / ContourBooleanInput::GridScale;
    const std::vector<std::pair<const char*, double>> cases{
        {"pastRange", 4.7e12},
        {"pastInt64", 1e13},
        {"huge", 1e300},
        {"infinite", std::numeric_limits<double>::infinity()},
        {"nan", std::numeric_limits<double>::quiet_NaN()},
    };
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name);
        for (double sign : {1.0, -1.0}) {
            // ClosedContour repeats the first point, so the path drops it and keeps three points,
            // one of them the bad value with either sign.
            const Contour bad = ClosedContour({{0, 0}, {sign * value, 0}, {1, 1}});
            const ClipperLib::Path path = ContourBooleanInput::ContourToPath(bad, false);
            ASSERT_EQ(path.size(), 3u);
            bool atTheEdge = false;
            for (const ClipperLib::IntPoint& p : path)
                atTheEdge = atTheEdge || std::fabs(static_cast<double>(p.X)) ==
                                             outOfRange * ContourBooleanInput::GridScale;
            EXPECT_TRUE(atTheEdge);
            // The exception escapes both a union and a subtraction, whether the bad contour is
            // subject or clip.
            EXPECT_THROW(Unite({{bad}}), ClipperLib::clipperException);
            EXPECT_THROW(Subtract({{Rectangle(0, 0, 1, 1)}}, {{bad}}), ClipperLib::clipperException);
        }
    }
}

} // namespace
