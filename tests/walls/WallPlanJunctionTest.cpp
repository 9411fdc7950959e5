// The simulated host's cleaned footprints of curved and slanted walls at joints, T junctions with and
// into curved walls, the outline with its arcs, and the connection lists that follow the footprints.

#include "WallPlanTestSupport.hpp"

#include "sim/bodies/Arcs.hpp"

using namespace plantest;

namespace {

constexpr double Half = 0.15;

WallSpec Centred(API_Coord from, API_Coord to, double arc = 0.0) {
    return WallSpec{from, to, 0.3, 0.15, false, arc};
}

// Distance from p to the line through a and b.
double LineDistance(const API_Coord& p, const API_Coord& a, const API_Coord& b) {
    return std::fabs(Cross(Sub(b, a), Sub(p, a))) / Dist(a, b);
}

// Distance from p to the nearest segment of a chain.
double ChainDistance(const API_Coord& p, const std::vector<API_Coord>& chain) {
    double best = 1e300;
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        const API_Coord ab = Sub(chain[i + 1], chain[i]);
        double k = ((p.x - chain[i].x) * ab.x + (p.y - chain[i].y) * ab.y) / (ab.x * ab.x + ab.y * ab.y);
        k = std::max(0.0, std::min(1.0, k));
        best = std::min(best, Dist(p, {chain[i].x + ab.x * k, chain[i].y + ab.y * k}));
    }
    return best;
}

// The ring points that start or end a side next to the end of the given kind: the points where an edge
// of that kind meets a side edge.
std::vector<API_Coord> EndCorners(const sim::WallPlan& plan, sim::PlanEdge end) {
    std::vector<API_Coord> corners;
    const std::size_t n = plan.ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        const sim::PlanEdge before = plan.edges[(i + n - 1) % n];
        const sim::PlanEdge after = plan.edges[i];
        if ((before == end) != (after == end))
            corners.push_back(plan.ring[i]);
    }
    return corners;
}

std::vector<API_Coord> Drawn(const WallSpec& spec) {
    const sim::WallInput w = MakeWalls({spec})[0];
    const sim::WallFrame f = sim::MakeFrame(w.wall);
    if (spec.arc == 0.0)
        return {f.At(0, f.lo), f.At(f.length, f.lo), f.At(f.length, f.hi), f.At(0, f.hi)};
    std::vector<API_Coord> ring = sim::CurvedSideLine(w.wall, f.lo);
    const std::vector<API_Coord> hi = sim::CurvedSideLine(w.wall, f.hi);
    ring.insert(ring.end(), hi.rbegin(), hi.rend());
    return ring;
}

// ---- curved and slanted neighbours

struct NeighbourCase {
    const char* name;
    WallSpec neighbour; // joins the straight wall (0,0)-(5,0) at (5,0)
    double tangent;     // the direction (degrees) in which it leaves (5,0)
};

TEST(WallPlanNeighbours, ACurvedNeighbourJoinsAsAStraightWallAlongItsTangentWould) {
    const API_Coord j{5, 0};
    WallSpec backwards{{8, 3}, j, 0.3, 0.15, true, -1.0};
    const NeighbourCase cases[] = {
        {"turning left", Centred(j, {8, 3}, 1.0), 45.0 - 0.5 * 180.0 / Pi},
        {"turning right", Centred(j, {8, 3}, -1.0), 45.0 + 0.5 * 180.0 / Pi},
        {"drawn towards the joint and flipped", backwards, 45.0 - 0.5 * 180.0 / Pi},
        {"a joint at an acute angle", Centred(j, {2, 1.5}, 0.6), (std::atan2(1.5, -3.0) - 0.3) * 180.0 / Pi},
    };
    const WallSpec straight = Centred({0, 0}, j);
    for (const NeighbourCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<sim::WallPlan> plans = PlansOf({straight, c.neighbour});
        WallSpec along = c.neighbour;
        along.arc = 0.0;
        const API_Coord far = Polar(j, 3, c.tangent);
        along.begin = along.flipped ? far : j;
        along.end = along.flipped ? j : far;
        const std::vector<sim::WallPlan> tangentPlans = PlansOf({straight, along});
        ASSERT_EQ(plans[0].ring.size(), tangentPlans[0].ring.size()) << Describe(plans[0]);
        for (std::size_t i = 0; i < plans[0].ring.size(); ++i)
            EXPECT_LT(Dist(plans[0].ring[i], tangentPlans[0].ring[i]), 1e-6) << Describe(plans[0]);
        // The arcs end on the straight wall's cut: the straight wall's face ends where the curved one's
        // begins.
        ASSERT_EQ(plans[1].status, NoError);
        EXPECT_TRUE(IsSimpleCcw(plans[1].ring)) << Describe(plans[1]);
        const std::vector<API_Coord> cut = EndCorners(plans[0], sim::PlanEdge::End);
        ASSERT_EQ(cut.size(), 2u);
        const sim::PlanEdge joined = c.neighbour.flipped ? sim::PlanEdge::End : sim::PlanEdge::Begin;
        for (const API_Coord& p : EndCorners(plans[1], joined))
            EXPECT_LT(LineDistance(p, cut[0], cut[1]), CoordTolerance);
        EXPECT_LT(OverlapArea(RingsOf(plans)), AreaTolerance);
    }
}

