// Walls that meet at one point, tiled through the runner as a user tiles them: every side of every wall
// picked in turn, and each face, as its tile holds it, ends where its side line meets the side line of
// the neighbouring wall, or square at the joint point where no corner is made (collinear walls, and the
// mitre limit). The joints are moved and turned too, and the faces follow. A neighbour edited in a joint
// of four walls takes the tiles of the walls beside it along.

#include "RunnerReport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace runnerreport;

constexpr double kPi = 3.141592653589793;
constexpr double kHeight = 3.0; // the walls' default height
// A click this far outside a face picks that face's side.
constexpr double kClickOutside = 0.4;

enum class Side { Left, Right }; // as seen leaving the joint point

// A wall that leaves the joint point in a direction (degrees), with the distances of its two faces from
// its reference line; `drawnIn` walls are drawn towards the joint point.
struct HubWall {
    std::string id;
    double direction;
    double left;
    double right;
    bool drawnIn = false;
    double length = 4.0;
    bool flipped = false; // side 1 on the right of the wall as drawn
};

// One face of the joint: where it ends at the joint point. With `meets` < 0 it is cut square there.
struct HubFace {
    int wall;
    Side side;
    int meets = -1;
    Side meetsSide = Side::Left;
};

struct Hub {
    const char* name;
    std::vector<HubWall> walls;
    std::vector<HubFace> faces;
};

// Where the joint is drawn: its point and a turn of every direction.
struct Placement {
    API_Coord at;
    double turn;
};

struct Line {
    API_Coord p;
    API_Coord u;
};

API_Coord Add(API_Coord a, API_Coord b, double k = 1.0) {
    return API_Coord{a.x + k * b.x, a.y + k * b.y};
}
double Cross(API_Coord a, API_Coord b) {
    return a.x * b.y - a.y * b.x;
}
double Dot(API_Coord a, API_Coord b) {
    return a.x * b.x + a.y * b.y;
}

API_Coord Direction(const HubWall& w, const Placement& at) {
    const double a = w.direction * kPi / 180.0 + at.turn;
    return API_Coord{std::cos(a), std::sin(a)};
}

API_Coord LeftOf(API_Coord u) {
    return API_Coord{-u.y, u.x};
}

// A face's line through its foot at the joint point, running away from the joint.
Line FaceLine(const HubWall& w, Side side, const Placement& at) {
    const API_Coord u = Direction(w, at);
    const double across = side == Side::Left ? w.left : -w.right;
    return Line{Add(at.at, LeftOf(u), across), u};
}

API_Coord Meet(const Line& a, const Line& b) {
    const double t = Cross(Add(b.p, a.p, -1.0), b.u) / Cross(a.u, b.u);
    return Add(a.p, a.u, t);
}

API_Coord JointEnd(const Hub& hub, const HubFace& f, const Placement& at) {
    const Line own = FaceLine(hub.walls[f.wall], f.side, at);
    return f.meets < 0 ? own.p : Meet(own, FaceLine(hub.walls[f.meets], f.meetsSide, at));
}

API_Coord FarEnd(const Hub& hub, const HubFace& f, const Placement& at) {
    const Line own = FaceLine(hub.walls[f.wall], f.side, at);
    return Add(own.p, own.u, hub.walls[f.wall].length);
}

std::string WallJson(const HubWall& w, const Placement& at) {
    const API_Coord far = Add(at.at, Direction(w, at), w.length);
    // The scene's offset is the distance of side 1, on the left of the wall as drawn unless it is flipped.
    return R"({"id": ")" + w.id + R"(", "type": "wall", "begin": )" + Point(w.drawnIn ? far : at.at) +
           ", \"end\": " + Point(w.drawnIn ? at.at : far) + R"(, "thickness": )" + Num(w.left + w.right) +
           R"(, "offset": )" + Num(w.drawnIn != w.flipped ? w.right : w.left) + R"(, "flipped": )" +
           (w.flipped ? "true" : "false") + "}";
}

API_Coord ClickFor(const HubWall& w, Side side, const Placement& at) {
    const API_Coord u = Direction(w, at);
    const double across = side == Side::Left ? w.left + kClickOutside : -(w.right + kClickOutside);
    return Add(Add(at.at, u, w.length / 2), LeftOf(u), across);
}

