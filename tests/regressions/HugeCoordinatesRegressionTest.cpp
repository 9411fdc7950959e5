// Walls far out in the plane: past about 1e154 a squared length overflows, and the tiling's angle and
// truncation helpers then meet infinities and NaN. Every conversion of such a value to an integer must
// stay defined (the sanitizer build stops at the first one that is not); the far wall is handled as a
// wall at coordinates whose squares still fit, and the walls tiled with it are not disturbed.

#include "TestHost.hpp"

#include "../tiling/TilingTestSupport.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using tilingtest::ParamOf;
using tilingtest::Tiles;

// The scene reader refuses coordinates no plan holds, so the far wall, its click and its edit are made
// here as the host would take them, without a scene.
API_Guid AddFarWall(testkit::TestHost& t, const std::string& id, double s) {
    return t.Add(R"({"id": ")" + id + R"(", "type": "wall", "begin": [0, 0], "end": [5, 0]})",
                 [s](sim::Element& e) {
                     e.record.wall.begC = {s, s};
                     e.record.wall.endC = {3 * s, 2 * s};
                 });
}

sim::Answer Click(double x, double y) {
    sim::Answer a;
    a.dialog = "point";
    a.click = API_Coord{x, y};
    return a;
}

// Moves a wall as a user's edit does: the record before it stays readable while the add-on is told.
void MoveWall(testkit::TestHost& t, const API_Guid& guid, double s) {
    sim::Element* e = t.Project().Find(guid);
    const API_Element before = e->record;
    e->record.wall.begC = {s, s};
    e->record.wall.endC = {3 * s, 2 * s};
    e->previous = before;
    t.Project().Changed(guid);
    t.Host().NotifyElement(guid, t.Host().EditedElementCode());
    e->previous.reset();
}

struct Outcome {
    std::size_t farTiles = 0;
};

// Tiles the far wall and a plain one in one command, then moves the plain one out to the far wall's
// coordinates, which retiles it.
Outcome TileNearAndFar(double s) {
    testkit::TestHost t;
    const API_Guid nearWall = t.Add(R"({"id": "near", "type": "wall", "begin": [0, 0], "end": [5, 0]})");
    const API_Guid farWall = AddFarWall(t, "far", s);
    t.Host().Select({farWall, nearWall});
    sim::Answer settings;
    settings.dialog = "settings";
    t.Host().GetAnswers().Push(settings);
    t.Host().GetAnswers().Push(Click(2 * s, 1.6 * s));
    t.Host().GetAnswers().Push(Click(2.5, 0.6));
    bool found = false;
    t.Host().ChooseMenuItem("Tile selected items", &found);
    EXPECT_TRUE(found);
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
    MoveWall(t, nearWall, s);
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
