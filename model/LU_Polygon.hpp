#ifndef LUMRA_LU_POLYGON_HPP
#define LUMRA_LU_POLYGON_HPP

#include "Contour.hpp"
#include "LU_Edge.hpp"
#include "LU_I3DItem.hpp"
#include "LU_Vertex.hpp"
#include "OrientedPlane.hpp"
#include "Vector.hpp"
#include "geometry/Geometry.hpp"

#include <memory>
#include <vector>

// A polygon of a body: its directed edges contour after contour with a separator edge between two
// contours, the start point of every non-separator edge reference in order (no separators, no closing
// repeat), and the body's normal object, which the polygon may face against.
class LU_Polygon : public LU_Indexable, public LU_I3DItem {
public:
    enum class Axis { X, Y, Z };

    LU_Polygon(EdgeRefList edgeRefs, LU_VertexList vertices, LU_VertexPtr normal, bool normalReversed,
               Int32 index);

    const LU_VertexList& GetVertices() const { return vertices; }
    const EdgeRefList& GetEdgeRefs() const { return edgeRefs; }
    const LU_VertexPtr& GetNormalObject() const { return normal; }
    bool IsNormalReversed() const { return normalReversed; }
    // The direction the polygon faces: its normal object, negated when reversed. Index 0.
    lumra::Vector GetNormal() const;

    // The plane through the first vertex with the facing normal. A polygon without vertices has no
    // plane and answers an invalid one.
    PlaneEq GetPlane() const;
    // Lies in the plane within 0.001 and faces the plane normal's way. False without vertices.
    bool IsOnPlane(const OrientedPlane& plane) const;
    // The contours as closed vertex lists, in the order of the edge references. A contour with no
    // vertex (no references, or a separator at either end or next to another) has nothing to close
    // and is left out.
    ContourSet GetContours() const;
    // Even-odd test on the vertex list taken as one ring, in the two axes along which the polygon
    // spreads most. False without vertices.
    bool IsPointInContour(const LU_Vertex& point) const;
    bool ContourCrossingParity(const LU_Vertex& point, Axis u, Axis v) const;

    // Moves every entry of the vertex list in order, then the normal object. A vertex listed twice
    // moves twice. Translate and the rotations are the base's and do nothing.
    void Transform(const Matrix4x4& m) override;

private:
    LU_VertexPtr normal;
    bool normalReversed;
    LU_VertexList vertices;
    EdgeRefList edgeRefs;
};

using LU_PolygonPtr = std::shared_ptr<LU_Polygon>;
using LU_PolygonList = std::vector<LU_PolygonPtr>;

#endif
