/*
 * Answers geometric questions about one polygon from two lists it holds: the vertex list feeds the
 * plane, the bounding box and the even-odd test, and the edge references feed the contours. The
 * point test first rejects points outside the bounding box. It then drops the axis along which the
 * polygon is flattest and counts crossings in the other two. The facing direction is the shared
 * normal object, negated when the polygon is reversed, and the plane and on-plane test both use
 * it.
 */
#include "LU_Polygon.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Passed to Geometry::ArePlanesEqual by IsOnPlane.
constexpr double PlaneTolerance = 0.001;
// Extents within this of the smallest one count as the flat axis of the polygon.
constexpr double FlatAxisTolerance = 0.001;

// Any axis other than X and Y reads z.
double Coordinate(const LU_Vertex& v, LU_Polygon::Axis axis) {
    switch (axis) {
    case LU_Polygon::Axis::X:
        return v.GetX();
    case LU_Polygon::Axis::Y:
        return v.GetY();
    default:
        return v.GetZ();
    }
}

// A closed interval: both ends count as inside.
struct Range {
    double low = 0.0;
    double high = 0.0;

    bool Contains(double value) const { return value >= low && value <= high; }
    double Extent() const { return high - low; }
};

struct Box {
    Range x;
    Range y;
    Range z;
};

// Needs at least one vertex, since it starts from the front one; every caller checks for an empty
// list first.
Box BoundingBox(const LU_VertexList& vertices) {
    const LU_Vertex& first = *vertices.front();
    Box box{{first.GetX(), first.GetX()}, {first.GetY(), first.GetY()}, {first.GetZ(), first.GetZ()}};
    for (const LU_VertexPtr& v : vertices) {
        box.x = {std::min(box.x.low, v->GetX()), std::max(box.x.high, v->GetX())};
        box.y = {std::min(box.y.low, v->GetY()), std::max(box.y.high, v->GetY())};
        box.z = {std::min(box.z.low, v->GetZ()), std::max(box.z.high, v->GetZ())};
    }
    return box;
}

// Appends the closed contour, unless it has no vertex to close it with.
void CloseContour(Contour& current, ContourSet& result) {
    if (current.empty())
        return;
    // Repeats the first vertex so the contour ends where it began. The clear after the move leaves
    // current surely empty for the next contour.
    current.push_back(current.front());
    result.push_back(std::move(current));
    current.clear();
}

} // namespace

LU_Polygon::LU_Polygon(EdgeRefList polygonEdgeRefs, LU_VertexList polygonVertices, LU_VertexPtr normalObject,
                       bool isNormalReversed, Int32 itemIndex)
    : LU_Indexable(itemIndex), normal(std::move(normalObject)), normalReversed(isNormalReversed),
      vertices(std::move(polygonVertices)), edgeRefs(std::move(polygonEdgeRefs)) {}

lumra::Vector LU_Polygon::GetNormal() const {
    const double sign = normalReversed ? -1.0 : 1.0;
    // The w of 0 makes this a direction.
    return lumra::Vector(sign * normal->GetX(), sign * normal->GetY(), sign * normal->GetZ(), 0);
}

PlaneEq LU_Polygon::GetPlane() const {
    if (vertices.empty())
        return PlaneEq();
    const lumra::Vector facing = GetNormal();
    const LU_Vertex& first = *vertices.front();
    return PlaneEq(lumra::MakePoint(facing.GetX(), facing.GetY(), facing.GetZ()),
                   lumra::MakePoint(first.GetX(), first.GetY(), first.GetZ()));
}

bool LU_Polygon::IsOnPlane(const OrientedPlane& plane) const {
    if (vertices.empty())
        return false;
    const lumra::Vector& planeNormal = plane.GetNormal();
    const LU_Vertex& planePoint = plane.GetPoint();
    // The oriented plane is put into the same equation form as GetPlane, so that the two can be
    // compared within the tolerance.
    const PlaneEq wanted(lumra::MakePoint(planeNormal.GetX(), planeNormal.GetY(), planeNormal.GetZ()),
                         lumra::MakePoint(planePoint.GetX(), planePoint.GetY(), planePoint.GetZ()));
    const bool samePlane = Geometry::ArePlanesEqual(wanted, GetPlane(), PlaneTolerance);
    // Facing is tested apart from the plane comparison, and both must hold.
    const bool sameFacing = lumra::Vector::IsSameDirection(lumra::Vector(planeNormal), GetNormal());
    return samePlane && sameFacing;
}

ContourSet LU_Polygon::GetContours() const {
    ContourSet result;
    Contour current;
    // Example: references A, B, separator, C, D, E give the contours [a, b, a] and [c, d, e, c],
    // each vertex being the one GetVertex answers for the reference's direction.
    for (const EdgeRef& ref : edgeRefs) {
        if (ref.edge->IsSeparator())
            CloseContour(current, result);
        else
            current.push_back(ref.edge->GetVertex(ref.reversed));
    }
    // The last contour has no separator after it and is closed here.
    CloseContour(current, result);
    return result;
}

bool LU_Polygon::IsPointInContour(const LU_Vertex& point) const {
    if (vertices.empty())
        return false;
    const Box box = BoundingBox(vertices);
    if (!box.x.Contains(point.GetX()) || !box.y.Contains(point.GetY()) || !box.z.Contains(point.GetZ()))
        return false;
    // Example: extents x 4, y 0.0005, z 3 give smallest 0.0005; neither z nor x is within 0.001 of
    // it, so y is dropped and X, Z are used. When z and x both qualify, z is dropped.
    const double smallest = std::min({box.z.Extent(), box.x.Extent(), box.y.Extent()});
    if (box.z.Extent() - smallest <= FlatAxisTolerance)
        return ContourCrossingParity(point, Axis::X, Axis::Y);
    if (box.x.Extent() - smallest <= FlatAxisTolerance)
        return ContourCrossingParity(point, Axis::Y, Axis::Z);
    return ContourCrossingParity(point, Axis::X, Axis::Z);
}

bool LU_Polygon::ContourCrossingParity(const LU_Vertex& point, Axis u, Axis v) const {
    if (vertices.empty())
        return false;
    const double pointU = Coordinate(point, u);
    const double pointV = Coordinate(point, v);
    bool inside = false;
    // Starting from the last vertex makes the first pair the closing side, from last to first.
    const LU_Vertex* a = vertices.back().get();
    for (const LU_VertexPtr& bPtr : vertices) {
        const LU_Vertex& b = *bPtr;
        const double aV = Coordinate(*a, v);
        const double bV = Coordinate(b, v);
        // The strict comparison on both ends counts a vertex lying exactly on the line for only
        // one of its two sides. It also keeps aV and bV apart, so the division below never divides
        // by zero.
        if ((aV > pointV) != (bV > pointV)) {
            const double aU = Coordinate(*a, u);
            const double bU = Coordinate(b, u);
            // The u where side a–b meets v = pointV. Example: a (0, 0), b (2, 2), pointV 1 gives
            // (−2)(−1)/(−2) + 2 = 1.
            const double crossingU = (aU - bU) * (pointV - bV) / (aV - bV) + bU;
            if (crossingU > pointU)
                inside = !inside;
        }
        a = &b;
    }
    return inside;
}

void LU_Polygon::Transform(const Matrix4x4& m) {
    for (const LU_VertexPtr& v : vertices)
        v->Transform(m);
    normal->Transform(m);
}
