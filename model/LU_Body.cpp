/*
 * Stores a body's vertices, normals, edges and polygons, and answers plane queries and transforms
 * over them. Plane queries scan the polygon list in order and keep each polygon whose IsOnPlane
 * holds. Transforms work only on the vertex and normal lists. Edges and polygons share those
 * objects, so they follow.
 */
#include "LU_Body.hpp"

#include <utility>

// The lists are moved in, not copied, so the body keeps the very vertex objects its edges and
// polygons were built on. That sharing is what lets a vertex transform carry them along.
LU_Body::LU_Body(LU_VertexList bodyVertices, LU_EdgeList bodyEdges, LU_PolygonList bodyPolygons,
                 LU_VertexList bodyNormals, const Matrix3x4& bodyMatrix, Int32 itemIndex)
    : LU_Indexable(itemIndex), vertices(std::move(bodyVertices)), normals(std::move(bodyNormals)),
      edges(std::move(bodyEdges)), polygons(std::move(bodyPolygons)), matrix(bodyMatrix) {}

LU_PolygonList LU_Body::GetPolygonsOnPlane(const OrientedPlane& plane) const {
    LU_PolygonList result;
    for (const LU_PolygonPtr& polygon : polygons)
        if (polygon->IsOnPlane(plane))
            result.push_back(polygon);
    return result;
}

std::vector<ContourSet> LU_Body::GetContoursOnPlane(const OrientedPlane& plane) const {
    std::vector<ContourSet> result;
    for (const LU_PolygonPtr& polygon : polygons)
        if (polygon->IsOnPlane(plane))
            result.push_back(polygon->GetContours());
    return result;
}

void LU_Body::Transform(const Matrix4x4& m) {
    TransformVertices(m);
    TransformNormals(m);
}

void LU_Body::Translate(double dx, double dy, double dz) {
    TransformVertices(Matrix4x4::Translation(dx, dy, dz));
}

void LU_Body::RotateX(double angle) {
    Transform(Matrix4x4::RotationX(angle));
}

void LU_Body::RotateY(double angle) {
    Transform(Matrix4x4::RotationY(angle));
}

void LU_Body::RotateZ(double angle) {
    Transform(Matrix4x4::RotationZ(angle));
}

void LU_Body::TransformVertices(const Matrix4x4& m) {
    // Each list entry is moved once, so a vertex object that appears twice in the list moves
    // twice.
    for (const LU_VertexPtr& v : vertices)
        v->Transform(m);
}

void LU_Body::TransformNormals(const Matrix4x4& m) {
    for (const LU_VertexPtr& n : normals)
        n->Transform(m);
}
