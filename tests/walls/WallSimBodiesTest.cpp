// The simulated host's 3D model: bodies handed out as a 3D engine does, closed, with shared edges, signed
// normals and hole contours; and the answers for bodies that are gone or cannot be built.

#include "WallTestSupport.hpp"

#include <map>

using namespace walltest;

namespace {

// A unit normal and Newell's direction of a polygon agree to this.
constexpr double NormalTolerance = 1e-9;

API_Coord3D Vertex(const HostBody& b, Int32 index) {
    const API_VertType& v = b.vertices[static_cast<std::size_t>(index - 1)];
    return {v.x, v.y, v.z};
}

// The start vertex of a signed edge reference in the polygon's direction.
Int32 StartOf(const HostBody& b, Int32 ref) {
    const API_EdgeType& e = b.edges[static_cast<std::size_t>(std::abs(ref) - 1)];
    return ref > 0 ? e.vert1 : e.vert2;
}

std::vector<std::vector<Int32>> Contours(const HostBody& b, const API_PgonType& p) {
    std::vector<std::vector<Int32>> contours(1);
    for (Int32 k = p.fpedg; k <= p.lpedg; ++k) {
        const Int32 r = b.refs[static_cast<std::size_t>(k - 1)];
        if (r == 0)
            contours.emplace_back();
        else
            contours.back().push_back(r);
    }
    return contours;
}

API_Coord3D Newell(const HostBody& b, const std::vector<Int32>& contour) {
    API_Coord3D n{0, 0, 0};
    for (std::size_t i = 0; i < contour.size(); ++i) {
        const API_Coord3D p = Vertex(b, StartOf(b, contour[i]));
        const API_Coord3D q = Vertex(b, StartOf(b, contour[(i + 1) % contour.size()]));
        n.x += (p.y - q.y) * (p.z + q.z);
        n.y += (p.z - q.z) * (p.x + q.x);
        n.z += (p.x - q.x) * (p.y + q.y);
    }
    return n;
}

// A closed solid as a 3D engine hands it out: every edge between two polygons, named forwards by one and
// backwards by the other; contours that run on (each edge starts where the one before ends); a normal
// for every polygon that faces the way its outer contour turns, and holes that turn the other way.
void ExpectClosedSolid(const HostBody& b, const std::string& name) {
    const double identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(b.body.tranmat[i], identity[i]) << name;
    std::map<Int32, std::pair<int, int>> uses; // edge → (forwards, backwards)
    for (Int32 j = 0; j < static_cast<Int32>(b.polygons.size()); ++j) {
        const API_PgonType& p = b.polygons[static_cast<std::size_t>(j)];
        ASSERT_TRUE(p.iVect != 0 && std::abs(p.iVect) <= b.body.nVect) << name;
        ASSERT_TRUE(p.fpedg >= 1 && p.lpedg <= b.body.nPedg && p.fpedg <= p.lpedg) << name;
        const API_VectType& v = b.normals[static_cast<std::size_t>(std::abs(p.iVect) - 1)];
        const double sign = p.iVect > 0 ? 1.0 : -1.0;
        const auto contours = Contours(b, p);
        for (std::size_t c = 0; c < contours.size(); ++c) {
            const auto& contour = contours[c];
            ASSERT_GE(contour.size(), 3u) << name;
            for (std::size_t i = 0; i < contour.size(); ++i) {
                const Int32 r = contour[i];
                ASSERT_LE(std::abs(r), b.body.nEdge) << name;
                const API_EdgeType& e = b.edges[static_cast<std::size_t>(std::abs(r) - 1)];
                EXPECT_EQ(r > 0 ? e.vert2 : e.vert1, StartOf(b, contour[(i + 1) % contour.size()])) << name;
                EXPECT_TRUE(e.pgon1 == j + 1 || e.pgon2 == j + 1) << name;
                (r > 0 ? uses[std::abs(r)].first : uses[std::abs(r)].second) += 1;
            }
            const API_Coord3D n = Newell(b, contour);
            const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            const double along = sign * (n.x * v.x + n.y * v.y + n.z * v.z) / length;
            EXPECT_NEAR(along, c == 0 ? 1.0 : -1.0, NormalTolerance) << name << " polygon " << j + 1;
        }
    }
    ASSERT_EQ(static_cast<Int32>(uses.size()), b.body.nEdge) << name << ": every edge is used";
    for (const auto& [edge, count] : uses)
        EXPECT_TRUE(count.first == 1 && count.second == 1) << name << " edge " << edge;
}

int HoleCount(const HostBody& b) {
    int holes = 0;
    for (const API_PgonType& p : b.polygons)
        holes += static_cast<int>(Contours(b, p).size()) - 1;
    return holes;
}

class WallSimBodies : public ::testing::Test {
protected:
    testkit::TestHost t{false};
};

struct SolidCase {
    const char* name;
    std::vector<std::string> elements; // the first is the one looked at
    int polygons;
    int holes;
    double zMin;
    double zMax;
};

// Each case builds its own project.
TEST(WallSimBodyCases, BodiesAreClosedSolidsWithSharedEdges) {
    const SolidCase cases[] = {
        {"plain wall", {Wall("w", {0, 0}, {5, 0})}, 6, 0, 0, 3},
        {"window", {Wall("w", {0, 0}, {5, 0}), Opening("o", "window", "w", 1, 1.2, 1, 0.9)}, 10, 2, 0, 3},
        {"door", {Wall("w", {0, 0}, {5, 0}), Opening("o", "door", "w", 1, 0.9, 2.1, 0)}, 10, 0, 0, 3},
        {"full height", {Wall("w", {0, 0}, {5, 0}), Opening("o", "door", "w", 1, 0.9, 3, 0)}, 12, 0, 0, 3},
        {"window and door",
         {Wall("w", {0, 0}, {5, 0}), Opening("o", "window", "w", 3, 1, 1, 1),
          Opening("d", "door", "w", 1, 0.9, 2.1, 0)},
         14,
         2,
         0,
         3},
        {"mitred", {Wall("w", {0, 0}, {5, 0}), Wall("c", {5, 0}, {5, 4})}, 6, 0, 0, 3},
        {"butting",
         {Wall("w", {2.5, -3}, {2.5, 0}, "\"thickness\": 0.2"), Wall("a", {0, 0}, {5, 0})},
         6,
         0,
         0,
         3},
        {"turned", {Wall("w", {1, 2}, {4, 6}, "\"offset\": 0.1, \"flipped\": true")}, 6, 0, 0, 3},
        {"slanted",
         {Wall("w", {0, 0}, {5, 0}, "\"slant\": [1.5, 1.6415926535897931]"),
          Opening("o", "window", "w", 1, 1, 1, 1)},
         10,
         2,
         0,
         3},
        {"curved", {Wall("w", {0, 0}, {4, 0}, "\"arc\": 1.2")}, 2 + 2 * 7 + 2, 0, 0, 3},
        {"story and base", {Wall("w", {0, 0}, {5, 0}, "\"story\": 1, \"baseOffset\": 0.5")}, 6, 0, 3.5, 6.5},
        {"slab",
         {R"({"id": "s", "type": "slab", "thickness": 0.2, "outline": [[0, 0], [4, 0], [4, 3], [0, 3]],
                    "holes": [[[1, 1], [2, 1], [2, 2], [1, 2]]]})"},
         10,
         2,
         -0.2,
         0},
        {"slab arc",
         {R"({"id": "s", "type": "slab", "outline": [[0, 0], [4, 0], [4, 3], [0, 3]],
                        "arcs": [{"from": 2, "to": 3, "angle": 0.5}]})"},
         3 + 3 + 2,
         0,
         -0.2,
         0},
        {"column",
         {R"({"id": "k", "type": "column", "at": [1, 1], "width": 0.4, "height": 2.5})"},
         6,
         0,
         0,
         2.5},
    };
    for (const SolidCase& c : cases) {
        testkit::TestHost h(false);
        h.SetStories({{0, 0.0}, {1, 3.0}});
        API_Guid first{};
        for (std::size_t i = 0; i < c.elements.size(); ++i) {
            const API_Guid g = h.Add(c.elements[i]);
            if (i == 0)
                first = g;
        }
        const HostBody b = ReadOnlyBody(first);
        ExpectClosedSolid(b, c.name);
        EXPECT_EQ(b.body.nPgon, c.polygons) << c.name;
        EXPECT_EQ(HoleCount(b), c.holes) << c.name;
        double zMin = 1e300, zMax = -1e300;
        for (const auto& v : b.vertices) {
            zMin = std::min(zMin, v.z);
            zMax = std::max(zMax, v.z);
        }
        EXPECT_DOUBLE_EQ(zMin, c.zMin) << c.name;
        EXPECT_DOUBLE_EQ(zMax, c.zMax) << c.name;
    }
}

