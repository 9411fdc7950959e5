// Retiling a changed wall or slab: the tiles follow the element where it is now, each on its own side,
// with the polygon its place among all the element's links gives it; slabs carry their tiles up and down.

#include "Retile.hpp"
#include "TilingCommands.hpp"

#include "ObserverTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace observertest;

using Entries = std::vector<std::string>;

constexpr double kPi = 3.141592653589793;
constexpr char kSlanted[] = "Lumra Tiling software does not support slanted walls.";
constexpr char kCurved[] = "Lumra Tiling software does not support curved walls.";

class Retile : public ObserverTest {
protected:
    // Every retile in these tests is started by a notification with code 12.
    void RetileMain() { Notify("main", 12); }
};

// One expected tile per flip and click side; origin and angle are those before the wall moves by
// (1, 2), which the test adds.
struct SideCase {
    const char* name;
    bool flipped;
    double clickY;
    double sameDirection;
    API_Coord origin; // of the tile on the wall from (0, 0) to (5, 0)
    double angle;
};

// Both sides of each wall are tiled, the lower side first, so in link order tiles[0] is the lower
// side's tile. For the unflipped lower tile, origin (5, −0.3) must become (6, 1.7) with angle π,
// and its polygon must equal the single face of the side its lt_bSameDirection names.
TEST(RetileCases, EveryTileFollowsTheSideItsOwnSameDirectionNames) {
    const SideCase cases[] = {
        {"below", false, -0.6, 1, {5, -0.3}, kPi},
        {"above", false, 0.6, 0, {0, 0}, 0},
        {"flipped, below", true, -0.6, 0, {5, 0}, kPi},
        {"flipped, above", true, 0.6, 1, {0, 0.3}, 0},
    };
    for (bool flipped : {false, true}) {
        ObserverProject fresh;
        fresh.project.Add(Wall("main", {0, 0}, {5, 0}, flipped ? R"(, "flipped": true)" : ""));
        for (double y : {-0.6, 0.6})
            fresh.TileWalls({"main"}, {{2.5, y}});
        fresh.MoveWall("main", 1, 2);
        fresh.Notify("main", 12);
        const auto tiles = TilesOf(fresh.P(), fresh.G("main"));
        ASSERT_EQ(tiles.size(), 2u);
        for (const auto& c : cases) {
            if (c.flipped != flipped)
                continue;
            // The tile order follows the clicks in the loop above: the −0.6 click is tiled first.
            const sim::Element& tile = *tiles[c.clickY < 0 ? 0 : 1].tile;
            EXPECT_EQ(ParamOf(tile.params, "lt_bSameDirection").real, c.sameDirection) << c.name;
            EXPECT_NEAR(tile.record.object.pos.x, c.origin.x + 1, 1e-12) << c.name;
            EXPECT_NEAR(tile.record.object.pos.y, c.origin.y + 2, 1e-12) << c.name;
            EXPECT_NEAR(tile.record.object.angle, c.angle, 1e-12) << c.name;
            // An lt_bSameDirection of 1 selects side 0, and 0 selects side 1, the same mapping
            // FaceCoords documents.
            const auto faces = FaceCoords(fresh.P(), fresh.G("main"), c.sameDirection != 0 ? 0 : 1);
            ASSERT_EQ(faces.size(), 1u) << c.name;
            EXPECT_EQ(Coords(tile), faces[0]) << c.name;
        }
    }
}

struct IndexCase {
    const char* name;
    bool neighbourLinkFirst;
    std::vector<std::size_t> faceOfTile;
};

// The branch at x = 3 splits main's upper side into two faces. Tiling b1 first puts a link from
// main to b1 ahead of main's tiles, and the expected faces swap from {0, 1} to {1, 0}.
TEST(RetileCases, ThePolygonIndexCountsEveryLinkOfTheWall) {
    const IndexCase cases[] = {
        {"tiles first", false, {0, 1}},
        // Tiling b1 first links main to it; that link shifts the polygon of every tile.
        {"a neighbour link first", true, {1, 0}},
    };
    for (const auto& c : cases) {
        ObserverProject fresh;
        fresh.AddMain();
        fresh.AddBranch("b1", 3);
        // The click at (3.5, 2) picks one side of the branch that stands at x = 3.
        if (c.neighbourLinkFirst)
            fresh.TileWalls({"b1"}, {{3.5, 2}});
        fresh.TileMainAbove();
        fresh.Notify("main", 12);
        const auto tiles = TilesOfKind(fresh.P(), fresh.G("main"), LinkTileSecondSide);
        const auto faces = FaceCoords(fresh.P(), fresh.G("main"), 1);
        ASSERT_EQ(tiles.size(), c.faceOfTile.size()) << c.name;
        for (std::size_t t = 0; t < tiles.size(); ++t)
            EXPECT_EQ(Coords(*tiles[t]), faces.at(c.faceOfTile[t])) << c.name << ", tile " << t;
    }
}

