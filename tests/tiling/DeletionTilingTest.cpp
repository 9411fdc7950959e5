// Deleting walls next to tiled walls, through the runner: the tiled wall's tiles follow while the add-on
// is told of the deletion, and a deleted wall's windows and doors go with it.

#include "RunnerReport.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace runnerreport;

using Texts = std::vector<std::string>;

class DeletionTiling : public RunnerScenes {};

// A partition (x from 2.8 to 3) butts into the tiled side of the main wall and splits its face in two;
// deleting it leaves one tile over the whole face, and the other tile is deleted during the deletion's
// notification.
TEST_F(DeletionTiling, APartitionDeletedFromATiledWallLeavesOneTileOverTheWholeFace) {
    const std::string walls =
        R"({"id": "main", "type": "wall", "begin": [0, 0], "end": [6, 0], "thickness": 0.3},
           {"id": "part", "type": "wall", "begin": [3, 4], "end": [3, 0], "thickness": 0.2})";
    const std::string tile = TileSideSteps("main", {1.5, 0.6});

    const Report before = Play(Scene(walls, tile));
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(CreatedBySteps(before)[2], (Texts{"tile-1", "tile-2"}));
    ExpectWallFace(Element(before, "tile-1"), {{0, 0}, {0, 3}, {2.8, 3}, {2.8, 0}});
    ExpectWallFace(Element(before, "tile-2"), {{3, 0}, {3, 3}, {6, 3}, {6, 0}});

    const Report after = Play(Scene(walls, tile + R"(, {"do": "delete", "ids": ["part"]})"));
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(Journal(after, "notify", {"id", "code"}), Texts{"3:id=part code=5"});
    EXPECT_EQ(Journal(after, "changed", {"id"}), Texts{"3:id=tile-1"});
    EXPECT_EQ(Journal(after, "deleted", {"ids"}), Texts{R"(3:ids=["tile-2"])"});
    EXPECT_EQ(Journal(after, "userDeleted", {"id"}), Texts{"3:id=part"});
    EXPECT_EQ(ElementIds(after), (Texts{"main", "tile-1"}));
    const picojson::object& whole = Element(after, "tile-1");
    ExpectWallFace(whole, {{0, 0}, {0, 3}, {6, 3}, {6, 0}});
    ExpectPlacement(whole, 0, 0, 0);
    EXPECT_EQ(Param(whole, "lt_wall_length"), 6.0);
    EXPECT_EQ(Links(after), (Texts{"main>tile-1:3", "tile-1>main:5"}));
}

// The corner wall holding a window is deleted: the window goes with it and the report says so, and the
// tiled outer face of the wall it was mitred with no longer reaches round the corner.
TEST_F(DeletionTiling, AWallGoesWithItsWindowAndTheMitredNeighboursTileFollows) {
    const std::string elements =
        R"({"id": "main", "type": "wall", "begin": [0, 0], "end": [6, 0], "thickness": 0.3},
           {"id": "corner", "type": "wall", "begin": [6, 0], "end": [6, 4], "thickness": 0.3},
           {"id": "win", "type": "window", "wall": "corner", "at": 1, "width": 1, "height": 1, "sill": 1},
           {"id": "door", "type": "door", "wall": "main", "at": 1, "width": 0.9, "height": 2.1})";
    const std::string tileOuter = TileSideSteps("main", {3, -0.6});
    // Seen from outside, from the end end: round the mitred corner before the deletion.
    const Report before = Play(Scene(elements, tileOuter));
    ASSERT_FALSE(before.empty());
    ExpectWallFace(Element(before, "tile-1"),
                   {{-0.3, 0}, {-0.3, 3}, {6, 3}, {6, 0}, {5, 0}, {5, 2.1}, {4.1, 2.1}, {4.1, 0}});

    const Report report = Play(Scene(elements, tileOuter + R"(, {"do": "delete", "ids": ["corner"]})"));
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(Journal(report, "userDeleted", {"id", "with"}),
              (Texts{"3:id=corner with=-", "3:id=win with=corner"}));
    EXPECT_EQ(FindElement(report, "corner"), nullptr);
    EXPECT_EQ(FindElement(report, "win"), nullptr);
    EXPECT_NE(FindElement(report, "door"), nullptr) << "the other wall's door stays";
    const picojson::object& tile = Element(report, "tile-1");
    ExpectPlacement(tile, 6, -0.3, 3.141592653589793);
    ExpectWallFace(tile, {{0, 0}, {0, 3}, {6, 3}, {6, 0}, {5, 0}, {5, 2.1}, {4.1, 2.1}, {4.1, 0}});
}

} // namespace
