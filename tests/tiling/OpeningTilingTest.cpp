// Walls with openings of every arrangement, tiled through the runner: the face a tile covers is the wall's
// face less the union of its openings (a transom on a door, openings touching each other, reaching either
// end or the top), seen from both sides. A curved wall with a window takes part as a neighbour, and is
// itself refused by the command with its message.

#include "RunnerReport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace runnerreport;

// The tiled wall: 5 long, 3 high, 0.3 thick, its reference line on its side-1 face (y = 0).
constexpr double kLength = 5.0;
const char* const kWall = R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0], "thickness": 0.3})";

// The same face seen from the wall's other side: face x runs the other way, and the outline keeps its
// turning direction.
Ring Mirrored(const Ring& ring) {
    Ring mirrored;
    for (auto it = ring.rbegin(); it != ring.rend(); ++it)
        mirrored.push_back(API_Coord{kLength - it->x, it->y});
    return mirrored;
}

struct Face {
    Ring outline;
    std::vector<Ring> holes;
};

struct OpeningCase {
    const char* name;
    std::string openings;
    std::vector<Face> faces; // the faces of side 1, from the begin end, in face coordinates
};

std::string Opening(const char* id, const char* type, double at, double width, double height, double sill) {
    return R"(, {"id": ")" + std::string(id) + R"(", "type": ")" + type + R"(", "wall": "w", "at": )" +
           Num(at) + R"(, "width": )" + Num(width) + R"(, "height": )" + Num(height) + R"(, "sill": )" +
           Num(sill) + "}";
}

Face Mirror(const Face& f) {
    Face mirrored{Mirrored(f.outline), {}};
    for (const Ring& h : f.holes)
        mirrored.holes.push_back(Mirrored(h));
    return mirrored;
}

// Which of the faces the tile's face is (its holes in any order); faces.size() for none.
std::size_t WhichOf(const picojson::object& tile, const std::vector<Face>& faces) {
    const std::vector<Ring> contours = WallFace(tile);
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const Face& f = faces[i];
        if (contours.size() != 1 + f.holes.size() || !SameRing(contours[0], f.outline))
            continue;
        std::size_t found = 0;
        for (const Ring& h : f.holes)
            found += std::count_if(contours.begin() + 1, contours.end(),
                                   [&](const Ring& r) { return SameRing(r, h); });
        if (found == f.holes.size())
            return i;
    }
    return faces.size();
}

class OpeningTiling : public RunnerScenes {};