TEST(WallPlanNeighbours, ASlantedWallJoinsByItsFootprintAtTheBase) {
    for (const WallSpec& slanted : {WallSpec{{5, 0}, {5, 4}, 0.3, 0.15, false, 0.0, true, 1.2},
                                    WallSpec{{5, 0}, {8, 3}, 0.3, 0.1, true, 0.0, true, 1.9}}) {
        WallSpec upright = slanted;
        upright.slant = Pi / 2.0;
        const std::vector<sim::WallPlan> plans = PlansOf({Centred({0, 0}, {5, 0}), slanted});
        const std::vector<sim::WallPlan> uprightPlans = PlansOf({Centred({0, 0}, {5, 0}), upright});
        EXPECT_EQ(plans[0], uprightPlans[0]);
        EXPECT_EQ(plans[1], uprightPlans[1]);
        EXPECT_NE(plans[0].ring[1].x, 5.0) << "the straight wall is mitred";
    }
}

// ---- T junctions

TEST(WallPlanJunctions, ACurvedWallButtingIntoAStraightOneStopsAtItsNearFace) {
    for (const double arc : {0.8, -0.8}) {
        SCOPED_TRACE(arc);
        const WallSpec through = Centred({0, 0}, {10, 0});
        const std::vector<sim::WallPlan> plans = PlansOf({through, Centred({5, 4}, {5, 0}, arc)});
        EXPECT_EQ(plans[0], PlansOf({through})[0]) << "the wall butted into stays whole";
        ASSERT_EQ(plans[1].status, NoError);
        EXPECT_TRUE(IsSimpleCcw(plans[1].ring));
        const std::vector<API_Coord> ends = EndCorners(plans[1], sim::PlanEdge::End);
        ASSERT_EQ(ends.size(), 2u);
        for (const API_Coord& p : ends)
            EXPECT_NEAR(p.y, Half, CoordTolerance);
        EXPECT_LT(OverlapArea(RingsOf(plans)), AreaTolerance);
    }
}

TEST(WallPlanJunctions, AStraightWallButtingIntoACurvedOneFollowsTheSegmentsOfItsFace) {
    // The curved wall turns clockwise over (0,0)-(10,0); its lower face's segments break at x = 5.
    const WallSpec curved{{0, 0}, {10, 0}, 0.3, 0.15, false, -1.0};
    struct Case {
        const char* name;
        WallSpec butting;
        std::size_t endPoints; // points across the butting wall's end
    };
    const Case cases[] = {
        {"narrower than a segment, off a break", Centred({3, -4}, {3, 1.0}), 2},
        {"across a break", Centred({5, -4}, {5, 1.2}), 3},
        {"wide, across a break", {{5, -4}, {5, 1.2}, 3.0, 1.5}, 3},
        {"from above, flipped", {{5, 5}, {5, 1.3}, 0.3, 0.15, true}, 3},
    };
    const std::vector<API_Coord> lower = Drawn(curved);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<sim::WallPlan> plans = PlansOf({curved, c.butting});
        EXPECT_EQ(plans[0], PlansOf({curved})[0]) << "the curved wall stays whole";
        ASSERT_EQ(plans[1].status, NoError);
        EXPECT_TRUE(IsSimpleCcw(plans[1].ring)) << Describe(plans[1]);
        std::vector<API_Coord> across;
        for (std::size_t i = 0; i < plans[1].ring.size(); ++i)
            if (plans[1].edges[i] == sim::PlanEdge::End ||
                plans[1].edges[(i + plans[1].ring.size() - 1) % plans[1].ring.size()] == sim::PlanEdge::End)
                across.push_back(plans[1].ring[i]);
        EXPECT_EQ(across.size(), c.endPoints) << Describe(plans[1]);
        std::vector<API_Coord> closed = lower;
        closed.push_back(lower.front());
        for (const API_Coord& p : across)
            EXPECT_LT(ChainDistance(p, closed), CoordTolerance);
        EXPECT_LT(OverlapArea(RingsOf(plans)), AreaTolerance);
    }
}

