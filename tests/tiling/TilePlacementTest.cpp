// Tiling one element: the tile objects, their records, their GDL parameters and their links, called the
// way the command calls them, inside an undoable command of the simulated host.

#include "TilePlacement.hpp"
#include "operation.hpp"

#include "TilingTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using tilingtest::ParamOf;
using tilingtest::ParamRows;
using tilingtest::Rows;
using tilingtest::Tiles;

// The tile template as the settings dialog leaves it: the part's record and its parameter list.
struct Template {
    // The part's object record, filled by TemplateOf from the library part and passed unchanged to
    // every TileElement or PlaceTileObject call.
    API_ObjectType object{};
    // Parameter handle owned by the template; placing a tile writes `lt_coords` into it, so after
    // a call it holds the polygon last placed.
    API_AddParType** params = nullptr;
    // Frees the handle made in TemplateOf, so each test that fills a template must keep it alive
    // until tiling is done.
    ~Template() { sim::DisposeParamHandle(&params); }
};

class TilePlacement : public ::testing::Test {
protected:
    // Every test runs inside an undoable command, because tiling creates tile objects and links,
    // and these are only made there.
    TilePlacement() { project.Host().EnterUndo(); }
    ~TilePlacement() override { project.Host().LeaveUndo(); }

    // Builds the template from the library part with the given unique id: its index and a/b size
    // come from the part, and the angle is locked so the slab test can see that the flag survives
    // placement.
    void TemplateOf(const char* uniqueId, Template* t) {
        const sim::LibraryPart* part = project.Project().FindPartByUniqueId(uniqueId);
        ASSERT_NE(part, nullptr);
        t->object.head.typeID = API_ObjectID;
        t->object.libInd = part->index;
        t->object.a = part->a;
        t->object.b = part->b;
        t->object.lockedAngle = true;
        // A fresh handle copied from the part's parameters; the Template destructor disposes of
        // it.
        t->params = sim::MakeParamHandle(part->params);
    }

    // Reads the template's handle back as a list, to see what placement wrote into the caller's
    // parameters.
    sim::ParamList TemplateParams(const Template& t) { return sim::ReadParamHandle(t.params); }

    // Returns the flags of the link from one element to the other, or 0 when there is none; 0 is
    // also the value of a kindless link, so the two cannot be told apart here.
    UInt32 LinkKind(const std::string& from, const std::string& to) {
        const sim::Link* link = project.Project().FindLink(project.GuidOf(from), project.GuidOf(to));
        return link != nullptr ? link->flags : 0;
    }

    testkit::TestHost project;
};

TEST_F(TilePlacement, ASlabTileStartsAtTheFirstVertexAlongTheFirstEdge) {
    project.Add(R"({"id": "s", "type": "slab", "level": 0.4, "offset": 0.1,
                    "outline": [[3, 2], [3, 6], [7, 6], [7, 2]], "holes": [[[4, 3], [4, 4], [5, 4], [5, 3]]]})");
    Template t;
    TemplateOf(slabTileLibPartId, &t);
    TileElement(project.GuidOf("s"), t.object, t.params, API_Sector{}, true);
    auto tiles = Tiles(project.Project());
    ASSERT_EQ(tiles.size(), 1u);
    const API_ObjectType& o = tiles[0]->record.object;
    EXPECT_EQ(o.pos.x, 3.0);
    EXPECT_EQ(o.pos.y, 2.0);
    // The expected 0.5 is the slab's level 0.4 plus its offset 0.1.
    EXPECT_EQ(o.level, 0.5);
    EXPECT_EQ(o.angle, 0.0); // the clockwise outline runs counter-clockwise from its first vertex: to (7, 2)
    EXPECT_TRUE(o.lockedAngle); // the slab road leaves the settings' flag
    // Each row is {flag, x, y}. The clockwise outline (3,2),(3,6),(7,6),(7,2) is turned to
    // (3,2),(7,2),(7,6),(3,6) and moved so (3,2) is the origin; the hole (4,3)… likewise becomes
    // (1,1),(2,1),(2,2),(1,2). A -1 row closes each contour on its first vertex.
    EXPECT_EQ(ParamRows(ParamOf(tiles[0]->params, "lt_coords")), (Rows{{0, 0, 0},
                                                                       {0, 4, 0},
                                                                       {0, 4, 4},
                                                                       {0, 0, 4},
                                                                       {-1, 0, 0},
                                                                       {0, 1, 1},
                                                                       {0, 2, 1},
                                                                       {0, 2, 2},
                                                                       {0, 1, 2},
                                                                       {-1, 1, 1}}));
    // Links go both ways: the slab points to its tile with kind 4 and the tile back to the slab
    // with kind 5.
    EXPECT_EQ(LinkKind("s", tiles[0]->id), LinkSlabTile);
    EXPECT_EQ(LinkKind(tiles[0]->id, "s"), LinkTileOwner);
    // The tile's parameter script runs once after it is placed.
    EXPECT_EQ(tiles[0]->scriptRuns, 1);
    EXPECT_EQ(project.Get("s").observerAttaches, 1);
}

