// The simulated host's 3D model: bodies handed out as a 3D engine does, closed, with shared edges, signed
// normals and hole contours; and the answers for bodies that are gone or cannot be built.

#include "BodyChecks.hpp"
#include "WallTestSupport.hpp"

#include <map>
#include <set>

using namespace walltest;

namespace {

using bodycheck::ExpectClosedSolid;
using bodycheck::HoleCount;

// Each test gets a fresh host `t`. Tests that must not share a project across cases build their
// own `TestHost` inside the loop instead.
class WallSimBodies : public ::testing::Test {
protected:
    testkit::TestHost t{false};
};

// One expected body per case: `polygons` is checked against `body.nPgon` and `holes` against
// `HoleCount`. `zMin` and `zMax` bound the z of every vertex and are compared with
// `EXPECT_DOUBLE_EQ`.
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
    // Polygon counts are written as sums where the body is built from segments. For example,
    // "curved with window" is 2 * (6 + 3 * 2) + 2 + 2 + 2 + 2 = 32. "story and base" sits on story
    // 1 at 3.0 raised by 0.5, so z runs from 3.5 to 3.5 + 3 = 6.5. Both slab cases lie below their
    // level, from -0.2 to 0.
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
        // Nine segments a side, the three under the window cut in two; two reveals, sill and head.
        {"curved with window",
         {Wall("w", {0, 0}, {4, 0}, "\"arc\": 1.2"), Opening("o", "window", "w", 1, 1, 1, 1)},
         2 * (6 + 3 * 2) + 2 + 2 + 2 + 2,
         0,
         0,
         3},
        {"transom on a door",
         {Wall("w", {0, 0}, {5, 0}), Opening("d", "door", "w", 1, 0.9, 2.1, 0),
          Opening("t", "window", "w", 1, 0.9, 0.4, 2.1)},
         10,
         0,
         0,
         3},
        {"touching windows",
         {Wall("w", {0, 0}, {5, 0}), Opening("a", "window", "w", 1, 1, 1, 1),
          Opening("b", "window", "w", 2, 1, 1, 1)},
         10,
         2,
         0,
         3},
        {"overlapping windows",
         {Wall("w", {0, 0}, {5, 0}), Opening("a", "window", "w", 1, 1.5, 1, 1),
          Opening("b", "window", "w", 2, 1, 1, 1.5)},
         14,
         2,
         0,
         3},
        {"window at the begin end",
         {Wall("w", {0, 0}, {5, 0}), Opening("o", "window", "w", 0, 1, 1, 1)},
         10,
         0,
         0,
         3},
        {"window at the end end",
         {Wall("w", {0, 0}, {5, 0}), Opening("o", "window", "w", 4, 1, 1, 1)},
         10,
         0,
         0,
         3},
        {"window reaching the top",
         {Wall("w", {0, 0}, {5, 0}), Opening("o", "window", "w", 1, 1, 1, 2)},
         10,
         0,
         0,
         3},
        {"window in a mitred corner",
         {Wall("w", {0, 0}, {5, 0}), Wall("c", {5, 0}, {5, 4}), Opening("o", "window", "w", 4.5, 0.5, 1, 1)},
         10,
         1,
         0,
         3},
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
    // A new host per case keeps a case's walls from joining or overlapping the walls of earlier
    // cases, since many of them share the line from (0, 0) to (5, 0).
    for (const SolidCase& c : cases) {
        testkit::TestHost h(false);
        // Story 1 at elevation 3.0 is what puts the "story and base" wall at 3.5.
        h.SetStories({{0, 0.0}, {1, 3.0}});
        API_Guid first{};
        for (std::size_t i = 0; i < c.elements.size(); ++i) {
            // Only the first element's guid is kept, because its body is the one checked. Openings
            // and neighbouring walls added after it only change its shape.
            const API_Guid g = h.Add(c.elements[i]);
            if (i == 0)
                first = g;
        }
        const HostBody b = ReadOnlyBody(first);
        ExpectClosedSolid(b, c.name);
        EXPECT_EQ(b.body.nPgon, c.polygons) << c.name;
        EXPECT_EQ(HoleCount(b), c.holes) << c.name;
        // The bounds start at ±1e300, so the first vertex sets both. A body with no vertices would
        // leave them there and fail both checks.
        double zMin = 1e300, zMax = -1e300;
        for (const auto& v : b.vertices) {
            zMin = std::min(zMin, v.z);
            zMax = std::max(zMax, v.z);
        }
        EXPECT_DOUBLE_EQ(zMin, c.zMin) << c.name;
        EXPECT_DOUBLE_EQ(zMax, c.zMax) << c.name;
    }
}