// The scene: the walls, then one "Tile selected items" per face in the table's order (steps 2, 4, ...),
// then the further steps.
std::string HubScene(const Hub& hub, const Placement& at, const std::string& moreSteps = "") {
    std::string elements, script;
    for (const HubWall& w : hub.walls)
        elements += (elements.empty() ? "" : ", ") + WallJson(w, at);
    for (const HubFace& f : hub.faces)
        script += (script.empty() ? "" : ", ") +
                  TileSideSteps(hub.walls[f.wall].id, ClickFor(hub.walls[f.wall], f.side, at));
    return Scene(elements, script + moreSteps);
}

double AlongWall(const Hub& hub, const HubFace& f, const Placement& at, API_Coord p) {
    return Dot(Add(p, at.at, -1.0), Direction(hub.walls[f.wall], at));
}

// The length the wall's two faces share along it: the tile's lt_wall_length when it is tiled.
double SharedLength(const Hub& hub, int wall, const Placement& at) {
    double start = -1e300;
    for (const HubFace& f : hub.faces)
        if (f.wall == wall)
            start = std::max(start, AlongWall(hub, f, at, JointEnd(hub, f, at)));
    return hub.walls[wall].length - start;
}

// The tile that each face's step created.
std::vector<std::string> TilesOfFaces(const Hub& hub, const Report& report) {
    const auto created = CreatedBySteps(report);
    std::vector<std::string> tiles;
    for (std::size_t i = 0; i < hub.faces.size(); ++i) {
        const auto it = created.find(static_cast<int>(2 * i + 2));
        const std::size_t count = it == created.end() ? 0 : it->second.size();
        EXPECT_EQ(count, 1u) << hub.name << " face " << i << ": one tile";
        tiles.push_back(count == 1 ? it->second[0] : "");
    }
    return tiles;
}

void ExpectFacesAtTheJoint(const Hub& hub, const Placement& at, const Report& report,
                           const std::vector<std::string>& tiles, bool justTiled) {
    ASSERT_EQ(tiles.size(), hub.faces.size());
    for (std::size_t i = 0; i < hub.faces.size(); ++i) {
        const HubFace& f = hub.faces[i];
        const std::string what = std::string(hub.name) + " " + hub.walls[f.wall].id +
                                 (f.side == Side::Left ? " left" : " right") + " (" + tiles[i] + ")";
        const picojson::object* tile = FindElement(report, tiles[i]);
        ASSERT_NE(tile, nullptr) << what;
        const FaceSpan span = SpanOf(*tile);
        EXPECT_EQ(span.corners, 4u) << what;
        EXPECT_EQ(span.bottom, 0.0) << what;
        EXPECT_EQ(span.top, kHeight) << what;
        EXPECT_TRUE(SpansBetween(span, JointEnd(hub, f, at), FarEnd(hub, f, at))) << what;
        if (justTiled) {
            EXPECT_NEAR(Param(*tile, "lt_wall_length"), SharedLength(hub, f.wall, at), 2 * kGrid) << what;
        }
    }
}

constexpr Side L = Side::Left;
constexpr Side R = Side::Right;

