/*
 * Checks how bodies, polygons and elements move the vertex objects they share through Translate,
 * the three axis rotations and Transform with a 4×4 matrix. Bodies and polygons hold vertices and
 * normals by shared pointer, so each test keeps its own pointers and reads positions after the
 * owner moves. Normals are vertex objects too: the rotations and Transform move them, while a
 * body's Translate leaves them alone. Copies and assignments share the same body and vertex
 * objects rather than duplicating them, so moving one moves the other. An element forwards every
 * transform to each of its bodies.
 */
#include "LU_Body.hpp"
#include "LU_Element3D.hpp"
#include "ModelBuilders.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using modeltest::ExpectAt;
using modeltest::Point;
using modeltest::Vertex;

// acos(0) is π/2, a quarter turn in radians.
const double QuarterTurn = std::acos(0.0);

// One body with one vertex and one normal, each at the given place.
struct TinyBody {
    // The same object the body lists, so its position shows what the body did to it.
    LU_VertexPtr vertex;
    // The body's only normal, kept for the same reason as vertex.
    LU_VertexPtr normal;
    LU_BodyPtr body;
};

// The body holds the two vertex pointers the struct keeps, no edges or polygons, a zero-valued
// host matrix and index 1.
TinyBody MakeTinyBody(const Point& at, const Point& normal) {
    TinyBody tiny{Vertex(at.x, at.y, at.z, 1), Vertex(normal.x, normal.y, normal.z, 1), nullptr};
    tiny.body = std::make_shared<LU_Body>(LU_VertexList{tiny.vertex}, LU_EdgeList{}, LU_PolygonList{},
                                          LU_VertexList{tiny.normal}, LU_Body::Matrix3x4{}, 1);
    return tiny;
}

// One axis per case: rotate wraps RotateX, RotateY or RotateZ so the same tests run on all three,
// and to is where a quarter turn takes from.
struct RotationCase {
    const char* name;
    std::function<void(LU_I3DItem&, double)> rotate;
    Point from;
    Point to;
};

// Lets gtest print a failing case by its axis name instead of its bytes.
std::ostream& operator<<(std::ostream& os, const RotationCase& c) {
    return os << c.name;
}

class LuBodyRotation : public testing::TestWithParam<RotationCase> {};

// A quarter turn moves points and normals alike, counterclockwise seen from the axis' positive end.
TEST_P(LuBodyRotation, TurnsVerticesAndNormals) {
    const RotationCase& c = GetParam();
    // The vertex and the normal start at the same place, so both must land on c.to.
    TinyBody tiny = MakeTinyBody(c.from, c.from);
    c.rotate(*tiny.body, QuarterTurn);
    ExpectAt(*tiny.vertex, c.to);
    ExpectAt(*tiny.normal, c.to);
}

// The element passes the rotation to its bodies; a turn and its inverse give the start back.
TEST_P(LuBodyRotation, TurnAndTurnBackRestore) {
    const RotationCase& c = GetParam();
    // The vertex starts at an arbitrary point off every axis and the normal at c.from; turning by
    // 0.7 and then by −0.7 must restore both within ExpectAt's default tolerance.
    TinyBody tiny = MakeTinyBody({0.3, -1.7, 2.9}, c.from);
    c.rotate(*tiny.body, 0.7);
    c.rotate(*tiny.body, -0.7);
    ExpectAt(*tiny.vertex, {0.3, -1.7, 2.9});
    ExpectAt(*tiny.normal, c.from);
}

// For Z, (1, 0, 0) turns to (0, 1, 0); for X, (0, 1, 0) to (0, 0, 1); for Y, (0, 0, 1) to (1, 0,
// 0); the last lambda names each instance by its axis.
INSTANTIATE_TEST_SUITE_P(
    LuBody, LuBodyRotation,
    testing::Values(RotationCase{"Z", [](LU_I3DItem& i, double a) { i.RotateZ(a); }, {1, 0, 0}, {0, 1, 0}},
                    RotationCase{"X", [](LU_I3DItem& i, double a) { i.RotateX(a); }, {0, 1, 0}, {0, 0, 1}},
                    RotationCase{"Y", [](LU_I3DItem& i, double a) { i.RotateY(a); }, {0, 0, 1}, {1, 0, 0}}),
    [](const testing::TestParamInfo<RotationCase>& info) { return std::string(info.param.name); });

// Transform treats the normal as a point, so the translation matrix moves (0, 0, 1) to (1, 2, 4),
// while Translate leaves it at (0, 0, 1).
TEST(LuBody, TranslateLeavesNormalsButTransformMovesThem) {
    TinyBody translated = MakeTinyBody({0, 0, 0}, {0, 0, 1});
    translated.body->Translate(1, 2, 3);
    ExpectAt(*translated.vertex, {1, 2, 3}, 0.0);
    ExpectAt(*translated.normal, {0, 0, 1}, 0.0);

    TinyBody transformed = MakeTinyBody({0, 0, 0}, {0, 0, 1});
    transformed.body->Transform(Matrix4x4::Translation(1, 2, 3));
    ExpectAt(*transformed.vertex, {1, 2, 3}, 0.0);
    ExpectAt(*transformed.normal, {1, 2, 4}, 0.0);
}

