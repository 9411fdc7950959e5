// The example scenes, played by the runner as a user would run them: their tiles against faces worked
// out by hand.

#include "RunnerReport.hpp"
#include "TilingTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

using namespace runnerreport;

constexpr double kPi = 3.141592653589793;

// Runs the built runner on an example and answers its JSON report.
picojson::object RunExample(const std::string& name) {
    const std::string report = ::testing::TempDir() + "lumra-example-" + name + ".json";
    const std::string command = std::string(LUMRA_BUILD_DIR) + "/bin/tiling-host run " + LUMRA_SOURCE_DIR +
                                "/examples/" + name + ".json --quiet --json " + report;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(report);
    std::stringstream text;
    text << in.rdbuf();
    picojson::value v;
    const std::string error = picojson::parse(v, text.str());
    EXPECT_TRUE(error.empty()) << error;
    std::remove(report.c_str());
    return v.is<picojson::object>() ? v.get<picojson::object>() : picojson::object();
}

// The room: four walls 0.3 thick outside a 5 x 4 interior (every reference line on the inner face),
// mitred at the corners, 3 high; a door of 0.9 x 2.1 at 0.8 in the south wall, a window of 1.2 x 1.0 on
// a sill of 0.9 at 1.5 in the north wall. The first command tiles the inner faces and the floor, the
// second the outer faces of the south and north walls.
TEST(TilingExamples, TheRoomIsTiledOnItsHandComputedFaces) {
    const picojson::object report = RunExample("room");
    ASSERT_FALSE(report.empty());
    // Inner faces: face x runs from each wall's begin point, the outline clockwise in face coordinates.
    const auto& south = Element(report, "tile-1");
    ExpectPlacement(south, 0, 0, 0);
    ExpectWallFace(south, {{0, 0}, {0, 3}, {5, 3}, {5, 0}, {1.7, 0}, {1.7, 2.1}, {0.8, 2.1}, {0.8, 0}});
    const auto& east = Element(report, "tile-2");
    ExpectPlacement(east, 5, 0, kPi / 2);
    ExpectWallFace(east, {{0, 0}, {0, 3}, {4, 3}, {4, 0}});
    const auto& north = Element(report, "tile-3");
    ExpectPlacement(north, 5, 4, kPi);
    ExpectWallFace(north, {{0, 0}, {0, 3}, {5, 3}, {5, 0}},
                   {{{1.5, 0.9}, {2.7, 0.9}, {2.7, 1.9}, {1.5, 1.9}}});
    const auto& west = Element(report, "tile-4");
    ExpectPlacement(west, 0, 4, -kPi / 2);
    ExpectWallFace(west, {{0, 0}, {0, 3}, {4, 3}, {4, 0}});
    for (const auto* tile : {&south, &east, &north, &west}) {
        EXPECT_EQ(Param(*tile, "lt_bSameDirection"), 0.0);
        EXPECT_EQ(Param(*tile, "lt_wall_height"), 3.0);
        EXPECT_EQ(Param(*tile, "lt_tile_width"), 0.2); // as set in the settings dialog
        // Joined at both ends at right angles: half of it at the begin, one and a half at the end.
        EXPECT_EQ(RowsOf(*tile, "lt_angles"),
                  (std::vector<std::vector<double>>{{kPi / 4, kPi / 2 + kPi / 4}}));
    }
    EXPECT_EQ(Param(south, "lt_wall_length"), 5.0);
    EXPECT_EQ(Param(east, "lt_wall_length"), 4.0);

    // The floor: from its first vertex, the arc on its east edge in six pieces, the hole after it.
    const auto& floor = Element(report, "tile-5");
    ExpectPlacement(floor, 0, 0, 0);
    std::vector<Ring> slab = Contours(RowsOf(floor, "lt_coords"));
    ASSERT_EQ(slab.size(), 2u);
    EXPECT_EQ(slab[0].size(), 4u + 5u);
    EXPECT_TRUE(SameRing(slab[1], {{3.5, 2.5}, {4.2, 2.5}, {4.2, 3.2}, {3.5, 3.2}}));
    EXPECT_EQ(Param(floor, "lt_tile_width"), 0.6);

    // Outer faces: seen from outside, from the wall's end point, the mitred corners included.
    const auto& southOut = Element(report, "tile-6");
    ExpectPlacement(southOut, 5, -0.3, kPi);
    EXPECT_EQ(Param(southOut, "lt_bSameDirection"), 1.0);
    ExpectWallFace(southOut,
                   {{-0.3, 0}, {-0.3, 3}, {5.3, 3}, {5.3, 0}, {4.2, 0}, {4.2, 2.1}, {3.3, 2.1}, {3.3, 0}});
    const auto& northOut = Element(report, "tile-7");
    ExpectPlacement(northOut, 0, 4.3, 0);
    ExpectWallFace(northOut, {{-0.3, 0}, {-0.3, 3}, {5.3, 3}, {5.3, 0}},
                   {{{2.3, 0.9}, {3.5, 0.9}, {3.5, 1.9}, {2.3, 1.9}}});

    const std::vector<std::string> links = Links(report);
    for (const char* pair :
         {"south>tile-1:3", "tile-1>south:5", "east>tile-2:3", "north>tile-3:3", "west>tile-4:3",
          "floor>tile-5:4", "tile-5>floor:5", "south>tile-6:2", "tile-6>south:5", "north>tile-7:2",
          "tile-7>north:5", "west>south:1", "east>south:1"})
        EXPECT_TRUE(Has(links, pair)) << pair;
    EXPECT_EQ(links.size(), 7u * 2 + 8u);
}

