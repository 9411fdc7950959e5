// "Tile selected items" through the simulated host: the refusals with their messages, the cancels that
// create nothing, and the order of the two groups.

#include "operation.hpp"

#include "TilingTestSupport.hpp"

#include <gtest/gtest.h>

namespace {

using tilingtest::Reports;
using tilingtest::Tiles;

// Each refusal is compared as the whole journalled text, the "\n" breaks and spacing included, so
// any change to a message's wording in the command makes these tests fail.
constexpr char kNoElement[] = "No Archicad element selected!";
constexpr char kUnsupported[] = "This Archicad add-on does not \nsupport the selected element type.";
constexpr char kNoLibrary[] = "LUMRA Tiling library not found. \nPlease make sure the library is loaded!";
constexpr char kNotATile[] = "The selected object is \nnot a wall or slab tile.";
constexpr char kSlanted[] = "Lumra Tiling software does not support slanted walls.";
constexpr char kCurved[] = "Lumra Tiling software does not support curved walls.";
// The prompt text the side pick must pass to the host's point input, checked word for word.
constexpr char kPrompt[] = "Click onto a side of the highlighted wall, where you want to place tiles.";

// Two plain walls, five long and ten apart, so that each one's side pick and tiles cannot be
// confused with the other's.
constexpr char kWall[] = R"({"id": "w1", "type": "wall", "begin": [0, 0], "end": [5, 0]})";
constexpr char kWall2[] = R"({"id": "w2", "type": "wall", "begin": [0, 10], "end": [5, 10]})";
// A four-cornered slab well away from the walls, so the slab group has something of its own to
// tile.
constexpr char kSlab[] = R"({"id": "s1", "type": "slab", "outline": [[20, 0], [24, 0], [24, 3], [20, 3]]})";
constexpr char kColumn[] = R"({"id": "c1", "type": "column", "at": [30, 30]})";
constexpr char kObject[] = R"({"id": "o1", "type": "object", "at": [40, 40],
    "part": "{9E389B03-B6B4-4BC9-BDEC-D4A38A514FE1}-{00000000 0000-0000-0000-000000000000}"})";

// Each test gets a fresh host and project; the journal builds up over every Run, so a test that
// runs several cases clears it first.
class TileCommand : public ::testing::Test {
protected:
    // withLibrary decides whether the tiling library is loaded into the project; only
    // TileCommandWithoutLibrary passes false.
    explicit TileCommand(bool withLibrary = true) : project(withLibrary) {}

    // Ids are turned into guids and selected in the order given; the order matters, since an
    // object between walls is accepted while one after the last wall is not.
    void Select(const std::vector<std::string>& ids) {
        std::vector<API_Guid> guids;
        for (const auto& id : ids)
            guids.push_back(project.GuidOf(id));
        project.Host().Select(guids);
    }

    // Chooses the menu item with these answers queued.
    void Run(const std::string& answers = "[]") {
        // One menu step; the queued answers are taken in order by the dialogs as they open, and
        // "[]" leaves every dialog without one.
        project.Play(R"([{"do": "menu", "item": "Tile selected items", "answers": )" + answers + "}]");
    }

    // True once any deselect entry is in the journal since it was last cleared.
    bool Deselected() { return project.Journal().Count("deselect") > 0; }
    std::size_t Count(const std::string& kind) { return project.Journal().Count(kind); }

    testkit::TestHost project;
};

class TileCommandWithoutLibrary : public TileCommand {
protected:
    TileCommandWithoutLibrary() : TileCommand(false) {}
};

// A wall exists but nothing is selected: only the message is shown, the selection is left alone
// and no settings dialog opens.
TEST_F(TileCommand, NothingSelectedShowsMessage10Only) {
    project.Add(kWall);
    Run();
    EXPECT_EQ(Reports(project.Journal()), std::vector<std::string>{kNoElement});
    EXPECT_FALSE(Deselected());
    EXPECT_EQ(Count("settings"), 0u);
}

struct RefusedSelection {
    const char* name;
    std::vector<std::string> ids;
};