// Turning with RotateZ and with Transform by the same rotation matrix gives the same places.
TEST(LuBody, RotateEqualsTransformByTheRotationMatrix) {
    TinyBody rotated = MakeTinyBody({1.5, -2, 0.5}, {0.6, 0.8, 0});
    TinyBody transformed = MakeTinyBody({1.5, -2, 0.5}, {0.6, 0.8, 0});
    rotated.body->RotateZ(0.4);
    transformed.body->Transform(Matrix4x4::RotationZ(0.4));
    ExpectAt(*rotated.vertex,
             {transformed.vertex->GetX(), transformed.vertex->GetY(), transformed.vertex->GetZ()});
    ExpectAt(*rotated.normal,
             {transformed.normal->GetX(), transformed.normal->GetY(), transformed.normal->GetZ()});
}

// A body visits each of its vertices once; the edges and polygons move with the shared objects, and the
// origin vertices of a separator edge are not the body's and stay where they are.
TEST(LuBody, MovesSharedVerticesOnceAndLeavesSeparatorsAlone) {
    // The ring and the hole share vertex objects with the polygon's edges, so each may move only
    // once.
    const LU_VertexList ring = modeltest::Vertices({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});
    const LU_VertexList hole = modeltest::Vertices({{0.2, 0, 0.2}, {0.4, 0, 0.2}, {0.4, 0, 0.4}});
    const LU_PolygonPtr polygon = modeltest::Polygon({ring, hole}, Vertex(0, -1, 0));
    const LU_BodyPtr body = modeltest::BodyOf({polygon});
    // The fourth edge reference joins the ring to the hole; the assertion guards that layout
    // before the checks rely on it.
    const LU_EdgePtr separator = polygon->GetEdgeRefs()[3].edge;
    ASSERT_TRUE(separator->IsSeparator());

    body->Translate(1, 0, 0);
    // ring[1] is shared by two edges and the polygon, yet moves once: (1, 0, 0) becomes (2, 0, 0),
    // not (3, 0, 0).
    ExpectAt(*ring[1], {2, 0, 0}, 0.0);
    ExpectAt(*polygon->GetEdgeRefs()[0].edge->GetVertex(true), {2, 0, 0}, 0.0);
    // The separator's vertices are objects of their own, not ring[0], so they stay at the origin
    // while ring[0] moves to (1, 0, 0).
    ExpectAt(*separator->GetVertex(false), {0, 0, 0}, 0.0);
    ExpectAt(*separator->GetVertex(true), {0, 0, 0}, 0.0);
}

// The copy keeps the index 4 and the same vertex, normal and polygon pointers, so moving its first
// vertex by 1 moves the original's from the origin to (1, 0, 0).
TEST(LuBody, CopySharesEveryItem) {
    const LU_PolygonPtr polygon = modeltest::SquareAtY(0);
    const LU_BodyPtr body = modeltest::BodyOf({polygon}, 4);
    const LU_Body copy(*body);
    EXPECT_EQ(copy.index, 4);
    EXPECT_EQ(copy.GetVertices(), body->GetVertices());
    EXPECT_EQ(copy.GetNormals(), body->GetNormals());
    EXPECT_EQ(copy.GetPolygons(), body->GetPolygons());
    copy.GetVertices()[0]->Transform(Matrix4x4::Translation(1, 0, 0));
    ExpectAt(*body->GetVertices()[0], {1, 0, 0}, 0.0);
}

// Entries i + 0.5 make every matrix slot distinct; the body stores the matrix as given and leaves
// the vertex at (1, 1, 1).
TEST(LuBody, KeepsTheHostMatrixUnapplied) {
    LU_Body::Matrix3x4 matrix{};
    for (std::size_t i = 0; i < matrix.size(); ++i)
        matrix[i] = static_cast<double>(i) + 0.5;
    const LU_VertexPtr v = Vertex(1, 1, 1);
    const LU_Body body({v}, {}, {}, {}, matrix, 2);
    EXPECT_EQ(body.GetTransformation(), matrix);
    ExpectAt(*v, {1, 1, 1}, 0.0);
}

// Unlike a body, a polygon moves each vertex list entry, so a vertex listed twice moves twice: (0,
// 0, 0) goes to (2, 0, 0), the one listed once from (1, 0, 0) to (2, 0, 0), and the normal to (1,
// 0, 1).
TEST(LuPolygon, TransformMovesListedVerticesAndNormal) {
    const LU_VertexPtr twice = Vertex(0, 0, 0);
    const LU_VertexPtr once = Vertex(1, 0, 0);
    const LU_VertexPtr normal = Vertex(0, 0, 1);
    LU_Polygon polygon({}, {twice, once, twice}, normal, false, 1);
    polygon.Transform(Matrix4x4::Translation(1, 0, 0));
    ExpectAt(*twice, {2, 0, 0}, 0.0);
    ExpectAt(*once, {2, 0, 0}, 0.0);
    ExpectAt(*normal, {1, 0, 1}, 0.0);
}

