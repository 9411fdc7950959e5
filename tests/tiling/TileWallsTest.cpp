// Tiling walls from end to end: the side the click picks, the side's direction against the wall's, the
// tile's origin, its parameters and its links.

#include "TilePlacement.hpp"
#include "operation.hpp"

#include "TilingTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using tilingtest::ParamOf;
using tilingtest::ParamRows;
using tilingtest::Row;
using tilingtest::Rows;
using tilingtest::Tiles;

constexpr double kPi = 3.141592653589793;

class TileWalls : public ::testing::Test {
protected:
    // Tiles the selected walls, clicking at each point in turn.
    void TileWith(const std::vector<std::string>& ids, const std::vector<API_Coord>& clicks) {
        std::string select = R"({"do": "select", "ids": [)";
        for (std::size_t i = 0; i < ids.size(); ++i)
            select += (i ? ", \"" : "\"") + ids[i] + "\"";
        std::string answers = R"([{"dialog": "settings", "ok": true})";
        for (const auto& c : clicks)
            answers += R"(, {"dialog": "point", "click": [)" + Num(c.x) + ", " + Num(c.y) + "]}";
        project.Play("[" + select + "]}, " + R"({"do": "menu", "item": "Tile selected items", "answers": )" +
                     answers + "]}]");
    }

    static std::string Num(double v) {
        std::ostringstream out;
        out.precision(17);
        out << v;
        return out.str();
    }

    UInt32 LinkKind(const sim::Element& from, const sim::Element& to) {
        const sim::Link* link = project.Project().FindLink(from.record.header.guid, to.record.header.guid);
        return link != nullptr ? link->flags : 0;
    }

    testkit::TestHost project;
};

struct SideCase {
    const char* name;
    bool flipped;
    API_Coord click;
    UInt32 kind;          // of the link from the wall to its tile
    double sameDirection; // lt_bSameDirection
    API_Coord origin;
    double angle;
};

TEST_F(TileWalls, TheSideDirectionDecidesFlagAndOrigin) {
    // A wall from (0, 0) to (5, 0), 0.3 thick; side 1 lies on the reference line, side 0 0.3 to the right
    // (to the left when flipped).
    const SideCase cases[] = {
        {"below, against the wall", false, {2.5, -0.6}, LinkTileFirstSide, 1, {5, -0.3}, kPi},
        {"above, along the wall", false, {2.5, 0.6}, LinkTileSecondSide, 0, {0, 0}, 0},
        {"flipped, below, against the wall", true, {2.5, -0.6}, LinkTileFirstSide, 0, {5, 0}, kPi},
        {"flipped, above, along the wall", true, {2.5, 0.6}, LinkTileSecondSide, 1, {0, 0.3}, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string id = "w" + std::to_string(n);
        // Each wall far from the others, so that none of them meet.
        const double y = 20.0 * n++;
        project.Add(R"({"id": ")" + id + R"(", "type": "wall", "begin": [0, )" + Num(y) +
                    R"(], "end": [5, )" + Num(y) + R"(], "flipped": )" + (c.flipped ? "true" : "false") +
                    "}");
        const std::size_t before = Tiles(project.Project()).size();
        TileWith({id}, {{c.click.x, c.click.y + y}});
        auto tiles = Tiles(project.Project());
        ASSERT_EQ(tiles.size(), before + 1) << c.name;
        const sim::Element& tile = *tiles.back();
        EXPECT_EQ(LinkKind(project.Get(id), tile), c.kind) << c.name;
        EXPECT_EQ(LinkKind(tile, project.Get(id)), LinkTileOwner) << c.name;
        EXPECT_EQ(ParamOf(tile.params, "lt_bSameDirection").real, c.sameDirection) << c.name;
        EXPECT_DOUBLE_EQ(tile.record.object.pos.x, c.origin.x) << c.name;
        EXPECT_DOUBLE_EQ(tile.record.object.pos.y, c.origin.y + y) << c.name;
        EXPECT_EQ(tile.record.object.angle, c.angle) << c.name;
        EXPECT_FALSE(tile.record.object.lockedAngle) << c.name;
        EXPECT_EQ(ParamOf(tile.params, "lt_wall_length").real, 5.0) << c.name;
        EXPECT_EQ(ParamOf(tile.params, "lt_wall_height").real, 3.0) << c.name;
        EXPECT_EQ(ParamOf(tile.params, "lt_refside").real, 0.0) << c.name;
        // Nothing connected: the two default angles in one row.
        EXPECT_EQ(ParamRows(ParamOf(tile.params, "lt_angles")), (Rows{{1.5707963268, 1.5707963268}}))
            << c.name;
    }
}

TEST_F(TileWalls, AFaceWritesItsClosingPointTwice) {
    project.Add(R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0]})");
    TileWith({"w"}, {{2.5, -0.6}});
    auto tiles = Tiles(project.Project());
    ASSERT_EQ(tiles.size(), 1u);
    Rows rows = ParamRows(ParamOf(tiles[0]->params, "lt_coords"));
    ASSERT_EQ(rows.size(), 6u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(rows[i][0], 0.0);
    EXPECT_EQ(rows[4], rows[0]);
    EXPECT_EQ(rows[5], (Row{-1, rows[0][1], rows[0][2]}));
    // The side's face: 5 long, 3 high, from the end point (face x grows towards the begin point).
    std::vector<std::pair<double, double>> corners;
    for (std::size_t i = 0; i < 4; ++i)
        corners.emplace_back(std::fabs(rows[i][1]) + 0.0, rows[i][2]);
    std::sort(corners.begin(), corners.end());
    EXPECT_EQ(corners, (std::vector<std::pair<double, double>>{{0, 0}, {0, 3}, {5, 0}, {5, 3}}));
}

