// The example of a tiled room that is edited afterwards, played by the runner as a user would run it: the
// tiles follow a stretched wall, a wall added against a tiled side, a deleted tile and a raised floor.

#include "TestHost.hpp"

#include "picojson.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include <unistd.h>

namespace {

// Runs the example through the built host, parses its JSON report and returns the top object. A
// failed run or an unparsable report fails the test through EXPECT and yields an empty object, so
// any later at() lookup throws std::out_of_range.
picojson::object RunRoomEdits() {
    // One report per test process: ctest runs the tests of this suite side by side.
    const std::string report =
        ::testing::TempDir() + "lumra-room-edits-" + std::to_string(getpid()) + ".json";
    const std::string command = std::string(LUMRA_BUILD_DIR) + "/bin/tiling-host run " + LUMRA_SOURCE_DIR +
                                "/examples/room-edits.json --quiet --json " + report;
    // Zero means the host started and exited with status 0; the streamed command shows which
    // invocation failed.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(report);
    std::stringstream text;
    text << in.rdbuf();
    picojson::value v;
    EXPECT_EQ(picojson::parse(v, text.str()), "");
    // The report is removed once read, so repeated runs leave no files behind.
    std::remove(report.c_str());
    return v.is<picojson::object>() ? v.get<picojson::object>() : picojson::object();
}

class RoomEditsExample : public ::testing::Test {
protected:
    // The example runs once for the whole suite, and every test reads this one shared report, so
    // no test may change it.
    static void SetUpTestSuite() { report = new picojson::object(RunRoomEdits()); }
    static void TearDownTestSuite() { delete report; }

    static const picojson::array& List(const std::string& key) {
        return report->at(key).get<picojson::array>();
    }
    // Keyed by id, so if two elements share an id, the last one listed wins.
    static std::map<std::string, picojson::object> Elements() {
        std::map<std::string, picojson::object> elements;
        for (const auto& e : List("elements"))
            elements[e.get("id").get<std::string>()] = e.get<picojson::object>();
        return elements;
    }
    static double Param(const picojson::object& tile, const std::string& name) {
        return tile.at("params").get("lt_" + name).get<double>();
    }
    // "from>to:kind" for every link.
    static std::vector<std::string> Links() {
        std::vector<std::string> links;
        for (const auto& l : List("links"))
            links.push_back(l.get("from").get<std::string>() + ">" + l.get("to").get<std::string>() + ":" +
                            std::to_string(static_cast<int>(l.get("flag").get<double>())));
        return links;
    }
    // Rebuilds the whole link list on every call, so each check sees the report as parsed.
    static bool Linked(const std::string& link) {
        const auto links = Links();
        return std::find(links.begin(), links.end(), link) != links.end();
    }

    static picojson::object* report;
};

picojson::object* RoomEditsExample::report = nullptr;

TEST_F(RoomEditsExample, TheHostToldTheAddOnOfEachEdit) {
    // Each notify entry becomes "id:code", kept in journal order so the expected order is checked
    // too.
    std::vector<std::string> notified;
    for (const auto& e : List("journal"))
        if (e.get("kind").get<std::string>() == "notify")
            notified.push_back(e.get("id").get<std::string>() + ":" +
                               std::to_string(static_cast<int>(e.get("code").get<double>())));
    // The stretched wall, then the wall whose junction with it changed; the new partition; the floor.
    EXPECT_EQ(notified, (std::vector<std::string>{"south:4", "west:3", "partition:1", "floor:4"}));
}

TEST_F(RoomEditsExample, TheStretchedWallsSideIsCutInTwoByTheWallThatNowEndsOnIt) {
    auto elements = Elements();
    ASSERT_EQ(elements.count("tile-1"), 1u);
    ASSERT_EQ(elements.count("tile-6"), 1u);
    for (const char* id : {"tile-1", "tile-6"}) {
        // Both halves of the cut side carry the whole wall length of 7 and start at x -2.
        EXPECT_EQ(Param(elements[id], "wall_length"), 7.0) << id;
        const auto& position = elements[id].at("position").get<picojson::array>();
        EXPECT_EQ(position[0].get<double>(), -2.0) << id;
        EXPECT_TRUE(Linked(std::string("south>") + id + ":3")) << id;
    }
}

TEST_F(RoomEditsExample, TheNewPartitionGivesTheNorthWallASecondTile) {
    EXPECT_TRUE(Linked("north>tile-3:3"));
    EXPECT_TRUE(Linked("north>tile-7:3"));
    EXPECT_TRUE(Linked("partition>north:1"));
    EXPECT_TRUE(Elements().at("partition").at("observed").get<bool>());
}

TEST_F(RoomEditsExample, TheDeletedTileIsGoneWithItsLinks) {
    EXPECT_EQ(Elements().count("tile-2"), 0u);
    // A link naming tile-2 at either end fails the check.
    for (const auto& link : Links())
        EXPECT_EQ(link.find("tile-2"), std::string::npos) << link;
}

TEST_F(RoomEditsExample, TheRaisedFloorCarriesItsTile) {
    // EXPECT_DOUBLE_EQ tolerates rounding in the stored level of 0.05.
    EXPECT_DOUBLE_EQ(Elements().at("tile-5").at("level").get<double>(), 0.05);
}

} // namespace