TEST_F(WallSimBodies, TheTwoSidesShareOneNormalWithOppositeSigns) {
    const HostBody b = ReadOnlyBody(t.Add(Wall("w", {0, 0}, {5, 0})));
    std::map<int, std::vector<Int32>> byAxis; // normal indices of the faces along ±y
    for (const API_PgonType& p : b.polygons) {
        const API_VectType& v = b.normals[static_cast<std::size_t>(std::abs(p.iVect) - 1)];
        if (std::fabs(v.y) == 1.0)
            byAxis[0].push_back(p.iVect);
    }
    ASSERT_EQ(byAxis[0].size(), 2u);
    EXPECT_EQ(byAxis[0][0], -byAxis[0][1]);
}

TEST_F(WallSimBodies, VerticesAreInModelCoordinates) {
    const HostBody b = ReadOnlyBody(t.Add(Wall("w", {10, 20}, {10, 25})));
    for (const auto& v : b.vertices) {
        EXPECT_TRUE(v.x >= 10 - RoundingTolerance && v.x <= 10.3 + RoundingTolerance) << v.x;
        EXPECT_TRUE(v.y >= 20 - RoundingTolerance && v.y <= 25 + RoundingTolerance) << v.y;
    }
}

TEST_F(WallSimBodies, ABodyIsGoneWhenItsElementOrANeighbourChanges) {
    const API_Guid a = t.Add(Wall("a", {0, 0}, {5, 0}));
    const API_Guid c = t.Add(Wall("c", {5, 0}, {5, 4}));
    API_ElemInfo3D first{}, again{};
    ASSERT_EQ(Info3D(a, &first), NoError);
    ASSERT_EQ(Info3D(a, &again), NoError);
    EXPECT_EQ(again.fbody, first.fbody) << "an unchanged element keeps its bodies";

    API_Component3D comp{};
    t.Get("c").record.wall.endC = {6, 4}; // turns a's mitre
    EXPECT_EQ(RequestComponent(API_BodyID, first.fbody, &comp), APIERR_DELETED);
    EXPECT_EQ(RequestComponent(API_VertID, 1, &comp), APIERR_GENERAL) << "no body selected";
    ASSERT_EQ(Info3D(a, &again), NoError);
    EXPECT_GT(again.fbody, first.lbody);
    EXPECT_EQ(RequestComponent(API_BodyID, again.fbody, &comp), NoError);
    EXPECT_EQ(RequestComponent(API_VertID, comp.body.nVert + 1, &comp), APIERR_BADINDEX);

    t.Project().Remove(c);
    t.Project().Remove(a);
    EXPECT_EQ(Info3D(a, &again), APIERR_DELETED);
    EXPECT_EQ(RequestComponent(API_BodyID, first.fbody, &comp), APIERR_DELETED);
    EXPECT_EQ(Info3D(sim::Project::GuidForId("never"), &again), APIERR_BADID);
    EXPECT_EQ(RequestComponent(API_BodyID, 999, &comp), APIERR_BADINDEX);
}