TEST_F(TileCommand, SelectionsWithoutTileableElementsShowMessage13ThenDeselect) {
    project.Add(kWall);
    project.Add(kColumn);
    project.Add(kObject);
    // Any column or object after the last selected wall refuses the whole selection, even with a
    // wall before it.
    const RefusedSelection cases[] = {
        {"only a column", {"c1"}},
        {"only an object", {"o1"}},
        {"an object after the last wall", {"w1", "o1"}},
        {"a column and an object after the wall", {"w1", "c1", "o1"}},
    };
    for (const auto& c : cases) {
        // The elements stay in the project between cases; only the journal is cleared, so each
        // case's reports and counts are its own.
        project.Journal().Clear();
        Select(c.ids);
        Run(R"([{"dialog": "settings", "ok": true}])");
        EXPECT_EQ(Reports(project.Journal()), std::vector<std::string>{kUnsupported}) << c.name;
        EXPECT_TRUE(Deselected()) << c.name;
        EXPECT_EQ(Count("settings"), 0u) << c.name;
        EXPECT_TRUE(project.Project().selection.empty()) << c.name;
    }
}

// The same object placed between two walls does not refuse anything: the settings dialog opens
// once, is cancelled, and nothing is reported.
TEST_F(TileCommand, AnObjectBetweenTwoWallsIsAccepted) {
    project.Add(kWall);
    project.Add(kWall2);
    project.Add(kObject);
    Select({"w1", "o1", "w2"});
    Run(R"([{"dialog": "settings", "ok": false}])");
    EXPECT_TRUE(Reports(project.Journal()).empty());
    EXPECT_EQ(Count("settings"), 1u);
    EXPECT_TRUE(Deselected());
}

// Without the library the wall group and the slab group each report the missing library for
// themselves, so the message appears twice and no settings dialog opens.
TEST_F(TileCommandWithoutLibrary, EachGroupShowsMessage14ForItsOwnPart) {
    project.Add(kWall);
    project.Add(kSlab);
    Select({"w1", "s1"});
    Run();
    EXPECT_EQ(Reports(project.Journal()), (std::vector<std::string>{kNoLibrary, kNoLibrary}));
    EXPECT_EQ(Count("settings"), 0u);
    EXPECT_TRUE(Deselected());
}

// Cancelling the settings dialog skips the side pick and creates nothing, yet the selection is
// still cleared.
TEST_F(TileCommand, CancelledSettingsEndTheGroupQuietly) {
    project.Add(kWall);
    Select({"w1"});
    Run(R"([{"dialog": "settings", "ok": false}])");
    EXPECT_TRUE(Reports(project.Journal()).empty());
    EXPECT_EQ(Count("pointInput"), 0u);
    EXPECT_TRUE(Tiles(project.Project()).empty());
    EXPECT_TRUE(Deselected());
}

TEST_F(TileCommand, TheTilePartTurnedIntoAnotherObjectShowsMessage16) {
    project.Add(kWall);
    project.Add(kSlab);
    Select({"w1", "s1"});
    // The walls get the slab tile, the slabs the wall tile: neither group accepts it.
    Run(R"([{"dialog": "settings", "ok": true, "part": "{9E389B03-B6B4-4BC9-BDEC-D4A38A514FE1}-{00000000 0000-0000-0000-000000000000}"},
            {"dialog": "settings", "ok": true, "part": "{D361AB1E-C84F-4DA6-9347-F81D6AF4027C}-{00000000 0000-0000-0000-000000000000}"}])");
    // Each group refuses the part it was given, one message per group, before any side pick.
    EXPECT_EQ(Reports(project.Journal()), (std::vector<std::string>{kNotATile, kNotATile}));
    EXPECT_EQ(Count("pointInput"), 0u);
    EXPECT_TRUE(Tiles(project.Project()).empty());
}

