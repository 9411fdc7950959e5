// The pieces the wall body builder stands on: differences of polygons whose corners go back onto the
// exact coordinates that made them, and faces joined into a closed body (corners on other faces' edges
// split them; a line where a body touches itself gets one edge per wedge).

#include "BodyChecks.hpp"

#include "sim/bodies/ExactClip.hpp"
#include "sim/bodies/FaceAssembly.hpp"

#include "api/APIErrors.hpp"

#include <set>

using namespace bodycheck;

namespace {

std::set<double> Coordinates(const std::vector<sim::Region2>& regions, bool x) {
    std::set<double> values;
    for (const sim::Region2& r : regions)
        for (const sim::Ring2& ring : r.rings)
            for (const sim::Point2& p : ring)
                values.insert(x ? p.x : p.y);
    return values;
}

TEST(ExactClip, CornersGoBackOntoTheValuesThatMadeThem) {
    const double third = 1.0 / 3.0, tenth = 0.1, seventh = 1.0 / 7.0;
    std::vector<sim::Region2> regions;
    ASSERT_TRUE(sim::Difference({{{0, 0}, {third, 0}, {third, 1}, {0, 1}}},
                                {{{tenth, seventh}, {0.2, seventh}, {0.2, 0.7}, {tenth, 0.7}},
                                 {{0.3, 0.5}, {0.5, 0.5}, {0.5, 1.5}, {0.3, 1.5}}},
                                &regions));
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions.front().rings.size(), 2u) << "a notch and a hole";
    EXPECT_EQ(Coordinates(regions, true), (std::set<double>{0, tenth, 0.2, 0.3, third}));
    EXPECT_EQ(Coordinates(regions, false), (std::set<double>{0, seventh, 0.5, 0.7, 1}));
}

TEST(ExactClip, AnIslandInsideAHoleIsARegionOfItsOwn) {
    std::vector<sim::Region2> regions;
    // A square less a frame (a ring with a hole that turns the other way): an outer frame and an island.
    ASSERT_TRUE(sim::Difference({{{0, 0}, {5, 0}, {5, 5}, {0, 5}}},
                                {{{1, 1}, {4, 1}, {4, 4}, {1, 4}}, {{2, 2}, {2, 3}, {3, 3}, {3, 2}}},
                                &regions));
    ASSERT_EQ(regions.size(), 2u);
    std::multiset<std::size_t> contours;
    for (const sim::Region2& r : regions)
        contours.insert(r.rings.size());
    EXPECT_EQ(contours, (std::multiset<std::size_t>{1, 2})) << "the frame with its hole, and the island";
}

TEST(ExactClip, ACornerWithoutExactValuesIsNoResult) {
    std::vector<sim::Region2> regions;
    // A slanting edge crosses the cut: the crossing has no input coordinate to go back to.
    EXPECT_FALSE(sim::Difference({{{0, 0}, {4, 0}, {0, 4}}}, {{{1, 1}, {5, 1}, {5, 2}, {1, 2}}}, &regions));
    EXPECT_FALSE(sim::Difference({{{0, 0}, {1e12, 0}, {1e12, 1}}}, {}, &regions)) << "beyond the grid";
}

// The faces of the box [0, 2] x [0, 1] x [0, 1], its top in two halves.
sim::FaceAssembly SplitTopBox(bool withBottom) {
    sim::FaceAssembly f;
    auto v = [&f](double x, double y, double z) { return f.Vertex({x, y, z}); };
    if (withBottom)
        f.AddFace({{v(0, 0, 0), v(2, 0, 0), v(2, 1, 0), v(0, 1, 0)}}, {0, 0, -1}, true);
    f.AddFace({{v(0, 0, 1), v(1, 0, 1), v(1, 1, 1), v(0, 1, 1)}}, {0, 0, 1}, true);
    f.AddFace({{v(1, 0, 1), v(2, 0, 1), v(2, 1, 1), v(1, 1, 1)}}, {0, 0, 1}, true);
    f.AddFace({{v(0, 0, 0), v(2, 0, 0), v(2, 0, 1), v(0, 0, 1)}}, {0, -1, 0}); // runs past (1, 0, 1)
    f.AddFace({{v(0, 1, 0), v(2, 1, 0), v(2, 1, 1), v(0, 1, 1)}}, {0, 1, 0});  // and past (1, 1, 1)
    f.AddFace({{v(0, 0, 0), v(0, 1, 0), v(0, 1, 1), v(0, 0, 1)}}, {-1, 0, 0});
    f.AddFace({{v(2, 0, 0), v(2, 1, 0), v(2, 1, 1), v(2, 0, 1)}}, {1, 0, 0});
    return f;
}

