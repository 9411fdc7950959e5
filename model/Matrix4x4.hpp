#ifndef LUMRA_MATRIX4X4_HPP
#define LUMRA_MATRIX4X4_HPP

#include <array>

// A homogeneous position (x, y, z, w).
struct Vector4 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 0.0;

    // Component i: 0 is x, 1 is y, 2 is z, and any other value w.
    double Component(int i) const;
};

// A 4×4 matrix, four rows of four. It maps a position as a row vector: p'ᵢ = x·M[i] + y·M[4+i] +
// z·M[8+i] + w·M[12+i], so the translation stands in M[12], M[13], M[14].
struct Matrix4x4 {
    std::array<double, 16> M{};

    static Matrix4x4 Zero();
    static Matrix4x4 Translation(double dx, double dy, double dz);
    // Rotations turn counterclockwise seen from the positive end of their axis.
    static Matrix4x4 RotationX(double angle);
    static Matrix4x4 RotationY(double angle);
    static Matrix4x4 RotationZ(double angle);
    static Matrix4x4 Scaling(double factor);

    // Row i (0 to 3); any other value gives row 3.
    Vector4 Row(int i) const;

    // The scalar steps of the matrix arithmetic, kept as functions so that every step of a transform
    // goes through the same two operations.
    static double Product(double a, double b);
    static double Sum(double a, double b);
};

Vector4 MakeVector4(double x, double y, double z, double w);

// The row vector p times m.
Vector4 Multiply(const Matrix4x4& m, const Vector4& p);

Vector4 Scale(const Vector4& v, double factor);
Vector4 Add(const Vector4& a, const Vector4& b);

#endif
