// The element observer through the simulated host: which notification does what, new walls next to
// tiled walls, walls that move away from or next to them, deletions of tiled walls and of tiles, and the
// answer the host always gets.

#include "ElementObserver.hpp"
#include "TilingCommands.hpp"

#include "ObserverTestSupport.hpp"

#include "gs/DBPrint.hpp"

#include <gtest/gtest.h>

namespace {

using namespace observertest;

using Entries = std::vector<std::string>;

// One simulated project per test. AddMain, AddBranch, TileMainAbove and the other helpers used
// below come from ObserverTest.
class ElementEvents : public ObserverTest {};

// The expected role of one notification code under two host versions, which are passed to
// RoleOfElementEvent as 25000 and 24000.
struct RoleCase {
    Int32 code;
    ElementEventRole ac25;
    ElementEventRole ac24;
};

TEST(ElementEventRoles, EachHostVersionHasItsOwnChangedCode) {
    using R = ElementEventRole;
    // Codes 2 and 3 swap between the versions: 3 means changed under 25000 and 2 under 24000. Code
    // 4 is changed, 1 new, 5 deleted and 12 retile under both; every other code, negative ones
    // included, is ignored.
    const RoleCase cases[] = {
        {0, R::Ignored, R::Ignored}, {1, R::NewElement, R::NewElement}, {2, R::Ignored, R::Changed},
        {3, R::Changed, R::Ignored}, {4, R::Changed, R::Changed},       {5, R::Deleted, R::Deleted},
        {6, R::Ignored, R::Ignored}, {7, R::Ignored, R::Ignored},       {8, R::Ignored, R::Ignored},
        {9, R::Ignored, R::Ignored}, {10, R::Ignored, R::Ignored},      {11, R::Ignored, R::Ignored},
        {12, R::Retile, R::Retile},  {13, R::Ignored, R::Ignored},      {-1, R::Ignored, R::Ignored},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoleOfElementEvent(c.code, 25000), c.ac25) << c.code;
        EXPECT_EQ(RoleOfElementEvent(c.code, 24000), c.ac24) << c.code;
    }
}

TEST_F(ElementEvents, ANewWallWithoutTiledNeighboursIsWatchedAndLinksNothing) {
    AddMain();
    TileMainAbove();
    project.Play(R"([{"do": "create", "element": )" + Wall("far", {20, 0}, {25, 0}) + "}]");
    EXPECT_TRUE(E("far").observed);
    EXPECT_EQ(E("far").observerAttaches, 1);
    EXPECT_TRUE(P().LinksFrom(G("far")).empty());
    // Notification 1 on a wall with no tiled neighbours journals no tile entries while it runs.
    EXPECT_EQ(DuringNotification(J(), "far", 1), Entries{});
}

TEST_F(ElementEvents, ANewWallBetweenTwoTiledWallsUpdatesThemInRelationListOrder) {
    // The new wall begins where "north" begins and ends where "south" ends: its begin list comes first.
    project.Add(Wall("south", {0, 0}, {5, 0}));
    project.Add(Wall("north", {5, 4}, {0, 4}));
    TileWalls({"south", "north"}, {{2.5, 0.6}, {2.5, 3.4}}); // tile-1 on south, tile-2 on north
    project.Play(R"([{"do": "create", "element": )" + Wall("east", {5, 4}, {5, 0}) + "}]");
    // north's tile (tile-2) is updated before south's (tile-1), and the links are stored in the
    // same order, each a plain neighbour link.
    EXPECT_EQ(DuringNotification(J(), "east", 1), (Entries{"changed:tile-2", "changed:tile-1"}));
    const auto links = P().LinksFrom(G("east"));
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].to, G("north"));
    EXPECT_EQ(links[1].to, G("south"));
    for (const auto& link : links)
        EXPECT_EQ(link.flags, LinkNeighbour);
    EXPECT_TRUE(E("east").observed);
}

