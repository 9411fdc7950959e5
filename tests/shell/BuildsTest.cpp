// Each of the four add-on builds, loaded from its file as the host loads it: its entry record, its own
// language's menu, its About box version and its user's manual.

#include "ShellTestSupport.hpp"

#include "sim/host/SimHost.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using shelltest::AddOnDir;
using shelltest::AddOnPath;

// The suffix the host's raw menu text carries on controlled items; the test only appends it and
// never reads its parts.
constexpr const char* kControls = "^ES^EE^EI^E3^ED^EW^EL^R";

// One build and what the host must see of it: its entry record numbers, its About box version
// line, its menu and its manual's file name.
struct Build {
    const char* name;
    UInt32 interfaceVersion;
    Int32 hostVersion;
    const char* version;
    std::vector<std::string> menu; // as the host shows it
    bool menuControls;             // the first three commands carry the menu-control suffix
    const char* manual;
};

// gtest prints a parameter through this operator when one exists, so failures name the build
// rather than showing raw bytes.
std::ostream& operator<<(std::ostream& out, const Build& b) {
    return out << b.name;
}

// The first two items head the menu; the commands start at index 2, so index 3 is the manual and
// index 4 the About item.
const std::vector<std::string> kEnglish = {"LUMRA Solutions", "Tiling",   "Load library",
                                           "User's manual",   "About...", "Tile selected items"};
const std::vector<std::string> kGerman = {"LUMRA Solutions", "Fliesen",  "Bibliothek laden",
                                          "Handbuch",        "About...", "Kacheln Sie ausgewählte Elemente"};
const std::vector<std::string> kHungarian = {
    "LUMRA Solutions",        "Csempéző",   "Töltsd be a könyvtárat",
    "Felhasználói kézikönyv", "Névjegy...", "Kijelölt elemek csempézése"};

// The German builds and the Hungarian one carry the menu-control suffix, the English one does not;
// only the Hungarian build names its own manual file.
const Build kBuilds[] = {
    {"LumraTiling_Release_AC25_INT", 0x190001, 25000, "3.1.1004", kEnglish, false,
     "lumra_tiling_3_1_userguide_ENG.pdf"},
    {"LumraTiling_Release_AC25_GER", 0x190001, 25000, "3.1.1004", kGerman, true,
     "lumra_tiling_3_1_userguide_ENG.pdf"},
    {"LumraTiling_Release_AC24_GER", 0x180002, 24000, "3.1.1003", kGerman, true,
     "lumra_tiling_3_1_userguide_ENG.pdf"},
    {"LumraTiling_Release_AC24_HUN", 0x180002, 24000, "3.1.1004", kHungarian, true,
     "lumra_tiling_3_1_userguide_HUN.pdf"},
};

class ShellBuilds : public ::testing::TestWithParam<Build> {
protected:
    // Every test starts from a loaded and started host; a failed load ends SetUp, and gtest then
    // skips the test body.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(host.LoadAddOn(AddOnPath(GetParam().name), &error)) << error;
        started = host.Start();
    }

    sim::SimHost host;
    sim::SimHost::StartResult started;
};

TEST_P(ShellBuilds, EntryRecordAndStart) {
    EXPECT_EQ(host.Info().interfaceVersion, GetParam().interfaceVersion);
    EXPECT_EQ(host.Info().hostVersion, GetParam().hostVersion);
    EXPECT_EQ(started.checkEnvironment, APIAddon_Normal);
    EXPECT_EQ(started.registerInterface, NoError);
    EXPECT_EQ(started.initialize, NoError);
    EXPECT_EQ(host.Info().name, "Tiling");
    EXPECT_EQ(host.Info().description, "LumraTiling");
    EXPECT_EQ(host.Stop(), NoError);
}

TEST_P(ShellBuilds, ShowsItsOwnLanguagesMenu) {
    EXPECT_EQ(host.Info().menu, GetParam().menu);
    ASSERT_EQ(host.Info().menuRaw.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        // Indices 2 to 4 are the three commands that follow the menu's two heading items.
        bool controlled = GetParam().menuControls && i >= 2 && i <= 4;
        EXPECT_EQ(host.Info().menuRaw[i], GetParam().menu[i] + (controlled ? kControls : "")) << i;
    }
}

TEST_P(ShellBuilds, AboutBoxCarriesTheBuildsVersion) {
    bool found = false;
    // The About item is chosen by its shown text, which differs per language; found says whether
    // any item had that text.
    EXPECT_EQ(host.ChooseMenuItem(GetParam().menu[4], &found), NoError);
    ASSERT_TRUE(found);
    auto dialogs = host.GetJournal().OfKind("dialog");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].Number("resource"), 32501);
    // The line must match one dialog text exactly, trailing spaces included.
    std::string versionLine = std::string("Version: ") + GetParam().version + "  Date: 15/06/2022 ";
    bool versionShown = false;
    for (const auto& text : dialogs[0].fields.at("texts").get<picojson::array>())
        versionShown = versionShown || text.get<std::string>() == versionLine;
    EXPECT_TRUE(versionShown) << versionLine;
}

TEST_P(ShellBuilds, UserManualInItsLanguage) {
    // Commands are numbered from 1 starting at menu index 2, so number 2 picks the manual item at
    // index 3.
    EXPECT_EQ(host.ChooseMenuItem(2), NoError);
    auto opens = host.GetJournal().OfKind("shellOpen");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].Text("file"), AddOnDir() + "/" + GetParam().manual);
    // Opening the manual also leaves exactly one undo step under a fixed name, whatever the
    // language.
    auto steps = host.GetJournal().OfKind("undo");
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].Text("name"), "Tiling API Function");
}

INSTANTIATE_TEST_SUITE_P(Builds, ShellBuilds, ::testing::ValuesIn(kBuilds),
                         [](const ::testing::TestParamInfo<Build>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
