/*
 * Checks which polygons lie in an OrientedPlane and face its way: LU_Polygon::IsOnPlane and
 * GetPlane, then LU_Body and LU_Element3D, which gather matching polygons and their contours in
 * order. Each OnPlaneCase runs twice, as given and after shifting body and plane by the same
 * offset. The results share the model's vertices rather than copying them, and OrientedPlane's
 * copy and assignment follow their own rules for indices and flags.
 */
#include "LU_Body.hpp"
#include "LU_Element3D.hpp"
#include "ModelBuilders.hpp"
#include "OrientedPlane.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using modeltest::SquareAtY;
using modeltest::Vertex;

// Normal components first, then a point; the normal need not be unit length.
OrientedPlane PlaneOf(double nx, double ny, double nz, double px, double py, double pz) {
    return OrientedPlane(LU_Vertex(nx, ny, nz), LU_Vertex(px, py, pz));
}

struct OnPlaneCase {
    const char* name;
    double polygonLevel;
    bool reversed;
    OrientedPlane plane;
    bool on;
};

// Lets gtest print a case by its name.
std::ostream& operator<<(std::ostream& os, const OnPlaneCase& c) {
    return os << c.name;
}

class PlaneQueryOnPlane : public testing::TestWithParam<OnPlaneCase> {};

TEST_P(PlaneQueryOnPlane, AnswersLyingInThePlaneAndFacingItsWay) {
    const OnPlaneCase& c = GetParam();
    // SquareAtY builds the side-2 square at y = level, facing +y, or −y when reversed.
    EXPECT_EQ(SquareAtY(c.polygonLevel, c.reversed)->IsOnPlane(c.plane), c.on);
}

// Metamorphic: moving the polygon and the plane together changes no answer.
TEST_P(PlaneQueryOnPlane, MovingBothTogetherKeepsTheAnswer) {
    const OnPlaneCase& c = GetParam();
    const LU_PolygonPtr polygon = SquareAtY(c.polygonLevel, c.reversed);
    const LU_BodyPtr body = modeltest::BodyOf({polygon});
    // BodyOf hands the polygon's own vertices to the body, so translating the body moves the
    // polygon.
    body->Translate(3, -4, 5);
    const LU_Vertex& p = c.plane.GetPoint();
    // The plane is moved by the same (3, −4, 5); its normal is kept as it is.
    const OrientedPlane moved(c.plane.GetNormal(), LU_Vertex(p.GetX() + 3, p.GetY() - 4, p.GetZ() + 5));
    EXPECT_EQ(polygon->IsOnPlane(moved), c.on);
}

// The facing must match the normal's sign; offsets of 0.0009 pass and 0.0011 fail; a normal of
// length 7 is accepted; a tilt of 0.01 or a zero normal is rejected.
INSTANTIATE_TEST_SUITE_P(
    PlaneQuery, PlaneQueryOnPlane,
    testing::Values(OnPlaneCase{"facingUp", 2, false, PlaneOf(0, 1, 0, 5, 2, 7), true},
                    OnPlaneCase{"facingUpAskedDown", 2, false, PlaneOf(0, -1, 0, 5, 2, 7), false},
                    OnPlaneCase{"reversedAskedDown", 2, true, PlaneOf(0, -1, 0, 5, 2, 7), true},
                    OnPlaneCase{"reversedAskedUp", 2, true, PlaneOf(0, 1, 0, 5, 2, 7), false},
                    OnPlaneCase{"parallelPlaneUp", 2.5, false, PlaneOf(0, 1, 0, 0, 2, 0), false},
                    OnPlaneCase{"parallelPlaneDown", 2.5, true, PlaneOf(0, -1, 0, 0, 2, 0), false},
                    OnPlaneCase{"withinTolerance", 2.0009, false, PlaneOf(0, 1, 0, 0, 2, 0), true},
                    OnPlaneCase{"justOutside", 2.0011, false, PlaneOf(0, 1, 0, 0, 2, 0), false},
                    OnPlaneCase{"longPlaneNormal", 2, false, PlaneOf(0, 7, 0, 1, 2, 1), true},
                    OnPlaneCase{"tiltedPlane", 2, false, PlaneOf(0, 1, 0.01, 0, 2, 0), false},
                    OnPlaneCase{"zeroPlaneNormal", 2, false, PlaneOf(0, 0, 0, 0, 2, 0), false}),
    [](const testing::TestParamInfo<OnPlaneCase>& info) { return std::string(info.param.name); });

TEST(PlaneQuery, PlaneOfAPolygonFacesItsWayThroughItsFirstVertex) {
    for (bool reversed : {false, true}) {
        // The normal's y is ±1 with the facing, and (7, 2, −3) lies at distance 0, so the plane is
        // y = 2.
        const PlaneEq plane = SquareAtY(2, reversed)->GetPlane();
        ASSERT_TRUE(plane.IsValid());
        EXPECT_DOUBLE_EQ(plane.GetNormal().y, reversed ? -1 : 1);
        EXPECT_DOUBLE_EQ(Geometry::DistPlaneCoord3D(plane, Geometry::Coord3D(7, 2, -3)), 0);
    }
}

