// The links between walls, slabs and tiles, as the simulated host keeps them.

#include "TileLinks.hpp"

#include "TilingTestSupport.hpp"

#include <gtest/gtest.h>

namespace {

class TileLinks : public ::testing::Test {
protected:
    TileLinks() {
        a = project.Add(R"({"id": "a", "type": "wall", "begin": [0, 0], "end": [5, 0]})");
        b = project.Add(R"({"id": "b", "type": "wall", "begin": [20, 0], "end": [25, 0]})");
        c = project.Add(R"({"id": "c", "type": "wall", "begin": [40, 0], "end": [45, 0]})");
        // Links are made inside the command or notification that tiles.
        project.Host().EnterUndo();
    }
    ~TileLinks() override { project.Host().LeaveUndo(); }

    std::size_t LinkCount(const API_Guid& from) { return project.Project().LinksFrom(from).size(); }

    testkit::TestHost project;
    API_Guid a{}, b{}, c{};
};

TEST_F(TileLinks, KindsHaveTheirValues) {
    EXPECT_EQ(LinkNeighbour, 1u);
    EXPECT_EQ(LinkTileFirstSide, 2u);
    EXPECT_EQ(LinkTileSecondSide, 3u);
    EXPECT_EQ(LinkSlabTile, 4u);
    EXPECT_EQ(LinkTileOwner, 5u);
}

TEST_F(TileLinks, IsTiledAsksForAnyLinkWithAKind) {
    EXPECT_FALSE(IsTiled(a)); // no links at all
    ASSERT_EQ(HostLinkElements(a, b, 0), NoError);
    EXPECT_FALSE(IsTiled(a)); // a link without a kind
    ASSERT_EQ(HostLinkElements(a, c, LinkNeighbour), NoError);
    EXPECT_TRUE(IsTiled(a)); // only a neighbour link
    ASSERT_EQ(HostLinkElements(b, c, LinkTileOwner), NoError);
    EXPECT_TRUE(IsTiled(b)); // as a tile would be
}

TEST_F(TileLinks, LinkToTiledWallTwiceMakesOneLinkAndOneObserver) {
    LinkToTiledWall(a, b);
    LinkToTiledWall(a, b);
    ASSERT_EQ(LinkCount(a), 1u);
    UInt32 kind = 0;
    EXPECT_EQ(HostGetLinkFlags(a, b, &kind), NoError);
    EXPECT_EQ(kind, LinkNeighbour);
    EXPECT_EQ(project.Get("a").observerAttaches, 1);
}

TEST_F(TileLinks, ASecondTiledNeighbourAddsALinkButNoObserver) {
    LinkToTiledWall(a, b);
    LinkToTiledWall(a, c);
    EXPECT_EQ(LinkCount(a), 2u);
    EXPECT_EQ(project.Get("a").observerAttaches, 1);
}

TEST_F(TileLinks, AnElementWithOnlyKindlessLinksGetsTheObserver) {
    ASSERT_EQ(HostLinkElements(a, c, 0), NoError);
    LinkToTiledWall(a, b);
    EXPECT_EQ(LinkCount(a), 2u);
    EXPECT_EQ(project.Get("a").observerAttaches, 1);
}

} // namespace