TEST(TilingExamples, TheTJunctionTilesBothSidesOfBothWalls) {
    const picojson::object report = RunExample("t-junction");
    ASSERT_FALSE(report.empty());
    // The branch (0.2 thick, x from 2.8 to 3) divides the main wall's inner face in two.
    ExpectWallFace(Element(report, "tile-1"), {{0, 0}, {0, 2.8}, {2.8, 2.8}, {2.8, 0}});
    ExpectWallFace(Element(report, "tile-2"), {{3, 0}, {3, 2.8}, {6, 2.8}, {6, 0}});
    ExpectWallFace(Element(report, "tile-5"), {{0, 0}, {0, 2.8}, {6, 2.8}, {6, 0}});
    // The branch from its begin point down to the main wall, its door at 1.5; and from the other side.
    ExpectWallFace(Element(report, "tile-3"),
                   {{0, 0}, {0, 2.8}, {4, 2.8}, {4, 0}, {2.4, 0}, {2.4, 2.1}, {1.5, 2.1}, {1.5, 0}});
    ExpectWallFace(Element(report, "tile-6"),
                   {{0, 0}, {0, 2.8}, {4, 2.8}, {4, 0}, {2.5, 0}, {2.5, 2.1}, {1.6, 2.1}, {1.6, 0}});
    // Three angles on the main wall: the last one has no place.
    EXPECT_EQ(RowsOf(Element(report, "tile-1"), "lt_angles"),
              (std::vector<std::vector<double>>{{1.5707963268, 1.5707963267974483}}));
    const std::vector<std::string> links = Links(report);
    for (const char* pair : {"main>tile-1:3", "main>tile-2:3", "main>tile-5:2", "branch>tile-3:3",
                             "branch>tile-6:2", "floor>tile-4:4", "branch>main:1", "main>branch:1"})
        EXPECT_TRUE(Has(links, pair)) << pair;
}

// The cross: four walls from one point, 0.3 thick east and west, 0.2 north and south, all centred on
// their reference lines; a door in the east wall. Both sides of every wall are tiled, then the north
// wall is made 0.4 thick and the west wall turned to end at (-4, 1). Each face ends where its side line
// meets the side line of the next wall round the joint point.
TEST(TilingExamples, TheCrossIsTiledOnEveryFaceAndFollowsItsEdits) {
    const picojson::object report = RunExample("cross");
    ASSERT_FALSE(report.empty());
    // The turned west wall: its direction, and its right (upper) and left side lines, p . n = ±0.15 with
    // n = (1, 4) / √17 its right normal.
    const double root17 = std::sqrt(17.0);
    const API_Coord n{1 / root17, 4 / root17};
    const API_Coord westRightEnd{-4 + 0.15 * n.x, 1 + 0.15 * n.y};
    const API_Coord westLeftEnd{-4 - 0.15 * n.x, 1 - 0.15 * n.y};
    const double northLeftMeetsWest = (0.15 * root17 + 0.2) / 4;   // y where x = -0.2 meets the right line
    const double southRightMeetsWest = (-0.15 * root17 + 0.1) / 4; // y where x = -0.1 meets the left line
    const struct {
        const char* tile;
        API_Coord from;
        API_Coord to;
    } faces[] = {
        {"tile-1", {0.2, 0.15}, {4, 0.15}},                   // east, north side: at the north wall's face
        {"tile-5", {0.1, -0.15}, {4, -0.15}},                 // east, south side
        {"tile-2", {0.2, 0.15}, {0.2, 4}},                    // north, east side
        {"tile-6", {-0.2, northLeftMeetsWest}, {-0.2, 4}},    // north, west side
        {"tile-7", {-0.2, northLeftMeetsWest}, westRightEnd}, // west, north side
        {"tile-3", {-0.1, southRightMeetsWest}, westLeftEnd}, // west, south side
        {"tile-4", {-0.1, southRightMeetsWest}, {-0.1, -4}},  // south, west side
        {"tile-8", {0.1, -0.15}, {0.1, -4}},                  // south, east side
    };
    for (const auto& f : faces) {
        const FaceSpan span = SpanOf(Element(report, f.tile));
        EXPECT_TRUE(SpansBetween(span, f.from, f.to)) << f.tile;
        EXPECT_EQ(span.bottom, 0.0) << f.tile;
        EXPECT_EQ(span.top, 3.0) << f.tile;
    }
    // The door, 1 to 1.9 from the east wall's begin point, seen from both sides.
    ExpectWallFace(Element(report, "tile-1"),
                   {{0.199999, 0}, {0.199999, 3}, {4, 3}, {4, 0}, {1.9, 0}, {1.9, 2.1}, {1, 2.1}, {1, 0}});
    ExpectWallFace(Element(report, "tile-5"),
                   {{0, 0}, {0, 3}, {3.9, 3}, {3.9, 0}, {3, 0}, {3, 2.1}, {2.1, 2.1}, {2.1, 0}});
    EXPECT_DOUBLE_EQ(Param(Element(report, "tile-7"), "lt_wall_length"), root17);
    EXPECT_EQ(Items(report, "elements").size(), 5u + 8u);
}

