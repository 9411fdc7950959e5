/*
 * Checks LU_Vertex, which holds homogeneous x, y, z, w with an index and a flag: both
 * constructors, how copy and assignment differ, per-axis position tolerance behind IsSamePosition
 * and the == and != operators, and Transform with w other than 1. Through LU_I3DItem, Translate
 * and the rotations leave a lone vertex or vector in place.
 */
#include "LU_Vertex.hpp"
#include "ModelBuilders.hpp"
#include "Vector.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using modeltest::ExpectAt;

// Exact comparison: these components come from constructors or from whole-number matrix entries.
void ExpectHomogeneous(const LU_Vertex& v, double x, double y, double z, double w) {
    EXPECT_EQ(v.GetHomogeneous().x, x);
    EXPECT_EQ(v.GetHomogeneous().y, y);
    EXPECT_EQ(v.GetHomogeneous().z, z);
    EXPECT_EQ(v.GetHomogeneous().w, w);
}

// A matrix that leaves x, y, z as they are and doubles w.
Matrix4x4 DoublingW() {
    // Translation by zero starts from the identity; only w's own entry is changed below.
    Matrix4x4 m = Matrix4x4::Translation(0, 0, 0);
    m.M[15] = 2;
    return m;
}

TEST(LuVertex, ConstructorsAgreeInBothForms) {
    const LU_Vertex indexed(1, 2, 3, 7);
    const LU_Vertex plain(1, 2, 3);
    EXPECT_EQ(indexed.index, 7);
    EXPECT_EQ(plain.index, 0);
    for (const LU_Vertex* v : {&indexed, &plain}) {
        ExpectHomogeneous(*v, 1, 2, 3, 1);
        EXPECT_EQ(v->GetFlag(), 0);
    }
}

TEST(LuVertex, CopyTakesIndexAndPositionButNotFlagOrW) {
    LU_Vertex source(1, 2, 3, 5);
    source.SetFlag(1);
    source.Transform(DoublingW());
    // The copy takes index 5 and x, y, z, but starts with flag 0 and w back at 1.
    const LU_Vertex copy(source);
    EXPECT_EQ(copy.index, 5);
    EXPECT_EQ(copy.GetFlag(), 0);
    ExpectHomogeneous(copy, 1, 2, 3, 1);
}

TEST(LuVertex, AssignmentTakesPositionAndFlagButKeepsIndex) {
    LU_Vertex source(1, 2, 3, 5);
    source.SetFlag(1);
    source.Transform(DoublingW());
    LU_Vertex target(9, 9, 9, 8);
    // Assignment takes the flag and x, y, z, keeps index 8 and sets w to 1, not the source's 2.
    target = source;
    EXPECT_EQ(target.index, 8);
    EXPECT_EQ(target.GetFlag(), 1);
    ExpectHomogeneous(target, 1, 2, 3, 1);
}

TEST(LuVertex, SelfAssignmentChangesNothing) {
    LU_Vertex v(1, 2, 3, 5);
    v.SetFlag(1);
    v.Transform(DoublingW());
    LU_Vertex& alias = v;
    // Unlike assignment from another vertex, assigning to itself leaves w at 2.
    v = alias;
    ExpectHomogeneous(v, 1, 2, 3, 2);
    EXPECT_EQ(v.GetFlag(), 1);
    EXPECT_EQ(v.index, 5);
}

TEST(LuVertex, SamePositionIsStrictlyWithinATolerancePerAxis) {
    struct Case {
        double dx, dy, dz;
        bool same;
    };
    // Each axis is tested on its own: 0.0009 on all three at once still counts as the same, 0.0011
    // on any one does not.
    const std::vector<Case> cases{
        {0, 0, 0, true},       {0.0009, 0, 0, true},   {0, -0.0009, 0.0009, true},     {0.0011, 0, 0, false},
        {0, 0.0011, 0, false}, {0, 0, -0.0011, false}, {0.0009, 0.0009, 0.0009, true},
    };
    const LU_Vertex origin(10, 20, 30);
    for (const Case& c : cases) {
        const LU_Vertex other(10 + c.dx, 20 + c.dy, 30 + c.dz);
        EXPECT_EQ(origin.IsSamePosition(other), c.same) << c.dx << " " << c.dy << " " << c.dz;
        EXPECT_EQ(origin == other, c.same);
        EXPECT_EQ(origin != other, !c.same);
    }
}

TEST(LuVertex, TransformWithWTwoKeepsThePositionUndivided) {
    Matrix4x4 m = Matrix4x4::Translation(1, 2, 3);
    m.M[15] = 2;
    LU_Vertex v(1, 1, 1);
    v.Transform(m);
    // Translation(1,2,3) with M[15] = 2 takes (1,1,1,1) to (2,3,4,2), and GetX, GetY, GetZ give 2,
    // 3, 4, not divided by w.
    ExpectHomogeneous(v, 2, 3, 4, 2);
    ExpectAt(v, {2, 3, 4});
}

TEST(LuVertex, LoneVertexAndVectorDoNotMoveByTranslateOrRotate) {
    LU_Vertex v(1, 2, 3);
    lumra::Vector d(1, 2, 3, 0);
    // Both are driven through the LU_I3DItem base, and neither moves.
    for (LU_I3DItem* item : std::vector<LU_I3DItem*>{&v, &d}) {
        item->Translate(5, 5, 5);
        item->RotateX(1);
        item->RotateY(1);
        item->RotateZ(1);
    }
    ExpectAt(v, {1, 2, 3}, 0.0);
    ExpectAt(d, {1, 2, 3}, 0.0);
}

} // namespace