// The faces of both sides, whole or cut around openings, name one normal vector with opposite signs.
TEST(WallSimBodyCases, TheTwoSidesShareOneNormalWithOppositeSigns) {
    // Each case is a single wall "w" running from `begin` to `end`, plus openings hosted by it.
    const struct {
        const char* name;
        P2 begin;
        P2 end;
        std::vector<std::string> openings;
    } cases[] = {
        {"plain", {0, 0}, {5, 0}, {}},
        {"turned, with a door and a window",
         {1, 2},
         {4, 6},
         {Opening("d", "door", "w", 1, 0.9, 2.1, 0), Opening("o", "window", "w", 3, 1, 1, 1)}},
    };
    for (const auto& c : cases) {
        testkit::TestHost h(false);
        const API_Guid wall = h.Add(Wall("w", c.begin, c.end));
        for (const std::string& o : c.openings)
            h.Add(o);
        const HostBody b = ReadOnlyBody(wall);
        // `left` is the unit vector turned 90° counterclockwise from the wall's direction. For (1,
        // 2) to (4, 6) the length is 5 and `left` is (-0.8, 0.6).
        const double length = std::hypot(c.end.x - c.begin.x, c.end.y - c.begin.y);
        const API_Coord left{-(c.end.y - c.begin.y) / length, (c.end.x - c.begin.x) / length};
        std::set<Int32> sides; // the normal indices of faces along either side
        for (const API_PgonType& p : b.polygons) {
            // `iVect` is a signed, one-based index into `normals`: its absolute value minus one
            // picks the vector and its sign picks the direction.
            const API_VectType& v = b.normals[static_cast<std::size_t>(std::abs(p.iVect) - 1)];
            // Only faces whose normal is parallel to `left` to within 1e-12 are kept, which are
            // the faces along the two sides. End faces, reveals, top and bottom are perpendicular
            // to it and drop out.
            if (std::fabs(std::fabs(v.x * left.x + v.y * left.y) - 1.0) < 1e-12)
                sides.insert(p.iVect);
        }
        // Exactly two distinct signed indices means every side face, whole or cut around an
        // opening, refers to the same normal. The set's order puts the negative index first and
        // the positive one last.
        ASSERT_EQ(sides.size(), 2u) << c.name;
        EXPECT_EQ(*sides.begin(), -*sides.rbegin()) << c.name;
    }
}

TEST_F(WallSimBodies, VerticesAreInModelCoordinates) {
    // A wall from (10, 20) to (10, 25) runs along +y, and its 0.3 thickness lies on its right,
    // toward +x. So x must stay within 10 to 10.3 and y within 20 to 25.
    const HostBody b = ReadOnlyBody(t.Add(Wall("w", {10, 20}, {10, 25})));
    for (const auto& v : b.vertices) {
        EXPECT_TRUE(v.x >= 10 - RoundingTolerance && v.x <= 10.3 + RoundingTolerance) << v.x;
        EXPECT_TRUE(v.y >= 20 - RoundingTolerance && v.y <= 25 + RoundingTolerance) << v.y;
    }
}

TEST_F(WallSimBodies, ABodyIsGoneWhenItsElementOrANeighbourChanges) {
    // The two walls meet at (5, 0), so a's body depends on c through the mitre.
    const API_Guid a = t.Add(Wall("a", {0, 0}, {5, 0}));
    const API_Guid c = t.Add(Wall("c", {5, 0}, {5, 4}));
    API_ElemInfo3D first{}, again{};
    ASSERT_EQ(Info3D(a, &first), NoError);
    ASSERT_EQ(Info3D(a, &again), NoError);
    EXPECT_EQ(again.fbody, first.fbody) << "an unchanged element keeps its bodies";

    API_Component3D comp{};
    t.Get("c").record.wall.endC = {6, 4}; // turns a's mitre
    // Once the edit rebuilds a, its old body id reports `APIERR_DELETED` instead of a body.
    EXPECT_EQ(RequestComponent(API_BodyID, first.fbody, &comp), APIERR_DELETED);
    // The failed body request leaves no body selected, so a vertex request has nothing to index
    // into.
    EXPECT_EQ(RequestComponent(API_VertID, 1, &comp), APIERR_GENERAL) << "no body selected";
    ASSERT_EQ(Info3D(a, &again), NoError);
    // Rebuilt bodies get ids above every id a had before, so old and new ids never collide.
    EXPECT_GT(again.fbody, first.lbody);
    EXPECT_EQ(RequestComponent(API_BodyID, again.fbody, &comp), NoError);
    // One past the selected body's last vertex is out of range.
    EXPECT_EQ(RequestComponent(API_VertID, comp.body.nVert + 1, &comp), APIERR_BADINDEX);

    t.Project().Remove(c);
    t.Project().Remove(a);
    // A removed element gives `APIERR_DELETED`, while a guid that was never added gives
    // `APIERR_BADID`. Likewise, a body id that was handed out and then dropped differs from one
    // that never existed (999), which gives `APIERR_BADINDEX`.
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
        {"curved and slanted",
         {Wall("x", {0, 0}, {5, 0}, "\"arc\": 0.5, \"slant\": [1.5, 1.6]")},
         APIERR_NOTSUPPORTED},
        {"slanted, an opening at its end",
         {Wall("x", {0, 0}, {5, 0}, "\"slant\": [1.5, 1.6]"), Opening("o", "window", "x", 0, 1, 1, 1)},
         APIERR_NOTSUPPORTED},
        {"slants meeting", {Wall("x", {0, 0}, {5, 0}, "\"slant\": [1.0, 1.0]")}, APIERR_NOTSUPPORTED},
    };
    // The element checked in every case is the one with id "x". In the first case that is the
    // window itself, not its wall.
    for (const Case& c : cases) {
        testkit::TestHost h(false);
        for (const auto& e : c.elements)
            h.Add(e);
        API_ElemInfo3D info{};
        EXPECT_EQ(Info3D(h.GuidOf("x"), &info), c.expected) << c.name;
    }
    // A wall of no length is no scene's: it is described with a length and built without one.
    testkit::TestHost h(false);
    // The callback moves the end point onto the begin point (5, 0), so the wall is described as 1
    // m long but has no length.
    h.Add(Wall("x", {5, 0}, {6, 0}), [](sim::Element& e) { e.record.wall.endC = e.record.wall.begC; });
    API_ElemInfo3D info{};
    EXPECT_EQ(Info3D(h.GuidOf("x"), &info), APIERR_NO3D) << "zero length";
}

} // namespace