TEST_F(TileWalls, AClickEquallyFarFromBothSidesPicksSide2) {
    project.Add(R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0], "thickness": 0.5})");
    TileWith({"w"}, {{2.5, -0.25}});
    auto tiles = Tiles(project.Project());
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(LinkKind(project.Get("w"), *tiles[0]), LinkTileSecondSide);
    EXPECT_EQ(tiles[0]->record.object.pos.y, 0.0); // side 2: on the reference line
}

TEST_F(TileWalls, TwoWallsPickedOnDifferentSidesKeepTheirOwnKinds) {
    project.Add(R"({"id": "a", "type": "wall", "begin": [0, 0], "end": [5, 0]})");
    project.Add(R"({"id": "b", "type": "wall", "begin": [0, 10], "end": [5, 10]})");
    TileWith({"a", "b"}, {{2.5, -0.6}, {2.5, 10.6}});
    auto tiles = Tiles(project.Project());
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(LinkKind(project.Get("a"), *tiles[0]), LinkTileFirstSide);
    EXPECT_EQ(LinkKind(project.Get("b"), *tiles[1]), LinkTileSecondSide);
    EXPECT_EQ(project.Journal().Count("zoom"), 2u);
    // Every wall is picked before the first tile is made.
    const auto& entries = project.Journal().Entries();
    std::size_t lastInput = 0, firstCreated = entries.size();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].kind == "pointInput")
            lastInput = i;
        if (entries[i].kind == "created" && firstCreated == entries.size())
            firstCreated = i;
    }
    EXPECT_LT(lastInput, firstCreated);
}

TEST_F(TileWalls, TilesStandOnTheWallsStoryAtItsBaseOffset) {
    project.SetStories({{0, 0.0}, {1, 3.0}});
    project.Add(R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0], "story": 1, "baseOffset": 0.5,
                    "height": 2.5})");
    TileWith({"w"}, {{2.5, 0.6}});
    auto tiles = Tiles(project.Project());
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0]->record.header.floorInd, 1);
    EXPECT_EQ(tiles[0]->record.object.level, 0.5);
    EXPECT_EQ(ParamOf(tiles[0]->params, "lt_wall_height").real, 2.5);
    // The face runs from the wall's bottom: its heights are 0 and 2.5.
    for (const Row& row : ParamRows(ParamOf(tiles[0]->params, "lt_coords")))
        EXPECT_TRUE(std::fabs(row[2]) < 1e-6 || std::fabs(row[2] - 2.5) < 1e-6) << row[2];
}

TEST_F(TileWalls, AWallWithAnOddNumberOfAnglesLosesTheLastOne) {
    // A T junction: "branch" ends on the side of "main" that lies on its reference line.
    project.Add(R"({"id": "main", "type": "wall", "begin": [0, 0], "end": [6, 0]})");
    project.Add(R"({"id": "branch", "type": "wall", "begin": [3, 4], "end": [3, 0], "thickness": 0.2})");
    TileWith({"main"}, {{1.5, 0.5}});
    auto tiles = Tiles(project.Project());
    ASSERT_EQ(tiles.size(), 2u); // the branch divides the side into two faces
    // The default, the branch's value ((pi/2 + 1.5707963268) / 2), and the end default without a place.
    for (const sim::Element* tile : tiles)
        EXPECT_EQ(ParamRows(ParamOf(tile->params, "lt_angles")), (Rows{{1.5707963268, 1.5707963267974483}}));
    UInt32 kind = 0;
    EXPECT_EQ(HostGetLinkFlags(project.GuidOf("branch"), project.GuidOf("main"), &kind), NoError);
    EXPECT_EQ(kind, LinkNeighbour);
    EXPECT_EQ(project.Get("branch").observerAttaches, 1);
}

