// A tile part may declare an lt_ parameter with another shape than the add-on writes: lt_coords or
// lt_angles as a single number, lt_wall_length as an array, a text where a number goes. Such a
// parameter is skipped as a missing one is: a number must not take a handle's address, an array handle
// must not take a number, and no handle may be made for a record that cannot hold it.

#include "../tiling/TilingTestSupport.hpp"
#include "TestHost.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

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

// A library folder of its own, removed with its parts when the test ends.
class OddLibrary {
public:
    OddLibrary() {
        char pattern[] = "/tmp/lumra-odd-parts-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made == nullptr)
            throw std::runtime_error("no temporary folder");
        folder = made;
        Write("odd_wall_tile.gsm", kWallPart);
        Write("odd_slab_tile.gsm", kSlabPart);
    }
    ~OddLibrary() {
        for (const char* name : {"odd_wall_tile.gsm", "odd_slab_tile.gsm"})
            std::remove((folder + "/" + name).c_str());
        std::remove(folder.c_str());
    }
    OddLibrary(const OddLibrary&) = delete;
    OddLibrary& operator=(const OddLibrary&) = delete;

    std::string folder;

private:
    void Write(const char* name, const char* text) { std::ofstream(folder + "/" + name) << text; }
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

} // namespace
