/*
 * Checks Matrix4x4 as 16 doubles in M, four per row, with row and component lookups that send any
 * out-of-range index to the last entry. Multiply treats the vector as a row vector times the
 * matrix, so Translation keeps its offsets in M[12..14]. Rotations about each axis are checked for
 * their entries and for adding up their angles.
 */
#include "Matrix4x4.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double Rounding = 1e-12;

// Entries 1 to 16, all distinct, so a wrong index shows as a wrong value.
Matrix4x4 Counting() {
    Matrix4x4 m;
    for (int i = 0; i < 16; ++i)
        m.M[i] = i + 1.0;
    return m;
}

TEST(Matrix4x4, ZeroHasNoEntry) {
    for (double entry : Matrix4x4::Zero().M)
        EXPECT_EQ(entry, 0.0);
}

TEST(Matrix4x4, RowsAreFourConsecutiveEntriesAndOutOfRangeGivesTheLast) {
    const Matrix4x4 m = Counting();
    struct Case {
        int asked;
        int row;
    };
    // Any row outside 0..3, here 4, −1 or 99, gives row 3.
    for (const Case c : std::vector<Case>{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {-1, 3}, {99, 3}}) {
        const Vector4 row = m.Row(c.asked);
        EXPECT_EQ(row.x, m.M[4 * c.row]) << "row " << c.asked;
        EXPECT_EQ(row.w, m.M[4 * c.row + 3]) << "row " << c.asked;
    }
}

TEST(Matrix4x4, ComponentsOutOfRangeGiveW) {
    const Vector4 v = MakeVector4(1, 2, 3, 4);
    // Indices 4 and −1 both give w.
    const std::vector<std::pair<int, double>> cases{{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 4}, {-1, 4}};
    for (const auto& [i, expected] : cases)
        EXPECT_EQ(v.Component(i), expected) << "component " << i;
}

TEST(Matrix4x4, MultipliesTheRowVector) {
    const Matrix4x4 m = Counting();
    const Vector4 p = MakeVector4(1, 2, 3, 4);
    const Vector4 r = Multiply(m, p);
    for (int i = 0; i < 4; ++i) {
        // Component i is p dotted with column i; for i = 0: 1·1 + 2·5 + 3·9 + 4·13 = 90.
        const double expected = p.x * m.M[i] + p.y * m.M[4 + i] + p.z * m.M[8 + i] + p.w * m.M[12 + i];
        EXPECT_EQ(r.Component(i), expected) << "component " << i;
    }
}

TEST(Matrix4x4, VectorArithmetic) {
    const Vector4 a = MakeVector4(1, -2, 3, 0.5);
    const Vector4 scaled = Scale(a, 2);
    const Vector4 sum = Add(a, scaled);
    EXPECT_EQ(scaled.y, -4);
    EXPECT_EQ(scaled.w, 1);
    EXPECT_EQ(sum.x, 3);
    EXPECT_EQ(sum.z, 9);
    // Product and Sum are plain scalar helpers.
    EXPECT_EQ(Matrix4x4::Product(3, 4), 12);
    EXPECT_EQ(Matrix4x4::Sum(3, 4), 7);
}

TEST(Matrix4x4, BuiltMatricesHaveTheirEntries) {
    const Matrix4x4 t = Matrix4x4::Translation(1, 2, 3);
    // The offsets sit in the last row, as a row vector (x, y, z, 1) times the matrix needs.
    EXPECT_EQ(t.M[12], 1);
    EXPECT_EQ(t.M[13], 2);
    EXPECT_EQ(t.M[14], 3);
    const Matrix4x4 s = Matrix4x4::Scaling(0.5);
    EXPECT_EQ(s.M[0], 0.5);
    EXPECT_EQ(s.M[10], 0.5);
    EXPECT_EQ(s.M[15], 1);
    for (const Matrix4x4& m :
         {t, s, Matrix4x4::RotationX(0.3), Matrix4x4::RotationY(0.3), Matrix4x4::RotationZ(0.3)})
        EXPECT_EQ(m.M[15], 1);
    const Matrix4x4 z = Matrix4x4::RotationZ(0.3);
    // RotationZ puts sin in M[1], −sin in M[4] and leaves M[2] zero.
    EXPECT_NEAR(z.M[1], std::sin(0.3), Rounding);
    EXPECT_NEAR(z.M[4], -std::sin(0.3), Rounding);
    EXPECT_EQ(z.M[2], 0);
}

// Turning the same point by a then b equals turning it once by a + b.
TEST(Matrix4x4, RotationsCompose) {
    const Vector4 p = MakeVector4(0.7, -1.3, 2.1, 1);
    using Builder = Matrix4x4 (*)(double);
    for (Builder rotation : {&Matrix4x4::RotationX, &Matrix4x4::RotationY, &Matrix4x4::RotationZ}) {
        // For each axis, turning by 0.5 then 0.4 must match one turn by 0.9, and w stays 1.
        const Vector4 twice = Multiply(rotation(0.4), Multiply(rotation(0.5), p));
        const Vector4 once = Multiply(rotation(0.9), p);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(twice.Component(i), once.Component(i), Rounding);
    }
}

} // namespace
