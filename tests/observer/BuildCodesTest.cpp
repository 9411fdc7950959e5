// The notification codes differ between host versions: each build, loaded from its file as the host
// loads it, reacts to its own changed code only.

#include "ObserverTestSupport.hpp"

#include <gtest/gtest.h>

namespace {

using namespace observertest;

using Entries = std::vector<std::string>;

// A project with one build of the add-on loaded from the build tree, and two tiled walls meeting at a
// corner: tile-1 on "south", tile-2 on "east".
class LoadedBuild {
public:
    explicit LoadedBuild(const std::string& build) {
        std::string error;
        if (!host.LoadAddOn(testkit::AddOnDir() + "/" + build + ".apx", &error))
            ADD_FAILURE() << error;
        if (host.GetProject().LoadLibraryFolder(testkit::AddOnDir() + "/lumra_Tiling", nullptr) <= 0)
            ADD_FAILURE() << "no tiling library in " << testkit::AddOnDir();
        host.Start();
        Add(Wall("south", {0, 0}, {5, 0}));
        Add(Wall("east", {5, 0}, {5, 4}));
        // The command by its position, whatever the build's language.
        PlayOn(host, "[" + SelectStep({"south", "east"}) +
                         R"(, {"do": "menu", "item": 4, "answers": [{"dialog": "settings", "ok": true},
                            {"dialog": "point", "click": [2.5, 0.6]}, {"dialog": "point", "click": [4.5, 2]}]}])");
    }

    void Add(const std::string& json) {
        picojson::value v;
        picojson::parse(v, json);
        sim::Element e;
        std::string error;
        if (!sim::MakeElement(v.get<picojson::object>(), host.GetProject(), "element", &e, &error))
            ADD_FAILURE() << error;
        host.GetProject().Add(std::move(e));
    }
    API_Guid G(const std::string& id) { return host.GetProject().FindById(id)->record.header.guid; }

    sim::SimHost host;
};

struct BuildCodeCase {
    const char* build;
    Int32 code;
    bool retiles;
};

TEST(BuildCodes, EachBuildRetilesOnItsOwnChangedCode) {
    const BuildCodeCase cases[] = {
        {"LumraTiling_Release_AC24_HUN", 2, true},  {"LumraTiling_Release_AC24_HUN", 3, false},
        {"LumraTiling_Release_AC24_GER", 2, true},  {"LumraTiling_Release_AC24_GER", 3, false},
        {"LumraTiling_Release_AC25_INT", 2, false}, {"LumraTiling_Release_AC25_INT", 3, true},
        {"LumraTiling_Release_AC25_GER", 2, false}, {"LumraTiling_Release_AC25_GER", 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.build) + ", code " + std::to_string(c.code));
        LoadedBuild project(c.build);
        ASSERT_EQ(tilingtest::Tiles(project.host.GetProject()).size(), 2u);
        API_WallType& south = project.host.GetProject().FindById("south")->record.wall;
        south.begC = API_Coord{-1, 0};
        EXPECT_EQ(project.host.NotifyElement(project.G("south"), c.code), NoError);
        EXPECT_EQ(DuringNotification(project.host.GetJournal(), "south", c.code, {"changed"}),
                  (c.retiles ? Entries{"changed:tile-1", "changed:tile-2"} : Entries{}));
    }
}

TEST(BuildCodes, AnEditReachesTheChangedNeighbourWithTheBuildsCode) {
    for (const char* build : {"LumraTiling_Release_AC24_HUN", "LumraTiling_Release_AC25_INT"}) {
        SCOPED_TRACE(build);
        LoadedBuild project(build);
        const Int32 changed = project.host.ChangedElementCode();
        EXPECT_EQ(changed, std::string(build).find("AC24") != std::string::npos ? 2 : 3);
        // A thicker south wall moves the mitre, and so the east wall's body.
        PlayOn(project.host, R"([{"do": "edit", "id": "south", "set": {"thickness": 0.4}}])");
        EXPECT_EQ(DuringNotification(project.host.GetJournal(), "east", changed, {"changed"}),
                  (Entries{"changed:tile-2", "changed:tile-1"}));
    }
}

} // namespace