// Even when the dialog is cancelled, the default object has already been set from the wall tile
// part: its index, its a and b sizes and a parameter list of the part's length.
TEST_F(TileCommand, SettingsStartFromTheTilePartAndItsDefaults) {
    project.Add(kWall);
    Select({"w1"});
    Run(R"([{"dialog": "settings", "ok": false}])");
    const sim::LibraryPart* part = project.Project().FindPartByUniqueId(wallTileLibPartId);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(project.Project().defaultObject.object.libInd, part->index);
    EXPECT_EQ(project.Project().defaultObject.object.a, part->a);
    EXPECT_EQ(project.Project().defaultObject.object.b, part->b);
    EXPECT_EQ(project.Project().defaultObjectParams.size(), part->params.size());
}

struct WallCheckCase {
    const char* name;
    // Written into the wall's JSON as extra fields.
    const char* fields;  // added to the wall's description
    const char* message; // null: the wall passes and its side is asked for
};

TEST_F(TileCommand, SlantedAndCurvedWallsAreRefused) {
    // The cases bracket the limits: pi/2 plus 0.00001 is refused on either side while 1.57079
    // passes, and an arc of 0.00001 passes while 0.00002 of either sign is refused.
    const WallCheckCase cases[] = {
        {"upright", R"("slant": [1.5707963267948966, 1.5707963267948966])", nullptr},
        {"slant pi/2 + 0.00001 on side 1", R"("slant": [1.5708063267948966, 1.5707963267948966])", kSlanted},
        {"slant pi/2 + 0.00001 on side 0", R"("slant": [1.5707963267948966, 1.5708063267948966])", kSlanted},
        {"slant just under pi/2 truncating to 1.5707", R"("slant": [1.57079, 1.5707963267948966])", nullptr},
        {"arc of exactly 0.00001", R"("arc": 0.00001)", nullptr},
        {"arc of 0.00002", R"("arc": 0.00002)", kCurved},
        {"arc of -0.00002", R"("arc": -0.00002)", kCurved},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case adds a wall of its own, c0, c1 and so on; earlier walls stay in the project
        // but only the new one is selected.
        const std::string id = "c" + std::to_string(n++);
        project.Add(R"({"id": ")" + id + R"(", "type": "wall", "begin": [0, 0], "end": [5, 0], )" + c.fields +
                    "}");
        project.Journal().Clear();
        Select({id});
        // The side pick is cancelled, so no case creates a tile; one pointInput means the wall
        // passed the checks, none that it was refused before the pick.
        Run(R"([{"dialog": "settings", "ok": true}, {"dialog": "point", "cancel": true}])");
        const std::vector<std::string> expected =
            c.message != nullptr ? std::vector<std::string>{c.message} : std::vector<std::string>{};
        EXPECT_EQ(Reports(project.Journal()), expected) << c.name;
        EXPECT_EQ(Count("pointInput"), c.message != nullptr ? 0u : 1u) << c.name;
        EXPECT_TRUE(Tiles(project.Project()).empty()) << c.name;
    }
}

// w1 gets its side pick and a click, yet no tile is created: the slanted w2 refuses the group
// after it, and w1's picked side is dropped with it.
TEST_F(TileCommand, ASlantedWallStopsTheGroupAfterTheWallsBeforeIt) {
    project.Add(kWall);
    project.Add(
        R"({"id": "w2", "type": "wall", "begin": [0, 10], "end": [5, 10], "slant": [1.4, 1.5707963267948966]})");
    Select({"w1", "w2"});
    Run(R"([{"dialog": "settings", "ok": true}, {"dialog": "point", "click": [2.5, 0.6]}])");
    EXPECT_EQ(Reports(project.Journal()), std::vector<std::string>{kSlanted});
    EXPECT_EQ(Count("pointInput"), 1u);
    EXPECT_TRUE(Tiles(project.Project()).empty());
    EXPECT_TRUE(Deselected());
}