struct CountCase {
    const char* name;
    std::vector<double> branchesTiled;
    std::vector<double> branchesNow;
    std::vector<std::size_t> faceOfTile;
};

// Main is tiled while branchesTiled stand, so it gets one tile per face: branches {2, 4} give
// three tiles. Those branches are then replaced by branchesNow before the retile. With three tiles
// and two faces, tile 2 wraps back to face 0; with fewer tiles than faces, the remaining faces
// stay untiled.
TEST(RetileCases, TilesWrapAroundFewerFacesAndLeaveExtraFacesUntiled) {
    const CountCase cases[] = {
        {"3 tiles, 2 faces", {2, 4}, {2}, {0, 1, 0}},
        {"2 tiles, 3 faces", {2}, {2, 4}, {0, 1}},
        {"1 tile, 3 faces", {}, {2, 4}, {0}},
    };
    for (const auto& c : cases) {
        ObserverProject fresh;
        fresh.AddMain();
        fresh.AddBranches(c.branchesTiled);
        fresh.TileMainAbove();
        fresh.RemoveBranches(c.branchesTiled);
        fresh.AddBranches(c.branchesNow);
        fresh.Notify("main", 12);
        const auto tiles = TilesOf(fresh.P(), fresh.G("main"));
        const auto faces = FaceCoords(fresh.P(), fresh.G("main"), 1);
        // The tile count must still be the count made at tiling time.
        ASSERT_EQ(tiles.size(), c.faceOfTile.size()) << c.name << ": a retile neither adds nor deletes";
        for (std::size_t t = 0; t < tiles.size(); ++t) {
            EXPECT_EQ(Coords(*tiles[t].tile), faces.at(c.faceOfTile[t])) << c.name << ", tile " << t;
            // One set of junction angles for the whole wall.
            EXPECT_EQ(ParamRows(ParamOf(tiles[t].tile->params, "lt_angles")),
                      ParamRows(ParamOf(tiles[0].tile->params, "lt_angles")))
                << c.name;
        }
    }
}

// East and west stand on main's ends. The tiled side between them measures 4.4 at tiling time,
// which is 5 less 0.3 at each end, and the retile resets it to the full 5 of the reference line.
TEST_F(Retile, TheWallLengthBecomesTheReferenceLinesLength) {
    // With the reference line on the outer face, the inner side picked between two corners is shorter.
    const std::string offset = R"(, "offset": 0.3)";
    project.Add(Wall("main", {0, 0}, {5, 0}, offset));
    project.Add(Wall("east", {5, 0}, {5, 4}, offset));
    project.Add(Wall("west", {0, 4}, {0, 0}, offset));
    TileWalls({"main"}, {{2.5, 0.6}});
    sim::Element& tile = E("tile-1");
    EXPECT_NEAR(ParamOf(tile.params, "lt_wall_length").real, 4.4, 1e-9);
    RetileMain();
    EXPECT_EQ(ParamOf(tile.params, "lt_wall_length").real, 5.0);
}

struct RefusedWallCase {
    const char* name;
    std::function<void(API_WallType&)> change;
    const char* message;
};

// Each case changes main only after it has been tiled, and clears the journal so that only the
// retile's own entries count. The wall must produce exactly one report with its message and no
// changed elements.
TEST(RetileCases, ASlantedOrCurvedWallShowsItsMessageOnceAndChangesNoTile) {
    // Slopes and curvature are refused even when they are barely off: 1.5706 is refused here,
    // while the next test retiles with 1.57079 and a curvature of 0.00001. A curvature of −0.00002
    // is also refused.
    const RefusedWallCase cases[] = {
        {"slanted side 1", [](API_WallType& w) { w.slantAlpha = 1.2; }, kSlanted},
        {"slanted side 0", [](API_WallType& w) { w.slantBeta = 1.5706; }, kSlanted},
        {"curved", [](API_WallType& w) { w.angle = 0.3; }, kCurved},
        {"curved the other way", [](API_WallType& w) { w.angle = -0.00002; }, kCurved},
    };
    for (const auto& c : cases) {
        ObserverProject fresh;
        fresh.AddMain();
        fresh.AddBranch("b1", 3);
        fresh.TileMainAbove();
        c.change(fresh.E("main").record.wall);
        fresh.J().Clear();
        fresh.Notify("main", 12);
        EXPECT_EQ(tilingtest::Reports(fresh.J()), std::vector<std::string>{c.message}) << c.name;
        EXPECT_EQ(fresh.J().Count("changed"), 0u) << c.name;
    }
}

TEST_F(Retile, AWallThatIsStillUprightAndStraightEnoughIsRetiled) {
    AddMain();
    TileMainAbove();
    E("main").record.wall.slantAlpha = 1.57079; // the same to four decimals
    E("main").record.wall.angle = 0.00001;
    RetileMain();
    EXPECT_TRUE(tilingtest::Reports(J()).empty());
    // Exactly one change, the tile, happens during the notification, and there is no report.
    EXPECT_EQ(DuringNotification(J(), "main", 12, {"changed"}), Entries{"changed:tile-1"});
}