TEST_F(TilePlacement, ATurnedSlabIsTurnedBackOntoPlusX) {
    // The outline runs counter-clockwise, so it keeps its order; moved to the origin it is
    // (0,0),(3,4),(-1,7), and its first edge points at atan2(4, 3).
    project.Add(R"({"id": "s", "type": "slab", "outline": [[1, 1], [4, 5], [0, 8]]})");
    Template t;
    TemplateOf(slabTileLibPartId, &t);
    TileElement(project.GuidOf("s"), t.object, t.params, API_Sector{}, true);
    auto tiles = Tiles(project.Project());
    ASSERT_EQ(tiles.size(), 1u);
    // Compared exactly: the object's angle is the direction of the first edge, dy 4 over dx 3.
    EXPECT_EQ(tiles[0]->record.object.angle, std::atan2(4.0, 3.0));
    Rows rows = ParamRows(ParamOf(tiles[0]->params, "lt_coords"));
    // Three vertices plus the closing row.
    ASSERT_EQ(rows.size(), 4u);
    // The first edge, of length 5 in a 3-4-5 triangle, now lies on +x: (3,4) becomes (5,0).
    EXPECT_NEAR(rows[1][1], 5.0, 1e-12);
    EXPECT_NEAR(rows[1][2], 0.0, 1e-12);
    // The template's own list keeps the polygon last placed.
    EXPECT_EQ(ParamRows(ParamOf(TemplateParams(t), "lt_coords")), rows);
}

// A second tiling adds a second tile and link, but the slab already has a link with a kind, so the
// observer is not attached again.
TEST_F(TilePlacement, TilingTheSameSlabAgainAddsTilesButNoSecondObserver) {
    project.Add(R"({"id": "s", "type": "slab", "outline": [[0, 0], [1, 0], [1, 1]]})");
    Template t;
    TemplateOf(slabTileLibPartId, &t);
    TileElement(project.GuidOf("s"), t.object, t.params, API_Sector{}, true);
    TileElement(project.GuidOf("s"), t.object, t.params, API_Sector{}, true);
    EXPECT_EQ(Tiles(project.Project()).size(), 2u);
    // One slab-to-tile link per tile; the links back to the slab start at the tiles and are not
    // counted here.
    EXPECT_EQ(project.Project().LinksFrom(project.GuidOf("s")).size(), 2u);
    EXPECT_EQ(project.Get("s").observerAttaches, 1);
}

// A roof gets the observer but no tile, and no message either.
TEST_F(TilePlacement, ARoofGetsNoTileButTheObserver) {
    project.Add(R"({"id": "r", "type": "roof"})");
    Template t;
    TemplateOf(slabTileLibPartId, &t);
    TileElement(project.GuidOf("r"), t.object, t.params, API_Sector{}, true);
    EXPECT_TRUE(Tiles(project.Project()).empty());
    EXPECT_EQ(project.Get("r").observerAttaches, 1);
    EXPECT_TRUE(project.Journal().OfKind("report").empty());
}

// An unsupported type shows one report and is not watched.
TEST_F(TilePlacement, OtherElementsShowMessage17AndGetNoObserver) {
    project.Add(R"({"id": "c", "type": "column", "at": [1, 1]})");
    Template t;
    TemplateOf(slabTileLibPartId, &t);
    TileElement(project.GuidOf("c"), t.object, t.params, API_Sector{}, true);
    EXPECT_EQ(tilingtest::Reports(project.Journal()),
              std::vector<std::string>{
                  "Error! \nThis Archicad add-on does not \nsupport the selected element type."});
    EXPECT_EQ(project.Get("c").observerAttaches, 0);
    // An element that cannot be read gets nothing at all.
    TileElement(APIGuidFromString("{00000000-0000-0000-0000-0000000000CC}"), t.object, t.params, API_Sector{},
                true);
    // Still one report: an unknown guid produces no further message.
    EXPECT_EQ(project.Journal().Count("report"), 1u);
}

TEST_F(TilePlacement, APolygonWithoutOutlineGetsNoTile) {
    project.Add(R"({"id": "s", "type": "slab", "outline": [[0, 0], [1, 0], [1, 1]]})");
    Template t;
    TemplateOf(slabTileLibPartId, &t);
    // A hole with no outline: the polygon has no contour points, so it is not placed.
    TilePolygon empty;
    empty.AddHole(GS::Array<API_Coord>{API_Coord{0.2, 0.2}});
    // 0 is the story index and the last argument the kind of the owner-to-tile link.
    PlaceTileObject(project.GuidOf("s"), 0, t.object, t.params, empty, LinkSlabTile);
    EXPECT_TRUE(Tiles(project.Project()).empty());
    EXPECT_TRUE(project.Project().links.empty());
}