TEST_F(ElementEvents, ANewWallOnATiledSideGivesItATileForTheNewFace) {
    AddMain();
    TileMainAbove();
    project.Play(R"([{"do": "create", "element": )" + Wall("b1", {3, 4}, {3, 0}, R"(, "thickness": 0.2)") +
                 "}]");
    // b1 at x=3 splits main's tiled side into two faces: the existing tile is refitted to one face
    // and a new tile is made for the other, each matching its face's outline.
    EXPECT_EQ(DuringNotification(J(), "b1", 1), (Entries{"changed:tile-1", "created:tile-2"}));
    const auto tiles = TilesOfKind(P(), G("main"), LinkTileSecondSide);
    const auto faces = FacesFor("main", *tiles[0]);
    ASSERT_EQ(tiles.size(), 2u);
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(Coords(*tiles[0]), faces[0]);
    EXPECT_EQ(Coords(*tiles[1]), faces[1]);
    EXPECT_EQ(LinkKind(P(), G("b1"), G("main")), LinkNeighbour);
}

struct IgnoredNewElementCase {
    const char* name;
    std::string json;
};

// A new slab or object on notification 1 adds only the notification entry to the journal; it is
// neither attached to the observer nor linked.
TEST(ElementEventCases, ANewSlabOrObjectIsIgnored) {
    const IgnoredNewElementCase cases[] = {
        {"slab", R"({"id": "x", "type": "slab", "outline": [[0, -1], [6, -1], [6, -3], [0, -3]]})"},
        {"object", R"({"id": "x", "type": "object", "at": [1, -1],
            "part": "{9E389B03-B6B4-4BC9-BDEC-D4A38A514FE1}-{00000000 0000-0000-0000-000000000000}"})"},
    };
    for (const auto& c : cases) {
        ObserverProject fresh;
        fresh.AddMain();
        fresh.TileMainBelow();
        fresh.project.Add(c.json);
        const std::size_t entries = fresh.J().Entries().size();
        EXPECT_EQ(observertest::Notify(fresh.project.Host(), fresh.G("x"), 1), NoError) << c.name;
        EXPECT_EQ(fresh.J().Entries().size(), entries + 1) << c.name << ": only the notification";
        EXPECT_EQ(fresh.E("x").observerAttaches, 0) << c.name;
        EXPECT_TRUE(fresh.P().LinksFrom(fresh.G("x")).empty()) << c.name;
    }
}

struct SlabCodeCase {
    Int32 code;
    bool retiled;
    bool deleted;
};

TEST(ElementEventCases, ATiledSlabIsRetiledOnChangesAndOnRetileAndLosesItsTilesOnDeletion) {
    const SlabCodeCase cases[] = {{1, false, false}, {2, false, false}, {3, true, false},
                                  {4, true, false},  {12, true, false}, {5, false, true}};
    for (const auto& c : cases) {
        ObserverProject fresh;
        fresh.project.Add(R"({"id": "s", "type": "slab", "outline": [[0, 0], [4, 0], [4, 3], [0, 3]]})");
        fresh.TileSlabs({"s"});
        // The outline is shifted by (1, 2) without telling the host, so only the notification can
        // move the tile. Codes 3, 4 and 12 refit it to the corner now at (1, 2), codes 1 and 2
        // leave it at (0, 0), and code 5 deletes it.
        for (auto& p : fresh.E("s").polygon.outline)
            p = API_Coord{p.x + 1, p.y + 2};
        fresh.Notify("s", c.code);
        const auto tiles = TilesOf(fresh.P(), fresh.G("s"));
        if (c.deleted) {
            EXPECT_TRUE(tiles.empty()) << c.code;
            EXPECT_EQ(DuringNotification(fresh.J(), "s", c.code), Entries{"deleted:tile-1"});
            continue;
        }
        ASSERT_EQ(tiles.size(), 1u) << c.code;
        const API_Coord expected = c.retiled ? API_Coord{1, 2} : API_Coord{0, 0};
        EXPECT_EQ(tiles[0].tile->record.object.pos.x, expected.x) << c.code;
        EXPECT_EQ(tiles[0].tile->record.object.pos.y, expected.y) << c.code;
    }
}

