// Deleting walls through the host, as a user does: the deleted wall is out of its neighbours' relations,
// 3D models and footprints while the add-on is told, so that the tiles of a tiled neighbour follow the
// deletion at once; a wall's windows and doors go with it.

#include "ObserverTestSupport.hpp"

#include <gtest/gtest.h>

namespace {

using namespace observertest;

using Entries = std::vector<std::string>;

class Deletion : public ObserverTest {
protected:
    std::vector<std::string> Deleted() {
        std::vector<std::string> ids;
        for (const sim::JournalEntry& e : J().OfKind("userDeleted"))
            ids.push_back(e.Text("id") + (e.Has("with") ? " with " + e.Text("with") : ""));
        return ids;
    }
};

TEST_F(Deletion, APartitionDeletedFromATiledWallLeavesOneTileOverTheWholeFace) {
    AddMain();
    AddBranch("b", 3); // a T junction: b ends on main's tiled side and splits it in two faces
    TileMainAbove();
    ASSERT_EQ(TilesOf(P(), G("main")).size(), 2u);
    ASSERT_NE(LinkKind(P(), G("b"), G("main")), 0u) << "b is main's neighbour and watched";
    J().Clear();

    project.Play(R"([{"do": "delete", "ids": ["b"]}])");

    // The update runs while b is told of its deletion, and already sees main's side in one piece.
    EXPECT_EQ(DuringNotification(J(), "b", 5), (Entries{"changed:tile-1", "deleted:tile-2"}));
    const auto tiles = TilesOf(P(), G("main"));
    ASSERT_EQ(tiles.size(), 1u);
    const auto faces = FaceCoords(P(), G("main"), 1);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(Coords(*tiles[0].tile), faces[0]);
    EXPECT_EQ(P().FindById("b"), nullptr);
    EXPECT_EQ(Deleted(), Entries{"b"});
}

TEST_F(Deletion, AWallGoesWithItsWindowsAndDoorsAndTheJournalNamesThem) {
    AddMain();
    project.Add(R"({"id": "win", "type": "window", "wall": "main", "at": 1, "width": 1})");
    project.Add(R"({"id": "door", "type": "door", "wall": "main", "at": 3.5})");
    project.Add(Wall("other", {0, 5}, {6, 5}));
    project.Add(R"({"id": "keep", "type": "window", "wall": "other", "at": 1})");
    TileMainAbove();
    const API_Guid main = G("main");
    J().Clear();

    project.Play(R"([{"do": "delete", "ids": ["main"]}])");

    EXPECT_EQ(Deleted(), (Entries{"main", "win with main", "door with main"}));
    for (const char* id : {"main", "win", "door", "tile-1"})
        EXPECT_EQ(P().FindById(id), nullptr) << id;
    EXPECT_NE(P().FindById("keep"), nullptr);
    EXPECT_TRUE(P().OpeningsOf(main).empty());
    EXPECT_EQ(P().OpeningsOf(G("other")).size(), 1u);
}

TEST_F(Deletion, AWindowDeletedAloneChangesItsWall) {
    AddMain();
    project.Add(R"({"id": "win", "type": "window", "wall": "main", "at": 1, "width": 1})");
    TileMainAbove();
    const Rows withWindow = Coords(E("tile-1"));
    J().Clear();

    project.Play(R"([{"do": "delete", "ids": ["win"]}])");

    // main is told that it changed, and its tile loses the window's hole.
    EXPECT_EQ(DuringNotification(J(), "main", project.Host().ChangedElementCode()),
              Entries{"changed:tile-1"});
    EXPECT_NE(Coords(E("tile-1")), withWindow);
    EXPECT_EQ(Coords(E("tile-1")), FaceCoords(P(), G("main"), 1).at(0));
}

} // namespace