TEST_F(TilePlacement, ATileTheHostRefusesGetsNoLinksAndNoScript) {
    project.Add(R"({"id": "s", "type": "slab", "outline": [[0, 0], [1, 0], [1, 1]]})");
    Template t;
    TemplateOf(slabTileLibPartId, &t);
    TilePolygon polygon;
    polygon.AddContourPoint({0, 0});
    // `lt_coords` is written into the template before the host is asked, so the refusal leaves it
    // changed.
    PlaceTileObject(project.GuidOf("s"), 7, t.object, t.params, polygon, LinkSlabTile); // no story 7
    EXPECT_TRUE(Tiles(project.Project()).empty());
    EXPECT_TRUE(project.Project().links.empty());
    EXPECT_EQ(project.Journal().Count("paramScript"), 0u);
    // The caller's list still holds what was written into it.
    EXPECT_EQ(ParamRows(ParamOf(TemplateParams(t), "lt_coords")), (Rows{{0, 0, 0}, {-1, 0, 0}}));
}

// One wall case: a name for the failure message, the element's JSON without an id, and the core
// thickness expected.
struct CoreCase {
    const char* name;
    const char* element;
    double expected;
};

TEST_F(TilePlacement, CoreThicknessOfWallsAndComposites) {
    // Skins are {flag, thickness}; composite 3 has two skins marked 2, and the expected 0.1 is the
    // last of them, not the first 0.2.
    project.Project().composites[3] =
        sim::Composite{3, "layered", {{0, 0.02}, {2, 0.2}, {0, 0.01}, {2, 0.1}}};
    // Composite 4 has no skin marked 2, so its core thickness is 0.
    project.Project().composites[4] = sim::Composite{4, "no core", {{0, 0.02}, {1, 0.2}}};
    const CoreCase cases[] = {
        {"basic wall", R"({"type": "wall", "begin": [0, 0], "end": [1, 0], "thickness": 0.25})", 0.25},
        {"composite: its last core skin",
         R"({"type": "wall", "begin": [0, 0], "end": [1, 0], "structure": "composite", "composite": 3})",
         0.1},
        {"composite without a core skin",
         R"({"type": "wall", "begin": [0, 0], "end": [1, 0], "structure": "composite", "composite": 4})",
         0.0},
        {"composite that cannot be read",
         R"({"type": "wall", "begin": [0, 0], "end": [1, 0], "structure": "composite", "composite": 9})",
         0.0},
        {"not a wall", R"({"type": "slab", "outline": [[0, 0], [1, 0], [1, 1]]})", -7003.0},
    };
    // Gives each element its own id, e0, e1 and so on, since the case JSON carries none.
    int n = 0;
    for (const auto& c : cases) {
        picojson::value v;
        picojson::parse(v, c.element);
        // The id is put into the parsed object before it is serialised and added.
        v.get<picojson::object>()["id"] = picojson::value("e" + std::to_string(n++));
        API_Element element{};
        element.header.guid = project.Add(v.serialize());
        // Reads the added element back from the host by its guid, as GetWallCoreThickness needs a
        // full element.
        ASSERT_EQ(HostGetElement(&element, 0), NoError);
        // The name is streamed so a failure shows which case broke.
        EXPECT_EQ(GetWallCoreThickness(element), c.expected) << c.name;
    }
}

// Builds a body face from its points and a status per point, in parallel order.
BodyFace Face(std::vector<Geometry::Point2d> points, std::vector<Int16> status) {
    BodyFace face;
    face.points = std::move(points);
    face.status = std::move(status);
    return face;
}

