#ifndef LUMRA_LU_VERTEX_HPP
#define LUMRA_LU_VERTEX_HPP

#include "LU_I3DItem.hpp"
#include "Matrix4x4.hpp"

#include <memory>
#include <vector>

// A point of the 3D model; normal vectors are kept as vertices too. The position is held twice: the
// homogeneous form is what Transform multiplies, the Cartesian form is what every query reads.
class LU_Vertex : public LU_Indexable, public LU_I3DItem {
public:
    LU_Vertex(double x, double y, double z, Int32 index);
    LU_Vertex(double x, double y, double z);
    // A copy takes the index and the position, not the flag and not a w other than 1.
    LU_Vertex(const LU_Vertex& other);
    // An assignment takes the position and the flag; the target keeps its index.
    LU_Vertex& operator=(const LU_Vertex& other);

    double GetX() const { return x; }
    double GetY() const { return y; }
    double GetZ() const { return z; }
    const Vector4& GetHomogeneous() const { return homogeneous; }
    UInt8 GetFlag() const { return flag; }
    void SetFlag(UInt8 value) { flag = value; }

    // Within 0.001 in each of x, y and z.
    bool IsSamePosition(const LU_Vertex& other) const;
    bool operator==(const LU_Vertex& other) const { return IsSamePosition(other); }
    bool operator!=(const LU_Vertex& other) const { return !IsSamePosition(other); }

    // The one place where coordinates change. The position is not divided by w: every matrix that the
    // model builds keeps w at 1.
    void Transform(const Matrix4x4& m) override;

protected:
    void SetPosition(double newX, double newY, double newZ);

private:
    Vector4 homogeneous;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    UInt8 flag = 0;
};

using LU_VertexPtr = std::shared_ptr<LU_Vertex>;
using LU_VertexList = std::vector<LU_VertexPtr>;

#endif
