/*
 * Checks LU_Edge: its two end vertices, its index and its direction, how AddPolygon fills two
 * polygon slots that GetOtherPolygon reads, how separator edges from MakeSeparatorEdge ignore
 * polygons and get their own origin vertices, and how each transform moves both ends. LonePolygon
 * and EdgeBetween build bare polygons and edges. Vertex from the builders header hands out shared
 * vertices, so moving an edge also moves every other holder of the same vertex, as the last test
 * shows.
 */
#include "LU_Edge.hpp"
#include "LU_Polygon.hpp"
#include "ModelBuilders.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

using modeltest::ExpectAt;
using modeltest::Vertex;

// A polygon with no edges, no vertices and normal (0, 0, 1); only the index tells two of them
// apart, which is all an edge's slots need here.
LU_PolygonPtr LonePolygon(Int32 index) {
    return std::make_shared<LU_Polygon>(EdgeRefList{}, LU_VertexList{}, Vertex(0, 0, 1), false, index);
}

LU_EdgePtr EdgeBetween(LU_VertexPtr a, LU_VertexPtr b) {
    // Index 1 and not a separator; the ends are held as the given shared vertices, not copied.
    return std::make_shared<LU_Edge>(a, b, 1, false);
}

TEST(LuEdge, VerticesAndDirection) {
    const LU_VertexPtr a = Vertex(1, 1, 1);
    const LU_VertexPtr b = Vertex(2, 3, 4);
    const LU_Edge edge(a, b, 3, false);
    EXPECT_EQ(edge.index, 3);
    EXPECT_EQ(edge.GetVertex(false), a);
    EXPECT_EQ(edge.GetVertex(true), b);
    EXPECT_FALSE(edge.IsSeparator());
    // The direction is end minus start, (2,3,4) − (1,1,1) = (1,2,3), exact, and it carries index 0
    // rather than the edge's 3.
    const lumra::Vector d = edge.GetDirection();
    ExpectAt(d, {1, 2, 3}, 0.0);
    EXPECT_EQ(d.index, 0);
}

TEST(LuEdge, AddPolygonKeepsTheFirstTwo) {
    const LU_EdgePtr edge = EdgeBetween(Vertex(0, 0, 0), Vertex(1, 0, 0));
    const LU_PolygonPtr first = LonePolygon(1);
    const LU_PolygonPtr second = LonePolygon(2);
    const LU_PolygonPtr third = LonePolygon(3);
    // With no slot filled, and again with only one filled, there is no other polygon, so both
    // queries give nullptr.
    EXPECT_EQ(edge->GetOtherPolygon(first), nullptr);
    edge->AddPolygon(first);
    EXPECT_EQ(edge->GetOtherPolygon(first), nullptr);
    edge->AddPolygon(second);
    // The third polygon finds both slots taken and is dropped.
    edge->AddPolygon(third);
    EXPECT_EQ(edge->GetOtherPolygon(first), second);
    EXPECT_EQ(edge->GetOtherPolygon(second), first);
    // A polygon in neither slot gets the first slot's polygon back, here first.
    EXPECT_EQ(edge->GetOtherPolygon(third), first);
}

TEST(LuEdge, OnePolygonNamingAnEdgeTwiceTakesBothSlots) {
    const LU_EdgePtr edge = EdgeBetween(Vertex(0, 0, 0), Vertex(1, 0, 0));
    const LU_PolygonPtr polygon = LonePolygon(1);
    const LU_PolygonPtr other = LonePolygon(2);
    edge->AddPolygon(polygon);
    // Adding the same polygon twice fills both slots with it, so other is dropped.
    edge->AddPolygon(polygon);
    edge->AddPolygon(other);
    // The other polygon of one named twice is itself; other, absent from the slots, again gets the
    // first slot.
    EXPECT_EQ(edge->GetOtherPolygon(polygon), polygon);
    EXPECT_EQ(edge->GetOtherPolygon(other), polygon);
}

TEST(LuEdge, SeparatorRecordsNoPolygon) {
    const LU_EdgePtr separator = MakeSeparatorEdge();
    const LU_PolygonPtr first = LonePolygon(1);
    const LU_PolygonPtr second = LonePolygon(2);
    separator->AddPolygon(first);
    separator->AddPolygon(second);
    // A separator records nothing, so every query gives nullptr even after two adds.
    EXPECT_EQ(separator->GetOtherPolygon(first), nullptr);
    EXPECT_EQ(separator->GetOtherPolygon(second), nullptr);
}

