/*
 * Keeps a vertex's Cartesian and homogeneous positions in step. SetPosition writes both with w 1,
 * and Transform multiplies the homogeneous form and copies its x, y, z back.
 */
#include "LU_Vertex.hpp"

#include <cmath>

namespace {
constexpr double PositionTolerance = 0.001;
}

LU_Vertex::LU_Vertex(double xValue, double yValue, double zValue, Int32 itemIndex) : LU_Indexable(itemIndex) {
    SetPosition(xValue, yValue, zValue);
}

LU_Vertex::LU_Vertex(double xValue, double yValue, double zValue) : LU_Vertex(xValue, yValue, zValue, 0) {}

LU_Vertex::LU_Vertex(const LU_Vertex& other) : LU_Indexable(other.index), LU_I3DItem() {
    SetPosition(other.x, other.y, other.z);
}

LU_Vertex& LU_Vertex::operator=(const LU_Vertex& other) {
    if (this == &other)
        return *this;
    SetPosition(other.x, other.y, other.z);
    flag = other.flag;
    return *this;
}

bool LU_Vertex::IsSamePosition(const LU_Vertex& other) const {
    // The comparison is strict, so a difference of exactly 0.001 counts as apart.
    return std::fabs(x - other.x) < PositionTolerance && std::fabs(y - other.y) < PositionTolerance &&
           std::fabs(z - other.z) < PositionTolerance;
}

void LU_Vertex::Transform(const Matrix4x4& m) {
    // The product's w is kept, so a later Transform multiplies with it.
    homogeneous = Multiply(m, homogeneous);
    x = homogeneous.x;
    y = homogeneous.y;
    z = homogeneous.z;
}

void LU_Vertex::SetPosition(double newX, double newY, double newZ) {
    homogeneous = MakeVector4(newX, newY, newZ, 1.0);
    x = newX;
    y = newY;
    z = newZ;
}
