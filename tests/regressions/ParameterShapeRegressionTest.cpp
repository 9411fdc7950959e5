// A tile part may declare an lt_ parameter with another shape than the add-on writes: lt_coords or
// lt_angles as a single number, lt_wall_length as an array, a text where a number goes. Such a
// parameter is skipped as a missing one is: a number must not take a handle's address, an array handle
// must not take a number, and no handle may be made for a record that cannot hold it. The side a tile
// names with lt_bSameDirection is read from a single number only. A parameter of another type than the
// add-on's numbers (lt_refside as an integer) holds the value written, not the part's default.

#include "../tiling/TilingTestSupport.hpp"
#include "TestHost.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using tilingtest::ParamOf;

constexpr char kWallPart[] =
    R"(unique-id: {D361AB1E-C84F-4DA6-9347-F81D6AF4027C}-{00000000 0000-0000-0000-000000000000}
name: Odd Wall Tile
kind: object
size: 1.0 1.0
param: lt_wall_length Length[1x1] 7
param: lt_wall_height String tall
param: lt_refside Integer 0
param: lt_bSameDirection Boolean 1
param: lt_angles Angle 0
param: lt_coords RealNum 0
)";

constexpr char kSlabPart[] =
    R"(unique-id: {9E389B03-B6B4-4BC9-BDEC-D4A38A514FE1}-{00000000 0000-0000-0000-000000000000}
name: Odd Slab Tile
kind: object
size: 1.0 1.0
param: lt_coords Length 0
)";

// The tiling library's wall tile with the parameter lines given in place of its own of the same names.
std::string WallPartWith(const std::vector<std::string>& replaced) {
    const std::vector<std::string> lines = {
        "param: lt_wall_length Length 1.0",
        "param: lt_wall_height Length 1.0",
        "param: lt_refside Integer 0",
        "param: lt_bSameDirection Boolean 1",
        "param: lt_angles Angle[1x2] 1.5707963268 1.5707963268",
        "param: lt_coords RealNum[1x3] -1 0 0",
        "param: lt_tile_width Length 0.3",
    };
    std::string text =
        "unique-id: {D361AB1E-C84F-4DA6-9347-F81D6AF4027C}-{00000000 0000-0000-0000-000000000000}\n"
        "name: Odd Wall Tile\nkind: object\nsize: 1.0 1.0\n";
    for (const std::string& line : lines) {
        const std::string name = line.substr(0, line.find(' ', 7) + 1); // "param: NAME "
        std::string chosen = line;
        for (const std::string& other : replaced)
            if (other.rfind(name, 0) == 0)
                chosen = other;
        text += chosen + "\n";
    }
    return text;
}

// A library folder of its own, removed with its parts when the test ends.
class OddLibrary {
public:
    using Parts = std::vector<std::pair<std::string, std::string>>; // file name, text

    explicit OddLibrary(const Parts& parts = {{"odd_wall_tile.gsm", kWallPart},
                                              {"odd_slab_tile.gsm", kSlabPart}})
        : files(parts) {
        char pattern[] = "/tmp/lumra-odd-parts-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made == nullptr)
            throw std::runtime_error("no temporary folder");
        folder = made;
        for (const auto& [name, text] : files)
            std::ofstream(folder + "/" + name) << text;
    }
    ~OddLibrary() {
        for (const auto& file : files)
            std::remove((folder + "/" + file.first).c_str());
        std::remove(folder.c_str());
    }
    OddLibrary(const OddLibrary&) = delete;
    OddLibrary& operator=(const OddLibrary&) = delete;

    std::string folder;

private:
    Parts files;
};

// A project with the add-on started and only the given wall tile part in its libraries.
class OddWallTileProject {
public:
    explicit OddWallTileProject(const std::vector<std::string>& replaced)
        : library({{"odd_wall_tile.gsm", WallPartWith(replaced)}}), t(false) {
        std::vector<std::string> problems;
        EXPECT_EQ(t.Project().LoadLibraryFolder(library.folder, &problems), 1) << problems.size();
    }
    void TileWall(const std::string& id, API_Coord click) {
        t.Play(
            R"([{"do": "select", "ids": [")" + id +
            R"("]}, {"do": "menu", "item": "Tile selected items", "answers": [{"dialog": "settings", "ok": true},
               {"dialog": "point", "click": [)" +
            std::to_string(click.x) + ", " + std::to_string(click.y) + "]}]}]");
    }
    // How often the add-on changed the element so far.
    std::size_t ChangesOf(const std::string& id) {
        std::size_t n = 0;
        for (const auto& e : t.Journal().Entries())
            n += e.kind == "changed" && e.Has("id") && e.Text("id") == id ? 1 : 0;
        return n;
    }

    OddLibrary library;
    testkit::TestHost t;
};