TEST_F(TileCommand, ACancelledSidePickCreatesNothingAndTheSlabsStillFollow) {
    project.Add(kWall);
    project.Add(kSlab);
    Select({"w1", "s1"});
    // The third answer belongs to the slab group's own settings dialog, which still opens after
    // the wall group's cancelled pick.
    Run(R"([{"dialog": "settings", "ok": true}, {"dialog": "point", "cancel": true},
            {"dialog": "settings", "ok": true}])");
    EXPECT_TRUE(Reports(project.Journal()).empty());
    EXPECT_EQ(Count("settings"), 2u);
    auto tiles = Tiles(project.Project());
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0]->partUniqueId, slabTileLibPartId);
    // The wall got no tile, so no links lead from it.
    EXPECT_TRUE(project.Project().LinksFrom(project.GuidOf("w1")).empty());
    EXPECT_TRUE(Deselected());
}

TEST_F(TileCommand, EachWallIsZoomedToAndAskedForWithThePrompt) {
    project.Add(R"({"id": "w1", "type": "wall", "begin": [1, 2], "end": [6, -1]})");
    Select({"w1"});
    Run(R"([{"dialog": "settings", "ok": true}, {"dialog": "point", "cancel": true}])");
    auto zooms = project.Journal().OfKind("zoom");
    ASSERT_EQ(zooms.size(), 1u);
    // For this wall the box is its endpoints' bounds widened by 3 each way: x 1 to 6 gives -2 to
    // 9, y -1 to 2 gives -4 to 5.
    EXPECT_EQ(zooms[0].fields.at("box").serialize(), "[-2,-4,9,5]");
    auto inputs = project.Journal().OfKind("pointInput");
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].Text("prompt"), kPrompt);
}

// ChooseNearerSide reads the global candidateWallSides, so the test sets them directly and needs
// no host.
TEST(TileSidePick, TheNearerCandidateSideIsChosenAndTurned) {
    // A wall from (0, 0) to (5, 0), 0.5 thick on its right: side 1 along y = -0.5, side 2 on the line.
    candidateWallSides[0] = API_Sector{{-0.5, -0.5}, {5.5, -0.5}};
    candidateWallSides[1] = API_Sector{{0, 0}, {5, 0}};
    const API_Coord beg{0, 0}, end{5, 0};
    struct Case {
        const char* name;
        API_Coord click;
        bool firstSide;
        API_Sector side;
    } cases[] = {
        // Side 1 lies right of the reference line: its part facing side 2, reversed.
        {"below the wall", {2.5, -0.9}, true, {{5, -0.5}, {0, -0.5}}},
        // Side 2 lies on the line; side 1 is on the right, so it keeps its direction.
        {"above the wall", {2.5, 0.6}, false, {{0, 0}, {5, 0}}},
        {"equally far from both", {2.5, -0.25}, false, {{0, 0}, {5, 0}}},
    };
    for (const auto& c : cases) {
        PickedSide picked = ChooseNearerSide(c.click, beg, end);
        EXPECT_EQ(picked.firstSide, c.firstSide) << c.name;
        EXPECT_DOUBLE_EQ(picked.side.c1.x, c.side.c1.x) << c.name;
        EXPECT_DOUBLE_EQ(picked.side.c1.y, c.side.c1.y) << c.name;
        EXPECT_DOUBLE_EQ(picked.side.c2.x, c.side.c2.x) << c.name;
        EXPECT_DOUBLE_EQ(picked.side.c2.y, c.side.c2.y) << c.name;
    }
}

// An outline that no wall of the simulated host has: four corners round the reference line from (0, 0) to
// (5, 0), none of its edges along it.
GSErrCode DiamondOutline(API_Token, const API_Guid*, API_ElemTypeID, API_WallRelation* rel, Int32) {
    *rel = API_WallRelation{};
    // pends {0, 5} closes a single contour at index 5, whose point repeats the one at index 1, so
    // the ring has four corners.
    rel->coords = tilingtest::MakeHandle(
        std::vector<API_Coord>{{0, 0}, {0, 0}, {2.5, -0.3}, {5, 0}, {2.5, 0.3}, {0, 0}});
    rel->pends = tilingtest::MakeHandle(std::vector<Int32>{0, 5});
    return NoError;
}

// Frees both handles the fake outline made, so the live handle count stays balanced across the
// command.
GSErrCode DisposeOutline(API_WallRelation* rel) {
    BMKillHandle(&rel->coords);
    BMKillHandle(&rel->pends);
    return NoError;
}

