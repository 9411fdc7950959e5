// The simulated host's cleaned wall footprints where walls end at one point: every footprint a simple
// counter-clockwise ring, the walls of a joint neither overlapping nor leaving a gap at the joint point,
// the mitre and its limit (square cuts that share a line only where they would overlap), and the same
// plans for a scene moved, turned, mirrored or drawn the other way round.

#include "WallPlanTestSupport.hpp"

using namespace plantest;

namespace {

constexpr double Thick = 0.3;
constexpr double Half = Thick / 2.0;

WallSpec Centred(API_Coord from, API_Coord to, double thickness = Thick) {
    return WallSpec{from, to, thickness, thickness / 2.0};
}

// A wall leaving the origin at the angle (degrees), 5 long.
WallSpec Leaving(double degrees, double thickness = Thick) {
    return Centred({0, 0}, Polar({0, 0}, 5, degrees), thickness);
}

struct JointCase {
    const char* name;
    std::vector<WallSpec> walls;
    API_Coord hub;
    double cover; // half-size of the box about the hub that the walls cover whole; 0: not asked
};

std::vector<JointCase> JointCases() {
    const API_Coord o{0, 0};
    WallSpec eastBack = Centred({5, 0}, o);
    eastBack.flipped = true;
    WallSpec southFlipped = Centred(o, {0, -5});
    southFlipped.flipped = true;
    WallSpec outside = Leaving(0);
    outside.offset = -0.1; // the reference line runs 0.1 outside the wall
    WallSpec farOffset = Centred({0, 0}, {5, 0});
    farOffset.offset = 0.5;
    WallSpec curvedLeft = Centred(o, {-3, 4});
    curvedLeft.arc = 0.7;
    WallSpec curvedRight = Centred({-3, -4}, o);
    curvedRight.arc = 0.5;
    // Turning clockwise by 0.9 from the straight wall's direction: its chord leaves 0.45 below it.
    WallSpec curvedOn = Centred(o, Polar(o, 4.5, -0.45 * 180.0 / Pi));
    curvedOn.arc = -0.9;
    WallSpec slanted = Leaving(90);
    slanted.slant = 1.3;
    // Walls leaving at 170 degrees to each other whose tips lie far behind the joint point on the side
    // where a reference line runs along a face (offset 0: side 1 on the reference line; offset equal to
    // the thickness: side 0).
    const WallSpec onSide1 = {o, {5, 0}, Thick, 0.0};
    const WallSpec onSide1At170 = {o, Polar(o, 5, 170), Thick, 0.0};
    const WallSpec onSide0 = {o, {5, 0}, Thick, Thick};
    const WallSpec onSide0At170 = {o, Polar(o, 5, 170), Thick, Thick};
    WallSpec flippedOnSide1 = onSide1; // its body on the left of its reference line
    flippedOnSide1.flipped = true;
    WallSpec drawnInOnSide1 =
        onSide1At170; // drawn towards the joint point: its body on the left as it leaves
    std::swap(drawnInOnSide1.begin, drawnInOnSide1.end);
    // Leaving along the tangent at 170 degrees, turning counter-clockwise by 0.4.
    WallSpec curvedOnSide1 = {o, Polar(o, 4, 170.0 + 0.2 * 180.0 / Pi), Thick, 0.0};
    curvedOnSide1.arc = 0.4;
    // Both walls mostly on one side of their reference lines, reaching 0.02 past them towards each other.
    const WallSpec offCentre = {o, {5, 0}, Thick, 0.28};
    const WallSpec offCentreAt170 = {o, Polar(o, 5, 170), Thick, 0.28};
    return {
        {"cross of four", {Leaving(0), Leaving(90), Leaving(180), Leaving(270)}, o, 0.1},
        {"cross drawn both ways, flipped",
         {eastBack, Leaving(90), Centred({-5, 0}, o), southFlipped},
         o,
         0.1},
        {"Y", {Leaving(90), Leaving(210), Leaving(330)}, o, 0.1},
        {"fan within half a turn", {Leaving(0), Leaving(60), Leaving(120)}, o, 0.05},
        {"T drawn as three walls", {Centred({-5, 0}, o), Centred(o, {5, 0}), Centred(o, {0, 4})}, o, 0.1},
        {"corner with a partition continuing one wall",
         {Centred({-5, 0}, o), Centred(o, {0, 4}), Centred(o, {3, 0}, 0.1)},
         o,
         0.04},
        {"five walls", {Leaving(10), Leaving(82), Leaving(154), Leaving(226), Leaving(298)}, o, 0.1},
        {"thick wall between two thin ones behind it",
         {Leaving(0, 0.4), Leaving(150, 0.05), Leaving(210, 0.05)},
         o,
         0.0},
        {"two walls at 10 degrees", {Leaving(0), Leaving(10)}, o, 0.0},
        // Square cuts on the outer side of the turn leave the notch of the turn's angle there.
        {"0.3 and 0.1 at a 3 degree turn", {Centred({-5, 0}, o), Centred(o, Polar(o, 5, 3), 0.1)}, o, 0.0},
        {"0.3 and 0.1 at a 0.06 degree turn",
         {Centred({-5, 0}, o), Centred(o, Polar(o, 5, 0.06), 0.1)},
         o,
         0.0},
        {"collinear walls of two thicknesses", {Centred({-5, 0}, o), Centred(o, {4, 0}, 0.2)}, o, 0.05},
        {"corner of uneven offsets", {{{-5, 0}, o, 0.3, 0.05}, {o, {0, 4}, 0.2, 0.17}}, o, 0.0},
        {"reference lines on the faces: corner", {{{-5, 0}, o, 0.3, 0.0}, {o, {0, 4}, 0.3, 0.0}}, o, 0.0},
        {"reference lines on the faces: cross",
         {{o, {5, 0}, 0.3, 0.0}, {o, {0, 5}, 0.3, 0.0}, {o, {-5, 0}, 0.3, 0.0}, {o, {0, -5}, 0.3, 0.0}},
         o,
         0.1},
        {"reference lines on the faces: T drawn as three walls",
         {{{-5, 0}, o, 0.3, 0.0}, {o, {0, 4}, 0.3, 0.0}, {o, {3, 0}, 0.3, 0.0}},
         o,
         0.0},
        {"Y with a reference line outside its wall", {outside, Leaving(120), Leaving(240)}, o, 0.0},
        {"corner with a reference line outside its wall", {farOffset, Centred({5, 0}, {5, 4})}, {5, 0}, 0.0},
        {"collinear with a reference line outside its wall", {outside, Centred({5, 0}, {9, 0})}, {5, 0}, 0.0},
        {"curved walls in a joint of three", {Leaving(0), curvedLeft, curvedRight}, o, 0.05},
        {"curved wall continuing a straight one", {Centred({-5, 0}, o), curvedOn}, o, 0.05},
        {"slanted wall in a cross", {Leaving(0), slanted, Leaving(180), Leaving(270)}, o, 0.1},
        {"reference lines on side 1 at 170 degrees", {onSide1, onSide1At170}, o, 0.0},
        {"reference lines on side 0 at 170 degrees", {onSide0, onSide0At170}, o, 0.0},
        {"reference lines on faces at 170 degrees, one flipped", {flippedOnSide1, onSide1At170}, o, 0.0},
        {"reference lines on faces at 170 degrees, one drawn in", {onSide0, drawnInOnSide1}, o, 0.0},
        {"reference lines on faces at 170 degrees, one curved", {onSide1, curvedOnSide1}, o, 0.0},
        {"walls off their centres at 170 degrees", {offCentre, offCentreAt170}, o, 0.0},
        {"0.1 centred and 0.3 on its face at a 2 degree turn",
         {Centred({-5, 0}, o, 0.1), {o, Polar(o, 5, 2), Thick, 0.0}},
         o,
         0.0},
    };
}

void PrintTo(const JointCase& c, std::ostream* os) {
    *os << c.name;
}

class WallPlanJoints : public ::testing::TestWithParam<JointCase> {};

TEST_P(WallPlanJoints, EveryFootprintIsSimpleAndTheWallsNeitherOverlapNorLeaveAGap) {
    const JointCase& c = GetParam();
    const std::vector<sim::WallPlan> plans = PlansOf(c.walls);
    for (std::size_t i = 0; i < plans.size(); ++i) {
        ASSERT_EQ(plans[i].status, NoError) << "wall " << i;
        EXPECT_TRUE(IsSimpleCcw(plans[i].ring)) << "wall " << i << ": " << Describe(plans[i]);
        EXPECT_EQ(plans[i].edges.size(), plans[i].ring.size());
    }
    EXPECT_LT(OverlapArea(RingsOf(plans)), AreaTolerance);
    if (c.cover > 0.0) {
        EXPECT_LT(UncoveredAround(RingsOf(plans), c.hub, c.cover), AreaTolerance);
    }
}

// A rigid motion of the plane: turned by the angle about the origin, then moved.
struct Motion {
    double degrees;
    API_Coord shift;
    API_Coord operator()(const API_Coord& p) const {
        const double a = degrees * Pi / 180.0;
        return {p.x * std::cos(a) - p.y * std::sin(a) + shift.x,
                p.x * std::sin(a) + p.y * std::cos(a) + shift.y};
    }
};

TEST_P(WallPlanJoints, TheSceneMovedAndTurnedGivesTheMovedAndTurnedPlans) {
    const JointCase& c = GetParam();
    const std::vector<sim::WallPlan> plans = PlansOf(c.walls);
    for (const Motion m :
         {Motion{37.0, {12.5, -7.25}}, Motion{-90.0, {-3.0, 101.0}}, Motion{180.0, {0.0, 0.0}}}) {
        std::vector<WallSpec> moved = c.walls;
        for (WallSpec& w : moved) {
            w.begin = m(w.begin);
            w.end = m(w.end);
        }
        const std::vector<sim::WallPlan> movedPlans = PlansOf(moved);
        for (std::size_t i = 0; i < plans.size(); ++i) {
            ASSERT_EQ(movedPlans[i].ring.size(), plans[i].ring.size())
                << "wall " << i << " turned " << m.degrees;
            EXPECT_EQ(movedPlans[i].edges, plans[i].edges);
            for (std::size_t k = 0; k < plans[i].ring.size(); ++k)
                EXPECT_LT(Dist(movedPlans[i].ring[k], m(plans[i].ring[k])), CoordTolerance)
                    << "wall " << i << " point " << k << " turned " << m.degrees;
        }
    }
}

// The area in one ring or the other but not in both.
double DifferenceArea(const std::vector<API_Coord>& a, const std::vector<API_Coord>& b) {
    ClipperLib::Clipper c;
    c.AddPath(ToPath(a), ClipperLib::ptSubject, true);
    c.AddPath(ToPath(b), ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    c.Execute(ClipperLib::ctXor, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return AreaOf(out);
}

TEST_P(WallPlanJoints, WallsDrawnTheOtherWayRoundAndFlippedKeepTheirFootprints) {
    // Drawn from its end to its begin and flipped, a wall covers the same strip with the same offset (and a
    // curved wall the same band, turning the other way).
    const JointCase& c = GetParam();
    const std::vector<sim::WallPlan> plans = PlansOf(c.walls);
    for (std::size_t i = 0; i < c.walls.size(); ++i) {
        std::vector<WallSpec> turned = c.walls;
        std::swap(turned[i].begin, turned[i].end);
        turned[i].flipped = !turned[i].flipped;
        turned[i].arc = -turned[i].arc;
        const std::vector<sim::WallPlan> turnedPlans = PlansOf(turned);
        for (std::size_t k = 0; k < plans.size(); ++k) {
            ASSERT_EQ(turnedPlans[k].status, NoError);
            EXPECT_TRUE(IsSimpleCcw(turnedPlans[k].ring));
            EXPECT_LT(DifferenceArea(turnedPlans[k].ring, plans[k].ring), AreaTolerance)
                << "wall " << k << " with wall " << i << " turned round";
        }
    }
}

TEST_P(WallPlanJoints, TheSceneMirroredGivesTheMirroredPlans) {
    // Mirrored across the y axis, a wall keeps its body on its mirrored side when it is flipped too (side 1
    // goes from the left of the wall as drawn to its right); a curved wall turns the other way. The pairs
    // of neighbours then face each other on their other sides.
    const JointCase& c = GetParam();
    const std::vector<sim::WallPlan> plans = PlansOf(c.walls);
    auto mirror = [](const API_Coord& p) { return API_Coord{-p.x, p.y}; };
    std::vector<WallSpec> mirrored = c.walls;
    for (WallSpec& w : mirrored) {
        w.begin = mirror(w.begin);
        w.end = mirror(w.end);
        w.flipped = !w.flipped;
        w.arc = -w.arc;
    }
    const std::vector<sim::WallPlan> mirroredPlans = PlansOf(mirrored);
    for (std::size_t i = 0; i < plans.size(); ++i) {
        ASSERT_EQ(mirroredPlans[i].status, NoError) << "wall " << i;
        std::vector<API_Coord> expected;
        for (auto p = plans[i].ring.rbegin(); p != plans[i].ring.rend(); ++p)
            expected.push_back(mirror(*p));
        EXPECT_LT(DifferenceArea(mirroredPlans[i].ring, expected), AreaTolerance)
            << "wall " << i << ": " << Describe(mirroredPlans[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Joints, WallPlanJoints, ::testing::ValuesIn(JointCases()),
                         // The description's words run together, each capitalised, and a decimal point
                         // becomes an underscore: "0.3 and 0.1 at a 3 degree turn" gives
                         // 0_3And0_1AtA3DegreeTurn.
                         [](const ::testing::TestParamInfo<JointCase>& info) {
                             std::string name;
                             bool wordStart = true;
                             for (const char* p = info.param.name; *p != '\0'; ++p) {
                                 const unsigned char c = static_cast<unsigned char>(*p);
                                 if (std::isalnum(c))
                                     name += wordStart ? static_cast<char>(std::toupper(c)) : *p;
                                 else if (c == '.' && std::isdigit(static_cast<unsigned char>(p[1])))
                                     name += '_';
                                 wordStart = !std::isalnum(c) && c != '.';
                             }
                             return name;
                         });

// ---- what the footprints are

void ExpectRing(const sim::WallPlan& plan, const std::vector<API_Coord>& ring) {
    ASSERT_EQ(plan.status, NoError);
    ASSERT_EQ(plan.ring.size(), ring.size()) << Describe(plan);
    for (std::size_t i = 0; i < ring.size(); ++i)
        EXPECT_LT(Dist(plan.ring[i], ring[i]), CoordTolerance) << "point " << i << ": " << Describe(plan);
}

TEST(WallPlan, EachFaceOfACrossStartsWhereTheNeighbouringFacesMeet) {
    const std::vector<sim::WallPlan> plans = PlansOf({Leaving(0), Leaving(90), Leaving(180), Leaving(270)});
    const double h = Half;
    ExpectRing(plans[0], {{h, -h}, {5, -h}, {5, h}, {h, h}, {0, 0}});
    ExpectRing(plans[1], {{h, h}, {h, 5}, {-h, 5}, {-h, h}, {0, 0}});
    ExpectRing(plans[2], {{-h, h}, {-5, h}, {-5, -h}, {-h, -h}, {0, 0}});
    ExpectRing(plans[3], {{-h, -h}, {-h, -5}, {h, -5}, {h, -h}, {0, 0}});
    using E = sim::PlanEdge;
    EXPECT_EQ(plans[0].edges, (std::vector<E>{E::Lo, E::End, E::Hi, E::Begin, E::Begin}));
}

TEST(WallPlan, ACornerWithAPartitionContinuingOneWall) {
    // a and c make the corner; p continues a. a's lower face runs on into p's, square at the joint point.
    const std::vector<sim::WallPlan> plans =
        PlansOf({Centred({-5, 0}, {0, 0}), Centred({0, 0}, {0, 4}), Centred({0, 0}, {3, 0}, 0.1)});
    ExpectRing(plans[0], {{-5, -Half}, {0, -Half}, {0, 0}, {-Half, Half}, {-5, Half}});
    ExpectRing(plans[1], {{Half, 0.05}, {Half, 4}, {-Half, 4}, {-Half, Half}, {0, 0}});
    ExpectRing(plans[2], {{0, -0.05}, {3, -0.05}, {3, 0.05}, {Half, 0.05}, {0, 0}});
}

TEST(WallPlan, TwoWallsKeepTheMitreFromCornerToCorner) {
    struct Case {
        const char* name;
        WallSpec a;
        WallSpec b;
        std::vector<API_Coord> ringA;
        std::vector<API_Coord> ringB;
    };
    const Case cases[] = {
        {"centred",
         Centred({0, 0}, {5, 0}),
         Centred({5, 0}, {5, 4}),
         {{0, -Half}, {5 + Half, -Half}, {5 - Half, Half}, {0, Half}},
         {{5 + Half, -Half}, {5 + Half, 4}, {5 - Half, 4}, {5 - Half, Half}}},
        {"uneven offsets",
         {{0, 0}, {5, 0}, 0.3, 0.05},
         {{5, 0}, {5, 4}, 0.2, 0.17},
         {{0, -0.25}, {5.03, -0.25}, {4.83, 0.05}, {0, 0.05}},
         {{5.03, -0.25}, {5.03, 4}, {4.83, 4}, {4.83, 0.05}}},
        {"drawn against each other",
         {{5, 0}, {0, 0}, 0.3, 0.15},
         {{5, 4}, {5, 0}, 0.3, 0.15},
         {{5 - Half, Half}, {0, Half}, {0, -Half}, {5 + Half, -Half}},
         {{5 - Half, 4}, {5 - Half, Half}, {5 + Half, -Half}, {5 + Half, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<sim::WallPlan> plans = PlansOf({c.a, c.b});
        ExpectRing(plans[0], c.ringA);
        ExpectRing(plans[1], c.ringB);
    }
}

TEST(WallPlan, TheMitreLimitCutsATipBehindTheJointSquareAndKeepsTheCornerInsideTheAngle) {
    // Two centred walls of one thickness t: the outer tip lies (t/2)/sin(angle/2) from the joint point,
    // more than 4·t below about 14.36 degrees.
    for (const double degrees : {15.0, 14.0}) {
        SCOPED_TRACE(degrees);
        const std::vector<sim::WallPlan> plans = PlansOf({Leaving(0), Leaving(degrees)});
        const API_Coord inner = {Half / std::tan(degrees / 2.0 * Pi / 180.0), Half};
        EXPECT_LT(Dist(plans[0].ring[3], inner), CoordTolerance) << Describe(plans[0]);
        EXPECT_LT(Dist(plans[1].ring[0], inner), CoordTolerance) << Describe(plans[1]);
        if (degrees == 15.0) {
            EXPECT_EQ(plans[0].ring.size(), 4u) << "a mitre from the tip to the inner corner";
            const double tip = Half / std::sin(7.5 * Pi / 180.0);
            EXPECT_LT(Dist(plans[0].ring[0], Polar({0, 0}, tip, 187.5)), CoordTolerance);
        } else {
            ExpectRing(plans[0], {{0, -Half}, {5, -Half}, {5, Half}, inner, {0, 0}});
        }
    }
}

TEST(WallPlan, AThickAndAThinWallAtAShallowTurnShowTheThickWallsStep) {
    for (const double degrees : {3.0, 0.06}) {
        SCOPED_TRACE(degrees);
        const API_Coord o{0, 0};
        const std::vector<sim::WallPlan> plans =
            PlansOf({Centred({-5, 0}, o), Centred(o, Polar(o, 5, degrees), 0.1)});
        // The thick wall ends square at the joint point, the thin one starts there.
        ExpectRing(plans[0], {{-5, -Half}, {0, -Half}, {0, Half}, {-5, Half}});
        for (const sim::PlanEdge side : {sim::PlanEdge::Lo, sim::PlanEdge::Hi}) {
            EXPECT_NEAR(EdgeLength(plans[0], side), 5.0, CoordTolerance);
            EXPECT_NEAR(EdgeLength(plans[1], side), 5.0, 0.01);
        }
    }
}

TEST(WallPlan, SquareCutsShareALineOnlyWhereTheWallsWouldOverlap) {
    // Two walls that turn by less than half a turn and whose tip lies far behind the joint point on one
    // side. Square cuts there share a line only where both walls reach past the joint point towards each
    // other; where one of them has its reference line on that face, both stay square at the joint point
    // and every face keeps the wall's length.
    struct Case {
        const char* name;
        WallSpec a;
        WallSpec b;
        double aLo, aHi, bLo, bHi; // the lengths of the side edges
    };
    const API_Coord o{0, 0};
    const API_Coord at170 = Polar(o, 5, 170);
    const double tan5 = std::tan(5 * Pi / 180);
    WallSpec flipped = {o, {5, 0}, Thick, 0.0};
    flipped.flipped = true;
    const WallSpec drawnIn = {at170, o, Thick, Thick};
    const Case cases[] = {
        {"reference lines on side 1", {o, {5, 0}, Thick, 0.0}, {o, at170, Thick, 0.0}, 5, 5, 5, 5},
        {"reference lines on side 0", {o, {5, 0}, Thick, Thick}, {o, at170, Thick, Thick}, 5, 5, 5, 5},
        {"one flipped, both on the same side of their reference lines: the mitre",
         flipped,
         {o, at170, Thick, 0.0},
         5,
         5 - Thick * tan5,
         5 - Thick * tan5,
         5},
        {"one drawn in, its body on the other wall's side: the mitre",
         {o, {5, 0}, Thick, Thick},
         drawnIn,
         5,
         5 - Thick * tan5,
         5,
         5 - Thick * tan5},
        // 0.28 and 0.02 past the joint point towards each other: the bisector of the square cuts.
        {"off their centres: the shared bisector",
         {o, {5, 0}, Thick, 0.28},
         {o, at170, Thick, 0.28},
         5,
         5 - 0.28 * tan5,
         5 - 0.02 * tan5,
         5},
        // The thicker wall does not reach past the joint point towards the thinner one.
        {"0.1 centred and 0.3 on its face at a 2 degree turn",
         Centred({-5, 0}, o, 0.1),
         {o, Polar(o, 5, 2), Thick, 0.0},
         5,
         5,
         5,
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<sim::WallPlan> plans = PlansOf({c.a, c.b});
        ASSERT_EQ(plans[0].status, NoError);
        ASSERT_EQ(plans[1].status, NoError);
        EXPECT_NEAR(EdgeLength(plans[0], sim::PlanEdge::Lo), c.aLo, CoordTolerance) << Describe(plans[0]);
        EXPECT_NEAR(EdgeLength(plans[0], sim::PlanEdge::Hi), c.aHi, CoordTolerance) << Describe(plans[0]);
        EXPECT_NEAR(EdgeLength(plans[1], sim::PlanEdge::Lo), c.bLo, CoordTolerance) << Describe(plans[1]);
        EXPECT_NEAR(EdgeLength(plans[1], sim::PlanEdge::Hi), c.bHi, CoordTolerance) << Describe(plans[1]);
        EXPECT_LT(OverlapArea(RingsOf(plans)), AreaTolerance);
    }
}

TEST(WallPlan, CollinearWallsContinueEachOtherSquare) {
    const std::vector<sim::WallPlan> plans =
        PlansOf({Centred({-5, 0}, {0, 0}), Centred({0, 0}, {4, 0}, 0.2)});
    ExpectRing(plans[0], {{-5, -Half}, {0, -Half}, {0, Half}, {-5, Half}});
    ExpectRing(plans[1], {{0, -0.1}, {4, -0.1}, {4, 0.1}, {0, 0.1}});
}

TEST(WallPlan, WallsOfAJointShareAHubInsideEachWhenAReferenceLineRunsOutsideItsWall) {
    WallSpec outside = Leaving(0);
    outside.offset = -0.1;
    const std::vector<sim::WallPlan> plans = PlansOf({outside, Leaving(120), Leaving(240)});
    // The hub is the one point that every footprint has among its corners.
    std::vector<API_Coord> shared;
    for (const API_Coord& p : plans[0].ring) {
        auto in = [&](const sim::WallPlan& plan) {
            return std::any_of(plan.ring.begin(), plan.ring.end(),
                               [&](const API_Coord& q) { return Dist(p, q) < CoordTolerance; });
        };
        if (in(plans[1]) && in(plans[2]))
            shared.push_back(p);
    }
    ASSERT_EQ(shared.size(), 1u) << Describe(plans[0]);
    EXPECT_LT(shared[0].y, -0.1) << "inside the wall whose reference line runs outside it";
    EXPECT_GT(shared[0].y, -0.4);
    EXPECT_LT(UncoveredAround(RingsOf(plans), shared[0], 0.01), AreaTolerance);
}

TEST(WallPlan, OnlyWallsOfOneStoryWithCleanUpOnJoin) {
    const std::vector<WallSpec> cross = {Leaving(0), Leaving(90), Leaving(180), Leaving(270)};
    const std::vector<sim::WallPlan> three = PlansOf({Leaving(0), Leaving(180), Leaving(270)});

    std::vector<WallSpec> off = cross;
    off[1].cleanup = false;
    std::vector<sim::WallPlan> plans = PlansOf(off);
    ExpectRing(plans[1], {{Half, 0}, {Half, 5}, {-Half, 5}, {-Half, 0}});
    EXPECT_EQ(plans[0], three[0]);
    EXPECT_EQ(plans[2], three[1]);
    EXPECT_EQ(plans[3], three[2]);

    std::vector<sim::WallInput> walls = MakeWalls(cross);
    walls[1].wall.head.floorInd = 1;
    const sim::WallListLookup lookup(walls);
    ExpectRing(sim::CleanedPlan(lookup, walls[1]), {{Half, 0}, {Half, 5}, {-Half, 5}, {-Half, 0}});
    EXPECT_EQ(sim::CleanedPlan(lookup, walls[0]), three[0]);
}

TEST(WallPlan, AFootprintThatCannotBeBuiltIsRefused) {
    struct Case {
        const char* name;
        std::vector<WallSpec> walls;
        std::size_t refused;
    };
    const Case cases[] = {
        // The inner corner of two walls at 10 degrees lies 1.7 along the short one, past its other end.
        {"a cut corner past the other end", {Leaving(0), Centred({0, 0}, Polar({0, 0}, 0.5, 10))}, 1},
        {"a wall shorter than the faces it butts between",
         {Centred({0, 0}, {5, 0}), Centred({2, -0.1}, {2, 0.1})},
         1},
        {"no thickness", {{{0, 0}, {5, 0}, 0.0, 0.0}}, 0},
        {"no length", {{{1, 1}, {1, 1}, 0.3, 0.15}}, 0},
        {"a curved wall thicker than its radius", {{{0, 0}, {2, 0}, 3.0, 1.5, false, 2.0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const sim::WallListLookup lookup(MakeWalls(c.walls));
        const sim::WallInput& w = lookup.Walls()[c.refused];
        const sim::WallPlan plan = sim::CleanedPlan(lookup, w);
        EXPECT_EQ(plan.status, APIERR_NOTSUPPORTED) << Describe(plan);
        EXPECT_TRUE(plan.ring.empty());
        sim::Outline outline;
        EXPECT_EQ(sim::WallOutline(lookup, w, &outline), APIERR_NOTSUPPORTED);
    }
}

// ---- many joints

// A small generator of its own, so that the joints are the same on every platform.
class Joints {
public:
    double Next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    }

private:
    std::uint64_t state = 42;
};

TEST(WallPlan, ManyJointsOfWallsWithTheirReferenceLinesInsideGiveSimpleFootprintsThatDoNotOverlap) {
    Joints random;
    int joints = 0;
    while (joints < 300) {
        const int count = 2 + static_cast<int>(random.Next() * 4);
        std::vector<double> angles;
        for (int i = 0; i < count; ++i)
            angles.push_back(random.Next() * 360.0);
        std::sort(angles.begin(), angles.end());
        bool apart = true; // walls closer than 20 degrees would overlap along their length
        for (int i = 0; i < count; ++i)
            apart = apart && (i + 1 < count ? angles[i + 1] : angles[0] + 360.0) - angles[i] >= 20.0;
        if (!apart)
            continue;
        ++joints;
        std::vector<WallSpec> walls;
        for (int i = 0; i < count; ++i) {
            const double t = 0.1 + 0.3 * random.Next();
            WallSpec w{{0, 0}, Polar({0, 0}, 5, angles[i]), t, t * random.Next(), random.Next() < 0.3};
            if (random.Next() < 0.5)
                std::swap(w.begin, w.end);
            walls.push_back(w);
        }
        const std::vector<sim::WallPlan> plans = PlansOf(walls);
        for (std::size_t i = 0; i < plans.size(); ++i) {
            ASSERT_EQ(plans[i].status, NoError) << "joint " << joints << " wall " << i;
            EXPECT_TRUE(IsSimpleCcw(plans[i].ring)) << "joint " << joints << ": " << Describe(plans[i]);
        }
        EXPECT_LT(OverlapArea(RingsOf(plans)), AreaTolerance) << "joint " << joints;
    }
}

TEST(WallPlan, ManyShallowJointsOfTwoWallsWithReferenceLinesOnOrOffTheirFacesDoNotOverlap) {
    // Two walls turning by up to 30 degrees from straight on, where the mitre limit makes square cuts; their
    // reference lines on either face or inside, flipped or not, drawn from the joint point or towards it.
    Joints random;
    for (int joint = 0; joint < 300; ++joint) {
        std::vector<WallSpec> walls;
        for (const double degrees : {0.0, 180.0 + (random.Next() - 0.5) * 60.0}) {
            const double t = 0.1 + 0.3 * random.Next();
            const double pick = random.Next();
            const double offset = pick < 0.3 ? 0.0 : pick < 0.6 ? t : t * random.Next();
            WallSpec w{{0, 0}, Polar({0, 0}, 5, degrees), t, offset, random.Next() < 0.3};
            if (random.Next() < 0.5)
                std::swap(w.begin, w.end);
            walls.push_back(w);
        }
        const std::vector<sim::WallPlan> plans = PlansOf(walls);
        for (std::size_t i = 0; i < plans.size(); ++i) {
            ASSERT_EQ(plans[i].status, NoError) << "joint " << joint << " wall " << i;
            EXPECT_TRUE(IsSimpleCcw(plans[i].ring)) << "joint " << joint << ": " << Describe(plans[i]);
        }
        EXPECT_LT(OverlapArea(RingsOf(plans)), AreaTolerance) << "joint " << joint;
    }
}

} // namespace