TEST(WallPlanJunctions, ACurvedWallButtingIntoACurvedOne) {
    const WallSpec through{{0, 0}, {10, 0}, 0.3, 0.15, false, -1.0};
    const std::vector<sim::WallPlan> plans = PlansOf({through, Centred({4, 4}, {5, 1.3}, 0.5)});
    ASSERT_EQ(plans[1].status, NoError);
    EXPECT_TRUE(IsSimpleCcw(plans[1].ring));
    EXPECT_LT(OverlapArea(RingsOf(plans)), AreaTolerance);
    std::vector<API_Coord> upper = sim::CurvedSideLine(MakeWalls({through})[0].wall, Half);
    for (const API_Coord& p : EndCorners(plans[1], sim::PlanEdge::End))
        EXPECT_LT(ChainDistance(p, upper), CoordTolerance);
}

TEST(WallPlanJunctions, ATightlyCurvedWallWhoseSideMissesItsJointsCutIsRefused) {
    // The inner corner lies 0.85 along both walls; the curved wall's inner side turns away from the cut
    // line through it before reaching it.
    const std::vector<sim::WallPlan> plans =
        PlansOf({Centred({0, 0}, {5, 0}), Centred({0, 0}, Polar({0, 0}, 1.6, 14.3), -0.2)});
    EXPECT_EQ(plans[0].status, NoError);
    EXPECT_EQ(plans[1].status, APIERR_NOTSUPPORTED);
}

// ---- outlines

TEST(WallPlanOutline, ACurvedWallsSidesAreArcsOfTheAnglesItsCleanedSidesTurn) {
    const sim::WallListLookup lookup(MakeWalls({Centred({0, 0}, {5, 0}), Centred({5, 0}, {8, 3}, 1.0)}));
    const sim::WallInput& curved = lookup.Walls()[1];
    sim::Outline outline;
    ASSERT_EQ(sim::WallOutline(lookup, curved, &outline), NoError);
    ASSERT_EQ(outline.points.size(), 5u);
    ASSERT_EQ(outline.arcs.size(), 2u);
    EXPECT_EQ(outline.arcs[0].begIndex, 0);
    EXPECT_EQ(outline.arcs[0].endIndex, 1);
    EXPECT_EQ(outline.arcs[1].begIndex, 2);
    EXPECT_EQ(outline.arcs[1].endIndex, 3);
    API_Coord centre{};
    double radius = 0.0;
    sim::ArcCentre(curved.wall.begC, curved.wall.endC, curved.wall.angle, &centre, &radius);
    auto turned = [&](const API_Coord& a, const API_Coord& b) {
        return std::atan2(Cross(Sub(a, centre), Sub(b, centre)),
                          (a.x - centre.x) * (b.x - centre.x) + (a.y - centre.y) * (b.y - centre.y));
    };
    EXPECT_NEAR(outline.arcs[0].arcAngle, turned(outline.points[0], outline.points[1]), 1e-12);
    EXPECT_NEAR(outline.arcs[1].arcAngle, turned(outline.points[2], outline.points[3]), 1e-12);
    // Turning left from the straight wall, its outer side reaches back past the joint point to the mitre's
    // corner and its inner side is cut short.
    EXPECT_GT(outline.arcs[0].arcAngle, 1.0);
    EXPECT_GT(outline.arcs[1].arcAngle, -1.0);
    EXPECT_LT(outline.arcs[1].arcAngle, -0.9);
    EXPECT_EQ(outline.points.back().x, outline.points.front().x);
    // The straight wall's outline keeps its four corners.
    ASSERT_EQ(sim::WallOutline(lookup, lookup.Walls()[0], &outline), NoError);
    EXPECT_EQ(outline.points.size(), 5u);
    EXPECT_TRUE(outline.arcs.empty());
}