// Going round the joint point counter-clockwise, the left face of one wall meets the right face of the
// next.
// clang-format off
const Hub kHubs[] = {
    {"cross",
     {{"e", 0, 0.15, 0.15}, {"n", 90, 0.15, 0.15, true}, {"w", 180, 0.15, 0.15}, {"s", 270, 0.15, 0.15, true}},
     {{0, L, 1, R}, {0, R, 3, L}, {1, L, 2, R}, {1, R, 0, L}, {2, L, 3, R}, {2, R, 1, L}, {3, L, 0, R},
      {3, R, 2, L}}},
    // b and c flipped.
    {"four walls of their own thicknesses and offsets",
     {{"a", 0, 0.1, 0.2}, {"b", 70, 0.05, 0.15, true, 4.0, true}, {"c", 160, 0.25, 0.0, false, 4.0, true},
      {"d", 250, 0.05, 0.05, true}},
     {{0, L, 1, R}, {0, R, 3, L}, {1, L, 2, R}, {1, R, 0, L}, {2, L, 3, R}, {2, R, 1, L}, {3, L, 0, R},
      {3, R, 2, L}}},
    // A corner of a and b, and a thinner partition c continuing a: a and c are cut square on their
    // common side, where a's end shows the step to the thinner wall.
    {"corner with a partition continuing one wall",
     {{"a", 0, 0.15, 0.15}, {"b", 90, 0.15, 0.15}, {"c", 180, 0.05, 0.05, true}},
     {{0, L, 1, R}, {0, R}, {1, L, 2, R}, {1, R, 0, L}, {2, L}, {2, R, 1, L}}},
    {"Y",
     {{"a", 90, 0.1, 0.1}, {"b", 210, 0.1, 0.1, true}, {"c", 330, 0.1, 0.1}},
     {{0, L, 1, R}, {0, R, 2, L}, {1, L, 2, R}, {1, R, 0, L}, {2, L, 0, R}, {2, R, 1, L}}},
    // Inside the 10° angle the faces meet 1.14 m out; outside, the tip would lie 1.15 m behind the joint
    // point, beyond four times the thickness: both are cut square there.
    {"two walls at 10 degrees",
     {{"a", 0, 0.1, 0.1}, {"b", 10, 0.1, 0.1}},
     {{0, L, 1, R}, {0, R}, {1, L}, {1, R, 0, L}}},
    // The mitre of two walls as it always was: both corners kept, the outer one behind the joint point.
    {"two walls of uneven offsets",
     {{"a", 0, 0.05, 0.25}, {"b", 90, 0.2, 0.0, true}},
     {{0, L, 1, R}, {0, R, 1, L}, {1, L, 0, R}, {1, R, 0, L}}},
    // A 0.3 and a 0.1 wall turning by 3°: the inner faces meet at the joint point; the outer ones would
    // meet 3.8 m behind it, so both are cut square and keep about the walls' length.
    {"shallow joint of a thick and a thin wall",
     {{"a", 180, 0.3, 0.0, true, 5.0}, {"b", 3, 0.0, 0.1, false, 5.0}},
     {{0, L}, {0, R, 1, L}, {1, L, 0, R}, {1, R}}},
    // Two default walls (side 1 on the reference line) at 170°: on each side the tip would lie 1.7 m behind
    // the joint point, and one of the two faces there runs along its reference line, so the square cuts
    // only meet at the joint point and every face is as long as its wall.
    {"default walls at 170 degrees",
     {{"a", 0, 0.0, 0.3, false, 5.0}, {"b", 170, 0.0, 0.3, false, 5.0}},
     {{0, L}, {0, R}, {1, L}, {1, R}}},
    // The same with the walls on the other sides of their reference lines: a flipped, b drawn towards the
    // joint point.
    {"reference lines on faces at 170 degrees, one flipped, one drawn in",
     {{"a", 0, 0.3, 0.0, false, 5.0, true}, {"b", 170, 0.3, 0.0, true, 5.0}},
     {{0, L}, {0, R}, {1, L}, {1, R}}},
};
// clang-format on

const Hub& HubNamed(const std::string& name) {
    for (const Hub& hub : kHubs)
        if (hub.name == name)
            return hub;
    throw std::runtime_error("no joint " + name);
}

const Placement kPlacements[] = {{{0, 0}, 0.0}, {{7.25, -3.5}, 0.4}, {{-2, 11}, -2.1}};

class JointTiling : public RunnerScenes {};

TEST_F(JointTiling, EveryFaceAtAJointEndsWhereTheNeighbouringFacesMeet) {
    for (const Hub& hub : kHubs) {
        for (const Placement& at : kPlacements) {
            SCOPED_TRACE(std::string(hub.name) + " at " + Text(at.at) + " turned " + Num(at.turn));
            const Report report = Play(HubScene(hub, at));
            ASSERT_FALSE(report.empty());
            EXPECT_EQ(Journal(report, "refused", {"id"}), std::vector<std::string>{});
            ExpectFacesAtTheJoint(hub, at, report, TilesOfFaces(hub, report), true);
        }
    }
}

// The shallow joint in numbers: the faces are as long as the walls, not 9 m and 1 m as a mitre far
// behind the joint point would make them.
TEST_F(JointTiling, AShallowJointLeavesTheOuterFacesAsLongAsTheWalls) {
    const Hub& hub = HubNamed("shallow joint of a thick and a thin wall");
    const Report report = Play(HubScene(hub, kPlacements[0]));
    const std::vector<std::string> tiles = TilesOfFaces(hub, report);
    ASSERT_EQ(tiles.size(), 4u);
    for (const std::string& id : tiles)
        EXPECT_NEAR(Param(Element(report, id), "lt_wall_length"), 5.0, kGrid) << id;
    // The thick wall's outer face (its right as drawn) and the thin wall's.
    EXPECT_TRUE(SpansBetween(SpanOf(Element(report, tiles[0])), {-5, -0.3}, {0, -0.3}));
    const double c = std::cos(3 * kPi / 180), s = std::sin(3 * kPi / 180);
    EXPECT_TRUE(SpansBetween(SpanOf(Element(report, tiles[3])), {0.1 * s, -0.1 * c},
                             {5 * c + 0.1 * s, 5 * s - 0.1 * c}));
}

