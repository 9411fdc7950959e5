#include "LU_Polygon.hpp"
#include "ModelBuilders.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using modeltest::Vertex;
using modeltest::Vertices;

TEST(ContourQuery, OneContourIsClosedWithItsFirstVertexObject) {
    const LU_PolygonPtr square = modeltest::SquareAtY(0);
    const ContourSet contours = square->GetContours();
    ASSERT_EQ(contours.size(), 1u);
    ASSERT_EQ(contours[0].size(), 5u);
    EXPECT_EQ(contours[0].front(), contours[0].back());
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(contours[0][i], square->GetVertices()[i]);
}

// References 1, 2, 3, 0, -7, -6, -5: the start vertices of edges 1 to 3, then the end vertices of the
// reversed edges 7 to 5, each contour closed with its own first vertex.
TEST(ContourQuery, SeparatorSplitsContoursAndReversedEdgesGiveTheirEnds) {
    const LU_VertexList v = Vertices({{0, 0, 0}, {4, 0, 0}, {0, 0, 4}, {1, 0, 1}, {2, 0, 1}, {1, 0, 2}});
    auto edge = [](const LU_VertexPtr& a, const LU_VertexPtr& b) {
        return std::make_shared<LU_Edge>(a, b, 0, false);
    };
    const LU_EdgePtr e1 = edge(v[0], v[1]), e2 = edge(v[1], v[2]), e3 = edge(v[2], v[0]);
    const LU_EdgePtr e5 = edge(v[4], v[3]), e6 = edge(v[5], v[4]), e7 = edge(v[3], v[5]);
    const EdgeRefList refs{{e1, false}, {e2, false}, {e3, false}, {MakeSeparatorEdge(), false},
                           {e7, true},  {e6, true},  {e5, true}};
    const LU_Polygon polygon(refs, {v[0], v[1], v[2], v[5], v[4], v[3]}, Vertex(0, 1, 0), false, 1);
    const ContourSet contours = polygon.GetContours();
    ASSERT_EQ(contours.size(), 2u);
    EXPECT_EQ(contours[0], (Contour{v[0], v[1], v[2], v[0]}));
    EXPECT_EQ(contours[1], (Contour{v[5], v[4], v[3], v[5]}));
}

struct OpenCase {
    const char* name;
    std::vector<bool> separators; // one reference per entry: true for a separator
    std::vector<std::size_t> contourSizes;
};

// A contour without a vertex has nothing to close it: it is left out, never closed with a vertex that
// is not there.
TEST(ContourQuery, EmptyContoursAreLeftOut) {
    const std::vector<OpenCase> cases{
        {"noReferences", {}, {}},
        {"onlySeparators", {true, true}, {}},
        {"leadingSeparator", {true, false, false, false}, {4}},
        {"trailingSeparator", {false, false, false, true}, {4}},
        {"twoSeparatorsInARow", {false, false, false, true, true, false, false, false}, {4, 4}},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        EdgeRefList refs;
        LU_VertexList listed;
        for (bool separator : c.separators) {
            if (separator) {
                refs.push_back({MakeSeparatorEdge(), false});
                continue;
            }
            const LU_VertexPtr start = Vertex(static_cast<double>(refs.size()), 0, 0);
            refs.push_back({std::make_shared<LU_Edge>(start, Vertex(0, 0, 1), 1, false), false});
            listed.push_back(start);
        }
        const LU_Polygon polygon(refs, listed, Vertex(0, 1, 0), false, 1);
        const ContourSet contours = polygon.GetContours();
        ASSERT_EQ(contours.size(), c.contourSizes.size());
        for (std::size_t i = 0; i < contours.size(); ++i) {
            EXPECT_EQ(contours[i].size(), c.contourSizes[i]);
            EXPECT_EQ(contours[i].front(), contours[i].back());
        }
    }
}

struct InsideCase {
    modeltest::Point point;
    bool inside;
};

void ExpectInside(const LU_Polygon& polygon, const std::vector<InsideCase>& cases) {
    for (const InsideCase& c : cases)
        EXPECT_EQ(polygon.IsPointInContour(LU_Vertex(c.point.x, c.point.y, c.point.z)), c.inside)
            << "(" << c.point.x << ", " << c.point.y << ", " << c.point.z << ")";
}

TEST(ContourQuery, PointInTheSquareOfTheXYPlane) {
    const LU_PolygonPtr square =
        modeltest::Polygon({Vertices({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}})}, Vertex(0, 0, 1));
    ExpectInside(*square, {{{1, 1, 0}, true},
                           {{3, 1, 0}, false},
                           {{1, 1, 0.0001}, false},
                           {{0, 1, 0}, true},
                           {{2, 1, 0}, false},
                           {{1, -0.5, 0}, false},
                           {{1.999, 1.999, 0}, true}});
}

// The flat axis is left out: y for a square in y = 5, x for one in x = -3.
TEST(ContourQuery, PointInSquaresOfOtherPlanes) {
    const LU_PolygonPtr inY =
        modeltest::Polygon({Vertices({{0, 5, 0}, {2, 5, 0}, {2, 5, 2}, {0, 5, 2}})}, Vertex(0, 1, 0));
    ExpectInside(*inY, {{{1, 5, 1}, true}, {{1, 5, 3}, false}, {{1, 5.1, 1}, false}, {{0, 5, 1}, true}});
    const LU_PolygonPtr inX =
        modeltest::Polygon({Vertices({{-3, 0, 0}, {-3, 2, 0}, {-3, 2, 2}, {-3, 0, 2}})}, Vertex(1, 0, 0));
    ExpectInside(*inX, {{{-3, 1, 1}, true}, {{-3, 1, 2.5}, false}, {{-2.9, 1, 1}, false}});
}

// The vertex list is one ring: with a hole listed after the outer contour, the even-odd rule still
// answers the points near the middle of the hole as outside.
TEST(ContourQuery, PointInAPolygonWithAHole) {
    const LU_PolygonPtr framed = modeltest::Polygon({Vertices({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}),
                                                     Vertices({{1, 0, 1}, {3, 0, 1}, {3, 0, 3}, {1, 0, 3}})},
                                                    Vertex(0, 1, 0));
    ExpectInside(*framed, {{{3.5, 0, 2}, true}, {{2, 0, 2}, false}, {{3.5, 0, 3.5}, true}});
}

TEST(ContourQuery, PolygonWithoutVerticesContainsNothing) {
    const LU_Polygon empty({}, {}, Vertex(0, 1, 0), false, 1);
    EXPECT_FALSE(empty.IsPointInContour(LU_Vertex(0, 0, 0)));
    EXPECT_FALSE(empty.ContourCrossingParity(LU_Vertex(0, 0, 0), LU_Polygon::Axis::X, LU_Polygon::Axis::Z));
}

} // namespace
