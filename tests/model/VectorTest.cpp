/*
 * Checks lumra::Vector: which constructors take an index, that assignment takes only the position,
 * length and normalization, the tolerance of IsUnit, comparing directions with IsSameDirection,
 * and the dot and cross products.
 */
#include "Vector.hpp"
#include "ModelBuilders.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using lumra::Vector;
using modeltest::ExpectAt;
using modeltest::RoundingTolerance;

TEST(VectorOps, ConstructorsTakeIndexAsStated) {
    // The six-argument form is the difference from the first point to the second, (2,3,4) −
    // (1,1,1) = (1,2,3), with index 0.
    const Vector between(1, 1, 1, 2, 3, 4);
    ExpectAt(between, {1, 2, 3}, 0.0);
    EXPECT_EQ(between.index, 0);

    LU_Vertex source(4, 5, 6, 9);
    source.SetFlag(1);
    // From a vertex it takes position and index 9, but resets the flag to 0 and w to 1.
    const Vector fromVertex(source);
    ExpectAt(fromVertex, {4, 5, 6}, 0.0);
    EXPECT_EQ(fromVertex.index, 9);
    EXPECT_EQ(fromVertex.GetFlag(), 0);
    EXPECT_EQ(fromVertex.GetHomogeneous().w, 1);
}

TEST(VectorOps, AssignmentTakesOnlyThePosition) {
    Vector source(1, 2, 3, 5);
    source.SetFlag(1);
    Vector target(0, 0, 0, 8);
    target.SetFlag(1);
    // The target keeps its index 8 and flag 1, and the returned copy also carries index 8.
    const Vector result = (target = source);
    ExpectAt(target, {1, 2, 3}, 0.0);
    EXPECT_EQ(target.index, 8);
    EXPECT_EQ(target.GetFlag(), 1);
    ExpectAt(result, {1, 2, 3}, 0.0);
    EXPECT_EQ(result.index, 8);
}

TEST(VectorOps, LengthAndNormalization) {
    const Vector v(3, 4, 0, 6);
    EXPECT_DOUBLE_EQ(v.Length(), 5);
    // (3,4,0) has length 5, so the unit vector is (0.6, 0.8, 0), keeping index 6.
    const Vector unit = v.Normalized();
    ExpectAt(unit, {0.6, 0.8, 0});
    EXPECT_EQ(unit.index, 6);

    Vector inPlace(3, 4, 0, 6);
    inPlace.Normalize();
    ExpectAt(inPlace, {0.6, 0.8, 0});
    EXPECT_EQ(inPlace.index, 6);
    EXPECT_EQ(inPlace.GetHomogeneous().w, 1);
}

TEST(VectorOps, ZeroVectorStaysZero) {
    const Vector zero(0, 0, 0, 3);
    // A zero vector is returned as zero rather than divided by its zero length, and is not a unit.
    ExpectAt(zero.Normalized(), {0, 0, 0}, 0.0);
    Vector inPlace(0, 0, 0, 3);
    inPlace.Normalize();
    ExpectAt(inPlace, {0, 0, 0}, 0.0);
    EXPECT_FALSE(zero.IsUnit());
}

TEST(VectorOps, IsUnitWithinTolerance) {
    // Lengths within 0.0005 of 1 count as unit; 0.002 off does not.
    const std::vector<std::pair<double, bool>> cases{{1.0, true},    {1.0005, true}, {0.9995, true},
                                                     {1.002, false}, {0.998, false}, {0, false}};
    for (const auto& [length, unit] : cases)
        EXPECT_EQ(Vector(0, length, 0, 0).IsUnit(), unit) << length;
}

struct DirectionCase {
    Vector a;
    Vector b;
    bool same;
};

TEST(VectorOps, IsSameDirectionComparesUnitDirections) {
    // Lengths do not matter, only direction: a sideways offset of 0.0009 on a unit vector passes,
    // 0.0011 fails, and opposite vectors fail.
    const std::vector<DirectionCase> cases{
        {Vector(2, 0, 0, 0), Vector(1, 0.0005, 0, 0), true},
        {Vector(1, 0, 0, 0), Vector(-1, 0, 0, 0), false},
        {Vector(1, 0, 0, 0), Vector(0.998, 0.063, 0, 0), false},
        {Vector(0, 5, 0, 0), Vector(0, 0.2, 0, 0), true},
        {Vector(0, 1, 0, 0), Vector(0.0009, 1, 0, 0), true},
        {Vector(0, 1, 0, 0), Vector(0.0011, 1, 0, 0), false},
        // A zero vector has no direction: it matches only another zero vector.
        {Vector(0, 0, 0, 0), Vector(1, 0, 0, 0), false},
        {Vector(0, 0, 0, 0), Vector(0, 0, 0, 0), true},
    };
    for (const DirectionCase& c : cases) {
        EXPECT_EQ(Vector::IsSameDirection(c.a, c.b), c.same)
            << "(" << c.a.GetX() << ", " << c.a.GetY() << ") vs (" << c.b.GetX() << ", " << c.b.GetY() << ")";
        // Both orders are checked, so the comparison is symmetric.
        EXPECT_EQ(Vector::IsSameDirection(c.b, c.a), c.same);
    }
}

TEST(VectorOps, IsSameDirectionLeavesItsArgumentsAlone) {
    const Vector a(2, 0, 0, 4);
    const Vector b(0, 3, 0, 5);
    // Comparing must not normalize the caller's vectors in place.
    Vector::IsSameDirection(a, b);
    ExpectAt(a, {2, 0, 0}, 0.0);
    ExpectAt(b, {0, 3, 0}, 0.0);
}

TEST(VectorOps, DotAndCross) {
    // 1·4 + 2·(−5) + 3·6 = 12.
    EXPECT_EQ(Vector::Dot(Vector(1, 2, 3, 0), Vector(4, -5, 6, 0)), 12);
    // x × y = z, with index 0 rather than either factor's; swapping the factors flips the sign.
    const Vector z = Vector::Cross(Vector(1, 0, 0, 4), Vector(0, 1, 0, 5));
    ExpectAt(z, {0, 0, 1}, 0.0);
    EXPECT_EQ(z.index, 0);
    ExpectAt(Vector::Cross(Vector(0, 1, 0, 0), Vector(1, 0, 0, 0)), {0, 0, -1}, 0.0);
    // CrossPoints works on plain points: y × z = x.
    const Geometry::Coord3D c = lumra::CrossPoints(lumra::MakePoint(0, 1, 0), lumra::MakePoint(0, 0, 1));
    EXPECT_EQ(c, Geometry::Coord3D(1, 0, 0));
}

// The cross product is perpendicular to both factors, for any pair.
TEST(VectorOps, CrossIsPerpendicular) {
    const std::vector<Vector> samples{Vector(1, 2, 3, 0), Vector(-0.5, 4, 0.25, 0), Vector(7, -1, 2, 0)};
    for (const Vector& a : samples)
        for (const Vector& b : samples) {
            const Vector c = Vector::Cross(a, b);
            // The looser 1e-10 allows for rounding with components up to 7; pairing a sample with
            // itself gives the zero vector.
            EXPECT_NEAR(Vector::Dot(c, a), 0, RoundingTolerance * 100);
            EXPECT_NEAR(Vector::Dot(c, b), 0, RoundingTolerance * 100);
        }
}

} // namespace