TEST_F(ElementEvents, AWallThatMovedAwayUpdatesTheTiledWallAndDropsItsLink) {
    AddMain();
    AddBranch("b1", 3);
    TileMainAbove(); // two faces, two tiles; b1 is linked to main as its neighbour
    ASSERT_EQ(LinkKind(P(), G("b1"), G("main")), LinkNeighbour);
    project.Play(R"([{"do": "edit", "id": "b1", "set": {"begin": [3, 14], "end": [3, 10]}}])");
    // Moved to y 10 to 14, b1 no longer meets main. Main's side becomes one face again, so tile-1
    // is refitted, tile-2 is deleted and b1's link goes.
    EXPECT_EQ(DuringNotification(J(), "b1", 4), (Entries{"changed:tile-1", "deleted:tile-2"}));
    EXPECT_EQ(LinkKind(P(), G("b1"), G("main")), 0u);
    const auto tiles = TilesOf(P(), G("main"));
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(Coords(*tiles[0].tile), FacesFor("main", *tiles[0].tile).at(0));
}

TEST_F(ElementEvents, AWallThatMovedNextToATiledWallIsLinkedToItAndUpdatesIt) {
    AddMain();
    TileMainAbove();
    // x is made far from main and then moved onto its tiled side in the same play, so the link
    // comes from the edit (notification 4), not from the creation.
    project.Play(R"([{"do": "create", "element": )" + Wall("x", {3, 14}, {3, 10}, R"(, "thickness": 0.2)") +
                 R"(}, {"do": "edit", "id": "x", "set": {"begin": [3, 4], "end": [3, 0]}}])");
    EXPECT_EQ(DuringNotification(J(), "x", 4), (Entries{"changed:tile-1", "created:tile-2"}));
    EXPECT_EQ(LinkKind(P(), G("x"), G("main")), LinkNeighbour);
    // Watched since it was created; held no link before, so it is attached again as it is linked.
    EXPECT_EQ(E("x").observerAttaches, 2);
}

TEST_F(ElementEvents, AChangedTiledWallIsRetiledBeforeItsTiledNeighboursAreUpdated) {
    project.Add(Wall("south", {0, 0}, {5, 0}));
    project.Add(Wall("east", {5, 0}, {5, 4}));
    TileWalls({"east", "south"}, {{4.5, 2}, {2.5, 0.6}}); // tile-1 on east, tile-2 on south
    project.Play(R"([{"do": "edit", "id": "south", "set": {"begin": [-1, 0]}}])");
    // south's own tile (tile-2) is refitted before the tile of its tiled neighbour east. Moving
    // the begin from 0 to -1 makes south 6 long.
    EXPECT_EQ(DuringNotification(J(), "south", 4), (Entries{"changed:tile-2", "changed:tile-1"}));
    EXPECT_EQ(ParamOf(E("tile-2").params, "lt_wall_length").real, 6.0);
}

// The order in which the two walls are tiled, and the tile entries expected while south is told of
// its deletion.
struct DeletionCase {
    const char* name;
    std::vector<std::string> tilingOrder; // each tiled by its own command
    Entries duringDeletion;
};

TEST(ElementEventCases, DeletingATiledWallDeletesItsTilesInOneCallAndStopsAtItsFirstTileLink) {
    // "south" holds a neighbour link to "east" once east is tiled: after its tile link when south was
    // tiled first, before it otherwise.
    const DeletionCase cases[] = {
        {"neighbour link after the tile link", {"south", "east"}, {"deleted:tile-1"}},
        {"neighbour link before the tile link", {"east", "south"}, {"changed:tile-1", "deleted:tile-2"}},
    };
    for (const auto& c : cases) {
        ObserverProject fresh;
        fresh.project.Add(Wall("south", {0, 0}, {5, 0}));
        fresh.project.Add(Wall("east", {5, 0}, {5, 4}));
        for (const auto& id : c.tilingOrder)
            fresh.TileWalls({id}, {id == "south" ? API_Coord{2.5, 0.6} : API_Coord{4.5, 2}});
        fresh.project.Play(R"([{"do": "delete", "ids": ["south"]}])");
        // When south's tile link comes first, only its tile is deleted. When its neighbour link to
        // east comes first, east's tile is refitted and then south's tile is deleted; nothing
        // after that first tile link runs.
        EXPECT_EQ(DuringNotification(fresh.J(), "south", 5), c.duringDeletion) << c.name;
    }
}

