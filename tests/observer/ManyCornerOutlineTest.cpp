// Walls whose outline has more than four corners, as where three or more walls meet: the side pick finds
// the wall's own candidate sides in it, and the retile and the update place and refit its tiles like any
// other wall's. The host here gives every wall an outline with both ends pointed (six corners) around its
// faces, whatever the walls around it, so the tests do not rest on how the host shapes a junction.

#include "Retile.hpp"
#include "UpdateWallTiles.hpp"

#include "ObserverTestSupport.hpp"

#include "api/APIErrors.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace observertest;

// How far each pointed end reaches beyond the wall's end.
constexpr double kTip = 0.15;

API_Coord Along(const API_WallType& w, double t, double across) {
    const double length = std::hypot(w.endC.x - w.begC.x, w.endC.y - w.begC.y);
    const API_Coord u{(w.endC.x - w.begC.x) / length, (w.endC.y - w.begC.y) / length};
    return API_Coord{w.begC.x + t * u.x - across * u.y, w.begC.y + t * u.y + across * u.x};
}

// The faces of a wall across its reference line (negative on the right): side 0 lies thickness − offset
// from the line, side 1 offset from it, on the right and the left of an unflipped wall and the other way
// round of a flipped one.
void Faces(const API_WallType& w, double* right, double* left) {
    const double toSide0 = w.thickness - w.offset;
    const double toSide1 = w.offset;
    *right = w.flipped ? -toSide1 : -toSide0;
    *left = w.flipped ? toSide0 : toSide1;
}

// Six corners counter-clockwise from the begin end's right corner, closed; no connected walls.
GSErrCode PointedOutline(API_Token, const API_Guid* guid, API_ElemTypeID, API_WallRelation* rel, Int32) {
    const sim::Element* e = sim::SimHost::Current()->GetProject().Find(*guid);
    if (e == nullptr || e->record.header.typeID != API_WallID)
        return APIERR_BADID;
    const API_WallType& w = e->record.wall;
    const double length = std::hypot(w.endC.x - w.begC.x, w.endC.y - w.begC.y);
    double right = 0.0, left = 0.0;
    Faces(w, &right, &left);
    const double middle = (right + left) / 2.0;
    const std::vector<API_Coord> coords{{0, 0},
                                        Along(w, 0, right),
                                        Along(w, length, right),
                                        Along(w, length + kTip, middle),
                                        Along(w, length, left),
                                        Along(w, 0, left),
                                        Along(w, -kTip, middle),
                                        Along(w, 0, right)};
    *rel = API_WallRelation{};
    rel->coords = tilingtest::MakeHandle(coords);
    rel->pends = tilingtest::MakeHandle(std::vector<Int32>{0, 7});
    rel->nCoords = 7;
    rel->nSubPolys = 1;
    return NoError;
}

GSErrCode DisposeOutline(API_WallRelation* rel) {
    BMKillHandle(&rel->coords);
    BMKillHandle(&rel->pends);
    return NoError;
}

bool Near(const API_Coord& a, const API_Coord& b) {
    return std::fabs(a.x - b.x) < 1e-12 && std::fabs(a.y - b.y) < 1e-12;
}

class ManyCornerOutline : public ::testing::Test {
protected:
    ManyCornerOutline()
        : h({{HostSlot::GetRelationData, reinterpret_cast<void*>(&PointedOutline)},
             {HostSlot::DisposeRelationData, reinterpret_cast<void*>(&DisposeOutline)}}) {
        h.Add(Wall("w", {0, 0}, {6, 0})); // 0.3 thick, its reference line on its left face
        // The sides of some other wall, as an earlier side pick left them.
        candidateWallSides[0] = API_Sector{{10, 10}, {12, 10}};
        candidateWallSides[1] = API_Sector{{10, 12}, {12, 12}};
    }

