#ifndef LUMRA_LU_BODY_HPP
#define LUMRA_LU_BODY_HPP

#include "Contour.hpp"
#include "LU_Edge.hpp"
#include "LU_I3DItem.hpp"
#include "LU_Polygon.hpp"
#include "LU_Vertex.hpp"
#include "OrientedPlane.hpp"

#include <array>
#include <memory>
#include <vector>

// One body of an element's 3D model. Its edges and polygons hold the body's own vertex and normal
// objects, so moving the body's vertices moves them all. The host's 3×4 body matrix is kept as given
// and never applied.
class LU_Body : public LU_I3DItem, public LU_Indexable {
public:
    using Matrix3x4 = std::array<double, 12>;

    LU_Body(LU_VertexList vertices, LU_EdgeList edges, LU_PolygonList polygons, LU_VertexList normals,
            const Matrix3x4& matrix, Int32 index);
    // A copy shares every vertex, normal, edge and polygon object with the source.
    LU_Body(const LU_Body& other) = default;

    const LU_VertexList& GetVertices() const { return vertices; }
    const LU_VertexList& GetNormals() const { return normals; }
    const LU_EdgeList& GetEdges() const { return edges; }
    const LU_PolygonList& GetPolygons() const { return polygons; }
    Matrix3x4 GetTransformation() const { return matrix; }

    // The polygons that lie on the plane, in list order: the polygon objects themselves.
    LU_PolygonList GetPolygonsOnPlane(const OrientedPlane& plane) const;
    // The contours of those polygons, one set per polygon, in the same order.
    std::vector<ContourSet> GetContoursOnPlane(const OrientedPlane& plane) const;

    // Each visits every vertex once and the normals as the operation needs: Transform and the
    // rotations move the normals too, Translate leaves them alone so they stay directions. Edges and
    // polygons are not visited; they move with the shared vertices.
    void Transform(const Matrix4x4& m) override;
    void Translate(double dx, double dy, double dz) override;
    void RotateX(double angle) override;
    void RotateY(double angle) override;
    void RotateZ(double angle) override;

private:
    void TransformVertices(const Matrix4x4& m);
    void TransformNormals(const Matrix4x4& m);

    LU_VertexList vertices;
    LU_VertexList normals;
    LU_EdgeList edges;
    LU_PolygonList polygons;
    Matrix3x4 matrix;
};

using LU_BodyPtr = std::shared_ptr<LU_Body>;
using LU_BodyList = std::vector<LU_BodyPtr>;

#endif
