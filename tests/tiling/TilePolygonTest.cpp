// The tile polygon: its construction from a slab memo (arcs, holes, orientation), its transformations and
// the `lt_coords` rows the tile object receives.

#include "TilePolygon.hpp"

#include "TilingTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using tilingtest::FreeMemoHandles;
using tilingtest::PolygonMemo;
using tilingtest::Rows;

constexpr double kPi = 3.141592653589793;

// Builds a GS::Array from a brace list, for holes and expected points.
GS::Array<API_Coord> Points(std::initializer_list<API_Coord> points) {
    GS::Array<API_Coord> a;
    for (const auto& p : points)
        a.Push(p);
    return a;
}

// A polygon with an outline only, points taken as given with no reorientation or shift.
TilePolygon PolygonOf(std::initializer_list<API_Coord> outline) {
    TilePolygon polygon;
    for (const auto& p : outline)
        polygon.AddContourPoint(p);
    return polygon;
}

// With the default tolerance of 0 each coordinate must match exactly; the size is asserted first
// so the loop stays within both arrays.
void ExpectPoints(const GS::Array<API_Coord>& actual, const std::vector<API_Coord>& expected,
                  double tol = 0.0) {
    ASSERT_EQ(actual.GetSize(), expected.size());
    for (UIndex i = 0; i < actual.GetSize(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, tol) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, tol) << "point " << i;
    }
}

// `lt_coords` as the polygon writes it into a parameter list holding the given records.
Rows LtCoordsRows(const TilePolygon& polygon, const char* name = "lt_coords") {
    // One array record of a single row {-1, 0, 0}; WriteLtCoords resizes it to fit the polygon.
    sim::ParamList list(1);
    list[0].name = name;
    list[0].isArray = true;
    list[0].dim1 = 1;
    list[0].dim2 = 3;
    list[0].values = {-1, 0, 0};
    API_ElementMemo memo{};
    memo.params = sim::MakeParamHandle(list);
    polygon.WriteLtCoords(&memo);
    sim::ParamList written = sim::ReadParamHandle(memo.params);
    // The handle is read before it is freed, so the rows returned do not depend on it.
    sim::DisposeParamHandle(&memo.params);
    return tilingtest::ParamRows(written[0]);
}

// A new polygon has no points at all, so it is not yet valid.
TEST(TilePolygon, StartsEmptyWithSixtyFourSegmentsPerCircle) {
    TilePolygon polygon;
    EXPECT_EQ(polygon.segmentsPerCircle, 64);
    EXPECT_EQ(polygon.ContourPointCount(), 0u);
    EXPECT_EQ(polygon.HoleCount(), 0u);
    EXPECT_FALSE(polygon.IsValidPolygon());
}

// Changing the copy's outline and hole leaves the original untouched.
TEST(TilePolygon, CopiesAreDeep) {
    TilePolygon a = PolygonOf({{0, 0}, {1, 0}, {1, 1}});
    a.AddHole(Points({{0.2, 0.2}, {0.4, 0.2}, {0.3, 0.3}}));
    TilePolygon b = a;
    b.contour[0].x = 9;
    b.holes[0][0].x = 9;
    EXPECT_EQ(a.GetContourPoint(0).x, 0.0);
    EXPECT_EQ(a.holes[0][0].x, 0.2);
    EXPECT_TRUE(a.IsValidPolygon());
    EXPECT_EQ(a.HolePointCount(0), 3u);
}

