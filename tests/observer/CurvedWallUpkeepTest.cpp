// A tiled wall that becomes curved: its own edit still shows the curved-wall message and leaves its tiles
// alone, but an update brought by a neighbour refits its tiles along the reference line (the chord), as
// for any wall whose outline has four corners.

#include "ObserverTestSupport.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace observertest;

using Entries = std::vector<std::string>;

constexpr double kPi = 3.141592653589793;
constexpr char kCurved[] = "Lumra Tiling software does not support curved walls.";
// Candidate sides of some wall far away.
constexpr API_Sector kElsewhere{{100, 100}, {101, 100}};

struct CurveCase {
    const char* name;
    double arc;
};

TEST(CurvedWallUpkeep, ANeighboursEditRefitsTheTilesOfAWallThatBecameCurved) {
    const CurveCase cases[] = {{"bulging to the right", 0.3}, {"bulging to the left", -0.3}};
    for (const auto& c : cases) {
        ObserverProject fresh;
        fresh.project.Add(Wall("a", {0, 0}, {5, 0}, R"(, "thickness": 0.3)"));
        fresh.project.Add(Wall("b", {5, 0}, {5, 4}, R"(, "thickness": 0.3)"));
        fresh.TileWalls({"a"}, {{2.5, -0.6}});
        const sim::Element before = fresh.E("tile-1");
        ASSERT_EQ(before.record.object.pos.x, 5.0) << c.name;

        fresh.J().Clear();
        candidateWallSides[0] = candidateWallSides[1] = kElsewhere;
        fresh.project.Play(R"([{"do": "edit", "id": "a", "set": {"arc": )" + Num(c.arc) +
                           R"(, "end": [6, 0]}}])");
        // The wall's own edit: the message, and the retile stops before it changes a tile.
        EXPECT_EQ(tilingtest::Reports(fresh.J()), Entries{kCurved}) << c.name;
        EXPECT_EQ(DuringNotification(fresh.J(), "a", 4, {"changed", "created", "deleted"}), Entries{})
            << c.name;

        fresh.project.Play(R"([{"do": "edit", "id": "b", "set": {"end": [5, 5]}}])");
        const std::vector<LinkedTile> tiles = TilesOf(fresh.P(), fresh.G("a"));
        ASSERT_EQ(tiles.size(), 1u) << c.name;
        const sim::Element& tile = *tiles[0].tile;
        // The outer face's end of the reference line moved down onto the face, the whole chord long.
        EXPECT_NEAR(tile.record.object.pos.x, 6.0, 1e-12) << c.name;
        EXPECT_NEAR(tile.record.object.pos.y, -0.3, 1e-12) << c.name;
        EXPECT_NEAR(tile.record.object.angle, kPi, 1e-12) << c.name;
        EXPECT_NEAR(ParamOf(tile.params, "lt_wall_length").real, 6.0, 1e-12) << c.name;
        EXPECT_EQ(ParamOf(tile.params, "lt_bSameDirection").real, 1.0) << c.name;
        EXPECT_EQ(tilingtest::Reports(fresh.J()), Entries{kCurved})
            << c.name << ": no message for the update";
        // The outline qualified: the update left the wall's sides for the next side pick.
        EXPECT_NE(candidateWallSides[0].c1.x, kElsewhere.c1.x) << c.name;
    }
}

} // namespace
