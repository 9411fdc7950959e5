// Updating the tiles of a tiled wall whose faces changed with the walls that meet it: tiles take the
// faces in order, a side short of faces loses its last tiles in one deletion, a side that gained faces
// gets one new tile, and each side is judged by its own tiles.

#include "UpdateWallTiles.hpp"

#include "ObserverTestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace observertest;

using Entries = std::vector<std::string>;

// Tiles the main wall below (one face, away from the branches) and above (one face per branch plus one).
class TiledBothSides : public ObserverProject {
public:
    explicit TiledBothSides(const std::vector<double>& branches) {
        AddMain();
        AddBranches(branches);
        TileMainBelow();
        TileMainAbove();
    }
    std::vector<sim::Element*> Above() { return TilesOfKind(P(), G("main"), LinkTileSecondSide); }
    sim::Element* Below() { return TilesOfKind(P(), G("main"), LinkTileFirstSide).at(0); }
    void Update(const std::string& id) {
        J().Clear();
        InNotification(project.Host(), [&] { UpdateWallTiles(G(id)); });
    }
    // The journal's account of the update.
    Entries Account() {
        Entries texts;
        for (const auto& e : J().Entries()) {
            if (e.kind == "created" || e.kind == "changed")
                texts.push_back(e.kind + ":" + e.Text("id"));
            if (e.kind == "deleted") {
                std::string ids;
                for (const auto& id : e.fields.at("ids").get<picojson::array>())
                    ids += (ids.empty() ? "" : "+") + id.get<std::string>();
                texts.push_back("deleted:" + ids);
            }
        }
        return texts;
    }
};

struct FaceCountCase {
    const char* name;
    std::vector<double> branchesTiled;
    std::vector<double> branchesNow;
    // Per remaining tile of the side above, in link order: the face it gets.
    std::vector<std::size_t> faceOfTile;
    Entries account; // tile-1 lies below, tile-2 and on above
};