// No Notify call appears here: the edit step alone has to bring the retile about. The new outline
// starts at (2, 2) with its first edge heading along +y to (2, 6), so the tile moves to (2, 2)
// with angle π/2. The second lt_coords row ends in 4 and 0, the first edge's length along the
// tile's own x axis.
TEST_F(Retile, ARaisedSlabCarriesItsTilesUpAndItsOutlineCarriesTheirPosition) {
    project.Add(R"({"id": "s", "type": "slab", "level": 0.5, "outline": [[1, 1], [5, 1], [5, 4], [1, 4]]})");
    TileSlabs({"s"});
    ASSERT_EQ(E("tile-1").record.object.level, 0.5);
    project.Play(
        R"([{"do": "edit", "id": "s", "set": {"level": 1.25, "outline": [[2, 2], [2, 6], [-1, 6], [-1, 2]]}}])");
    const sim::Element& tile = E("tile-1");
    EXPECT_EQ(tile.record.object.level, 1.25);
    EXPECT_EQ(tile.record.object.pos.x, 2.0);
    EXPECT_EQ(tile.record.object.pos.y, 2.0);
    EXPECT_NEAR(tile.record.object.angle, kPi / 2, 1e-12);
    const Rows rows = Coords(tile);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0], (Row{0, 0, 0}));
    EXPECT_NEAR(rows[1][1], 4.0, 1e-12);
    EXPECT_NEAR(rows[1][2], 0.0, 1e-12);
}

// A level of 0.5 plus an offset of 0.25 puts the tile at 0.75. A bare notification with no edit
// before it must still change the tile but keep that level.
TEST_F(Retile, ASlabWithoutAPreviousStateKeepsItsTilesLevel) {
    project.Add(
        R"({"id": "s", "type": "slab", "level": 0.5, "offset": 0.25, "outline": [[0, 0], [4, 0], [4, 3]]})");
    TileSlabs({"s"});
    ASSERT_EQ(E("tile-1").record.object.level, 0.75);
    Notify("s", 12);
    EXPECT_EQ(E("tile-1").record.object.level, 0.75);
    EXPECT_EQ(DuringNotification(J(), "s", 12, {"changed"}), Entries{"changed:tile-1"});
}

// The wall gets no tile, so the notification must leave no changed, created, deleted or report
// entry.
TEST_F(Retile, AnElementWithoutLinksIsLeftAlone) {
    project.Play(R"([{"do": "create", "element": )" + Wall("w", {0, 0}, {5, 0}) +
                 R"(}, {"do": "notify", "id": "w", "code": 12}])");
    EXPECT_EQ(DuringNotification(J(), "w", 12, {"changed", "created", "deleted", "report"}), Entries{});
}

TEST_F(Retile, ATileThatDoesNotNameItsSideStaysWhereItIs) {
    AddMain();
    AddBranch("b1", 3);
    TileMainAbove();
    sim::Element& unnamed = E("tile-1");
    auto& params = unnamed.params;
    params.erase(std::remove_if(params.begin(), params.end(),
                                [](const sim::Param& p) { return p.name == "lt_bSameDirection"; }),
                 params.end());
    // A copy is taken before the retile so that every compared value predates it.
    const sim::Element before = unnamed;
    MoveWall("main", 0, 1);
    // The bottom offset checks that the level follows the wall even for a tile whose position
    // stays where it is.
    E("main").record.wall.bottomOffset = 0.2;
    RetileMain();
    EXPECT_EQ(unnamed.record.object.pos.x, before.record.object.pos.x);
    EXPECT_EQ(unnamed.record.object.pos.y, before.record.object.pos.y);
    EXPECT_EQ(unnamed.record.object.angle, before.record.object.angle);
    EXPECT_EQ(Coords(unnamed), Coords(before));
    EXPECT_EQ(ParamOf(unnamed.params, "lt_wall_length").real, ParamOf(before.params, "lt_wall_length").real);
    EXPECT_EQ(unnamed.record.object.level, 0.2);
    // The other tile follows the wall.
    EXPECT_EQ(E("tile-2").record.object.pos.y, 1.0);
    EXPECT_EQ(E("tile-2").record.object.level, 0.2);
}

TEST_F(Retile, ASideWithoutFacesLeavesTheTilesPolygonAlone) {
    AddMain();
    TileMainAbove();
    const Rows before = Coords(E("tile-1"));
    // A wall as wide as main is long ends on the tiled side and covers all of it.
    project.Add(Wall("wide", {7, 4}, {7, 0}, R"(, "thickness": 8)"));
    ASSERT_TRUE(FaceCoords(P(), G("main"), 1).empty());
    E("main").record.wall.height = 2.5;
    RetileMain();
    // The polygon is kept, while lt_wall_height still takes the new height of 2.5.
    EXPECT_EQ(Coords(E("tile-1")), before);
    EXPECT_EQ(ParamOf(E("tile-1").params, "lt_wall_height").real, 2.5);
}

} // namespace
