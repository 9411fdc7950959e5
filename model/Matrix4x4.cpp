/*
 * Builds the row-vector matrices of the model and applies them to homogeneous positions. Multiply
 * forms the result as the weighted sum of the four rows, through Scale and Add, which in turn use
 * only Product and Sum.
 */
#include "Matrix4x4.hpp"

#include <cmath>

double Vector4::Component(int i) const {
    switch (i) {
    case 0:
        return x;
    case 1:
        return y;
    case 2:
        return z;
    default:
        return w;
    }
}

Matrix4x4 Matrix4x4::Zero() {
    return Matrix4x4{};
}

// The identity with the shift in the bottom row. Example: (1, 2, 3, 1) times Translation(5, 0, 0)
// gives (6, 2, 3, 1).
Matrix4x4 Matrix4x4::Translation(double dx, double dy, double dz) {
    Matrix4x4 m;
    m.M[0] = m.M[5] = m.M[10] = m.M[15] = 1.0;
    m.M[12] = dx;
    m.M[13] = dy;
    m.M[14] = dz;
    return m;
}

Matrix4x4 Matrix4x4::RotationX(double angle) {
    Matrix4x4 m;
    m.M[0] = 1.0;
    // As a row vector: y' = y·cos − z·sin, z' = y·sin + z·cos. For a quarter turn, (0, 1, 0) goes
    // to (0, 0, 1).
    m.M[5] = std::cos(angle);
    m.M[6] = std::sin(angle);
    m.M[9] = -std::sin(angle);
    m.M[10] = std::cos(angle);
    m.M[15] = 1.0;
    return m;
}

Matrix4x4 Matrix4x4::RotationY(double angle) {
    Matrix4x4 m;
    m.M[0] = std::cos(angle);
    m.M[2] = -std::sin(angle);
    m.M[5] = 1.0;
    m.M[8] = std::sin(angle);
    m.M[10] = std::cos(angle);
    m.M[15] = 1.0;
    return m;
}

Matrix4x4 Matrix4x4::RotationZ(double angle) {
    Matrix4x4 m;
    m.M[0] = std::cos(angle);
    m.M[1] = std::sin(angle);
    m.M[4] = -std::sin(angle);
    m.M[5] = std::cos(angle);
    m.M[10] = 1.0;
    m.M[15] = 1.0;
    return m;
}

Matrix4x4 Matrix4x4::Scaling(double factor) {
    Matrix4x4 m;
    // Row 3 stays zero apart from w, so the scaling is about the origin and adds no shift.
    m.M[0] = m.M[5] = m.M[10] = factor;
    m.M[15] = 1.0;
    return m;
}

Vector4 Matrix4x4::Row(int i) const {
    // Clamps the index rather than reading outside M.
    const int row = (i >= 0 && i <= 3) ? i : 3;
    return MakeVector4(M[4 * row], M[4 * row + 1], M[4 * row + 2], M[4 * row + 3]);
}

Vector4 MakeVector4(double x, double y, double z, double w) {
    return Vector4{x, y, z, w};
}

Vector4 Multiply(const Matrix4x4& m, const Vector4& p) {
    // p' = x·row0 + y·row1 + z·row2 + w·row3, summed in that order.
    Vector4 result = Scale(m.Row(0), p.x);
    result = Add(result, Scale(m.Row(1), p.y));
    result = Add(result, Scale(m.Row(2), p.z));
    // A w of 0 takes nothing from row 3, so a direction ignores the translation.
    return Add(result, Scale(m.Row(3), p.w));
}

Vector4 Scale(const Vector4& v, double factor) {
    return MakeVector4(Matrix4x4::Product(v.x, factor), Matrix4x4::Product(v.y, factor),
                       Matrix4x4::Product(v.z, factor), Matrix4x4::Product(v.w, factor));
}

Vector4 Add(const Vector4& a, const Vector4& b) {
    return MakeVector4(Matrix4x4::Sum(a.x, b.x), Matrix4x4::Sum(a.y, b.y), Matrix4x4::Sum(a.z, b.z),
                       Matrix4x4::Sum(a.w, b.w));
}

double Matrix4x4::Product(double a, double b) {
    return a * b;
}

double Matrix4x4::Sum(double a, double b) {
    return a + b;
}