TEST(UpdateTiles, EachTileTakesItsFaceAndTheSideLosesOrGainsTiles) {
    const FaceCountCase cases[] = {
        {"3 tiles, now 2 faces",
         {2, 4},
         {2},
         {0, 1},
         {"changed:tile-2", "changed:tile-3", "changed:tile-1", "deleted:tile-4"}},
        {"2 tiles, now 4 faces: one new tile, with the last face",
         {2},
         {1.5, 3, 4.5},
         {0, 1, 3},
         {"changed:tile-2", "changed:tile-3", "created:tile-4", "changed:tile-1"}},
        {"2 tiles, now 3 faces",
         {2},
         {2, 4},
         {0, 1, 2},
         {"changed:tile-2", "changed:tile-3", "created:tile-4", "changed:tile-1"}},
        {"3 tiles, now 1 face",
         {2, 4},
         {},
         {0},
         {"changed:tile-2", "changed:tile-1", "deleted:tile-3+tile-4"}},
        {"2 tiles, still 2 faces", {2}, {3}, {0, 1}, {"changed:tile-2", "changed:tile-3", "changed:tile-1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TiledBothSides t(c.branchesTiled);
        // Tiled below first, then above: move the tile below to the end of the link list, so that the
        // sides' tiles are not simply in side order.
        auto& links = t.P().links;
        std::stable_partition(links.begin(), links.end(),
                              [&](const sim::Link& l) { return l.to != t.G("tile-1"); });
        t.RemoveBranches(c.branchesTiled);
        t.AddBranches(c.branchesNow);
        t.Update("main");
        EXPECT_EQ(t.Account(), c.account);
        const auto faces = FaceCoords(t.P(), t.G("main"), 1);
        const auto above = t.Above();
        ASSERT_EQ(above.size(), c.faceOfTile.size());
        for (std::size_t i = 0; i < above.size(); ++i)
            EXPECT_EQ(Coords(*above[i]), faces.at(c.faceOfTile[i])) << "tile " << i;
        // The side below keeps its one tile whatever the side above lost.
        EXPECT_EQ(Coords(*t.Below()), FaceCoords(t.P(), t.G("main"), 0).at(0));
    }
}

struct LinkOrderCase {
    const char* name;
    std::vector<std::string> order; // of main's links
    Entries account;
};

TEST(UpdateTiles, OrdinalsAreCountedPerSideWhateverTheLinkOrder) {
    // tile-1 below; tile-2, tile-3 and tile-4 above; now two faces above.
    const LinkOrderCase cases[] = {
        {"below first",
         {"tile-1", "tile-2", "tile-3", "tile-4"},
         {"changed:tile-1", "changed:tile-2", "changed:tile-3", "deleted:tile-4"}},
        {"below between",
         {"tile-2", "tile-1", "tile-3", "tile-4"},
         {"changed:tile-2", "changed:tile-1", "changed:tile-3", "deleted:tile-4"}},
        {"below last, above reversed",
         {"tile-4", "tile-3", "tile-2", "tile-1"},
         {"changed:tile-4", "changed:tile-3", "changed:tile-1", "deleted:tile-2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TiledBothSides t({2, 4});
        auto& links = t.P().links;
        for (auto it = c.order.rbegin(); it != c.order.rend(); ++it)
            std::stable_partition(links.begin(), links.end(),
                                  [&](const sim::Link& l) { return l.to == t.G(*it); });
        t.RemoveBranches({4});
        t.Update("main");
        EXPECT_EQ(t.Account(), c.account);
    }
}

TEST(UpdateTiles, TheNewTileIsMadeLikeTheSidesLastTileBeforeItChanged) {
    TiledBothSides t({2});
    sim::Element& last = t.E("tile-3");
    sim::FindParam(last.params, "lt_tile_width")->real = 0.55;
    sim::FindParam(last.params, "lt_wall_height")->real = 9.0; // rewritten by the update
    // The side's tiles stand at the wall's base offset.
    last.record.object.level = 0.4;
    t.AddBranches({4});
    t.Update("main");
    const auto above = t.Above();
    ASSERT_EQ(above.size(), 3u);
    const sim::Element& added = *above[2];
    EXPECT_EQ(added.id, "tile-4");
    EXPECT_EQ(added.record.object.pos.x, last.record.object.pos.x);
    EXPECT_EQ(added.record.object.pos.y, last.record.object.pos.y);
    EXPECT_EQ(added.record.object.angle, last.record.object.angle);
    EXPECT_EQ(added.record.object.level, 0.0);
    EXPECT_EQ(last.record.object.level, 0.0);
    EXPECT_EQ(added.record.header.floorInd, last.record.header.floorInd);
    EXPECT_EQ(added.partUniqueId, last.partUniqueId);
    EXPECT_EQ(ParamOf(added.params, "lt_tile_width").real, 0.55);
    EXPECT_EQ(ParamOf(added.params, "lt_wall_height").real, 9.0);
    EXPECT_EQ(ParamOf(last.params, "lt_wall_height").real, 3.0);
    EXPECT_EQ(LinkKind(t.P(), t.G("main"), added.record.header.guid), LinkTileSecondSide);
    EXPECT_EQ(LinkKind(t.P(), added.record.header.guid, t.G("main")), LinkTileOwner);
    EXPECT_EQ(added.scriptRuns, 1);
}

TEST(UpdateTiles, ASideWhoseFacesAllVanishedKeepsItsTilesAsTheyWere) {
    TiledBothSides t({2, 4});
    std::vector<Rows> before;
    for (const sim::Element* tile : t.Above())
        before.push_back(Coords(*tile));
    t.RemoveBranches({2, 4});
    // A wall as wide as main is long ends on the side above and covers all of it.
    t.project.Add(Wall("wide", {7, 4}, {7, 0}, R"(, "thickness": 8)"));
    ASSERT_TRUE(FaceCoords(t.P(), t.G("main"), 1).empty());
    t.Update("main");
    EXPECT_EQ(t.Account(), (Entries{"changed:tile-1", "changed:tile-2", "changed:tile-3", "changed:tile-4"}));
    std::vector<Rows> after;
    for (const sim::Element* tile : t.Above())
        after.push_back(Coords(*tile));
    EXPECT_EQ(after, before);
}

TEST(UpdateTiles, AFirstTileThatDoesNotNameItsSideTakesNoFaceCount) {
    TiledBothSides t({2, 4});
    auto& params = t.E("tile-2").params;
    params.erase(std::remove_if(params.begin(), params.end(),
                                [](const sim::Param& p) { return p.name == "lt_bSameDirection"; }),
                 params.end());
    const Rows third = Coords(t.E("tile-4"));
    t.RemoveBranches({4});
    t.Update("main");
    // Nothing is deleted; the third tile has no face left and keeps its polygon.
    EXPECT_EQ(t.Account(), (Entries{"changed:tile-1", "changed:tile-2", "changed:tile-3", "changed:tile-4"}));
    EXPECT_EQ(Coords(t.E("tile-3")), FaceCoords(t.P(), t.G("main"), 1).at(1));
    EXPECT_EQ(Coords(t.E("tile-4")), third);
}

TEST(UpdateTiles, AnElementThatIsNotAWallIsLeftAlone) {
    ObserverProject p;
    p.project.Add(R"({"id": "s", "type": "slab", "outline": [[0, 0], [4, 0], [4, 3], [0, 3]]})");
    p.TileSlabs({"s"});
    for (auto& v : p.E("s").polygon.outline)
        v = API_Coord{v.x + 1, v.y};
    p.J().Clear();
    InNotification(p.project.Host(), [&] { UpdateWallTiles(p.G("s")); });
    EXPECT_EQ(p.J().Count("changed"), 0u);
    EXPECT_EQ(p.E("tile-1").record.object.pos.x, 0.0);
}

TEST(UpdateTiles, AWallWithoutLinksIsLeftAlone) {
    ObserverProject p;
    p.AddMain();
    InNotification(p.project.Host(), [&] { UpdateWallTiles(p.G("main")); });
    EXPECT_EQ(p.J().Count("changed") + p.J().Count("created") + p.J().Count("deleted"), 0u);
}

} // namespace