// Two walls at 170° whose square cuts meet only at the joint point: the face of one wall that looks onto
// the other's reference line is tiled from the joint point on, over the whole length of the wall.
TEST_F(JointTiling, SquareCutsThatMeetOnlyAtTheJointPointLeaveTheFaceWhole) {
    const struct {
        const char* name;
        double offset;  // of both walls
        double degrees; // of b, leaving the joint point as a does along +x
        API_Coord click;
        API_Coord from; // the face's foot at the joint point
        API_Coord to;
    } cases[] = {
        {"default walls", 0.0, 190.0, {2.5, -0.7}, {0, -0.3}, {5, -0.3}},
        {"both reference lines on side 0's faces", 0.3, 170.0, {2.5, 0.7}, {0, 0.3}, {5, 0.3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double b = c.degrees * kPi / 180.0;
        const std::string walls =
            R"({"id": "a", "type": "wall", "begin": [0, 0], "end": [5, 0], "thickness": 0.3, "offset": )" +
            Num(c.offset) + R"(}, {"id": "b", "type": "wall", "begin": [0, 0], "end": )" +
            Point({5 * std::cos(b), 5 * std::sin(b)}) + R"(, "thickness": 0.3, "offset": )" + Num(c.offset) +
            "}";
        const Report report = Play(Scene(walls, TileSideSteps("a", c.click)));
        ASSERT_FALSE(report.empty());
        EXPECT_EQ(Journal(report, "refused", {"id"}), std::vector<std::string>{});
        const auto created = CreatedBySteps(report);
        ASSERT_EQ(created.count(2), 1u);
        ASSERT_EQ(created.at(2).size(), 1u);
        const picojson::object& tile = Element(report, created.at(2)[0]);
        EXPECT_NEAR(Param(tile, "lt_wall_length"), 5.0, kGrid);
        ExpectWallFace(tile, {{0, 0}, {0, 3}, {5, 3}, {5, 0}});
        EXPECT_TRUE(SpansBetween(SpanOf(tile), c.from, c.to));
    }
}

// Two walls of uneven offsets keep the mitre they always had.
TEST_F(JointTiling, TheMitreOfTwoWallsOfUnevenOffsetsIsUnchanged) {
    const Hub& hub = HubNamed("two walls of uneven offsets");
    const Report report = Play(HubScene(hub, kPlacements[0]));
    const std::vector<std::string> tiles = TilesOfFaces(hub, report);
    ASSERT_EQ(tiles.size(), 4u);
    ExpectWallFace(Element(report, tiles[0]), {{0, 0}, {0, 3}, {4, 3}, {4, 0}});
    ExpectPlacement(Element(report, tiles[0]), 0, 0.05, 0);
    ExpectWallFace(Element(report, tiles[1]), {{0, 0}, {0, 3}, {4.2, 3}, {4.2, 0}});
    ExpectPlacement(Element(report, tiles[1]), 4, -0.25, kPi);
    EXPECT_TRUE(SpansBetween(SpanOf(Element(report, tiles[2])), {-0.2, -0.25}, {-0.2, 4}));
    EXPECT_TRUE(SpansBetween(SpanOf(Element(report, tiles[3])), {0, 0.05}, {0, 4}));
}

// The cross tiled on all eight faces, then one edit of its north wall: the faces of the walls beside it
// end where they meet its new faces, the others stay, and no tile is made or deleted.
TEST_F(JointTiling, TheTilesOfACrossFollowAnEditOfOneOfItsWalls) {
    struct Edit {
        const char* name;
        const char* set;
        HubWall north;
    };
    const Edit edits[] = {
        {"made thicker", R"({"thickness": 0.5, "offset": 0.25})", {"n", 90, 0.25, 0.25, true}},
        {"made thicker off its line", R"({"thickness": 0.4, "offset": 0.3})", {"n", 90, 0.1, 0.3, true}},
        {"turned about the joint point",
         R"({"begin": [2, 4]})",
         {"n", std::atan2(4.0, 2.0) * 180 / kPi, 0.15, 0.15, true, std::sqrt(20.0)}},
    };
    const Hub& cross = HubNamed("cross");
    const Placement& at = kPlacements[0];
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        const Report report =
            Play(HubScene(cross, at, R"(, {"do": "edit", "id": "n", "set": )" + std::string(edit.set) + "}"));
        ASSERT_FALSE(report.empty());
        const int editStep = static_cast<int>(2 * cross.faces.size() + 1);
        EXPECT_EQ(Journal(report, "created", {"id"}).size(), cross.faces.size());
        EXPECT_EQ(Journal(report, "deleted", {"ids"}), std::vector<std::string>{});
        EXPECT_EQ(CreatedBySteps(report).count(editStep), 0u);
        Hub edited = cross;
        edited.walls[1] = edit.north;
        ExpectFacesAtTheJoint(edited, at, report, TilesOfFaces(cross, report), false);
    }
}

// Deleting one wall of the cross leaves a joint of three: the two walls now in line are cut square at the
// joint point, their faces on the deleted wall's side run up to it, and the deleted wall's tiles go with
// it.
TEST_F(JointTiling, DeletingAWallOfTheCrossLeavesAJointOfThree) {
    const Hub& cross = HubNamed("cross");
    const Placement& at = kPlacements[1];
    const Report report = Play(HubScene(cross, at, R"(, {"do": "delete", "ids": ["n"]})"));
    ASSERT_FALSE(report.empty());
    const std::vector<std::string> tiles = TilesOfFaces(cross, report);
    ASSERT_EQ(tiles.size(), 8u);
    const int deleteStep = 17;
    EXPECT_EQ(Journal(report, "deleted", {"ids"}),
              std::vector<std::string>{std::to_string(deleteStep) + ":ids=[\"" + tiles[2] + "\",\"" +
                                       tiles[3] + "\"]"});
    EXPECT_EQ(FindElement(report, tiles[2]), nullptr);
    EXPECT_EQ(FindElement(report, tiles[3]), nullptr);
    // The cross without its north wall: e, w, s.
    const Hub three{"three walls left",
                    {cross.walls[0], cross.walls[2], cross.walls[3]},
                    {{0, L}, {0, R, 2, L}, {1, L, 2, R}, {1, R}, {2, L, 0, R}, {2, R, 1, L}}};
    ExpectFacesAtTheJoint(three, at, report, {tiles[0], tiles[1], tiles[4], tiles[5], tiles[6], tiles[7]},
                          false);
}

// The neighbour of a tiled wall is curved or slanted: it joins at the joint point all the same (along
// the tangent of its arc, by its footprint at the base), and the tiled wall's faces end at its faces
// instead of running on behind it.
TEST_F(JointTiling, ACurvedOrSlantedNeighbourEndsTheTiledFacesWhereItBegins) {
    const struct {
        const char* name;
        const char* neighbour;
    } cases[] = {
        // A quarter circle about (2, 0), leaving the joint point upwards.
        {"curved", R"({"id": "n", "type": "wall", "begin": [0, 0], "end": [2, 2], "thickness": 0.3,
                      "offset": 0.15, "arc": -1.5707963267948966})"},
        // Leaning over by 0.36 m along its height, both faces alike.
        {"slanted", R"({"id": "n", "type": "wall", "begin": [0, 0], "end": [0, 4], "thickness": 0.3,
                       "offset": 0.15, "slant": [1.45, 1.6915926535897931]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string wall =
            R"({"id": "w", "type": "wall", "begin": [-4, 0], "end": [0, 0], "offset": 0.15})";
        const Report report = Play(Scene(wall + ", " + c.neighbour, TileSideSteps("w", {-2, 0.6}) + ", " +
                                                                        TileSideSteps("w", {-2, -0.6})));
        ASSERT_FALSE(report.empty());
        EXPECT_EQ(Journal(report, "refused", {"id"}), std::vector<std::string>{});
        const auto created = CreatedBySteps(report);
        ASSERT_EQ(created.count(2) + created.count(4), 2u);
        ASSERT_EQ(created.at(2).size(), 1u);
        ASSERT_EQ(created.at(4).size(), 1u);
        // The neighbour's faces (x = ±0.15 at the joint point) meet the wall's at its two corners.
        EXPECT_TRUE(SpansBetween(SpanOf(Element(report, created.at(2)[0])), {-4, 0.15}, {-0.15, 0.15}));
        EXPECT_TRUE(SpansBetween(SpanOf(Element(report, created.at(4)[0])), {-4, -0.15}, {0.15, -0.15}));
        EXPECT_TRUE(Has(Links(report), "n>w:1")) << "the neighbour is watched";
    }
}

} // namespace