TEST_F(TileWalls, TilingAWallAgainAddsASecondSetButNoSecondObserver) {
    project.Add(R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0]})");
    TileWith({"w"}, {{2.5, 0.6}});
    TileWith({"w"}, {{2.5, 0.6}});
    EXPECT_EQ(Tiles(project.Project()).size(), 2u);
    EXPECT_EQ(project.Project().LinksFrom(project.GuidOf("w")).size(), 2u);
    EXPECT_EQ(project.Get("w").observerAttaches, 1);
}

TEST_F(TileWalls, TheSharedParameterListCarriesValuesToTheNextElement) {
    project.Add(R"({"id": "a", "type": "wall", "begin": [0, 0], "end": [5, 0], "height": 2.0})");
    project.Add(R"({"id": "b", "type": "wall", "begin": [0, 10], "end": [7, 10], "height": 4.0})");
    const sim::LibraryPart* part = project.Project().FindPartByUniqueId(wallTileLibPartId);
    ASSERT_NE(part, nullptr);
    API_ObjectType object{};
    object.head.typeID = API_ObjectID;
    object.libInd = part->index;
    API_AddParType** params = sim::MakeParamHandle(part->params);
    project.Host().EnterUndo();
    TileElement(project.GuidOf("a"), object, params, API_Sector{{5, -0.3}, {0, -0.3}}, true);
    // Only the length is written for b; its height and flag are a's.
    TileElementBasic(project.GuidOf("b"), object, params, API_Sector{{0, 10}, {7, 10}}, false);
    project.Host().LeaveUndo();
    sim::ParamList last = sim::ReadParamHandle(params);
    sim::DisposeParamHandle(&params);
    auto tiles = Tiles(project.Project());
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(ParamOf(tiles[1]->params, "lt_wall_length").real, 7.0);
    EXPECT_EQ(ParamOf(tiles[1]->params, "lt_wall_height").real, 2.0);
    EXPECT_EQ(ParamOf(tiles[1]->params, "lt_bSameDirection").real, 1.0);
    // The list comes back holding b's polygon in lt_coords.
    EXPECT_EQ(ParamRows(ParamOf(last, "lt_coords")), ParamRows(ParamOf(tiles[1]->params, "lt_coords")));
}

struct DirectionCase {
    const char* name;
    API_Sector side;
    double sameDirection;
    double originX;
};

TEST_F(TileWalls, DirectionsAreComparedAsAtan2GivesThem) {
    // A wall from (5, 0) to (0, 0) reads pi. A side that runs the same way but reads -pi counts as
    // running against it.
    project.Add(R"({"id": "w", "type": "wall", "begin": [5, 0], "end": [0, 0]})");
    const sim::LibraryPart* part = project.Project().FindPartByUniqueId(wallTileLibPartId);
    ASSERT_NE(part, nullptr);
    API_ObjectType object{};
    object.head.typeID = API_ObjectID;
    object.libInd = part->index;
    const DirectionCase cases[] = {
        {"reads pi: along the wall, from the begin point", {{5, 0.3}, {0, 0.3}}, 0, 5},
        {"reads -pi: against the wall, from the end point", {{5, 0.3}, {0, 0.29999999}}, 1, 0},
        {"0.00201 apart: against the wall", {{5, 0.3}, {0, 0.3 + 5 * std::tan(0.00201)}}, 1, 0},
        {"0.0019 apart: along the wall", {{5, 0.3}, {0, 0.3 + 5 * std::tan(0.0019)}}, 0, 5},
    };
    project.Host().EnterUndo();
    for (const auto& c : cases) {
        API_AddParType** params = sim::MakeParamHandle(part->params);
        TileElement(project.GuidOf("w"), object, params, c.side, true);
        sim::DisposeParamHandle(&params);
        const sim::Element& tile = *Tiles(project.Project()).back();
        EXPECT_EQ(ParamOf(tile.params, "lt_bSameDirection").real, c.sameDirection) << c.name;
        // The foot of the perpendicular from the begin or the end point onto the side's line.
        EXPECT_NEAR(tile.record.object.pos.x, c.originX, 0.001) << c.name;
    }
    project.Host().LeaveUndo();
}

// A host that cannot give any 3D model: every wall side is without faces.
GSErrCode No3D(API_Token, const API_Elem_Head*, API_ElemInfo3D*) {
    return APIERR_NO3D;
}

TEST(TileWallsWithout3D, ASideWithoutFacesGetsNoTileButTheObserver) {
    tilingtest::CustomHost project({{HostSlot::Get3DInfo, reinterpret_cast<void*>(&No3D)}});
    API_Guid wall = project.Add(R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0]})");
    project.host.Select({wall});
    project.Play(R"([{"do": "menu", "item": "Tile selected items", "answers": [
        {"dialog": "settings", "ok": true}, {"dialog": "point", "click": [2.5, 0.6]}]}])");
    EXPECT_TRUE(Tiles(project.host.GetProject()).empty());
    EXPECT_EQ(project.Get("w").observerAttaches, 1);
}

} // namespace