TEST_F(ElementEvents, DeletingAWallWithSeveralTilesDeletesThemAllInOneCall) {
    AddMain();
    AddBranch("b1", 2);
    AddBranch("b2", 4);
    TileMainAbove();
    project.Play(R"([{"do": "delete", "ids": ["main"]}])");
    // Branches at x=2 and x=4 give main three tiles; their deletion is a single journal entry
    // listing all three joined by '+'.
    EXPECT_EQ(DuringNotification(J(), "main", 5), Entries{"deleted:tile-1+tile-2+tile-3"});
    EXPECT_TRUE(tilingtest::Tiles(P()).empty());
}

TEST_F(ElementEvents, DeletingATileRemovesExactlyItsOwnersLinkToIt) {
    AddMain();
    AddBranch("b1", 3);
    TileMainAbove();
    // Notification 5 on tile-1 drops only main's link to that tile; main's link to tile-2 and b1's
    // neighbour link stay.
    Notify("tile-1", 5);
    EXPECT_EQ(LinkKind(P(), G("main"), G("tile-1")), 0u);
    EXPECT_EQ(LinkKind(P(), G("main"), G("tile-2")), LinkTileSecondSide);
    EXPECT_EQ(LinkKind(P(), G("tile-1"), G("main")), LinkTileOwner); // the host's to remove with the tile
    EXPECT_EQ(LinkKind(P(), G("b1"), G("main")), LinkNeighbour);
}

TEST_F(ElementEvents, AWallThatLostItsLastTileKeepsItsNeighboursLinksUntilTheyChange) {
    AddMain();
    AddBranch("b1", 3);
    TileWalls({"main"}, {{0.5, -0.6}}); // the side away from b1: one tile
    Notify("tile-1", 5);
    project.Play(R"([{"do": "delete", "ids": ["tile-1"]}])");
    // The neighbour link outlives main's last tile.
    EXPECT_EQ(LinkKind(P(), G("b1"), G("main")), LinkNeighbour);
    // b1 touches main still, but main carries no tiles: the link goes, and nothing is updated.
    project.Play(R"([{"do": "edit", "id": "b1", "set": {"begin": [3.5, 4], "end": [3.5, 0]}}])");
    EXPECT_EQ(LinkKind(P(), G("b1"), G("main")), 0u);
    EXPECT_EQ(DuringNotification(J(), "b1", 4), Entries{});
}

TEST_F(ElementEvents, DeletingAnElementWithoutLinksDoesNothing) {
    AddMain();
    const std::size_t entries = J().Entries().size();
    Notify("main", 5);
    // The only new journal entry is the notification itself: nothing was linked, so nothing was
    // updated or deleted.
    EXPECT_EQ(J().Entries().size(), entries + 1);
}

TEST_F(ElementEvents, OnlyTheBuildsOwnCodesRetileAChangedWall) {
    struct CodeCase {
        Int32 code;
        bool retiles;
    };
    // Codes 3, 4 and 12 retile, matching RoleOfElementEvent under 25000; the other codes,
    // including 2 and -4, leave the tile alone.
    const CodeCase cases[] = {{0, false}, {2, false},  {3, true},  {4, true},   {6, false},
                              {7, false}, {8, false},  {9, false}, {10, false}, {11, false},
                              {12, true}, {13, false}, {-4, false}};
    AddMain();
    TileMainAbove();
    for (const auto& c : cases) {
        // Each round first shifts main by (0, 1), so a retiling code always has a change to apply.
        // Clearing the journal after the check keeps the rounds apart.
        MoveWall("main", 0, 1);
        Notify("main", c.code);
        EXPECT_EQ(DuringNotification(J(), "main", c.code, {"changed"}),
                  c.retiles ? Entries{"changed:tile-1"} : Entries{})
            << c.code;
        J().Clear();
    }
}