// The slots watch their polygons: an edge alone does not keep a body's polygons alive.
TEST(LuEdge, SlotsDoNotOwnPolygons) {
    const LU_EdgePtr edge = EdgeBetween(Vertex(0, 0, 0), Vertex(1, 0, 0));
    std::weak_ptr<LU_Polygon> watched;
    {
        const LU_PolygonPtr polygon = LonePolygon(1);
        edge->AddPolygon(polygon);
        watched = polygon;
    }
    // The polygon's only owner went out of scope; the weak pointer expires only if the edge holds
    // no strong reference.
    EXPECT_TRUE(watched.expired());
}

TEST(LuEdge, SeparatorEdgesAreNewObjectsAtTheOrigin) {
    const LU_EdgePtr one = MakeSeparatorEdge();
    const LU_EdgePtr two = MakeSeparatorEdge();
    // Two edges plus their four end vertices make six addresses only if no vertex is shared
    // between ends or between edges.
    std::set<const void*> objects{one.get(), two.get()};
    for (const LU_EdgePtr& edge : {one, two}) {
        EXPECT_TRUE(edge->IsSeparator());
        EXPECT_EQ(edge->index, 0);
        for (bool end : {false, true}) {
            const LU_Vertex& v = *edge->GetVertex(end);
            objects.insert(&v);
            ExpectAt(v, {0, 0, 0}, 0.0);
            EXPECT_EQ(v.index, 0);
            // Each separator vertex sits at the origin with index 0 and homogeneous w of 1.
            EXPECT_EQ(v.GetHomogeneous().w, 1);
        }
    }
    EXPECT_EQ(objects.size(), 6u);
}

TEST(LuEdge, TransformsMoveBothEnds) {
    struct Case {
        const char* name;
        std::function<void(LU_Edge&)> apply;
        modeltest::Point start;
        modeltest::Point end;
    };
    // acos(0) = π/2, a quarter turn.
    const double turn = std::acos(0.0);
    // From (0,0,0)–(1,0,0): translating by (1,2,3) gives (1,2,3)–(2,2,3); a quarter turn about z
    // takes (1,0,0) to (0,1,0), about y to (0,0,−1), and about x leaves it in place.
    const std::vector<Case> cases{
        {"Transform", [](LU_Edge& e) { e.Transform(Matrix4x4::Translation(1, 2, 3)); }, {1, 2, 3}, {2, 2, 3}},
        {"Translate", [](LU_Edge& e) { e.Translate(1, 2, 3); }, {1, 2, 3}, {2, 2, 3}},
        {"RotateZ", [turn](LU_Edge& e) { e.RotateZ(turn); }, {0, 0, 0}, {0, 1, 0}},
        {"RotateY", [turn](LU_Edge& e) { e.RotateY(turn); }, {0, 0, 0}, {0, 0, -1}},
        {"RotateX", [turn](LU_Edge& e) { e.RotateX(turn); }, {0, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        // Labels any failure inside this loop with the case name.
        SCOPED_TRACE(c.name);
        // A fresh edge per case, so the transforms do not add up across cases.
        LU_Edge edge(Vertex(0, 0, 0), Vertex(1, 0, 0), 1, false);
        c.apply(edge);
        // The default tolerance of 1e-12 absorbs the rounding of sin and cos at π/2.
        ExpectAt(*edge.GetVertex(false), c.start);
        ExpectAt(*edge.GetVertex(true), c.end);
    }
}

// Items are shared: translating both edges at a shared corner moves that corner twice.
TEST(LuEdge, SharedVertexMovesOncePerEdge) {
    const LU_VertexPtr corner = Vertex(0, 0, 0);
    const LU_EdgePtr a = EdgeBetween(Vertex(-1, 0, 0), corner);
    const LU_EdgePtr b = EdgeBetween(corner, Vertex(0, 1, 0));
    a->Translate(1, 0, 0);
    b->Translate(1, 0, 0);
    // The corner is moved once by each edge: 0 → 1 → 2 along x, while the outer ends move once
    // each, −1 → 0 and (0,1,0) → (1,1,0).
    ExpectAt(*corner, {2, 0, 0}, 0.0);
    ExpectAt(*a->GetVertex(false), {0, 0, 0}, 0.0);
    ExpectAt(*b->GetVertex(true), {1, 1, 0}, 0.0);
}

} // namespace
