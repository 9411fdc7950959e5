#ifndef LUMRA_LU_EDGE_HPP
#define LUMRA_LU_EDGE_HPP

#include "LU_I3DItem.hpp"
#include "LU_Vertex.hpp"
#include "Vector.hpp"

#include <memory>
#include <vector>

class LU_Polygon;

// An edge between two shared vertices of a body, with up to two adjacent polygons. A separator edge
// carries no geometry: it only marks, in a polygon's edge references, where one contour ends and the
// next begins.
class LU_Edge : public LU_I3DItem, public LU_Indexable {
public:
    LU_Edge(LU_VertexPtr start, LU_VertexPtr end, Int32 index, bool separator);

    // The end vertex when asked for the end, else the start vertex.
    const LU_VertexPtr& GetVertex(bool end) const { return end ? endVertex : startVertex; }
    // End position minus start position, index 0.
    lumra::Vector GetDirection() const;
    bool IsSeparator() const { return separator; }

    // Records an adjacent polygon in the first empty slot; a third is ignored, and a separator edge
    // records nothing.
    void AddPolygon(const std::shared_ptr<LU_Polygon>& polygon);
    // The second polygon when the first slot holds the given one, else the first polygon.
    std::shared_ptr<LU_Polygon> GetOtherPolygon(const std::shared_ptr<LU_Polygon>& polygon) const;

    // Each moves the start vertex, then the end vertex.
    void Transform(const Matrix4x4& m) override;
    void Translate(double dx, double dy, double dz) override;
    void RotateX(double angle) override;
    void RotateY(double angle) override;
    void RotateZ(double angle) override;

private:
    LU_VertexPtr startVertex;
    LU_VertexPtr endVertex;
    // Polygons own their edges through their edge references, so the edge only watches them: owning
    // them back would keep every body alive forever.
    std::weak_ptr<LU_Polygon> firstPolygon;
    std::weak_ptr<LU_Polygon> secondPolygon;
    bool separator;
};

using LU_EdgePtr = std::shared_ptr<LU_Edge>;
using LU_EdgeList = std::vector<LU_EdgePtr>;

// A polygon's directed use of an edge: reversed when the polygon runs from the edge's end to its start.
struct EdgeRef {
    LU_EdgePtr edge;
    bool reversed = false;
};

using EdgeRefList = std::vector<EdgeRef>;

// A new separator edge with two new vertices of its own at the origin, all with index 0.
LU_EdgePtr MakeSeparatorEdge();

#endif
