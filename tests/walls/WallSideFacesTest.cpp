// Wall side polygons and side faces, computed from the simulated project's 3D models.

#include "WallData.hpp"
#include "WallTestSupport.hpp"

#include "gs/DBPrint.hpp"

using namespace walltest;

namespace {

class WallSideFaces : public ::testing::Test {
protected:
    // A fresh WallData per call, so calls made through this helper never see state left by an
    // earlier call, unlike CallingTwiceTurnsTheFrameOnceMore.
    std::vector<BodyFace> Faces(const API_Guid& wall, int side, int frameMode = 1, bool withAngles = false) {
        WallData data(wall);
        return data.GetSideFaces(side, frameMode, withAngles);
    }
    testkit::TestHost t{false};
};

// Spelled as JSON booleans for the wall's property text.
std::string Flag(bool b) {
    return b ? "true" : "false";
}

// The free-standing wall from (0, 0) to (5, 0), 3 high and 0.3 thick, in each flip state, side and
// frame mode; `beginAtZero` tells where face x = 0 lies.
struct FrameCase {
    bool flipped;
    int side;
    int frameMode;
    // Expected sideFlag: true for side 0 of an unflipped wall and side 1 of a flipped one, in
    // either frame mode.
    bool sideFlag;
    // Expected frame direction in radians.
    double direction;
    bool beginAtZero;
};

// In frame mode 1, side 1 turns the direction to π, and face x starts at the begin point exactly
// when sideFlag is false; in frame mode 0 the direction stays 0 and x always starts at the begin
// point.
const FrameCase kFrameCases[] = {
    {false, 0, 1, true, 0.0, false}, {false, 1, 1, false, Pi, true}, {true, 0, 1, false, 0.0, true},
    {true, 1, 1, true, Pi, false},   {false, 0, 0, true, 0.0, true}, {false, 1, 0, false, 0.0, true},
    {true, 0, 0, false, 0.0, true},  {true, 1, 0, true, 0.0, true},
};

// Labels failures with the flip state, side and frame mode.
std::string CaseName(const FrameCase& c) {
    return std::string(c.flipped ? "flipped" : "not flipped") + ", side " + std::to_string(c.side) +
           ", frame " + std::to_string(c.frameMode);
}

// Each wall gets a new id and is removed at the end of its case, so only one wall stands in the
// project at a time.
TEST_F(WallSideFaces, FreeStandingWallInEveryFrame) {
    int k = 0;
    for (const FrameCase& c : kFrameCases) {
        const API_Guid wall =
            t.Add(Wall("w" + std::to_string(k++), {0, 0}, {5, 0}, "\"flipped\": " + Flag(c.flipped)));
        const std::vector<BodyFace> faces = Faces(wall, c.side, c.frameMode);
        ASSERT_EQ(faces.size(), 1u) << CaseName(c);
        const BodyFace& f = faces.front();
        ASSERT_EQ(f.points.size(), 5u) << CaseName(c);
        // The contour is closed by repeating its first corner.
        EXPECT_EQ(f.points[4], f.points[0]) << CaseName(c);
        // Whatever the frame, the face is the 5 by 3 rectangle with x from 0 to 5.
        EXPECT_EQ(CornerSet(f), (std::vector<Geometry::Point2d>{{0, 0}, {0, 3}, {5, 0}, {5, 3}}))
            << CaseName(c);
        // Status −1 marks a contour's closing point, 1 every other point.
        EXPECT_EQ(f.status, (std::vector<Int16>{1, 1, 1, 1, -1})) << CaseName(c);
        // Without withAngles every angle is 0, one per point.
        EXPECT_EQ(f.angles, std::vector<double>(5, 0.0)) << CaseName(c);
        EXPECT_EQ(f.sideFlag, c.sideFlag) << CaseName(c);
        EXPECT_DOUBLE_EQ(f.direction, c.direction) << CaseName(c);
        // The reference point stays at the origin whatever the direction.
        EXPECT_EQ(f.refPoint, Geometry::Point2d(0, 0));
        EXPECT_EQ(f.wallGuid, APIGuid2GSGuid(wall));
        EXPECT_EQ(f.planeOffset, 0.0);
        EXPECT_EQ(f.length, 5.0);
        EXPECT_EQ(f.wallHeight, 3.0);
        EXPECT_EQ(f.storyIndex, 0);
        t.Project().Remove(wall);
    }
}

// A window 1 from the begin point shows where face x = 0 lies: its hole runs from 1 to 2 when x = 0 is
// the begin point, from 3 to 4 when it is the end point.
TEST_F(WallSideFaces, AnOpeningIsAHoleAndShowsWhereTheFaceStarts) {
    int k = 0;
    for (const FrameCase& c : kFrameCases) {
        const std::string id = "w" + std::to_string(k++);
        const API_Guid wall = t.Add(Wall(id, {0, 0}, {5, 0}, "\"flipped\": " + Flag(c.flipped)));
        const API_Guid window = t.Add(Opening(id + "o", "window", id, 1, 1, 1, 1));
        const std::vector<BodyFace> faces = Faces(wall, c.side, c.frameMode);
        ASSERT_EQ(faces.size(), 1u) << CaseName(c);
        const BodyFace& f = faces.front();
        // Five points of the outer contour, then five of the hole, each closed and ending in
        // status −1.
        ASSERT_EQ(f.points.size(), 10u) << CaseName(c);
        EXPECT_EQ(f.status, (std::vector<Int16>{1, 1, 1, 1, -1, 1, 1, 1, 1, -1})) << CaseName(c);
        // Points 5 to 9 are the hole's.
        const Box hole = BoxOf(f.points, 5, 10);
        // With x = 0 at the end point of the 5 long wall, plan 1 to 2 becomes 5 − 2 = 3 to 5 − 1 =
        // 4.
        EXPECT_NEAR(hole.xMin, c.beginAtZero ? 1.0 : 3.0, GridTolerance) << CaseName(c);
        EXPECT_NEAR(hole.xMax, c.beginAtZero ? 2.0 : 4.0, GridTolerance) << CaseName(c);
        EXPECT_NEAR(hole.yMin, 1.0, GridTolerance);
        EXPECT_NEAR(hole.yMax, 2.0, GridTolerance);
        // 5 × 3 less the 1 × 1 hole is 14.
        EXPECT_NEAR(FaceArea(f), 14.0, GridTolerance * 10);
        // The window goes before the wall it sits in.
        t.Project().Remove(window);
        t.Project().Remove(wall);
    }
}

// b, 0.2 thick, butts onto side 0 at mid-length and splits that side into two faces.
TEST_F(WallSideFaces, AButtingWallTakesItsPartAway) {
    const API_Guid a = t.Add(Wall("a", {0, 0}, {5, 0}));
    t.Add(Wall("b", {2.5, -3}, {2.5, 0}, "\"thickness\": 0.2"));
    const std::vector<BodyFace> faces = Faces(a, 0);
    ASSERT_EQ(faces.size(), 2u);
    std::vector<std::pair<double, double>> spans;
    for (const BodyFace& f : faces)
        spans.emplace_back(FaceBox(f).xMin, FaceBox(f).xMax);
    // Sorted so spans[0] is the part nearer face x = 0.
    std::sort(spans.begin(), spans.end());
    // Face x runs from the end point: b covers plan x 2.5 to 2.7, face x 2.3 to 2.5.
    EXPECT_NEAR(spans[0].first, 0.0, GridTolerance);
    EXPECT_NEAR(spans[0].second, 2.3, GridTolerance);
    EXPECT_NEAR(spans[1].first, 2.5, GridTolerance);
    EXPECT_NEAR(spans[1].second, 5.0, GridTolerance);
    // 15 less b's 0.2 by 3 contact.
    EXPECT_NEAR(TotalArea(faces), 15.0 - 0.2 * 3, GridTolerance * 10);
    // The other side does not meet b.
    EXPECT_NEAR(TotalArea(Faces(a, 1)), 15.0, GridTolerance * 10);
}

// b stops at 2 of a's 3, so the face stays whole around a notch.
TEST_F(WallSideFaces, ALowerButtingWallLeavesANotch) {
    const API_Guid a = t.Add(Wall("a", {0, 0}, {5, 0}));
    t.Add(Wall("b", {2.5, -3}, {2.5, 0}, "\"thickness\": 0.2, \"height\": 2"));
    const std::vector<BodyFace> faces = Faces(a, 0);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(ContourCount(faces.front()), 1u);
    // The 0.2 by 2 notch from the base adds four corners to the rectangle's four, plus the closing
    // point.
    EXPECT_EQ(faces.front().points.size(), 9u);
    // 15 − 0.2 × 2 = 14.6.
    EXPECT_NEAR(FaceArea(faces.front()), 15.0 - 0.2 * 2, GridTolerance * 10);
}

TEST_F(WallSideFaces, AFlushCornerWallMergesIntoTheSide) {
    // c stands across a's end and reaches past side 0, so the part of c beside that side joins the
    // face.
    const API_Guid a = t.Add(Wall("a", {0, 0}, {5, 0}));
    t.Add(Wall("c", {5.15, 4}, {5.15, -0.3}, "\"offset\": 0.15, \"height\": 2"));
    const std::vector<BodyFace> faces = Faces(a, 0);
    ASSERT_EQ(faces.size(), 1u);
    const BodyFace& f = faces.front();
    EXPECT_EQ(ContourCount(f), 1u);
    EXPECT_EQ(f.points.size(), 7u) << "an L of six corners";
    // The face gains a 0.3 by 2 strip; since face x counts from a's end point, the strip lies at x
    // −0.3 to 0.
    EXPECT_NEAR(FaceArea(f), 15.0 + 0.3 * 2, GridTolerance * 10);
    EXPECT_NEAR(FaceBox(f).xMin, -0.3, GridTolerance);
    EXPECT_NEAR(FaceBox(f).xMax, 5.0, GridTolerance);
}

// Walls lying along a's line are connected yet change neither side's face.
TEST_F(WallSideFaces, WallsInLineTakeNoPart) {
    struct Case {
        const char* name;
        P2 begin;
        P2 end;
    };
    const Case cases[] = {
        {"continuing", {5, 0}, {8, 0}}, {"coming back", {8, 0}, {5, 0}}, {"zero length", {5, 0}, {5, 0}}};
    for (const Case& c : cases) {
        // Its own host per case, so no wall of an earlier case remains.
        testkit::TestHost h(false);
        const API_Guid a = h.Add(Wall("a", {0, 0}, {5, 0}));
        // A wall of no length is no scene's: it is described with a length and built with the case's end.
        const API_Guid d = h.Add(Wall("d", c.begin, {c.begin.x + 1, c.begin.y}),
                                 [&](sim::Element& e) { e.record.wall.endC = API_Coord{c.end.x, c.end.y}; });
        WallData data(a);
        const auto connected = data.GetConnectedWalls();
        // The in-line wall still counts as connected.
        EXPECT_NE(std::find(connected.begin(), connected.end(), d), connected.end()) << c.name;
        // Counting starts after the connected walls are found, so only the face reading is
        // counted.
        h.Host().ResetCallCounts();
        for (int side : {0, 1}) {
            // A fresh WallData per side, so each side reads a's model once.
            WallData fresh(a);
            const std::vector<BodyFace> faces = fresh.GetSideFaces(side, 1, false);
            ASSERT_EQ(faces.size(), 1u) << c.name;
            EXPECT_NEAR(FaceArea(faces.front()), 15.0, GridTolerance * 10) << c.name;
            EXPECT_NEAR(FaceBox(faces.front()).xMax, 5.0, GridTolerance) << c.name;
        }
        // Two sides with one read each gives 2; the in-line wall's model is never read.
        EXPECT_EQ(h.Host().CallCount(HostSlot::Get3DInfo), 2u)
            << c.name << ": only the wall's own model is read";
    }
}

// b butts at mid-length, n and c meet the ends at right angles, and d continues a's line.
TEST_F(WallSideFaces, OneModelReadPerWallThatIsNotParallel) {
    const API_Guid a = t.Add(Wall("a", {0, 0}, {5, 0}));
    t.Add(Wall("b", {2.5, -3}, {2.5, 0}));
    t.Add(Wall("c", {5, 0}, {5, 4}));
    t.Add(Wall("n", {0, 3}, {0, 0}));
    t.Add(Wall("d", {-4, 0}, {0, 0}));
    WallData data(a);
    ASSERT_EQ(data.GetConnectedWalls().size(), 4u);
    t.Host().ResetCallCounts();
    data.GetSideFaces(0, 1, false);
    // a's own model plus one per connected wall that is not parallel.
    EXPECT_EQ(t.Host().CallCount(HostSlot::Get3DInfo), 1u + 3u) << "a, n, c and b; d lies in line with a";
}

// Story 1 at level 3 with base offset 0.5 puts the base at 3.5, yet face y still runs 0 to 3 on
// either side.
TEST_F(WallSideFaces, HeightsCountFromTheWallsBase) {
    t.SetStories({{0, 0.0}, {1, 3.0}});
    const API_Guid a = t.Add(Wall("a", {0, 0}, {5, 0}, "\"story\": 1, \"baseOffset\": 0.5"));
    for (int side : {0, 1}) {
        const std::vector<BodyFace> faces = Faces(a, side);
        ASSERT_EQ(faces.size(), 1u);
        EXPECT_EQ(FaceBox(faces.front()).yMin, 0.0);
        EXPECT_EQ(FaceBox(faces.front()).yMax, 3.0);
        EXPECT_EQ(faces.front().baseOffset, 0.5);
        EXPECT_EQ(faces.front().storyIndex, 1);
    }
}

// A host whose story list starts at story −1 and marks its entries as starting one lower.
GSErrCode ShiftedStories(sim::SimHost&, void* p1, void*, void*, void*, void*) {
    // Story 1 minus firstStory −1 gives 2, and skipNullFloor takes one more off, so entry 1, level
    // 3, is story 1's.
    auto* info = static_cast<API_StoryInfo*>(p1);
    info->firstStory = -1;
    info->skipNullFloor = 1;
    // ALLCLEAR zeroes the entries not set below; the reader must release this handle, which the
    // live-handle count checks.
    info->data = reinterpret_cast<API_StoryType**>(BMAllocateHandle(3 * sizeof(API_StoryType), ALLCLEAR, 0));
    (*info->data)[0].level = 10.0;
    (*info->data)[1].level = 3.0;
    (*info->data)[2].level = 30.0;
    return NoError;
}

// A host whose story list is shorter than the index it makes.
GSErrCode ShortStories(sim::SimHost&, void* p1, void*, void*, void*, void*) {
    // Story 1 minus −5 gives 6, beyond the single entry, so the reader falls back to level 0.
    auto* info = static_cast<API_StoryInfo*>(p1);
    info->firstStory = -5;
    info->data = reinterpret_cast<API_StoryType**>(BMAllocateHandle(sizeof(API_StoryType), ALLCLEAR, 0));
    (*info->data)[0].level = 10.0;
    return NoError;
}

// The story settings call fails outright.
GSErrCode NoStories(sim::SimHost&, void*, void*, void*, void*, void*) {
    return APIERR_GENERAL;
}

TEST_F(WallSideFaces, TheStoryLevelComesFromTheHostsStorySettings) {
    t.SetStories({{0, 0.0}, {1, 3.0}});
    const API_Guid a = t.Add(Wall("a", {0, 0}, {5, 0}, "\"story\": 1, \"baseOffset\": 0.5"));
    struct Case {
        const char* name;
        GSErrCode (*settings)(sim::SimHost&, void*, void*, void*, void*, void*);
        // yMin = 3.5 − (level + 0.5): level 3 gives 0, level 0 gives 3.
        double yMin; // the wall's base lies at 3.5
    };
    const Case cases[] = {
        {"entry 1 + 1 - 1 is the story's", ShiftedStories, 0.0},
        {"an index beyond the list gives level 0", ShortStories, 3.0},
        {"unreadable settings give level 0", NoStories, 3.0},
    };
    // Taken before the cases, so every story list handed out must be freed by the end.
    const Int64 handles = BMLiveHandleCount();
    for (const Case& c : cases) {
        // Replaces the story settings answer for this case; the same wall is read each time.
        t.Host().SetEnvironmentSelector(APIEnv_GetStorySettings, c.settings);
        const std::vector<BodyFace> faces = Faces(a, 0);
        ASSERT_EQ(faces.size(), 1u) << c.name;
        EXPECT_NEAR(FaceBox(faces.front()).yMin, c.yMin, GridTolerance) << c.name;
    }
    EXPECT_EQ(BMLiveHandleCount(), handles) << "the story list is released";
}

TEST_F(WallSideFaces, CornersAreCutToTheGridBeforeTheFrameTurnsXAround) {
    struct Case {
        bool flipped; // not flipped: moved x runs from −1.2345678 to 0 and is negated
        double corner;
    };
    // 1.2345678 comes out as 1.234567 in both flip states: the digits beyond six decimals are
    // dropped, not rounded up, whether x was negative or positive when cut.
    for (const Case& c : {Case{false, 1.234567}, Case{true, 1.234567}}) {
        const API_Guid a = t.Add(Wall("a", {0, 0}, {1.2345678, 0}, "\"flipped\": " + Flag(c.flipped)));
        const std::vector<BodyFace> faces = Faces(a, 0);
        ASSERT_EQ(faces.size(), 1u);
        EXPECT_EQ(FaceBox(faces.front()).xMax, c.corner) << "flipped " << c.flipped;
        EXPECT_EQ(FaceBox(faces.front()).xMin, 0.0);
        t.Project().Remove(a);
    }
    // Negative moved x on the other side of the origin: frame mode 0 with the begin point off the grid.
    const API_Guid b = t.Add(Wall("b", {-1.2345678, 0}, {3, 0}));
    WallData data(b);
    const std::vector<BodyFace> faces = data.GetSideFaces(0, 2, false); // keeps the plan position
    ASSERT_EQ(faces.size(), 1u);
    // −1.2345678 gives −1.234567, so a negative x also loses its extra digits toward zero.
    EXPECT_EQ(FaceBox(faces.front()).xMin, -1.234567);
}

// The same WallData twice: its frame state persists from one call to the next.
TEST_F(WallSideFaces, CallingTwiceTurnsTheFrameOnceMore) {
    const API_Guid a = t.Add(Wall("a", {0, 0}, {5, 0}, "\"offset\": 0.15"));
    WallData data(a);
    const std::vector<BodyFace> first = data.GetSideFaces(1, 1, false);
    const std::vector<BodyFace> second = data.GetSideFaces(1, 1, false);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_DOUBLE_EQ(first.front().direction, Pi);
    // Each call turns the direction by another π.
    EXPECT_DOUBLE_EQ(second.front().direction, 2 * Pi);
    EXPECT_NEAR(FaceBox(first.front()).xMin, 0.0, GridTolerance);
    // Turned by 2π the frame shows the other side, seen from behind.
    EXPECT_NEAR(FaceBox(second.front()).xMin, -5.0, GridTolerance);
    EXPECT_NEAR(FaceBox(second.front()).xMax, 0.0, GridTolerance);
}

TEST_F(WallSideFaces, SegmentAnglesWhenAskedFor) {
    const API_Guid a = t.Add(Wall("a", {0, 0}, {5, 0}));
    t.Add(Wall("b", {2.5, -3}, {2.5, 0}, "\"thickness\": 0.2, \"height\": 2"));
    GS::DebugOutput::Clear();
    WallData data(a);
    const std::vector<BodyFace> faces = data.GetSideFaces(0, 1, true);
    ASSERT_EQ(faces.size(), 1u);
    const BodyFace& f = faces.front();
    // One angle per face point, and WallData keeps a list of the same length.
    ASSERT_EQ(f.angles.size(), f.points.size());
    EXPECT_EQ(data.GetSegmentAngles().size(), f.points.size());
    int quarterTurns = 0;
    for (std::size_t i = 0; i + 1 < f.points.size(); ++i) {
        // A segment counts as vertical when its ends differ by at least 0.001 in y.
        const bool vertical = std::fabs(f.points[i].y - f.points[i + 1].y) >= 0.001;
        // The notch's sides lie at face x 2.3 and 2.5, as in AButtingWallTakesItsPartAway.
        const bool onB =
            std::fabs(f.points[i].x - 2.3) < GridTolerance || std::fabs(f.points[i].x - 2.5) < GridTolerance;
        // Only the notch's two vertical sides with status 1 get ±π/2; every other segment, the
        // contour's closing included, gets 0.
        if (vertical && onB && f.status[i] == 1) {
            EXPECT_NEAR(std::fabs(f.angles[i]), Pi / 2, 1e-9) << i;
            ++quarterTurns;
        } else {
            EXPECT_EQ(f.angles[i], 0.0) << i;
        }
    }
    EXPECT_EQ(quarterTurns, 2);
    EXPECT_EQ(f.angles.back(), 0.0);
    // The angle computation writes debug text containing this word.
    EXPECT_NE(GS::DebugOutput::Text().find("dbprinln"), std::string::npos);
}

// ---- a moved or turned project gives the same faces

struct Placement {
    // Turn about the plan origin, in radians.
    double angle;
    // Added after turning.
    P2 shift;
    // Level of story 0.
    double level;
};

// Turns q about the origin by the angle, then shifts it.
P2 Place(const Placement& p, P2 q) {
    return {std::cos(p.angle) * q.x - std::sin(p.angle) * q.y + p.shift.x,
            std::sin(p.angle) * q.x + std::cos(p.angle) * q.y + p.shift.y};
}

// In a fresh host: a 6 long wall with a window and a door, b and r butting from opposite sides,
// and c across its end; faces sorted by xMin so they pair with the reference by position.
std::vector<BodyFace> FacesOfPlacedProject(const Placement& p, int side) {
    testkit::TestHost h(false);
    h.SetStories({{0, p.level}});
    const API_Guid a = h.Add(Wall("a", Place(p, {0, 0}), Place(p, {6, 0}), "\"offset\": 0.1"));
    h.Add(Opening("o", "window", "a", 1, 1.2, 1, 0.9));
    h.Add(Opening("d", "door", "a", 4.2, 0.9, 2.1, 0));
    h.Add(Wall("b", Place(p, {3, -3}), Place(p, {3, 0}), "\"thickness\": 0.2, \"height\": 2.5"));
    h.Add(Wall("r", Place(p, {2, 3}), Place(p, {2, 0}), "\"thickness\": 0.25"));
    h.Add(Wall("c", Place(p, {6.1, 4}), Place(p, {6.1, -0.2}),
               "\"offset\": 0.1, \"thickness\": 0.2, \"height\": 2"));
    WallData data(a);
    std::vector<BodyFace> faces = data.GetSideFaces(side, 1, false);
    std::sort(faces.begin(), faces.end(),
              [](const BodyFace& x, const BodyFace& y) { return FaceBox(x).xMin < FaceBox(y).xMin; });
    return faces;
}

TEST(WallSideFacesMoved, AMovedOrTurnedProjectGivesTheSameFaces) {
    // Includes turns beyond π and story levels other than 0.
    const Placement placements[] = {{0.7, {10, -3}, 0.0},
                                    {Pi / 2, {0, 0}, 0.0},
                                    {Pi, {-2, 5}, 2.5},
                                    {4.0, {100, 200}, -1.0},
                                    {0.0, {0.25, 0}, 7}};
    for (int side : {0, 1}) {
        // The unplaced project every placement is compared with.
        const std::vector<BodyFace> reference = FacesOfPlacedProject({0.0, {0, 0}, 0.0}, side);
        ASSERT_FALSE(reference.empty());
        for (const Placement& p : placements) {
            const std::vector<BodyFace> placed = FacesOfPlacedProject(p, side);
            ASSERT_EQ(placed.size(), reference.size()) << "side " << side << " angle " << p.angle;
            for (std::size_t i = 0; i < placed.size(); ++i) {
                EXPECT_EQ(placed[i].status, reference[i].status) << "side " << side << " angle " << p.angle;
                // Corners compared in face coordinates, which must not depend on where the project
                // stands.
                const auto got = CornerSet(placed[i]);
                const auto want = CornerSet(reference[i]);
                ASSERT_EQ(got.size(), want.size());
                for (std::size_t k = 0; k < got.size(); ++k) {
                    EXPECT_NEAR(got[k].x, want[k].x, GridTolerance)
                        << "side " << side << " angle " << p.angle;
                    EXPECT_NEAR(got[k].y, want[k].y, GridTolerance)
                        << "side " << side << " angle " << p.angle;
                }
                // The frame should turn by exactly the placement angle.
                const double turn = placed[i].direction - reference[i].direction - p.angle;
                // remainder folds the turn into −π to π, so a difference of a whole 2π counts as
                // none.
                EXPECT_NEAR(std::remainder(turn, 2 * Pi), 0.0, RoundingTolerance)
                    << "the frame turns with the wall";
            }
        }
    }
}

} // namespace
