#ifndef LUMRA_TESTS_MODEL_BUILDERS_HPP
#define LUMRA_TESTS_MODEL_BUILDERS_HPP

// Small 3D models built by hand for the model tests.

#include "Contour.hpp"
#include "LU_Body.hpp"
#include "LU_Edge.hpp"
#include "LU_Polygon.hpp"
#include "LU_Vertex.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace modeltest {

// Rounding of a few trigonometric steps; far below the model's own tolerance of 0.001.
constexpr double RoundingTolerance = 1e-12;

struct Point {
    double x;
    double y;
    double z;
};

inline LU_VertexPtr Vertex(double x, double y, double z, Int32 index = 0) {
    return std::make_shared<LU_Vertex>(x, y, z, index);
}

inline LU_VertexList Vertices(const std::vector<Point>& points) {
    LU_VertexList result;
    Int32 index = 1;
    for (const Point& p : points)
        result.push_back(Vertex(p.x, p.y, p.z, index++));
    return result;
}

inline void ExpectAt(const LU_Vertex& v, const Point& p, double tolerance = RoundingTolerance) {
    EXPECT_NEAR(v.GetX(), p.x, tolerance);
    EXPECT_NEAR(v.GetY(), p.y, tolerance);
    EXPECT_NEAR(v.GetZ(), p.z, tolerance);
}

// One ring of edges over the given vertices, each edge running from a vertex to the next.
inline LU_EdgeList RingEdges(const LU_VertexList& ring) {
    LU_EdgeList edges;
    for (std::size_t i = 0; i < ring.size(); ++i)
        edges.push_back(std::make_shared<LU_Edge>(ring[i], ring[(i + 1) % ring.size()],
                                                  static_cast<Int32>(i + 1), false));
    return edges;
}

inline void AppendRing(const LU_VertexList& ring, EdgeRefList& refs, LU_VertexList& polygonVertices) {
    for (const LU_EdgePtr& edge : RingEdges(ring)) {
        refs.push_back(EdgeRef{edge, false});
        polygonVertices.push_back(edge->GetVertex(false));
    }
}

// A polygon with the given contours, a separator edge between two of them, as the host reads one.
inline LU_PolygonPtr Polygon(const std::vector<LU_VertexList>& contours, LU_VertexPtr normal,
                             bool reversed = false) {
    EdgeRefList refs;
    LU_VertexList polygonVertices;
    for (std::size_t i = 0; i < contours.size(); ++i) {
        if (i > 0)
            refs.push_back(EdgeRef{MakeSeparatorEdge(), false});
        AppendRing(contours[i], refs, polygonVertices);
    }
    return std::make_shared<LU_Polygon>(refs, polygonVertices, std::move(normal), reversed, 1);
}

// The square of side 2 in the plane y = level, facing +y (or -y through the reversed flag).
inline LU_PolygonPtr SquareAtY(double level, bool reversed = false) {
    return Polygon({Vertices({{0, level, 0}, {2, level, 0}, {2, level, 2}, {0, level, 2}})}, Vertex(0, 1, 0),
                   reversed);
}

inline LU_BodyPtr BodyOf(const LU_PolygonList& polygons, Int32 index = 1) {
    LU_VertexList vertices;
    LU_VertexList normals;
    for (const LU_PolygonPtr& p : polygons) {
        vertices.insert(vertices.end(), p->GetVertices().begin(), p->GetVertices().end());
        normals.push_back(p->GetNormalObject());
    }
    return std::make_shared<LU_Body>(vertices, LU_EdgeList{}, polygons, normals, LU_Body::Matrix3x4{}, index);
}

// A closed contour over the points (x, z), in the given order, at height y.
inline Contour ClosedContour(const std::vector<std::array<double, 2>>& points, double y = 0.0) {
    Contour contour;
    for (const auto& p : points)
        contour.push_back(Vertex(p[0], y, p[1]));
    if (!contour.empty())
        contour.push_back(contour.front());
    return contour;
}

// The axis-parallel rectangle between the two corners, counter-clockwise with x right and z up.
inline Contour Rectangle(double x0, double z0, double x1, double z1, double y = 0.0) {
    return ClosedContour({{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}, y);
}

inline Contour Reversed(const Contour& contour) {
    return Contour(contour.rbegin(), contour.rend());
}

// Signed area in the x-z plane of a closed contour: positive counter-clockwise. Taken relative to the
// first vertex, so that far-off contours lose no digits.
inline double SignedArea(const Contour& contour) {
    if (contour.empty())
        return 0.0;
    const double x0 = contour.front()->GetX();
    const double z0 = contour.front()->GetZ();
    double twice = 0.0;
    for (std::size_t i = 0; i + 1 < contour.size(); ++i) {
        const LU_Vertex& a = *contour[i];
        const LU_Vertex& b = *contour[i + 1];
        twice += (a.GetX() - x0) * (b.GetZ() - z0) - (b.GetX() - x0) * (a.GetZ() - z0);
    }
    return twice / 2.0;
}

// Area of a polygon with holes: the outer area less the holes, whichever way they run.
inline double Area(const ContourSet& set) {
    double area = 0.0;
    for (std::size_t i = 0; i < set.size(); ++i)
        area += (i == 0 ? 1.0 : -1.0) * std::fabs(SignedArea(set[i]));
    return area;
}

inline double TotalArea(const std::vector<ContourSet>& sets) {
    double area = 0.0;
    for (const ContourSet& set : sets)
        area += Area(set);
    return area;
}

} // namespace modeltest

#endif
