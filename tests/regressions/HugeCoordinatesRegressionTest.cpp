// Walls far out in the plane: past about 1e154 a squared length overflows, and the tiling's angle and
// truncation helpers then meet infinities and NaN. Every conversion of such a value to an integer must
// stay defined (the sanitizer build stops at the first one that is not); the far wall is handled as a
// wall at coordinates whose squares still fit, and the walls tiled with it are not disturbed.

#include "TestHost.hpp"

#include "../tiling/TilingTestSupport.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using tilingtest::ParamOf;
using tilingtest::Tiles;

std::string Number(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// A wall from (s, s) to (3s, 2s).
std::string FarWall(const std::string& id, double s) {
    return R"({"id": ")" + id + R"(", "type": "wall", "begin": [)" + Number(s) + ", " + Number(s) +
           "], \"end\": [" + Number(3 * s) + ", " + Number(2 * s) + "]}";
}

struct Outcome {
    std::size_t farTiles = 0;
};

// Tiles the far wall and a plain one in one command, then moves the plain one out to the far wall's
// coordinates, which retiles it.
Outcome TileNearAndFar(double s) {
    testkit::TestHost t;
    const API_Guid nearWall = t.Add(R"({"id": "near", "type": "wall", "begin": [0, 0], "end": [5, 0]})");
    const API_Guid farWall = t.Add(FarWall("far", s));
    t.Host().Select({farWall, nearWall});
    t.Play(R"([{"do": "menu", "item": "Tile selected items", "answers": [{"dialog": "settings", "ok": true},
               {"dialog": "point", "click": [)" +
           Number(2 * s) + ", " + Number(1.6 * s) + R"(]}, {"dialog": "point", "click": [2.5, 0.6]}]}])");
    EXPECT_EQ(t.Journal().Count("deselect"), 1u) << s << ": the command ran to its end";
    Outcome outcome;
    const sim::Element* nearTile = nullptr;
    for (const sim::Element* tile : Tiles(t.Project())) {
        const sim::Link* owner = t.Project().FindLink(tile->record.header.guid, nearWall);
        if (owner != nullptr)
            nearTile = tile;
        else
            ++outcome.farTiles;
    }
    EXPECT_NE(nearTile, nullptr) << s;
    if (nearTile != nullptr) {
        EXPECT_EQ(ParamOf(nearTile->params, "lt_wall_length").real, 5.0)
            << s << ": the plain wall's own side";
        EXPECT_EQ(nearTile->record.object.pos.x, 0.0) << s;
        EXPECT_EQ(nearTile->record.object.pos.y, 0.0) << s;
    }
    const std::size_t notifications = t.Journal().Count("notify");
    t.Play(R"([{"do": "edit", "id": "near", "set": {"begin": [)" + Number(s) + ", " + Number(s) +
           "], \"end\": [" + Number(3 * s) + ", " + Number(2 * s) + "]}}]");
    EXPECT_GT(t.Journal().Count("notify"), notifications) << s << ": the tiled wall was retiled";
    return outcome;
}

TEST(HugeCoordinates, AWallFarOutIsHandledAsOneWhoseSquaresStillFit) {
    const Outcome inRange = TileNearAndFar(1e100);
    for (double s : {1e160, 1e200, 1e300}) {
        const Outcome far = TileNearAndFar(s);
        EXPECT_EQ(far.farTiles, inRange.farTiles) << s;
    }
}

} // namespace