// A polygon ignores Translate and the rotations; its vertices and normal stay where SquareAtY
// placed them.
TEST(LuPolygon, TranslateAndRotationsDoNothing) {
    const LU_PolygonPtr polygon = modeltest::SquareAtY(0);
    polygon->Translate(1, 2, 3);
    polygon->RotateX(1);
    polygon->RotateY(1);
    polygon->RotateZ(1);
    ExpectAt(*polygon->GetVertices()[1], {2, 0, 0}, 0.0);
    ExpectAt(*polygon->GetNormalObject(), {0, 1, 0}, 0.0);
}

// With the reversed flag GetNormal returns a negated copy with index 0, while GetNormalObject
// still returns the stored object with index 7.
TEST(LuPolygon, NormalFacesAgainstTheObjectWhenReversed) {
    const LU_VertexPtr normal = Vertex(0, 1, 0, 7);
    const LU_Polygon ahead({}, {}, normal, false, 1);
    const LU_Polygon against({}, {}, normal, true, 2);
    ExpectAt(ahead.GetNormal(), {0, 1, 0}, 0.0);
    ExpectAt(against.GetNormal(), {0, -1, 0}, 0.0);
    EXPECT_EQ(against.GetNormal().index, 0);
    EXPECT_EQ(against.GetNormalObject(), normal);
}

const GS::Guid SourceGuid("{11111111-2222-3333-4444-555555555555}");

// Assignment copies the guid and the body pointers, so translating the target moves the source's
// vertex to (1, 2, 3).
TEST(LuElement3D, AssignmentSharesTheBodies) {
    TinyBody tiny = MakeTinyBody({0, 0, 0}, {0, 0, 1});
    const LU_Element3D source(SourceGuid, {tiny.body});
    LU_Element3D target;
    target = source;
    EXPECT_EQ(target.GetElementGuid(), SourceGuid);
    ASSERT_EQ(target.GetBodies().size(), 1u);
    EXPECT_EQ(target.GetBodies()[0], tiny.body);
    target.Translate(1, 2, 3);
    ExpectAt(*source.GetBodies()[0]->GetVertices()[0], {1, 2, 3}, 0.0);
}

// Assigning an element to itself through an alias must leave its guid and its one body as they
// were.
TEST(LuElement3D, SelfAssignmentKeepsTheModel) {
    TinyBody tiny = MakeTinyBody({0, 0, 0}, {0, 0, 1});
    LU_Element3D element(SourceGuid, {tiny.body});
    const LU_Element3D& alias = element;
    element = alias;
    EXPECT_EQ(element.GetElementGuid(), SourceGuid);
    ASSERT_EQ(element.GetBodies().size(), 1u);
    EXPECT_EQ(element.GetBodies()[0], tiny.body);
}

// Every transform of the element reaches every body; the wall model's road (Translate, then RotateZ)
// brings points into the wall's frame and keeps the normals' lengths.
TEST(LuElement3D, TransformsReachEveryBody) {
    // Worked case: (2, 1, 5) translates to (1, 0, 5), and a −π/2 turn about Z maps (x, y) to (y,
    // −x), giving (0, −1, 5); the normal (3, 0, 0) skips the translation and turns to (0, −3, 0).
    TinyBody first = MakeTinyBody({1, 1, 0}, {0, 2, 0});
    TinyBody second = MakeTinyBody({2, 1, 5}, {3, 0, 0});
    LU_Element3D element(SourceGuid, {first.body, second.body});
    element.Translate(-1, -1, 0);
    element.RotateZ(-QuarterTurn);
    ExpectAt(*first.vertex, {0, 0, 0});
    ExpectAt(*second.vertex, {0, -1, 5});
    ExpectAt(*first.normal, {2, 0, 0});
    ExpectAt(*second.normal, {0, -3, 0});

    // Continuing: RotateX by π/2 takes (0, −1, 5) to (0, −5, −1), RotateY by π/2 takes that to
    // (−1, −5, 0), and the translation lifts it to (−1, −5, 1).
    element.RotateX(QuarterTurn);
    element.RotateY(QuarterTurn);
    element.Transform(Matrix4x4::Translation(0, 0, 1));
    ExpectAt(*second.vertex, {-1, -5, 1});
}

// A default element has nothing to move, and every transform on it must run without effect.
TEST(LuElement3D, DefaultHasNoBodiesAndTheNullGuid) {
    LU_Element3D element;
    EXPECT_TRUE(element.GetBodies().empty());
    EXPECT_TRUE(element.GetElementGuid().IsNull());
    element.Translate(1, 2, 3);
    element.RotateZ(1);
    element.Transform(Matrix4x4::Scaling(2));
    EXPECT_TRUE(element.GetBodies().empty());
}

} // namespace