void ExpectSingle(const sim::ParamList& params, const char* name, double value, const std::string& when) {
    const sim::Param& p = ParamOf(params, name);
    EXPECT_FALSE(p.isArray) << name << " " << when;
    EXPECT_EQ(p.real, value) << name << " " << when;
}

TEST(ParameterShapes, ParametersOfAnotherShapeAreSkippedByTheTilingAndTheRetile) {
    OddLibrary library;
    testkit::TestHost t(false);
    std::vector<std::string> problems;
    ASSERT_EQ(t.Project().LoadLibraryFolder(library.folder, &problems), 2) << problems.size();
    const API_Guid wall = t.Add(R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0]})");
    const API_Guid slab = t.Add(R"({"id": "s", "type": "slab", "outline": [[10, 0], [14, 0], [14, 3]]})");
    const Int64 handlesBefore = BMLiveHandleCount();
    t.Host().Select({wall, slab});
    t.Play(R"([{"do": "menu", "item": "Tile selected items", "answers": [{"dialog": "settings", "ok": true},
               {"dialog": "point", "click": [2.5, 0.6]}, {"dialog": "settings", "ok": true}]}])");
    EXPECT_EQ(BMLiveHandleCount(), handlesBefore) << "no handle made for a record that cannot hold one";
    const std::vector<sim::Element*> tiles = tilingtest::Tiles(t.Project());
    ASSERT_EQ(tiles.size(), 2u);
    const auto check = [&](const std::string& when) {
        const sim::ParamList& wallTile = tiles[0]->params;
        ExpectSingle(wallTile, "lt_coords", 0.0, when);
        ExpectSingle(wallTile, "lt_angles", 0.0, when);
        const sim::Param& length = ParamOf(wallTile, "lt_wall_length");
        EXPECT_TRUE(length.isArray) << when;
        EXPECT_EQ(length.values, std::vector<double>{7.0}) << when;
        EXPECT_EQ(ParamOf(wallTile, "lt_wall_height").text, "tall") << when;
        // The parameters of the right shape are written.
        ExpectSingle(wallTile, "lt_bSameDirection", 0.0, when);
        ExpectSingle(tiles[1]->params, "lt_coords", 0.0, when);
    };
    check("after the tiling");
    // The retile writes the same parameters again, with its own writers.
    const std::size_t changesBefore = t.Journal().Count("changed");
    t.Play(R"([{"do": "edit", "id": "w", "set": {"end": [6, 0]}}])");
    ASSERT_GT(t.Journal().Count("changed"), changesBefore) << "the tile was retiled";
    check("after the retile");
}

struct SameDirectionShapeCase {
    const char* name;
    const char* line;
};

