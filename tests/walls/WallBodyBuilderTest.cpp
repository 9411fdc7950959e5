// Wall bodies built straight from a footprint and openings: openings that touch, overlap, stand on each
// other or reach the wall's ends, base and top; footprints of five and six corners; slanted walls with a
// mitred end; curved walls whose segments break at their openings; and what the builder refuses.

#include "BodyChecks.hpp"

#include "sim/bodies/Arcs.hpp"
#include "sim/cache/Bodies.hpp"
#include "sim/walls/WallBody.hpp"

#include "api/APIErrors.hpp"

#include <polyclipping/clipper.hpp>

using namespace bodycheck;
using sim::OpeningCut;
using sim::PlanEdge;
using walltest::P2;

namespace {

constexpr double Height = 3.0;
constexpr double Thickness = 0.3;
// Sums of a few hundred products of short decimal lengths agree to this.
constexpr double Exact = 1e-9;
constexpr double HalfPi = 1.5707963267948966;

// A wall along x from (0, 0), 0.3 thick, its reference line in the middle: s = y from -0.15 to 0.15.
API_WallType StraightWall(double length) {
    API_WallType w{};
    w.begC = {0.0, 0.0};
    w.endC = {length, 0.0};
    w.thickness = Thickness;
    w.offset = Thickness / 2.0;
    w.height = Height;
    w.slantAlpha = w.slantBeta = HalfPi;
    return w;
}

sim::WallPlan Plan(const std::vector<P2>& ring, const std::vector<PlanEdge>& kinds) {
    sim::WallPlan plan;
    for (const P2& p : ring)
        plan.ring.push_back({p.x, p.y});
    plan.edges = kinds;
    return plan;
}

sim::WallPlan Rectangle(double length) {
    return Plan({{0, -0.15}, {length, -0.15}, {length, 0.15}, {0, 0.15}},
                {PlanEdge::Lo, PlanEdge::End, PlanEdge::Hi, PlanEdge::Begin});
}

struct Built {
    GSErrCode err = NoError;
    HostBody body;
};

Built Build(const API_WallType& w, const sim::WallPlan& plan, const std::vector<OpeningCut>& openings) {
    sim::Mesh3D mesh;
    Built b;
    b.err = sim::BuildWallBody(w, plan, 0.0, openings, &mesh);
    if (b.err == NoError)
        b.body = ReadMesh(mesh);
    else
        EXPECT_EQ(mesh.PolygonCount(), 0) << "a refused body leaves the mesh as it was";
    return b;
}

// The area of the union of the openings' rectangles within [0, length] x [0, height], by Clipper.
double UnionArea(const std::vector<OpeningCut>& openings, double length) {
    auto g = [](double v) { return static_cast<ClipperLib::cInt>(std::llround(v * 1e6)); };
    ClipperLib::Paths rects, inside;
    for (const OpeningCut& o : openings)
        rects.push_back({{g(o.at), g(o.sill)},
                         {g(o.at + o.width), g(o.sill)},
                         {g(o.at + o.width), g(o.sill + o.height)},
                         {g(o.at), g(o.sill + o.height)}});
    ClipperLib::Clipper c;
    c.AddPaths(rects, ClipperLib::ptSubject, true);
    c.AddPath({{g(0), g(0)}, {g(length), g(0)}, {g(length), g(Height)}, {g(0), g(Height)}},
              ClipperLib::ptClip, true);
    c.Execute(ClipperLib::ctIntersection, inside, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    double area = 0.0;
    for (const auto& p : inside)
        area += ClipperLib::Area(p);
    return area * 1e-12;
}

// ---- openings in a plain wall

struct OpeningsCase {
    const char* name;
    std::vector<OpeningCut> openings; // at, width, sill, height
    int polygons;
    int holes;
    int sidePieces; // polygons on each side
};

TEST(WallBodyOpenings, SidesAreTheFaceLessTheUnionOfTheOpenings) {
    const OpeningsCase cases[] = {
        {"none", {}, 6, 0, 1},
        {"transom on a door", {{1, 0.9, 0, 2.1}, {1, 0.9, 2.1, 0.4}}, 10, 0, 1},
        {"transom wider than the door", {{1, 0.9, 0, 2.1}, {0.8, 1.4, 2.1, 0.4}}, 14, 0, 1},
        {"touching side by side", {{1, 1, 1, 1}, {2, 1, 1, 1}}, 10, 2, 1},
        {"touching, of other heights", {{1, 1, 1, 1}, {2, 1, 0.5, 1.5}}, 12, 2, 1},
        {"overlapping", {{1, 1.5, 1, 1}, {2, 1, 1.5, 1}}, 14, 2, 1},
        {"one inside another", {{1, 2, 0.5, 2}, {1.5, 0.5, 1, 0.5}}, 10, 2, 1},
        {"at the begin end", {{0, 1, 1, 1}}, 10, 0, 1},
        {"at the end end", {{4, 1, 1, 1}}, 10, 0, 1},
        {"partly beyond the end", {{4.5, 1, 1, 1}}, 10, 0, 1},
        {"partly before the begin", {{-0.5, 1, 1, 1}}, 10, 0, 1},
        {"wholly beyond the end", {{6, 1, 1, 1}}, 6, 0, 1},
        {"door at sill 0", {{1, 0.9, 0, 2.1}}, 10, 0, 1},
        {"door at the end", {{4.1, 0.9, 0, 2.1}}, 8, 0, 1},
        {"window reaching the top", {{1, 1, 2, 1}}, 10, 0, 1},
        {"window partly above the top", {{1, 1, 2.5, 1}}, 10, 0, 1},
        {"from base to top", {{1, 1, 0, 3}}, 12, 0, 2},
        {"two from base to top", {{1, 1, 0, 3}, {3, 0.5, 0, 3}}, 18, 0, 3},
        {"touching at a corner", {{1, 1, 1, 1}, {2, 1, 2, 1}}, 14, 2, 1},
        {"within a millionth of the ends", {{1e-7, 0.9999999, 1, 1}, {4, 0.9999999, 1, 1}}, 14, 0, 1},
    };
    for (const OpeningsCase& c : cases) {
        const Built b = Build(StraightWall(5), Rectangle(5), c.openings);
        ASSERT_EQ(b.err, NoError) << c.name;
        ExpectClosedSolid(b.body, c.name);
        EXPECT_EQ(b.body.body.nPgon, c.polygons) << c.name;
        EXPECT_EQ(HoleCount(b.body), c.holes) << c.name;
        const double face = 5 * Height - UnionArea(c.openings, 5);
        EXPECT_NEAR(AreaIn(b.body, {0, 1, 0}, 0.15), face, Exact) << c.name;
        EXPECT_NEAR(AreaIn(b.body, {0, -1, 0}, 0.15), face, Exact) << c.name;
        EXPECT_EQ(PolygonsIn(b.body, {0, 1, 0}, 0.15).size(), static_cast<std::size_t>(c.sidePieces))
            << c.name;
        EXPECT_NEAR(Volume(b.body), face * Thickness, Exact) << c.name;
    }
}

TEST(WallBodyOpenings, AnOpeningOverTheWholeWallLeavesNothing) {
    EXPECT_EQ(Build(StraightWall(5), Rectangle(5), {{-1, 7, -1, 5}}).err, APIERR_NO3D);
}

// A door and its transom make one notch: the reveal on each side runs from the base to the transom's
// head in one face, and no face is left between them.
TEST(WallBodyOpenings, ATransomOnADoorMakesOneNotch) {
    const Built b = Build(StraightWall(5), Rectangle(5), {{1, 0.9, 0, 2.1}, {1, 0.9, 2.1, 0.4}});
    ASSERT_EQ(b.err, NoError);
    for (double x : {1.0, 1.9}) {
        const auto reveals = PolygonsIn(b.body, {x == 1.0 ? 1.0 : -1.0, 0, 0}, x == 1.0 ? 1.0 : -1.9);
        ASSERT_EQ(reveals.size(), 1u) << x;
        EXPECT_NEAR(AreaIn(b.body, {x == 1.0 ? 1.0 : -1.0, 0, 0}, x == 1.0 ? 1.0 : -1.9), 2.5 * Thickness,
                    Exact);
    }
    EXPECT_TRUE(PolygonsIn(b.body, {0, 0, 1}, 2.1).empty() && PolygonsIn(b.body, {0, 0, -1}, 2.1).empty());
    EXPECT_NEAR(AreaIn(b.body, {0, 0, -1}, -2.5), 0.9 * Thickness, Exact) << "the head of the notch";
}

// An opening at an end takes its part of the end face: the end is cut in two.
TEST(WallBodyOpenings, AnOpeningAtAnEndCutsTheEndFace) {
    const Built b = Build(StraightWall(5), Rectangle(5), {{4, 1, 1, 1}});
    ASSERT_EQ(b.err, NoError);
    EXPECT_EQ(PolygonsIn(b.body, {1, 0, 0}, 5).size(), 2u);
    EXPECT_NEAR(AreaIn(b.body, {1, 0, 0}, 5), 2 * Thickness, Exact);
}

// Two openings that touch at a corner leave two wedges of wall meeting along one line across the wall:
// each wedge's two faces share an edge of their own there.
TEST(WallBodyOpenings, OpeningsTouchingAtACornerGiveTheLineTwoEdges) {
    const Built b = Build(StraightWall(5), Rectangle(5), {{1, 1, 1, 1}, {2, 1, 2, 0.5}});
    ASSERT_EQ(b.err, NoError);
    ExpectClosedSolid(b.body, "touching at a corner");
    std::map<std::pair<Int32, Int32>, int> edgesBetween;
    for (const API_EdgeType& e : b.body.edges) {
        const API_Coord3D p = Vertex(b.body, e.vert1), q = Vertex(b.body, e.vert2);
        if (p.x == 2 && q.x == 2 && p.z == 2 && q.z == 2)
            ++edgesBetween[{std::min(e.vert1, e.vert2), std::max(e.vert1, e.vert2)}];
    }
    ASSERT_EQ(edgesBetween.size(), 1u) << "one line across the wall at the corner";
    EXPECT_EQ(edgesBetween.begin()->second, 2);
    // The faces that share an edge bound one wedge: a reveal facing along x and a sill or head facing
    // along z, on the same side of the corner.
    for (const API_EdgeType& e : b.body.edges) {
        const API_Coord3D p = Vertex(b.body, e.vert1), q = Vertex(b.body, e.vert2);
        if (!(p.x == 2 && q.x == 2 && p.z == 2 && q.z == 2))
            continue;
        const API_Coord3D n1 = NormalOf(b.body, b.body.polygons[static_cast<std::size_t>(e.pgon1 - 1)]);
        const API_Coord3D n2 = NormalOf(b.body, b.body.polygons[static_cast<std::size_t>(e.pgon2 - 1)]);
        const API_Coord3D along = std::fabs(n1.x) > 0.5 ? n1 : n2;
        const API_Coord3D up = std::fabs(n1.x) > 0.5 ? n2 : n1;
        ASSERT_NEAR(std::fabs(along.x), 1.0, Exact);
        ASSERT_NEAR(std::fabs(up.z), 1.0, Exact);
        // The wedge lies where both normals point away from: below-left (x < 2, z < 2 is the first
        // opening, so the wedges are x < 2, z > 2 and x > 2, z < 2).
        EXPECT_EQ(along.x > 0, up.z < 0) << "a reveal facing +x pairs with a head facing down";
    }
    EXPECT_NEAR(Volume(b.body), (15 - 1 - 0.5) * Thickness, Exact);
}

TEST(WallBodyOpenings, AHundredOpeningsMakeAClosedBody) {
    std::vector<OpeningCut> openings;
    for (int i = 0; i < 100; ++i)
        openings.push_back({0.5 + i, 0.6, 0.5 + (i % 3) * 0.3, 1.0 + (i % 5) * 0.2});
    for (int i = 0; i < 100; i += 2)
        openings.push_back({0.9 + i, 0.4, 0.2, 0.5}); // overlapping every other one
    const Built b = Build(StraightWall(101), Rectangle(101), openings);
    ASSERT_EQ(b.err, NoError);
    ExpectClosedSolid(b.body, "a hundred openings");
    const double face = 101 * Height - UnionArea(openings, 101);
    EXPECT_NEAR(AreaIn(b.body, {0, 1, 0}, 0.15), face, 1e-7);
    EXPECT_NEAR(Volume(b.body), face * Thickness, 1e-7);
}

// ---- footprints with joint points

// The wall's width at t across a footprint in wall coordinates (x = t, y = s).
double WidthAt(const std::vector<P2>& ring, double t) {
    double low = 1e300, high = -1e300;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const P2& p = ring[i];
        const P2& q = ring[(i + 1) % ring.size()];
        if (t < std::min(p.x, q.x) || t > std::max(p.x, q.x) || p.x == q.x)
            continue;
        const double s = p.y + (q.y - p.y) * (t - p.x) / (q.x - p.x);
        low = std::min(low, s);
        high = std::max(high, s);
    }
    return high > low ? high - low : 0.0;
}

// The volume of a prism over the footprint less the openings: along t the width is piecewise linear and
// the material's height piecewise constant.
double ExpectedVolume(const std::vector<P2>& ring, const std::vector<OpeningCut>& openings) {
    std::vector<double> at;
    for (const P2& p : ring)
        at.push_back(p.x);
    for (const OpeningCut& o : openings)
        at.insert(at.end(), {o.at, o.at + o.width});
    std::sort(at.begin(), at.end());
    double volume = 0.0;
    for (std::size_t i = 0; i + 1 < at.size(); ++i) {
        const double a = at[i], b = at[i + 1];
        if (!(b > a))
            continue;
        std::vector<std::pair<double, double>> blocked;
        for (const OpeningCut& o : openings)
            if (o.at < (a + b) / 2 && o.at + o.width > (a + b) / 2)
                blocked.emplace_back(std::max(o.sill, 0.0), std::min(o.sill + o.height, Height));
        std::sort(blocked.begin(), blocked.end());
        double material = Height, reach = 0.0;
        for (const auto& [lo, hi] : blocked) {
            material -= std::max(0.0, hi - std::max(lo, reach));
            reach = std::max(reach, hi);
        }
        // The widths just inside the piece: the width jumps where an end runs square across.
        const double wa = WidthAt(ring, std::nextafter(a, b));
        const double wb = WidthAt(ring, std::nextafter(b, a));
        volume += (wa + wb) / 2 * (b - a) * material;
    }
    return volume;
}

struct JointCase {
    const char* name;
    std::vector<P2> ring;
    std::vector<PlanEdge> kinds;
};

const std::vector<JointCase>& JointCases() {
    using E = PlanEdge;
    static const std::vector<JointCase> cases = {
        {"six corners, both ends pointed",
         {{0.15, -0.15}, {4.85, -0.15}, {5, 0}, {4.85, 0.15}, {0.15, 0.15}, {0, 0}},
         {E::Lo, E::End, E::End, E::Hi, E::Begin, E::Begin}},
        {"five corners, square on one side",
         {{0, -0.15}, {5, -0.15}, {5, 0}, {4.8, 0.15}, {0, 0.15}},
         {E::Lo, E::End, E::End, E::Hi, E::Begin}},
        {"five corners, a corner ahead and one behind",
         {{0, -0.15}, {5.2, -0.15}, {5, 0}, {4.9, 0.15}, {0, 0.15}},
         {E::Lo, E::End, E::End, E::Hi, E::Begin}},
        {"mitred four corners",
         {{-0.15, -0.15}, {5.15, -0.15}, {4.85, 0.15}, {0.15, 0.15}},
         {E::Lo, E::End, E::Hi, E::Begin}},
    };
    return cases;
}

const std::vector<std::pair<const char*, std::vector<OpeningCut>>>& JointOpenings() {
    static const std::vector<std::pair<const char*, std::vector<OpeningCut>>> sets = {
        {"no openings", {}},
        {"a door across the end", {{4.6, 1, 0, 2.1}}},
        {"a window inside the end's point", {{4.86, 0.1, 1, 1}}},
        {"a window across the begin and a transom on a door at the end",
         {{-0.2, 0.5, 1, 1}, {4.2, 0.7, 0, 2.1}, {4.2, 0.7, 2.1, 0.5}}},
        {"openings on both sides of the end's corners", {{4.7, 0.12, 0.5, 0.5}, {4.84, 0.3, 1.2, 0.6}}},
    };
    return sets;
}

TEST(WallBodyJoints, FootprintsOfFiveAndSixCornersMakeClosedBodies) {
    for (const JointCase& j : JointCases()) {
        for (const auto& [what, openings] : JointOpenings()) {
            const std::string name = std::string(j.name) + ", " + what;
            const Built b = Build(StraightWall(5), Plan(j.ring, j.kinds), openings);
            ASSERT_EQ(b.err, NoError) << name;
            ExpectClosedSolid(b.body, name);
            EXPECT_NEAR(Volume(b.body), ExpectedVolume(j.ring, openings), Exact) << name;
            double zMin = 1e300, zMax = -1e300;
            for (const auto& v : b.body.vertices) {
                zMin = std::min(zMin, v.z);
                zMax = std::max(zMax, v.z);
            }
            EXPECT_EQ(zMin, 0.0) << name;
            EXPECT_EQ(zMax, Height) << name;
        }
    }
}

// Each edge of the footprint's end gives one vertical face in its own plane.
TEST(WallBodyJoints, EachEndEdgeIsAFace) {
    const JointCase& six = JointCases().front();
    const Built b = Build(StraightWall(5), Plan(six.ring, six.kinds), {});
    ASSERT_EQ(b.err, NoError);
    EXPECT_EQ(b.body.body.nPgon, 8);
    const double r = std::sqrt(0.5);
    // The end edge from (4.85, -0.15) to (5, 0) faces (r, -r): its plane is x - y = 5.
    ASSERT_EQ(PolygonsIn(b.body, {r, -r, 0}, 5 * r).size(), 1u);
    EXPECT_NEAR(AreaIn(b.body, {r, -r, 0}, 5 * r), 0.15 * std::sqrt(2.0) * Height, Exact);
}

// The same footprint and openings, turned and moved with the wall, give the same body turned and moved.
TEST(WallBodyJoints, ATurnedAndMovedWallGivesTheSameBody) {
    const double angle = 0.7, dx = 10, dy = -3;
    auto place = [&](P2 p) {
        return P2{dx + p.x * std::cos(angle) - p.y * std::sin(angle),
                  dy + p.x * std::sin(angle) + p.y * std::cos(angle)};
    };
    for (const JointCase& j : JointCases()) {
        const std::vector<OpeningCut>& openings = JointOpenings()[3].second;
        const Built straight = Build(StraightWall(5), Plan(j.ring, j.kinds), openings);
        API_WallType turned = StraightWall(5);
        const P2 end = place({5, 0});
        turned.begC = {dx, dy};
        turned.endC = {end.x, end.y};
        std::vector<P2> ring;
        for (const P2& p : j.ring)
            ring.push_back(place(p));
        const Built moved = Build(turned, Plan(ring, j.kinds), openings);
        ASSERT_EQ(moved.err, NoError) << j.name;
        ExpectClosedSolid(moved.body, j.name);
        EXPECT_EQ(moved.body.body.nPgon, straight.body.body.nPgon) << j.name;
        EXPECT_EQ(HoleCount(moved.body), HoleCount(straight.body)) << j.name;
        EXPECT_NEAR(Volume(moved.body), Volume(straight.body), 1e-8) << j.name;
    }
}

// ---- slanted walls

// Leans that keep the mitred wall 0.1 wide at its top.
constexpr double Alpha = 1.53;
constexpr double Beta = 1.55;

// Slants of a wall along x whose side 1 (left, y > 0) leans by alpha and side 0 by beta.
API_WallType Slanted(double alpha, double beta) {
    API_WallType w = StraightWall(5);
    w.slantAlpha = alpha;
    w.slantBeta = beta;
    return w;
}

// The mitred footprint: its end cut runs along x + y = 5.
sim::WallPlan Mitred() {
    return Plan({{0, -0.15}, {5.15, -0.15}, {4.85, 0.15}, {0, 0.15}},
                {PlanEdge::Lo, PlanEdge::End, PlanEdge::Hi, PlanEdge::Begin});
}

TEST(WallBodySlanted, TheEndCutStaysVerticalAndTheSidesLean) {
    const double alpha = Alpha, beta = Beta;
    const double cotHi = std::cos(alpha) / std::sin(alpha), cotLo = std::cos(beta) / std::sin(beta);
    auto lo = [&](double z) { return -0.15 + z * cotLo; };
    auto hi = [&](double z) { return 0.15 - z * cotHi; };
    // The section at z: a trapezoid from x = 0 to the mitre line x + y = 5.
    auto area = [&](double z) { return (hi(z) - lo(z)) * ((5 - lo(z)) + (5 - hi(z))) / 2; };
    const double prism = Height / 6 * (area(0) + 4 * area(Height / 2) + area(Height)); // exact: quadratic
    const struct {
        const char* name;
        std::vector<OpeningCut> openings;
        double volume;
    } cases[] = {
        {"no openings", {}, prism},
        // The window takes its width times the section's width over its height (linear in z).
        {"a window", {{1, 1, 1, 1}}, prism - 1 * (hi(1.5) - lo(1.5))},
        {"a door with a transom",
         {{1, 0.9, 0, 2.1}, {1, 0.9, 2.1, 0.4}},
         prism - 0.9 * 2.5 * (hi(1.25) - lo(1.25))},
    };
    for (const auto& c : cases) {
        const Built b = Build(Slanted(alpha, beta), Mitred(), c.openings);
        ASSERT_EQ(b.err, NoError) << c.name;
        ExpectClosedSolid(b.body, c.name);
        EXPECT_NEAR(Volume(b.body), c.volume, Exact) << c.name;
        const double r = std::sqrt(0.5);
        const auto end = PolygonsIn(b.body, {r, r, 0}, 5 * r);
        ASSERT_EQ(end.size(), 1u) << c.name << ": the end cut is one vertical face on the mitre's line";
        for (const auto& contour : Contours(b.body, *end.front()))
            for (const API_Coord3D& p : ContourPoints(b.body, contour))
                EXPECT_NEAR(p.x + p.y, 5.0, Exact) << c.name;
        // The top is the footprint with its side lines moved.
        EXPECT_NEAR(AreaIn(b.body, {0, 0, 1}, Height), area(Height), Exact) << c.name;
    }
}

TEST(WallBodySlanted, WhatCannotStaySimpleIsRefused) {
    const JointCase& five = JointCases()[1];
    const struct {
        const char* name;
        API_WallType wall;
        sim::WallPlan plan;
        std::vector<OpeningCut> openings;
    } cases[] = {
        {"an opening into the mitred end", Slanted(Alpha, Beta), Mitred(), {{4.5, 1, 1, 1}}},
        {"an opening at the begin end", Slanted(Alpha, Beta), Mitred(), {{0, 1, 1, 1}}},
        {"slants meeting below the top", Slanted(1.0, 1.0), Rectangle(5), {}},
        // The side at y = -0.15 moves up past the joint point at y = 0 before the top.
        {"a side passing the joint point",
         Slanted(HalfPi + 0.06, HalfPi - 0.06),
         Plan(five.ring, five.kinds),
         {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Build(c.wall, c.plan, c.openings).err, APIERR_NOTSUPPORTED) << c.name;
    // A lean that keeps the joint point between the sides is fine.
    const Built kept =
        Build(Slanted(HalfPi + 0.02, HalfPi - 0.02), Plan(five.ring, five.kinds), {{1, 1, 1, 1}});
    ASSERT_EQ(kept.err, NoError);
    ExpectClosedSolid(kept.body, "a slight lean");
}

// ---- curved walls

API_WallType Curved(double arc) {
    API_WallType w = StraightWall(4);
    w.angle = arc;
    return w;
}

sim::WallPlan CurvedPlan(const API_WallType& w) {
    const sim::WallListLookup walls({sim::WallInput{sim::Project::GuidForId("c"), w, true, 0}});
    return sim::CleanedPlan(walls, walls.Walls().front());
}

struct Arc {
    API_Coord centre;
    double radius;
    double start;
};

Arc ArcOf(const API_WallType& w) {
    Arc a{};
    sim::ArcCentre(w.begC, w.endC, w.angle, &a.centre, &a.radius);
    a.start = std::atan2(w.begC.y - a.centre.y, w.begC.x - a.centre.x);
    return a;
}

// The point at arc length t along the reference arc, at left offset s.
API_Coord OnArc(const API_WallType& w, double t, double s) {
    const Arc a = ArcOf(w);
    const double sign = w.angle > 0 ? 1.0 : -1.0;
    const double phi = a.start + sign * t / a.radius;
    const double r = a.radius - sign * s;
    return {a.centre.x + r * std::cos(phi), a.centre.y + r * std::sin(phi)};
}

bool HasVertex(const HostBody& b, const API_Coord& p, double z) {
    for (const auto& v : b.vertices)
        if (std::hypot(v.x - p.x, v.y - p.y) < Exact && std::fabs(v.z - z) < Exact)
            return true;
    return false;
}

// The plan between the radial lines at arc lengths a and b: the side arcs in their segments, broken at a
// and b.
double PlanAreaBetween(const API_WallType& w, double a, double b) {
    const double segment = ArcOf(w).radius * std::fabs(w.angle) / sim::ArcSegments(w.angle);
    std::vector<double> at{a};
    for (int k = 1; k * segment < b; ++k)
        if (k * segment > a)
            at.push_back(k * segment);
    at.push_back(b);
    std::vector<API_Coord> ring;
    for (double t : at)
        ring.push_back(OnArc(w, t, -0.15));
    for (auto t = at.rbegin(); t != at.rend(); ++t)
        ring.push_back(OnArc(w, *t, 0.15));
    double area = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i)
        area += ring[i].x * ring[(i + 1) % ring.size()].y - ring[(i + 1) % ring.size()].x * ring[i].y;
    return std::fabs(area) / 2;
}

TEST(WallBodyCurved, SegmentsBreakAtTheOpeningsEdges) {
    for (double arc : {1.2, -0.8}) {
        const API_WallType w = Curved(arc);
        const Built window = Build(w, CurvedPlan(w), {{1, 1, 1, 1}});
        ASSERT_EQ(window.err, NoError) << arc;
        ExpectClosedSolid(window.body, "curved with a window");
        for (double t : {1.0, 2.0})
            for (double s : {-0.15, 0.15})
                for (double z : {0.0, 1.0, 2.0, Height})
                    EXPECT_TRUE(HasVertex(window.body, OnArc(w, t, s), z))
                        << arc << ": t " << t << " s " << s << " z " << z;
        EXPECT_EQ(HoleCount(window.body), 0) << "each segment under the window is cut in two";
        // With the same breaks, an opening from base to top takes two more heights of the plan between
        // the window's radial planes.
        const Built through = Build(w, CurvedPlan(w), {{1, 1, 0, Height}});
        ASSERT_EQ(through.err, NoError);
        ExpectClosedSolid(through.body, "curved, through");
        EXPECT_NEAR(Volume(window.body) - Volume(through.body), 2 * PlanAreaBetween(w, 1, 2), Exact) << arc;
    }
}

TEST(WallBodyCurved, PolygonCountsFollowTheSegments) {
    const API_WallType w = Curved(1.2); // seven segments
    EXPECT_EQ(Build(w, CurvedPlan(w), {}).body.body.nPgon, 2 + 2 * 7 + 2);
    // Breaks at 1 and 2 give nine segments a side; the three under the window are cut in two.
    EXPECT_EQ(Build(w, CurvedPlan(w), {{1, 1, 1, 1}}).body.body.nPgon, 2 * (6 + 3 * 2) + 2 + 2 + 2 + 2);
    const Built atBegin = Build(w, CurvedPlan(w), {{0, 0.5, 1, 1}});
    ASSERT_EQ(atBegin.err, NoError) << "the end cut runs straight across: an opening may reach it";
    ExpectClosedSolid(atBegin.body, "curved, window at the begin end");
}

// An end cut that does not run along a radius takes no openings.
TEST(WallBodyCurved, AnOpeningIntoASlantingEndCutIsRefused) {
    const API_WallType w = Curved(1.2);
    sim::WallPlan plan = CurvedPlan(w);
    // Move the end's corner on the right side a little further along its arc.
    const std::size_t corner = static_cast<std::size_t>(
        std::find(plan.edges.begin(), plan.edges.end(), PlanEdge::End) - plan.edges.begin());
    const double length = ArcOf(w).radius * 1.2;
    plan.ring[corner] = OnArc(w, length + 0.1, -0.15);
    const Built kept = Build(w, plan, {{1, 1, 1, 1}});
    ASSERT_EQ(kept.err, NoError);
    ExpectClosedSolid(kept.body, "curved with a slanting end cut");
    EXPECT_EQ(Build(w, plan, {{length - 0.5, 1, 1, 1}}).err, APIERR_NOTSUPPORTED);
}

// ---- refusals

TEST(WallBodyRefusals, WhatTheBuilderCannotBuildIsRefused) {
    API_WallType curvedSlanted = Curved(0.5);
    curvedSlanted.slantAlpha = 1.4;
    API_WallType thickCurved = Curved(3.0); // a radius of about 2
    thickCurved.thickness = 5.0;
    thickCurved.offset = 2.5;
    sim::WallPlan failed = Rectangle(5);
    failed.status = APIERR_GENERAL;
    sim::WallPlan offSide = Rectangle(5);
    offSide.ring[1].y = -0.16;
    const struct {
        const char* name;
        API_WallType wall;
        sim::WallPlan plan;
        std::vector<OpeningCut> openings;
        GSErrCode expected;
    } cases[] = {
        {"curved and slanted", curvedSlanted, CurvedPlan(Curved(0.5)), {}, APIERR_NOTSUPPORTED},
        {"curved, thicker than its radius", thickCurved, CurvedPlan(thickCurved), {}, APIERR_NOTSUPPORTED},
        {"an end notched into the wall",
         StraightWall(5),
         Plan({{0, -0.15}, {5, -0.15}, {4.8, 0}, {5, 0.15}, {0, 0.15}},
              {PlanEdge::Lo, PlanEdge::End, PlanEdge::End, PlanEdge::Hi, PlanEdge::Begin}),
         {},
         APIERR_NOTSUPPORTED},
        {"edges out of order",
         StraightWall(5),
         Plan({{0, -0.15}, {5, -0.15}, {5, 0.15}, {0, 0.15}},
              {PlanEdge::Lo, PlanEdge::Hi, PlanEdge::End, PlanEdge::Begin}),
         {},
         APIERR_NOTSUPPORTED},
        {"a corner off its side line", StraightWall(5), offSide, {}, APIERR_NOTSUPPORTED},
        {"the plan's own error", StraightWall(5), failed, {}, APIERR_GENERAL},
        {"an opening without width", StraightWall(5), Rectangle(5), {{1, 0, 1, 1}}, APIERR_NOTSUPPORTED},
        {"an opening at no place",
         StraightWall(5),
         Rectangle(5),
         {{std::nan(""), 1, 1, 1}},
         APIERR_NOTSUPPORTED},
        {"no thickness",
         [] {
             auto w = StraightWall(5);
             w.thickness = 0;
             return w;
         }(),
         Rectangle(5),
         {},
         APIERR_NO3D},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Build(c.wall, c.plan, c.openings).err, c.expected) << c.name;
}

// ---- slabs

TEST(SlabArcs, AFullTurnOrNoAngleIsRefusedAndNoArcTakesTooManySegments) {
    sim::Project project;
    const sim::WallListLookup walls({});
    auto slab = [](double angle) {
        sim::Element e;
        e.record.header.typeID = API_SlabID;
        e.record.slab.thickness = 0.2;
        e.polygon.outline = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
        e.polygon.arcs = {API_PolyArc{2, 3, angle}};
        return e;
    };
    for (double angle : {2 * walltest::Pi, -7.0, 1e9, std::nan(""), HUGE_VAL}) {
        std::vector<sim::Mesh3D> bodies;
        EXPECT_EQ(sim::BuildBodies(project, walls, slab(angle), {}, &bodies), APIERR_NOTSUPPORTED) << angle;
        EXPECT_TRUE(bodies.empty());
    }
    for (double angle : {6.2, -6.2, 0.01}) {
        std::vector<sim::Mesh3D> bodies;
        ASSERT_EQ(sim::BuildBodies(project, walls, slab(angle), {}, &bodies), NoError) << angle;
        const HostBody b = ReadMesh(bodies.front());
        ExpectClosedSolid(b, "slab arc");
        const int arcSegments = b.body.nPgon - 2 - 3; // side faces less the three straight edges
        EXPECT_GE(arcSegments, 2);
        EXPECT_LE(arcSegments, static_cast<int>(std::ceil(64 * std::fabs(angle) / (2 * walltest::Pi))) + 1)
            << angle;
    }
}

} // namespace