TEST(TileFaces, OutlineKeepsItsClosingPointAndHolesFollow) {
    // In the first face a status of -1 marks a closing point: the outline is points 0 to 4, then
    // holes of four and three points, and (-9, 9) follows the last closing point.
    std::vector<BodyFace> faces{
        Face({{0, 0},
              {-4, 0},
              {-4, 3},
              {0, 3},
              {0, 0},
              {-1, 1},
              {-2, 1},
              {-2, 2},
              {-1, 1},
              {-3, 1},
              {-3, 2},
              {-3, 1},
              {-9, 9}},
             {1, 1, 1, 1, -1, 1, 1, 1, -1, 1, 1, -1, 1}),
        Face({}, {}),
        Face({{1, 1}, {2, 1}, {2, 2}}, {1, 1, 1}),
    };
    // One polygon per face, the empty face included.
    GS::Array<TilePolygon> polygons = FacesToTilePolygons(faces);
    ASSERT_EQ(polygons.GetSize(), 3u);
    EXPECT_EQ(polygons[0].ContourPointCount(), 5u);
    ASSERT_EQ(polygons[0].HoleCount(), 2u); // the point after the last closing point is dropped
    EXPECT_EQ(polygons[0].HolePointCount(0), 4u);
    EXPECT_EQ(polygons[0].HolePointCount(1), 3u);
    // Mirrored x of the outline is 0, 4, 4, 0, 0, whose smallest is 0.
    EXPECT_EQ(polygons[0].minCorner.x, 0.0); // x mirrored: the smallest of 0 and 4
    EXPECT_EQ(polygons[0].minCorner.y, 0.0);
    EXPECT_EQ(polygons[1].ContourPointCount(), 0u); // a face without points: no outline, no tile
    EXPECT_EQ(polygons[2].ContourPointCount(), 3u); // no closing point: all points, no holes
    EXPECT_EQ(polygons[2].HoleCount(), 0u);
    // Mirrored x of the third face is -1, -2, -2, so its smallest is -2.
    EXPECT_EQ(polygons[2].minCorner.x, -2.0);
    EXPECT_EQ(polygons[2].minCorner.y, 1.0);
}

TEST(TileFaces, SinglePolygonTakesRunsOfFive) {
    // 12 points: the outline gets the first five, the holes are runs of five from the end back to the sixth.
    std::vector<Geometry::Point2d> points;
    for (int i = 0; i < 12; ++i)
        points.emplace_back(i, 0);
    TilePolygon polygon;
    // One face of 12 points, all with status 1.
    FacesToSinglePolygon(polygon, {Face(points, std::vector<Int16>(12, 1))});
    EXPECT_EQ(polygon.ContourPointCount(), 5u);
    // The outline's fifth point is x = 4.
    EXPECT_EQ(polygon.GetContourPoint(4).x, 4.0);
    ASSERT_EQ(polygon.HoleCount(), 1u); // 11 to 7; 6 and 5 make no full run
    // The hole runs backwards from the end: first 11, last 7.
    EXPECT_EQ(polygon.holes[0][0].x, 11.0);
    EXPECT_EQ(polygon.holes[0][4].x, 7.0);
    TilePolygon few;
    // Two points are fewer than a run of five, so all of them form the outline and there is no
    // hole.
    FacesToSinglePolygon(few, {Face({{1, 1}, {2, 2}}, {1, 1})});
    EXPECT_EQ(few.ContourPointCount(), 2u);
    EXPECT_EQ(few.HoleCount(), 0u);
}

TEST(TileFaces, FaceMinXAndOffsetPointAlong) {
    // FaceMinX is the smallest x, -2 here; a face with no points gives 0.
    EXPECT_EQ(FaceMinX(Face({{3, 0}, {-2, 5}, {1, 1}}, {1, 1, 1})), -2.0);
    EXPECT_EQ(FaceMinX(Face({}, {})), 0.0);
    // (3, 4) has length 5, so 10 along it moves by (6, 8): (1,1) becomes (7, 9).
    API_Coord p = OffsetPointAlong({1, 1}, {3, 4}, 10);
    EXPECT_DOUBLE_EQ(p.x, 7.0);
    EXPECT_DOUBLE_EQ(p.y, 9.0);
    p = OffsetPointAlong({1, 1}, {0, 0}, 2); // no direction: along +x
    EXPECT_EQ(p.x, 3.0);
    EXPECT_EQ(p.y, 1.0);
}

} // namespace

namespace {

// A host that cannot give any element memo.
GSErrCode NoMemo(API_Token, const API_Guid*, API_ElementMemo*, UInt64) {
    // Every memo request fails, whatever the element.
    return APIERR_BADID;
}

TEST(TilePlacementWithoutMemos, ASlabWhosePolygonCannotBeReadIsSkipped) {
    // Puts NoMemo into the host's memo slot; the other slots keep the simulated host's behaviour.
    tilingtest::CustomHost project({{HostSlot::GetMemo, reinterpret_cast<void*>(&NoMemo)}});
    API_Guid slab = project.Add(R"({"id": "s", "type": "slab", "outline": [[0, 0], [1, 0], [1, 1]]})");
    project.host.Select({slab});
    // Plays the menu command on the selection and answers OK in the settings dialog.
    project.Play(R"([{"do": "menu", "item": "Tile selected items", "answers": [
        {"dialog": "settings", "ok": true}]}])");
    EXPECT_TRUE(tilingtest::Tiles(project.host.GetProject()).empty());
    // A slab whose polygon cannot be read is skipped without a message.
    EXPECT_EQ(project.host.GetJournal().Count("report"), 0u);
    // Like a wall side without faces, the slab is watched from now on.
    EXPECT_EQ(project.Get("s").observerAttaches, 1);
}

} // namespace
