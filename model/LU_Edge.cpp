/*
 * Holds one body edge: two shared vertices, a separator flag and weak links to up to two
 * neighbouring polygons. Polygons register through AddPolygon, and GetOtherPolygon then steps
 * across the edge. Transforms move the shared vertex objects, so everything using them moves too.
 */
#include "LU_Edge.hpp"

#include <utility>

LU_Edge::LU_Edge(LU_VertexPtr start, LU_VertexPtr end, Int32 itemIndex, bool isSeparator)
    : LU_Indexable(itemIndex), startVertex(std::move(start)), endVertex(std::move(end)),
      separator(isSeparator) {}

lumra::Vector LU_Edge::GetDirection() const {
    return lumra::Vector(startVertex->GetX(), startVertex->GetY(), startVertex->GetZ(), endVertex->GetX(),
                         endVertex->GetY(), endVertex->GetZ());
}

namespace {

// A slot is empty when it was never given a polygon; a polygon that has died since still takes its slot.
bool IsEmptySlot(const std::weak_ptr<LU_Polygon>& slot) {
    const std::weak_ptr<LU_Polygon> never;
    // An owner comparison with an empty weak_ptr matches only a slot that was never assigned. An
    // expired slot keeps its control block and compares different, which an expired() test would
    // not tell apart.
    return !slot.owner_before(never) && !never.owner_before(slot);
}

} // namespace

void LU_Edge::AddPolygon(const std::shared_ptr<LU_Polygon>& polygon) {
    if (separator)
        return;
    if (IsEmptySlot(firstPolygon))
        firstPolygon = polygon;
    else if (IsEmptySlot(secondPolygon))
        secondPolygon = polygon;
}

std::shared_ptr<LU_Polygon> LU_Edge::GetOtherPolygon(const std::shared_ptr<LU_Polygon>& polygon) const {
    std::shared_ptr<LU_Polygon> first = firstPolygon.lock();
    // With slots A and B: A gives B, B gives A, and any other polygon gives A. A dead first slot
    // gives null.
    if (first == polygon)
        return secondPolygon.lock();
    return first;
}

void LU_Edge::Transform(const Matrix4x4& m) {
    startVertex->Transform(m);
    endVertex->Transform(m);
}

void LU_Edge::Translate(double dx, double dy, double dz) {
    Transform(Matrix4x4::Translation(dx, dy, dz));
}

void LU_Edge::RotateX(double angle) {
    Transform(Matrix4x4::RotationX(angle));
}

void LU_Edge::RotateY(double angle) {
    Transform(Matrix4x4::RotationY(angle));
}

void LU_Edge::RotateZ(double angle) {
    Transform(Matrix4x4::RotationZ(angle));
}

LU_EdgePtr MakeSeparatorEdge() {
    // The vertices are new and shared with no body, so transforming a separator moves nothing
    // else.
    return std::make_shared<LU_Edge>(std::make_shared<LU_Vertex>(0.0, 0.0, 0.0, 0),
                                     std::make_shared<LU_Vertex>(0.0, 0.0, 0.0, 0), 0, true);
}