TEST_F(ElementEvents, TiledNeighboursAreTheRelatedWallsThatCarryTilesAndTheFlagIsTheElementsOwn) {
    AddMain();
    AddBranch("b1", 3);
    TileMainAbove(); // b1 now holds a neighbour link to main
    project.Add(R"({"id": "s", "type": "slab", "outline": [[0, -1], [6, -1], [6, -3], [0, -3]]})");
    TileSlabs({"s"});
    struct Case {
        const char* id;
        bool tiled;
        std::vector<API_Guid> neighbours;
    };
    const Case cases[] = {
        {"b1", false, {G("main")}},
        // b1 only holds a neighbour link: it is no tiled neighbour of main.
        {"main", true, {}},
        {"tile-1", false, {}},
        // Not a wall: no neighbours, whatever it carries.
        {"s", true, {}},
    };
    for (const auto& c : cases) {
        // Seeded with the opposite of the expected flag, so the check proves that
        // CollectTiledNeighbours wrote it.
        bool tiled = !c.tiled;
        // The flag reports whether the element itself carries tiles. The list holds only related
        // walls that carry tiles, so b1 gets main but main gets nothing from b1.
        const GS::Array<API_Guid> found = CollectTiledNeighbours(G(c.id), tiled);
        EXPECT_EQ(tiled, c.tiled) << c.id;
        EXPECT_EQ(std::vector<API_Guid>(found.begin(), found.end()), c.neighbours) << c.id;
    }
}

TEST_F(ElementEvents, OnlyNeighbourLinksToWallsNoLongerAmongTheTiledNeighboursAreRemoved) {
    AddMain();
    AddBranch("b1", 3);
    TileMainAbove();
    project.Add(Wall("other", {20, 0}, {25, 0}));
    // A link of another kind from b1: never touched by the refresh.
    P().links.push_back(sim::Link{G("b1"), G("other"), LinkTileFirstSide});
    J().Clear();
    // With main still among the current neighbours, the refresh neither updates nor unlinks
    // anything.
    InNotification(project.Host(), [&] { RefreshConnectedWalls(G("b1"), GS::Array<API_Guid>{G("main")}); });
    EXPECT_EQ(J().Count("changed"), 0u);
    EXPECT_EQ(LinkKind(P(), G("b1"), G("main")), LinkNeighbour);
    InNotification(project.Host(), [&] { RefreshConnectedWalls(G("b1"), GS::Array<API_Guid>{}); });
    // main still carries tiles: it is updated before the link goes.
    EXPECT_EQ(J().Count("changed"), 2u);
    EXPECT_EQ(LinkKind(P(), G("b1"), G("main")), 0u);
    EXPECT_EQ(LinkKind(P(), G("b1"), G("other")), LinkTileFirstSide);
}

TEST_F(ElementEvents, DeletingLinkedTilesTakesEveryTileLinkInOneCallAndNothingElse) {
    AddMain();
    AddBranch("b1", 3);
    TileMainBelow();
    TileMainAbove();
    J().Clear();
    InNotification(project.Host(), [&] { DeleteLinkedTiles(G("b1")); }); // only a neighbour link
    EXPECT_EQ(J().Count("deleted"), 0u);
    // main holds tile links for both sides. All its tiles go in one deleted entry, and b1, linked
    // only as a neighbour, survives.
    InNotification(project.Host(), [&] { DeleteLinkedTiles(G("main")); });
    EXPECT_EQ(J().Count("deleted"), 1u);
    EXPECT_TRUE(tilingtest::Tiles(P()).empty());
    EXPECT_TRUE(P().Find(G("b1")) != nullptr);
}

// Installed in the GetLinks slot; it throws on every call, so each notification that reads links
// fails inside the add-on.
GSErrCode RefuseLinks(API_Token, const API_Guid*, GS::Array<API_Guid>*) {
    throw std::runtime_error("the link table is gone");
}

TEST(ElementEventBoundary, AnExceptionStopsTheUpkeepAndIsWrittenToTheDebugOutput) {
    tilingtest::CustomHost host({{HostSlot::GetLinks, reinterpret_cast<void*>(&RefuseLinks)}});
    const API_Guid wall = host.Add(Wall("w", {0, 0}, {5, 0}));
    GS::DebugOutput::Clear();
    // Notifications 1, 4, 5 and 12 each still answer NoError. Each exception is caught and leaves
    // one debug line per notification, four lines in all.
    for (Int32 code : {1, 4, 5, 12})
        EXPECT_EQ(Notify(host.host, wall, code), NoError) << code;
    const auto lines = GS::DebugOutput::Lines();
    ASSERT_EQ(lines.size(), 4u);
    // Each line names the notification code and carries the exception's what() text.
    EXPECT_EQ(lines[0], "Element notification 1 stopped: the link table is gone");
}

} // namespace
