#ifndef LUMRA_VECTOR_HPP
#define LUMRA_VECTOR_HPP

#include "LU_Vertex.hpp"
#include "geometry/Geometry.hpp"

namespace lumra {

// A direction of the 3D model: a vertex read as the vector from the origin to its position. Every result
// is a new vector with w = 1 and flag 0.
class Vector : public LU_Vertex {
public:
    Vector(double x, double y, double z, Int32 index);
    // The vector from the first point to the second, index 0.
    Vector(double x1, double y1, double z1, double x2, double y2, double z2);
    // The vertex's position as a direction, with the vertex's index.
    explicit Vector(const LU_Vertex& v);
    Vector(const Vector& other);
    // Takes the position only: the target keeps its index and flag. Answers a copy of the target.
    Vector operator=(const Vector& other);

    double Length() const;
    // Same index, unit length. A zero vector has no direction and is answered as it is.
    Vector Normalized() const;
    // Scales in place through Transform. A zero vector is left as it is.
    void Normalize();
    // Length within 0.001 of 1.
    bool IsUnit() const;

    // Whether the unit directions agree within 0.001 in each component. A zero vector has no unit
    // direction; it is compared as it is, so it matches only another zero vector.
    static bool IsSameDirection(const Vector& a, const Vector& b);
    static double Dot(const Vector& a, const Vector& b);
    static Vector Cross(const Vector& a, const Vector& b);
};

// Plain three-value points, for handing positions to the host's geometry library.
Geometry::Coord3D MakePoint(double x, double y, double z);
Geometry::Coord3D CrossPoints(const Geometry::Coord3D& a, const Geometry::Coord3D& b);

} // namespace lumra

#endif
