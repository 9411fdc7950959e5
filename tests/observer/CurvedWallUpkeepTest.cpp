// A tiled wall that becomes curved: its own edit still shows the curved-wall message and leaves its tiles
// alone, but an update brought by a neighbour refits its tiles along the reference line (the chord), as
// for any wall whose outline has four corners, and leaves the chords as the sides of the next side pick.

#include "ObserverTestSupport.hpp"

#include "api/HostFunctions.hpp"

#include <gtest/gtest.h>

#include <cmath>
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

// The wall's outline as the host gives it now: its corners, counted from 1 (arcs left out).
std::vector<API_Coord> OutlineCorners(const API_Guid& wall) {
    API_WallRelation rel{};
    std::vector<API_Coord> corners;
    if (HostGetRelationData(wall, API_WallID, &rel, 0) == NoError && rel.pends != nullptr &&
        rel.coords != nullptr)
        corners.assign(*rel.coords + 1, *rel.coords + (*rel.pends)[1]);
    HostDisposeRelationData(&rel);
    return corners;
}

void ExpectSide(const API_Sector& side, const API_Coord& from, const API_Coord& to, const std::string& name) {
    EXPECT_EQ(side.c1.x, from.x) << name;
    EXPECT_EQ(side.c1.y, from.y) << name;
    EXPECT_EQ(side.c2.x, to.x) << name;
    EXPECT_EQ(side.c2.y, to.y) << name;
}

bool Near(const API_Coord& a, const API_Coord& b) {
    return std::fabs(a.x - b.x) < 1e-12 && std::fabs(a.y - b.y) < 1e-12;
}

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
        // The update left the chords of the wall's faces as the sides of the next side pick: the corners
        // of its four-cornered outline, the right face (its ends on the radii through the reference line's
        // ends, 0.3 out) first, then the reference line on the left face.
        const std::vector<API_Coord> p = OutlineCorners(fresh.G("a"));
        ASSERT_EQ(p.size(), 4u) << c.name;
        ExpectSide(candidateWallSides[0], p[0], p[1], std::string(c.name) + ", side 1");
        ExpectSide(candidateWallSides[1], p[3], p[2], std::string(c.name) + ", side 2");
        const double lean = 0.3 * std::sin(c.arc / 2), drop = -0.3 * std::cos(c.arc / 2);
        EXPECT_TRUE(Near(p[0], {-lean, drop}) && Near(p[1], {6 + lean, drop})) << c.name;
        EXPECT_TRUE(Near(p[3], {0, 0}) && Near(p[2], {6, 0})) << c.name;
    }
}

} // namespace