TEST(TilingExamples, TheSlabsAreTiledFromTheirFirstVertex) {
    const picojson::object report = RunExample("slab");
    ASSERT_FALSE(report.empty());
    const auto& terrace = Element(report, "tile-1");
    ExpectPlacement(terrace, 2, 1, 0);
    EXPECT_DOUBLE_EQ(terrace.at("level").get<double>(), 0.15);
    EXPECT_EQ(terrace.at("story").get<double>(), 1.0);
    std::vector<Ring> contours = Contours(RowsOf(terrace, "lt_coords"));
    ASSERT_EQ(contours.size(), 2u);
    // Drawn clockwise, read counter-clockwise from the same first vertex; the quarter arc on the east
    // edge in sixteen pieces.
    const Ring& outline = contours[0];
    ASSERT_EQ(outline.size(), 4u + 15u);
    EXPECT_EQ(outline[0].x, 0.0);
    EXPECT_EQ(outline[0].y, 0.0);
    EXPECT_NEAR(outline[1].x, 6.0, 1e-12);
    EXPECT_NEAR(outline[1].y, 0.0, 1e-12);
    EXPECT_NEAR(outline[9].x, 6.0 + 2.0 * std::sqrt(2.0) - 2.0, 1e-12); // the arc's middle
    EXPECT_NEAR(outline[9].y, 2.0, 1e-12);
    EXPECT_TRUE(SameRing(contours[1], {{2, 1}, {3, 1}, {3, 2}, {2, 2}}));
    ExpectPlacement(Element(report, "tile-2"), 10, 0, 0);
}

} // namespace

namespace {

// "User's manual" in every build opens a guide that the build placed beside the add-on.
TEST(TilingUserGuide, EveryBuildOpensItsGuideBesideTheAddOn) {
    const std::string scene = ::testing::TempDir() + "lumra-user-guide.json";
    std::ofstream(scene) << R"({"script": [{"do": "menu", "item": 2}]})";
    const std::pair<const char*, const char*> builds[] = {
        {"LumraTiling_Release_AC25_INT", "lumra_tiling_3_1_userguide_ENG.pdf"},
        {"LumraTiling_Release_AC25_GER", "lumra_tiling_3_1_userguide_ENG.pdf"},
        {"LumraTiling_Release_AC24_GER", "lumra_tiling_3_1_userguide_ENG.pdf"},
        {"LumraTiling_Release_AC24_HUN", "lumra_tiling_3_1_userguide_HUN.pdf"},
    };
    for (const auto& [build, guide] : builds) {
        const std::string folder = std::string(LUMRA_BUILD_DIR) + "/addons/";
        const std::string report = ::testing::TempDir() + "lumra-user-guide-report.json";
        const std::string command = std::string(LUMRA_BUILD_DIR) + "/bin/tiling-host run " + scene +
                                    " --addon " + folder + build + ".apx --quiet --json " + report;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(report);
        std::stringstream text;
        text << in.rdbuf();
        picojson::value v;
        ASSERT_TRUE(picojson::parse(v, text.str()).empty());
        bool opened = false;
        for (const auto& e : v.get<picojson::object>().at("journal").get<picojson::array>()) {
            const auto& entry = e.get<picojson::object>();
            if (entry.at("kind").get<std::string>() != "shellOpen")
                continue;
            opened = true;
            EXPECT_EQ(entry.at("file").get<std::string>(), folder + guide) << build;
            EXPECT_TRUE(entry.at("found").get<bool>()) << build;
        }
        EXPECT_TRUE(opened) << build;
        std::ifstream pdf(folder + guide, std::ios::binary);
        char magic[5] = {};
        pdf.read(magic, 4);
        EXPECT_EQ(std::string(magic), "%PDF") << guide;
        std::remove(report.c_str());
    }
    std::remove(scene.c_str());
}

} // namespace