    API_Guid W() { return h.Get("w").record.header.guid; }
    void Tile(const API_Coord& click) { h.Play("[" + SelectStep({"w"}) + ", " + TileStep({click}) + "]"); }
    std::vector<LinkedTile> Tiles() { return TilesOf(h.host.GetProject(), W()); }

    tilingtest::CustomHost h;
};

TEST_F(ManyCornerOutline, TheSidePickOffersTheWallsOwnFaces) {
    struct Case {
        const char* name;
        API_Coord click;
        UInt32 kind;
    } cases[] = {
        {"below: the right face, candidate side 1", {3, -0.6}, LinkTileFirstSide},
        {"above: the left face, candidate side 2", {3, 0.6}, LinkTileSecondSide},
    };
    for (const auto& c : cases)
        Tile(c.click);
    const std::vector<LinkedTile> tiles = Tiles();
    ASSERT_EQ(tiles.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(tiles[i].kind, cases[i].kind) << cases[i].name;
        EXPECT_DOUBLE_EQ(ParamOf(tiles[i].tile->params, "lt_wall_length").real, 6.0) << cases[i].name;
    }
    EXPECT_TRUE(Near(candidateWallSides[0].c1, {0, -0.3}) && Near(candidateWallSides[0].c2, {6, -0.3}));
    EXPECT_TRUE(Near(candidateWallSides[1].c1, {0, 0}) && Near(candidateWallSides[1].c2, {6, 0}));
}

TEST_F(ManyCornerOutline, TheRetileMovesTheTilesWithTheWall) {
    Tile({3, 0.6});
    Tile({3, -0.6});
    const std::vector<LinkedTile> before = Tiles();
    ASSERT_EQ(before.size(), 2u);
    const API_Coord above = before[0].tile->record.object.pos;
    const API_Coord below = before[1].tile->record.object.pos;
    API_WallType& wall = h.Get("w").record.wall;
    wall.begC = API_Coord{1, 2};
    wall.endC = API_Coord{7, 2};
    ASSERT_EQ(Notify(h.host, W(), 12), NoError);
    const std::vector<LinkedTile> tiles = Tiles();
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_TRUE(Near(tiles[0].tile->record.object.pos, {above.x + 1, above.y + 2}));
    EXPECT_TRUE(Near(tiles[1].tile->record.object.pos, {below.x + 1, below.y + 2}));
    for (const LinkedTile& t : tiles) {
        const int side = ParamOf(t.tile->params, "lt_bSameDirection").real != 0.0 ? 0 : 1;
        const auto faces = FaceCoords(h.host.GetProject(), W(), side);
        ASSERT_EQ(faces.size(), 1u);
        EXPECT_EQ(Coords(*t.tile), faces[0]);
    }
    // The retile leaves the moved wall's sides for the next side pick.
    EXPECT_TRUE(Near(candidateWallSides[0].c1, {1, 1.7}) && Near(candidateWallSides[0].c2, {7, 1.7}));
    EXPECT_TRUE(Near(candidateWallSides[1].c1, {1, 2}) && Near(candidateWallSides[1].c2, {7, 2}));
}

TEST_F(ManyCornerOutline, TheUpdateGivesASideThatGainedAFaceANewTile) {
    Tile({3, 0.6});
    ASSERT_EQ(Tiles().size(), 1u);
    // A door through the whole height splits the side in two.
    h.Add(R"({"id": "d", "type": "door", "wall": "w", "at": 2, "width": 1, "height": 3, "sill": 0})");
    const auto faces = FaceCoords(h.host.GetProject(), W(), 1);
    ASSERT_EQ(faces.size(), 2u);
    InNotification(h.host, [&] { UpdateWallTiles(W()); });
    const std::vector<sim::Element*> tiles = TilesOfKind(h.host.GetProject(), W(), LinkTileSecondSide);
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(Coords(*tiles[0]), faces[0]);
    EXPECT_EQ(Coords(*tiles[1]), faces[1]);
}

} // namespace