TEST_F(OpeningTiling, EachSideIsTheFaceLessTheUnionOfTheOpenings) {
    const OpeningCase cases[] = {
        // One notch up to the transom's top.
        {"a transom on a door",
         Opening("d", "door", 1, 0.9, 2.1, 0) + Opening("t", "window", 1, 0.9, 0.4, 2.1),
         {{{{0, 0}, {0, 3}, {5, 3}, {5, 0}, {1.9, 0}, {1.9, 2.5}, {1, 2.5}, {1, 0}}, {}}}},
        {"two touching windows",
         Opening("a", "window", 1, 1, 1, 1) + Opening("b", "window", 2, 1, 1, 1),
         {{{{0, 0}, {0, 3}, {5, 3}, {5, 0}}, {{{1, 1}, {3, 1}, {3, 2}, {1, 2}}}}}},
        {"overlapping windows",
         Opening("a", "window", 1, 1.5, 1, 1) + Opening("b", "window", 2, 1, 1, 1.5),
         {{{{0, 0}, {0, 3}, {5, 3}, {5, 0}},
           {{{1, 1}, {2.5, 1}, {2.5, 1.5}, {3, 1.5}, {3, 2.5}, {2, 2.5}, {2, 2}, {1, 2}}}}}},
        // A window at the begin end, a door at the end end: notches in both ends of the outline.
        {"an opening at each end",
         Opening("a", "window", 0, 1, 1, 1) + Opening("b", "door", 4, 1, 2.1, 0),
         {{{{0, 0}, {0, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 3}, {5, 3}, {5, 2.1}, {4, 2.1}, {4, 0}}, {}}}},
        // From the base to the top: the face in two.
        {"an opening of the wall's whole height",
         Opening("d", "door", 2, 1, 3, 0),
         {{{{0, 0}, {0, 3}, {2, 3}, {2, 0}}, {}}, {{{3, 0}, {3, 3}, {5, 3}, {5, 0}}, {}}}},
    };
    for (const OpeningCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Report report = Play(Scene(kWall + c.openings, TileSideSteps("w", {2.5, 0.6}) + ", " +
                                                                 TileSideSteps("w", {2.5, -0.9})));
        ASSERT_FALSE(report.empty());
        EXPECT_EQ(Journal(report, "refused", {"id"}), std::vector<std::string>{});
        const auto created = CreatedBySteps(report);
        for (int side : {1, 0}) {
            const int step = side == 1 ? 2 : 4;
            ASSERT_EQ(created.count(step), 1u) << "side " << side;
            const std::vector<std::string>& tiles = created.at(step);
            ASSERT_EQ(tiles.size(), c.faces.size()) << "side " << side;
            // The faces in any order; seen from side 0, face x runs from the end end.
            std::vector<Face> expected;
            for (const Face& f : c.faces)
                expected.push_back(side == 1 ? f : Mirror(f));
            std::set<std::size_t> matched;
            for (const std::string& id : tiles) {
                const picojson::object& tile = Element(report, id);
                const std::size_t which = WhichOf(tile, expected);
                EXPECT_LT(which, expected.size()) << "side " << side << ": " << Describe(WallFace(tile)[0]);
                matched.insert(which);
                if (side == 1)
                    ExpectPlacement(tile, 0, 0, 0);
                else
                    ExpectPlacement(tile, 5, -0.3, 3.141592653589793);
                EXPECT_EQ(Param(tile, "lt_wall_length"), kLength);
                EXPECT_EQ(Param(tile, "lt_wall_height"), 3.0);
            }
            EXPECT_EQ(matched.size(), tiles.size()) << "side " << side << ": each face has its own tile";
        }
    }
}

// A curved wall holding a window: a quarter circle about (1, 0) of radius 3 whose end stands square on
// the tiled wall's side-1 face. Its faces (radius 2.9 and 3.1) split that face in two, and its 3D model,
// which the add-on reads as a neighbour's, is built, window and all.
const char* const kCurvedNeighbour = R"(, {"id": "c", "type": "wall", "begin": [1, 3], "end": [4, 0],
    "thickness": 0.2, "offset": 0.1, "arc": -1.5707963267948966},
    {"id": "cw", "type": "window", "wall": "c", "at": 1, "width": 0.8, "height": 1, "sill": 0.9})";

TEST_F(OpeningTiling, ACurvedWallWithAWindowEndsOnTheTiledFaceAsAnyNeighbour) {
    const std::string wall =
        R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [6, 0], "thickness": 0.3})";
    const Report report = Play(Scene(wall + kCurvedNeighbour, TileSideSteps("w", {2, 0.6})));
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(Journal(report, "refused", {"id"}), std::vector<std::string>{});
    const auto created = CreatedBySteps(report);
    ASSERT_EQ(created.count(2), 1u);
    ASSERT_EQ(created.at(2).size(), 2u);
    ExpectWallFace(Element(report, created.at(2)[0]), {{0, 0}, {0, 3}, {3.9, 3}, {3.9, 0}});
    ExpectWallFace(Element(report, created.at(2)[1]), {{4.1, 0}, {4.1, 3}, {6, 3}, {6, 0}});
    EXPECT_TRUE(Has(Links(report), "c>w:1"));
}

TEST_F(OpeningTiling, TheCommandRefusesACurvedWallWithItsMessage) {
    const std::string wall =
        R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [6, 0], "thickness": 0.3})";
    const Report report = Play(Scene(wall + kCurvedNeighbour, TileSideSteps("c", {3, 3})));
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(Journal(report, "report", {"text"}),
              std::vector<std::string>{"2:text=Lumra Tiling software does not support curved walls."});
    EXPECT_TRUE(CreatedBySteps(report).empty());
    EXPECT_EQ(Journal(report, "pointInput", {}), std::vector<std::string>{}) << "no side is asked for";
}

} // namespace