// Four vertices and a fifth row with flag -1 that repeats the first vertex.
TEST(TilePolygon, LtCoordsOfAnOpenOutlineCloseOnItsFirstVertex) {
    Rows rows = LtCoordsRows(PolygonOf({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_EQ(rows, (Rows{{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {-1, 0, 0}}));
}

// The face already ends on its first vertex, so that vertex appears as the fifth row and again in
// the -1 row, six rows in all.
TEST(TilePolygon, LtCoordsOfAWallFaceCarryTheClosingPointTwice) {
    Rows rows = LtCoordsRows(PolygonOf({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}));
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[4], (tilingtest::Row{0, 0, 0}));
    EXPECT_EQ(rows[5], (tilingtest::Row{-1, 0, 0}));
}

// Each hole follows the outline in its own run, closed by a -1 row on its own first point; the
// two-point hole ends with {-1, 3, 1}.
TEST(TilePolygon, LtCoordsListHolesAfterTheOutline) {
    TilePolygon polygon = PolygonOf({{0, 0}, {4, 0}, {4, 4}});
    polygon.AddHole(Points({{1, 1}, {2, 1}, {2, 2}}));
    polygon.AddHole(Points({{3, 1}, {3.5, 1}}));
    Rows rows = LtCoordsRows(polygon);
    EXPECT_EQ(rows, (Rows{{0, 0, 0},
                          {0, 4, 0},
                          {0, 4, 4},
                          {-1, 0, 0},
                          {0, 1, 1},
                          {0, 2, 1},
                          {0, 2, 2},
                          {-1, 1, 1},
                          {0, 3, 1},
                          {0, 3.5, 1},
                          {-1, 3, 1}}));
}

// A hole without points adds no rows, and a polygon with no points at all writes none.
TEST(TilePolygon, LtCoordsLeaveOutContoursWithoutVertices) {
    TilePolygon polygon = PolygonOf({{0, 0}, {4, 0}, {4, 4}});
    polygon.AddHole(GS::Array<API_Coord>());
    EXPECT_EQ(LtCoordsRows(polygon), (Rows{{0, 0, 0}, {0, 4, 0}, {0, 4, 4}, {-1, 0, 0}}));
    EXPECT_TRUE(LtCoordsRows(TilePolygon()).empty());
}

// Names are matched case-sensitively: both `lt_coords` records become 4 rows of 3 (three vertices
// and the closing row), and `LT_COORDS` keeps its values.
TEST(TilePolygon, LtCoordsWriteEveryRecordOfTheNameAndNoOther) {
    sim::ParamList list(3);
    list[0].name = "lt_coords";
    list[1].name = "LT_COORDS";
    list[2].name = "lt_coords";
    for (auto& p : list)
        p.isArray = true, p.dim1 = 1, p.dim2 = 3, p.values = {-1, 7, 7};
    API_ElementMemo memo{};
    memo.params = sim::MakeParamHandle(list);
    PolygonOf({{0, 0}, {1, 0}, {1, 1}}).WriteLtCoords(&memo);
    sim::ParamList written = sim::ReadParamHandle(memo.params);
    sim::DisposeParamHandle(&memo.params);
    EXPECT_EQ(written[0].dim1, 4);
    EXPECT_EQ(written[1].values, (std::vector<double>{-1, 7, 7}));
    EXPECT_EQ(written[2].dim1, 4);
    EXPECT_EQ(written[2].dim2, 3);
}

// The point added before is dropped, and the outline is moved by (-10, -20) so its first vertex is
// (0, 0).
TEST(TilePolygon, FromMemoPutsTheFirstVertexAtTheOrigin) {
    API_ElementMemo memo = PolygonMemo({{{10, 20}, {15, 20}, {15, 24}, {10, 24}}});
    TilePolygon polygon;
    polygon.AddContourPoint({99, 99});
    polygon.PolygonFromMemo(memo);
    FreeMemoHandles(&memo);
    ExpectPoints(polygon.contour, {{0, 0}, {5, 0}, {5, 4}, {0, 4}});
    EXPECT_EQ(polygon.HoleCount(), 0u);
}

// Both the clockwise outline and the clockwise hole are reversed from their second vertex on, so
// each keeps its first vertex: (1,1),(1,2),(2,2),(2,1) becomes (1,1),(2,1),(2,2),(1,2).
TEST(TilePolygon, FromMemoTurnsClockwiseContoursKeepingTheirFirstVertex) {
    API_ElementMemo memo = PolygonMemo({{{0, 0}, {0, 4}, {5, 4}, {5, 0}}, {{1, 1}, {1, 2}, {2, 2}, {2, 1}}});
    TilePolygon polygon;
    polygon.PolygonFromMemo(memo);
    FreeMemoHandles(&memo);
    ExpectPoints(polygon.contour, {{0, 0}, {5, 0}, {5, 4}, {0, 4}});
    ASSERT_EQ(polygon.HoleCount(), 1u);
    ExpectPoints(polygon.holes[0], {{1, 1}, {2, 1}, {2, 2}, {1, 2}});
    EXPECT_EQ(LtCoordsRows(polygon), (Rows{{0, 0, 0},
                                           {0, 5, 0},
                                           {0, 5, 4},
                                           {0, 0, 4},
                                           {-1, 0, 0},
                                           {0, 1, 1},
                                           {0, 2, 1},
                                           {0, 2, 2},
                                           {0, 1, 2},
                                           {-1, 1, 1}}));
}

// A memo without coordinates still clears what the polygon held.
TEST(TilePolygon, FromMemoWithoutPolygonStaysEmpty) {
    API_ElementMemo memo{};
    TilePolygon polygon;
    polygon.AddContourPoint({1, 1});
    polygon.PolygonFromMemo(memo);
    EXPECT_EQ(polygon.ContourPointCount(), 0u);
}

struct ArcCase {
    const char* name;
    double angle;
    std::size_t intermediatePoints;
};

// A half circle is 32 of the 64 segments, so 31 points between its ends; a quarter, either way
// round, is 16 and gives 15; 0.1 radians is about 1.02 segments and gets 2, so one point.
TEST(TilePolygon, ArcsAreSplitBySixtyFourSegmentsPerCircle) {
    const ArcCase cases[] = {{"half circle", kPi, 31},
                             {"quarter circle", kPi / 2, 15},
                             {"clockwise quarter", -kPi / 2, 15},
                             {"0.1 radians", 0.1, 1},
                             {"nearly straight", 0.000009, 0}};
    for (const auto& c : cases) {
        // The arc runs on the outline's first edge, from vertex 1 to vertex 2.
        API_ElementMemo memo = PolygonMemo({{{0, 0}, {2, 0}, {2, 2}, {0, 2}}}, {{1, 2, c.angle}});
        TilePolygon polygon;
        polygon.PolygonFromMemo(memo);
        FreeMemoHandles(&memo);
        // The four vertices plus the points put between vertices 1 and 2.
        EXPECT_EQ(polygon.ContourPointCount(), 4 + c.intermediatePoints) << c.name;
    }
}

TEST(TilePolygon, HalfCircleArcRunsAboutTheChordsMidpoint) {
    // The chord from (0,0) to (2,0) is a diameter, so the arc has centre (1,0) and radius 1.
    API_ElementMemo memo = PolygonMemo({{{0, 0}, {2, 0}, {2, 2}, {0, 2}}}, {{1, 2, -kPi}});
    TilePolygon polygon;
    polygon.PolygonFromMemo(memo);
    FreeMemoHandles(&memo);
    // Four vertices and 31 arc points.
    ASSERT_EQ(polygon.ContourPointCount(), 35u);
    for (UIndex i = 1; i <= 31; ++i) {
        const API_Coord p = polygon.GetContourPoint(i);
        EXPECT_NEAR(std::hypot(p.x - 1, p.y), 1.0, 1e-12) << i;
        EXPECT_GT(p.y, 0.0) << i; // a clockwise arc on a counter-clockwise outline bulges inwards
    }
    // Point 16 is the middle of the 31, the top of the half circle at (1, 1).
    EXPECT_NEAR(polygon.GetContourPoint(16).x, 1.0, 1e-12);
    EXPECT_NEAR(polygon.GetContourPoint(16).y, 1.0, 1e-12);
}

TEST(TilePolygon, OnlyTheFirstArcOfAVertexCounts) {
    // Two arcs start at vertex 1; only the 0.1 radian one is used, which adds one point.
    API_ElementMemo memo = PolygonMemo({{{0, 0}, {2, 0}, {2, 2}, {0, 2}}}, {{1, 2, 0.1}, {1, 2, kPi}});
    TilePolygon polygon;
    polygon.PolygonFromMemo(memo);
    FreeMemoHandles(&memo);
    EXPECT_EQ(polygon.ContourPointCount(), 5u);
}

TEST(TilePolygon, ArcCenterFromChord) {
    API_Coord centre{7, 7};
    // An angle this small counts as straight: the result is false and the centre is set to (0, 0),
    // replacing (7, 7).
    EXPECT_FALSE(TilePolygon::ArcCenterFromChord({0, 0}, {2, 0}, 0.000009, &centre));
    EXPECT_EQ(centre.x, 0.0);
    EXPECT_EQ(centre.y, 0.0);
    // Just over π the centre is the chord's midpoint, (1, 0).
    EXPECT_TRUE(TilePolygon::ArcCenterFromChord({0, 0}, {2, 0}, kPi + 0.000009, &centre));
    EXPECT_EQ(centre.x, 1.0);
    EXPECT_EQ(centre.y, 0.0);
    // A quarter turn on a chord of length 2 puts the centre at (1, 1), at distance √2 from both
    // ends.
    EXPECT_TRUE(TilePolygon::ArcCenterFromChord({0, 0}, {2, 0}, kPi / 2, &centre));
    EXPECT_NEAR(centre.x, 1.0, 1e-15);
    EXPECT_NEAR(centre.y, 1.0, 1e-15); // left of the chord for a positive angle
}

TEST(TilePolygon, SignedAreaAndReverse) {
    // Counter-clockwise unit square: +1; the clockwise one: -1; no points: 0.
    EXPECT_EQ(TilePolygon::ContourSignedArea(Points({{0, 0}, {1, 0}, {1, 1}, {0, 1}})), 1.0);
    EXPECT_EQ(TilePolygon::ContourSignedArea(Points({{0, 0}, {0, 1}, {1, 1}, {1, 0}})), -1.0);
    EXPECT_EQ(TilePolygon::ContourSignedArea(GS::Array<API_Coord>()), 0.0);
    GS::Array<API_Coord> c = Points({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    // Reversing keeps the first point and turns the rest around.
    TilePolygon::ReverseContour(c);
    ExpectPoints(c, {{0, 0}, {3, 0}, {2, 0}, {1, 0}});
    GS::Array<API_Coord> empty;
    TilePolygon::ReverseContour(empty);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(TilePolygon, RotateByMinusTheFirstEdgeDirectionPutsItOnPlusX) {
    TilePolygon polygon = PolygonOf({{0, 0}, {3, 4}, {-4, 3}});
    polygon.AddHole(Points({{1, 1}}));
    // Rotation is about the origin: (3,4) goes to (5,0) and (-4,3) to (0,5).
    polygon.RotatePolygon(-std::atan2(4.0, 3.0));
    EXPECT_NEAR(polygon.GetContourPoint(1).x, 5.0, 1e-12);
    EXPECT_NEAR(polygon.GetContourPoint(1).y, 0.0, 1e-12);
    EXPECT_NEAR(polygon.GetContourPoint(2).x, 0.0, 1e-12);
    EXPECT_NEAR(polygon.GetContourPoint(2).y, 5.0, 1e-12);
    // The hole point turns with the outline and keeps its distance √2 from the origin.
    EXPECT_NEAR(std::hypot(polygon.holes[0][0].x, polygon.holes[0][0].y), std::sqrt(2.0), 1e-12);
}

TEST(TilePolygon, TranslateAndRotateLeaveEmptyContoursEmpty) {
    TilePolygon polygon;
    polygon.AddHole(GS::Array<API_Coord>());
    // Moving and turning a polygon with only an empty hole leaves both contours empty.
    polygon.TranslatePolygon(1, 2);
    polygon.RotatePolygon(1);
    EXPECT_EQ(polygon.ContourPointCount(), 0u);
    EXPECT_EQ(polygon.HolePointCount(0), 0u);
    TilePolygon moved = PolygonOf({{1, 1}});
    moved.AddHole(Points({{2, 2}}));
    // Moving by (1, -1) shifts the outline and the holes alike.
    moved.TranslatePolygon(1, -1);
    EXPECT_EQ(moved.GetContourPoint(0).x, 2.0);
    EXPECT_EQ(moved.holes[0][0].y, 1.0);
}

TEST(TilePolygon, ScaledMinCornerMirrorsX) {
    TilePolygon polygon = PolygonOf({{1, 0}, {3, 0}, {3, 2}});
    // x is scaled by -1 before the minimum is taken: 1, 3, 3 become -1, -3, -3, so -3; the result
    // is also stored in minCorner.
    API_Coord corner = polygon.ScaledMinCorner(-1);
    EXPECT_EQ(corner.x, -3.0);
    EXPECT_EQ(corner.y, 0.0);
    EXPECT_EQ(polygon.minCorner.x, -3.0);
    TilePolygon empty;
    // An empty polygon gives (0, 0).
    corner = empty.ScaledMinCorner(-1);
    EXPECT_EQ(corner.x, 0.0);
    EXPECT_EQ(corner.y, 0.0);
}

TEST(TilePolygon, MinCornerOfPolygonsTakesTheFirstSmallestX) {
    GS::Array<TilePolygon> polygons;
    for (API_Coord corner : {API_Coord{2, 5}, API_Coord{1, 6}, API_Coord{1, 7}}) {
        TilePolygon p;
        p.minCorner = corner;
        polygons.Push(p);
    }
    // (1,6) and (1,7) share the smallest x, and the first of them is taken.
    API_Coord corner = TilePolygon::MinCornerOfPolygons(polygons);
    EXPECT_EQ(corner.x, 1.0);
    EXPECT_EQ(corner.y, 6.0);
    // No polygons gives (0, 0).
    corner = TilePolygon::MinCornerOfPolygons(GS::Array<TilePolygon>());
    EXPECT_EQ(corner.x, 0.0);
    EXPECT_EQ(corner.y, 0.0);
}

TEST(TilePolygon, BoundingBoxAndHoleShift) {
    API_Box box = PolygonOf({{1, 5}, {-2, 3}, {4, -1}}).ContourBoundingBox();
    EXPECT_EQ(box.xMin, -2.0);
    EXPECT_EQ(box.yMin, -1.0);
    EXPECT_EQ(box.xMax, 4.0);
    EXPECT_EQ(box.yMax, 5.0);
    // An outline with no points gives an all-zero box.
    API_Box none = TilePolygon().ContourBoundingBox();
    EXPECT_EQ(none.xMin, 0.0);
    EXPECT_EQ(none.yMax, 0.0);
    TilePolygon polygon;
    polygon.AddHole(Points({{1, 1}, {3, 4}}));
    // Subtracts the offset from hole 0, point 1, and stores the result: (3,4) minus (1,2) is
    // (2,2).
    API_Coord shifted = polygon.ShiftHolePoint(0, 1, {1, 2});
    EXPECT_EQ(shifted.x, 2.0);
    EXPECT_EQ(shifted.y, 2.0);
    EXPECT_EQ(polygon.holes[0][1].x, 2.0);
}

} // namespace