// A tile whose lt_bSameDirection is no single number does not say which side it covers: the retile and
// the update leave it where it is, as they leave a tile without one. Read as a number, the bits of an
// array's handle or of a text would name a side, and the tile would jump onto it.
TEST(ParameterShapes, TheRetileAndTheUpdateTakeASameDirectionOfAnotherShapeAsAMissingOne) {
    const SameDirectionShapeCase cases[] = {
        {"an array", "param: lt_bSameDirection Boolean[1x1] 1"},
        {"a text", "param: lt_bSameDirection String 1"},
    };
    for (const auto& c : cases) {
        OddWallTileProject p({c.line});
        p.t.Add(R"({"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0]})");
        p.t.Add(R"({"id": "b", "type": "wall", "begin": [5, 0], "end": [5, 4]})");
        // The outer face: the side a tile names with lt_bSameDirection set.
        p.TileWall("w", {2.5, -0.6});
        const std::vector<sim::Element*> tiles = tilingtest::Tiles(p.t.Project());
        ASSERT_EQ(tiles.size(), 1u) << c.name;
        const sim::Element before = *tiles[0];
        const auto expectUnmoved = [&](const std::string& when) {
            const sim::Element& tile = *tiles[0];
            EXPECT_EQ(tile.record.object.pos.x, before.record.object.pos.x) << c.name << ", " << when;
            EXPECT_EQ(tile.record.object.pos.y, before.record.object.pos.y) << c.name << ", " << when;
            EXPECT_EQ(tile.record.object.angle, before.record.object.angle) << c.name << ", " << when;
            for (const char* name : {"lt_wall_length", "lt_wall_height", "lt_coords", "lt_bSameDirection"}) {
                const sim::Param& now = ParamOf(tile.params, name);
                const sim::Param& was = ParamOf(before.params, name);
                EXPECT_EQ(now.isArray, was.isArray) << c.name << ", " << when << ": " << name;
                EXPECT_EQ(now.real, was.real) << c.name << ", " << when << ": " << name;
                EXPECT_EQ(now.values, was.values) << c.name << ", " << when << ": " << name;
                EXPECT_EQ(now.text, was.text) << c.name << ", " << when << ": " << name;
            }
        };
        // The update: the neighbour's edit reaches the tiled wall.
        p.t.Play(R"([{"do": "edit", "id": "b", "set": {"end": [5, 5]}}])");
        ASSERT_EQ(p.ChangesOf(before.id), 1u) << c.name << ": the update changed the tile";
        expectUnmoved("after the update");
        // The retile: the wall's own edit.
        p.t.Play(R"([{"do": "edit", "id": "w", "set": {"height": 2.5}}])");
        ASSERT_EQ(p.ChangesOf(before.id), 2u) << c.name << ": the retile changed the tile";
        expectUnmoved("after the retile");
    }
}

// lt_refside is an integer parameter here whose default, 1, is not what the add-on writes: each tile must
// hold the 0 written, after the tiling, the retile and the update, also the tile the update adds.
TEST(ParameterShapes, AnIntegerParameterHoldsTheValueWrittenOverItsDefault) {
    OddWallTileProject p({"param: lt_refside Integer 1"});
    p.t.Add(R"({"id": "main", "type": "wall", "begin": [0, 0], "end": [6, 0]})");
    // A branch ending on the side above the wall splits it into two faces.
    p.t.Add(R"({"id": "b3", "type": "wall", "begin": [3, 4], "end": [3, 0], "thickness": 0.2})");
    p.TileWall("main", {0.5, 0.6});
    const std::vector<sim::Element*> tiles = tilingtest::Tiles(p.t.Project());
    ASSERT_EQ(tiles.size(), 2u);
    const auto expectWritten = [&](const std::string& when) {
        for (const sim::Element* tile : tilingtest::Tiles(p.t.Project())) {
            const sim::Param& refside = ParamOf(tile->params, "lt_refside");
            EXPECT_EQ(refside.type, APIParT_Integer) << tile->id << " " << when;
            EXPECT_FALSE(refside.isArray) << tile->id << " " << when;
            EXPECT_EQ(refside.real, 0.0) << tile->id << " " << when;
        }
    };
    // Back to the part's default, as a user could set it in a tile's settings.
    const auto resetToDefault = [&] {
        for (sim::Element* tile : tiles)
            sim::FindParam(tile->params, "lt_refside")->real = 1.0;
    };
    expectWritten("after the tiling");
    resetToDefault();
    p.t.Play(R"([{"do": "edit", "id": "main", "set": {"height": 2.5}}])");
    ASSERT_EQ(p.ChangesOf(tiles[0]->id), 1u) << "the retile changed the tile";
    expectWritten("after the retile");
    resetToDefault();
    p.t.Play(R"([{"do": "edit", "id": "b3", "set": {"height": 2.5}}])");
    ASSERT_EQ(p.ChangesOf(tiles[0]->id), 2u) << "the update changed the tile";
    expectWritten("after the update");
    // Another branch: the side gains a face, and the update adds a tile with the last tile's values.
    p.t.Play(R"([{"do": "create", "element": {"id": "b1", "type": "wall", "begin": [1.5, 4], "end": [1.5, 0],
                  "thickness": 0.2}}])");
    ASSERT_EQ(tilingtest::Tiles(p.t.Project()).size(), 3u) << "the update added a tile";
    expectWritten("after the update that added a tile");
}

} // namespace