TEST(FaceAssembly, EdgesThatRunPastACornerAreSplitThere) {
    sim::FaceAssembly f = SplitTopBox(true);
    sim::Mesh3D mesh;
    ASSERT_EQ(f.Finish(&mesh), NoError);
    const HostBody b = ReadMesh(mesh);
    ExpectClosedSolid(b, "split top");
    EXPECT_EQ(b.body.nVert, 10);
    EXPECT_EQ(b.body.nPgon, 7);
    EXPECT_NEAR(Volume(b), 2.0, 1e-12);
}

TEST(FaceAssembly, AnOpenBodyIsRefusedAndLeavesTheMeshAlone) {
    sim::FaceAssembly f = SplitTopBox(false);
    sim::Mesh3D mesh;
    EXPECT_EQ(f.Finish(&mesh), APIERR_NOTSUPPORTED);
    EXPECT_EQ(mesh.PolygonCount(), 0);
    EXPECT_EQ(mesh.VertexCount(), 0);
}

TEST(FaceAssembly, OnePositionIsOneVertex) {
    sim::FaceAssembly f;
    EXPECT_EQ(f.Vertex({0.0, 1.0, 2.0}), f.Vertex({-0.0, 1.0, 2.0}));
    EXPECT_NE(f.Vertex({0.0, 1.0, 2.0}), f.Vertex({0.0, 1.0, std::nextafter(2.0, 3.0)}));
}

// Two boxes that touch along the line x = 1, z = 1: [0, 1] x [0, 1] x [0, 1] and [1, 2] x [0, 1] x [1, 2].
TEST(FaceAssembly, ALineWhereTheBodyTouchesItselfHasAnEdgePerWedge) {
    sim::FaceAssembly f;
    auto box = [&f](double x0, double z0) {
        auto v = [&f](double x, double y, double z) { return f.Vertex({x, y, z}); };
        const double x1 = x0 + 1, z1 = z0 + 1;
        f.AddFace({{v(x0, 0, z0), v(x1, 0, z0), v(x1, 1, z0), v(x0, 1, z0)}}, {0, 0, -1});
        f.AddFace({{v(x0, 0, z1), v(x1, 0, z1), v(x1, 1, z1), v(x0, 1, z1)}}, {0, 0, 1});
        f.AddFace({{v(x0, 0, z0), v(x1, 0, z0), v(x1, 0, z1), v(x0, 0, z1)}}, {0, -1, 0});
        f.AddFace({{v(x0, 1, z0), v(x1, 1, z0), v(x1, 1, z1), v(x0, 1, z1)}}, {0, 1, 0});
        f.AddFace({{v(x0, 0, z0), v(x0, 1, z0), v(x0, 1, z1), v(x0, 0, z1)}}, {-1, 0, 0});
        f.AddFace({{v(x1, 0, z0), v(x1, 1, z0), v(x1, 1, z1), v(x1, 0, z1)}}, {1, 0, 0});
    };
    box(0, 0);
    box(1, 1);
    sim::Mesh3D mesh;
    ASSERT_EQ(f.Finish(&mesh), NoError);
    const HostBody b = ReadMesh(mesh);
    ExpectClosedSolid(b, "touching boxes");
    EXPECT_EQ(b.body.nVert, 14);
    EXPECT_EQ(b.body.nEdge, 24) << "twelve edges a box: the shared line counts twice";
    // Each of the two edges on the shared line lies between two faces of one box.
    for (const API_EdgeType& e : b.edges) {
        const API_Coord3D p = Vertex(b, e.vert1), q = Vertex(b, e.vert2);
        if (p.x != 1 || q.x != 1 || p.z != 1 || q.z != 1)
            continue;
        // The first box's faces have their centres where x + z < 2, the second box's where x + z > 2.
        auto inFirstBox = [&b](Int32 polygon) {
            double sum = 0;
            const auto points =
                ContourPoints(b, Contours(b, b.polygons[static_cast<std::size_t>(polygon - 1)]).front());
            for (const API_Coord3D& c : points)
                sum += c.x + c.z;
            return sum / static_cast<double>(points.size()) < 2;
        };
        EXPECT_EQ(inFirstBox(e.pgon1), inFirstBox(e.pgon2)) << "faces of one box";
    }
    EXPECT_NEAR(Volume(b), 2.0, 1e-12);
}

} // namespace