TEST(PlaneQuery, PolygonWithoutVerticesIsOnNoPlane) {
    // With no vertex there is no plane, so no plane can hold the polygon.
    const LU_Polygon empty({}, {}, Vertex(0, 1, 0), false, 1);
    EXPECT_FALSE(empty.GetPlane().IsValid());
    EXPECT_FALSE(empty.IsOnPlane(PlaneOf(0, 1, 0, 0, 0, 0)));
}

TEST(PlaneQuery, BodyListsItsPolygonsOnThePlaneInOrder) {
    // Heights 2, 3, 2 reversed, 2: only the first and last face up at y = 2.
    const LU_PolygonList polygons{SquareAtY(2), SquareAtY(3), SquareAtY(2, true), SquareAtY(2)};
    const LU_BodyPtr body = modeltest::BodyOf(polygons);
    const LU_PolygonList found = body->GetPolygonsOnPlane(PlaneOf(0, 1, 0, 0, 2, 0));
    EXPECT_EQ(found, (LU_PolygonList{polygons[0], polygons[3]}));
    const std::vector<ContourSet> contours = body->GetContoursOnPlane(PlaneOf(0, 1, 0, 0, 2, 0));
    ASSERT_EQ(contours.size(), 2u);
    // The second contour set starts at the last polygon's first vertex object, not at a copy.
    EXPECT_EQ(contours[1][0][0], polygons[3]->GetVertices()[0]);
}

TEST(PlaneQuery, ElementJoinsItsBodiesInOrder) {
    const LU_PolygonPtr first = SquareAtY(2);
    const LU_PolygonPtr second = SquareAtY(2);
    const LU_PolygonPtr elsewhere = SquareAtY(9);
    // Each body's matches come in body order, after the previous body's; the square at y = 9 is
    // skipped.
    const LU_Element3D element(GS::Guid(),
                               {modeltest::BodyOf({first, elsewhere}), modeltest::BodyOf({second})});
    const OrientedPlane plane = PlaneOf(0, 1, 0, 0, 2, 0);
    EXPECT_EQ(element.GetPolygonsOnPlane(plane), (LU_PolygonList{first, second}));
    const std::vector<ContourSet> contours = element.GetContoursOnPlane(plane);
    ASSERT_EQ(contours.size(), 2u);
    EXPECT_EQ(contours[0][0][0], first->GetVertices()[0]);
    EXPECT_EQ(contours[1][0][0], second->GetVertices()[0]);

    // A default element has no bodies and answers with empty lists.
    const LU_Element3D empty;
    EXPECT_TRUE(empty.GetContoursOnPlane(plane).empty());
    EXPECT_TRUE(empty.GetPolygonsOnPlane(plane).empty());
}

// The results share the model's objects, so a later transform moves what was handed out.
TEST(PlaneQuery, ResultsShareTheModelsVertices) {
    const LU_PolygonPtr polygon = SquareAtY(2);
    const LU_Element3D element(GS::Guid(), {modeltest::BodyOf({polygon})});
    const std::vector<ContourSet> contours = element.GetContoursOnPlane(PlaneOf(0, 1, 0, 0, 2, 0));
    ASSERT_EQ(contours.size(), 1u);
    LU_Element3D shared;
    // The copy shares the bodies, so translating it moves the vertex already handed out: x goes
    // from 0 to 10.
    shared = element;
    shared.Translate(10, 0, 0);
    EXPECT_DOUBLE_EQ(contours[0][0][0]->GetX(), 10);
}

TEST(PlaneQuery, OrientedPlaneTakesPositionsAndIndices) {
    LU_Vertex normalSource(0, 2, 0, 4);
    // The flag set here is not taken: the plane keeps positions and indices 4 and 5 but shows flag
    // 0.
    normalSource.SetFlag(1);
    LU_Vertex pointSource(1, 2, 3, 5);
    pointSource.SetFlag(1);
    const OrientedPlane plane(normalSource, pointSource);
    EXPECT_EQ(plane.GetNormal().index, 4);
    EXPECT_EQ(plane.GetNormal().GetFlag(), 0);
    EXPECT_EQ(plane.GetPoint().index, 5);
    EXPECT_EQ(plane.GetPoint().GetFlag(), 0);
    EXPECT_DOUBLE_EQ(plane.GetPoint().GetZ(), 3);
}

TEST(PlaneQuery, OrientedPlaneAssignmentKeepsTheTargetsIndices) {
    OrientedPlane target = PlaneOf(1, 0, 0, 0, 0, 0);
    const OrientedPlane source(LU_Vertex(0, 0, 1, 7), LU_Vertex(4, 5, 6, 8));
    // Assignment takes the positions but keeps the target's indices of 0.
    target = source;
    EXPECT_EQ(target.GetNormal().index, 0);
    EXPECT_EQ(target.GetPoint().index, 0);
    EXPECT_DOUBLE_EQ(target.GetNormal().GetZ(), 1);
    EXPECT_DOUBLE_EQ(target.GetPoint().GetY(), 5);
    const OrientedPlane& alias = target;
    // Assigning a plane to itself keeps its values.
    target = alias;
    EXPECT_DOUBLE_EQ(target.GetPoint().GetX(), 4);
}

} // namespace