TEST(WallPlanOutline, AnOutlineListsTheFootprintsCorners) {
    // Continued by one wall and met by another, the wall's end runs square, joint point, corner.
    const sim::WallListLookup lookup(
        MakeWalls({Centred({-5, 0}, {0, 0}), Centred({0, 0}, {5, 0}), Centred({0, 0}, {0, 4})}));
    sim::Outline outline;
    ASSERT_EQ(sim::WallOutline(lookup, lookup.Walls()[0], &outline), NoError);
    EXPECT_EQ(outline.points.size(), 6u) << "five corners";
    const sim::WallPlan plan = sim::CleanedPlan(lookup, lookup.Walls()[0]);
    EXPECT_EQ(plan.ring.size(), 5u);
    const sim::WallListLookup line(MakeWalls({Centred({-5, 0}, {0, 0}), Centred({0, 0}, {5, 0})}));
    ASSERT_EQ(sim::WallOutline(line, line.Walls()[0], &outline), NoError);
    EXPECT_EQ(outline.points.size(), 5u) << "four corners: the joint point lies on the straight end";
}

// ---- connections

bool RingsMeetAsDrawn(const sim::WallInput& a, const sim::WallInput& b) {
    ClipperLib::Clipper c;
    const sim::WallFrame fa = sim::MakeFrame(a.wall);
    const sim::WallFrame fb = sim::MakeFrame(b.wall);
    c.AddPath(ToPath({fa.At(0, fa.lo), fa.At(fa.length, fa.lo), fa.At(fa.length, fa.hi), fa.At(0, fa.hi)}),
              ClipperLib::ptSubject, true);
    c.AddPath(ToPath({fb.At(0, fb.lo), fb.At(fb.length, fb.lo), fb.At(fb.length, fb.hi), fb.At(0, fb.hi)}),
              ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    c.Execute(ClipperLib::ctIntersection, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return !out.empty();
}

std::vector<API_Guid> Guids(const std::vector<sim::WallInput>& walls, std::vector<std::size_t> which) {
    std::vector<API_Guid> out;
    for (std::size_t i : which)
        out.push_back(walls[i].guid);
    return out;
}

TEST(WallPlanConnections, CurvedAndSlantedWallsTakePartInTheLists) {
    struct Case {
        const char* name;
        std::vector<WallSpec> walls;
        std::size_t of;
        std::array<std::vector<std::size_t>, 5> lists;
    };
    const WallSpec curved{{0, 0}, {10, 0}, 0.3, 0.15, false, -1.0};
    WallSpec slanted = Centred({0, 0}, {10, 0});
    slanted.slant = 1.3;
    const Case cases[] = {
        // From below, the butting wall reaches the curved wall's inner face: its side 0.
        {"a curved wall butted", {curved, Centred({5, -4}, {5, 1.2})}, 0, {{{}, {}, {}, {1}, {}}}},
        {"a wall butting a curved one", {curved, Centred({5, -4}, {5, 1.2})}, 1, {{{}, {0}, {}, {}, {}}}},
        {"a slanted wall butted", {slanted, Centred({5, 4}, {5, 0})}, 0, {{{}, {}, {1}, {}, {}}}},
        {"a curved wall in a joint of three",
         {Centred({0, 0}, {5, 0}), Centred({0, 0}, {-3, 4}, 0.7), Centred({-3, -4}, {0, 0}, 0.5)},
         2,
         {{{}, {0, 1}, {}, {}, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const sim::WallListLookup lookup(MakeWalls(c.walls));
        const sim::WallConnections got = sim::ConnectionsOf(lookup, lookup.Walls()[c.of]);
        for (std::size_t k = 0; k < 5; ++k)
            EXPECT_EQ(got.lists[k], Guids(lookup.Walls(), c.lists[k])) << "list " << k;
    }
}

TEST(WallPlanConnections, OtherContactsFollowTheCleanedFootprints) {
    // x does not touch the drawn rectangles of a and b, but the tip of their mitre reaches into it. (Turned,
    // so that the boxes about the drawn walls meet: contacts are looked for among those walls.)
    auto turn = [](const API_Coord& p) {
        const double a = 45.0 * Pi / 180.0;
        return API_Coord{p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)};
    };
    const std::vector<sim::WallInput> walls =
        MakeWalls({Centred(turn({0, 0}), turn({5, 0})), Centred(turn({5, 0}), turn({5, 4})),
                   Centred(turn({5.05, -0.2}), turn({7, -0.2}))});
    const sim::WallListLookup lookup(walls);
    EXPECT_EQ(sim::ConnectionsOf(lookup, walls[2]).lists[4], Guids(walls, {0, 1}));
    EXPECT_EQ(sim::ConnectionsOf(lookup, walls[0]).lists[4], Guids(walls, {2}));
    EXPECT_EQ(sim::ConnectionsOf(lookup, walls[0]).lists[1], Guids(walls, {1}));
    for (std::size_t i : {0, 1})
        EXPECT_FALSE(RingsMeetAsDrawn(walls[i], walls[2]));
}

} // namespace