TEST(WallSimBodyCases, WhatTheHostCannotBuildIsRefused) {
    struct Case {
        const char* name;
        std::vector<std::string> elements;
        GSErrCode expected;
    };
    const Case cases[] = {
        {"window element",
         {Wall("w", {0, 0}, {5, 0}), Opening("x", "window", "w", 1, 1, 1, 1)},
         APIERR_NOTSUPPORTED},
        {"curved with window",
         {Wall("x", {0, 0}, {5, 0}, "\"arc\": 0.5"), Opening("o", "window", "x", 1, 1, 1, 1)},
         APIERR_NOTSUPPORTED},
        {"opening at the end",
         {Wall("x", {0, 0}, {5, 0}), Opening("o", "window", "x", 0, 1, 1, 1)},
         APIERR_NOTSUPPORTED},
        {"openings side by side",
         {Wall("x", {0, 0}, {5, 0}), Opening("o", "window", "x", 1, 1, 1, 1),
          Opening("p", "window", "x", 2, 1, 1, 1)},
         APIERR_NOTSUPPORTED},
        {"slants meeting", {Wall("x", {0, 0}, {5, 0}, "\"slant\": [1.0, 1.0]")}, APIERR_NOTSUPPORTED},
    };
    for (const Case& c : cases) {
        testkit::TestHost h(false);
        for (const auto& e : c.elements)
            h.Add(e);
        API_ElemInfo3D info{};
        EXPECT_EQ(Info3D(h.GuidOf("x"), &info), c.expected) << c.name;
    }
    // A wall of no length is no scene's: it is described with a length and built without one.
    testkit::TestHost h(false);
    h.Add(Wall("x", {5, 0}, {6, 0}), [](sim::Element& e) { e.record.wall.endC = e.record.wall.begC; });
    API_ElemInfo3D info{};
    EXPECT_EQ(Info3D(h.GuidOf("x"), &info), APIERR_NO3D) << "zero length";
}

} // namespace
