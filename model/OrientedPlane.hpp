#ifndef LUMRA_ORIENTEDPLANE_HPP
#define LUMRA_ORIENTEDPLANE_HPP

#include "LU_Vertex.hpp"
#include "Vector.hpp"

// A plane with a facing: the plane through the point perpendicular to the normal, where only polygons
// that face the normal's way count as lying on it.
class OrientedPlane {
public:
    OrientedPlane(const LU_Vertex& normalSource, const LU_Vertex& pointSource);
    OrientedPlane(const OrientedPlane& other) = default;
    OrientedPlane& operator=(const OrientedPlane& other);

    const lumra::Vector& GetNormal() const { return normal; }
    const LU_Vertex& GetPoint() const { return point; }

private:
    lumra::Vector normal;
    LU_Vertex point;
};

#endif