TEST(TileSidePick, AnyFourCornerOutlineOffersTheSidesItsCornersGive) {
    // The side pick goes by the corners as the retile and the update do: the edges leaving corners 1 and
    // 2, not the sides of the wall picked before.
    tilingtest::CustomHost h({{HostSlot::GetRelationData, reinterpret_cast<void*>(&DiamondOutline)},
                              {HostSlot::DisposeRelationData, reinterpret_cast<void*>(&DisposeOutline)}});
    h.Add(kWall);
    // Both sides start far from the wall, so matching values afterwards can only come from the
    // command reading the outline.
    candidateWallSides[0] = candidateWallSides[1] = API_Sector{{100, 100}, {101, 100}};
    h.Play(R"([{"do": "select", "ids": ["w1"]}, {"do": "menu", "item": "Tile selected items", "answers":
               [{"dialog": "settings", "ok": true}, {"dialog": "point", "cancel": true}]}])");
    const API_Sector want[2] = {{{0, 0}, {2.5, 0.3}}, {{2.5, -0.3}, {5, 0}}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(candidateWallSides[i].c1.x, want[i].c1.x) << "side " << i + 1;
        EXPECT_EQ(candidateWallSides[i].c1.y, want[i].c1.y) << "side " << i + 1;
        EXPECT_EQ(candidateWallSides[i].c2.x, want[i].c2.x) << "side " << i + 1;
        EXPECT_EQ(candidateWallSides[i].c2.y, want[i].c2.y) << "side " << i + 1;
    }
}

TEST_F(TileCommand, TheFeedbackDrawsTheNearerSideAtTheCursorsHeight) {
    candidateWallSides[0] = API_Sector{{0, -1}, {5, -1}};
    candidateWallSides[1] = API_Sector{{0, 1}, {5, 1}};
    project.Host().EnterUndo();
    // Side 1 at y = -1 is 0.2 away and side 2 at y = 1 is 1.8 away, so side 1 is drawn.
    const API_Coord3D nearSide1{2, -0.8, 0.5};
    DrawNearerSideFeedback(&nearSide1);
    // At y = 0 both sides are 1 away.
    const API_Coord3D between{2, 0, 0};
    DrawNearerSideFeedback(&between);
    project.Host().LeaveUndo();
    auto lines = project.Journal().OfKind("rubberLine");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].fields.at("from").serialize(), "[0,-1]");
    EXPECT_EQ(lines[0].fields.at("to").serialize(), "[5,-1]");
    // The first line is drawn in mode 2.
    EXPECT_EQ(lines[0].Number("mode"), 2);
    EXPECT_EQ(lines[1].fields.at("from").serialize(), "[0,1]"); // a tie draws side 2
}

} // namespace

namespace {

TEST_F(TileCommand, EveryHostHandleIsReleasedWhenTheCommandEnds) {
    project.Add(kWall);
    project.Add(kSlab);
    // Counted after the elements are added, so only handles from the two command runs are
    // compared.
    const Int64 before = BMLiveHandleCount();
    Select({"w1", "s1"});
    Run(R"([{"dialog": "settings", "ok": true}, {"dialog": "point", "click": [2.5, 0.6]},
            {"dialog": "settings", "ok": true}])");
    // One tile per group: the wall's after its click, the slab's after its settings.
    EXPECT_EQ(Tiles(project.Project()).size(), 2u);
    // A group that stops half-way releases its parameter list too.
    Select({"w1", "s1"});
    // The wall group stops at its cancelled pick and the slab group is given the same part that
    // the refusal test gave the slabs, so both groups stop part-way.
    Run(R"([{"dialog": "settings", "ok": true}, {"dialog": "point", "cancel": true},
            {"dialog": "settings", "ok": true, "part": "{D361AB1E-C84F-4DA6-9347-F81D6AF4027C}-{00000000 0000-0000-0000-000000000000}"}])");
    EXPECT_EQ(BMLiveHandleCount(), before);
}

} // namespace
