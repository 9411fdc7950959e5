// The runner as a person uses it: its menu command, its refusal of a scene it cannot play (one line naming
// the file and the place, exit code 2, nothing run), and the JSON report of a played scene.

#include "RunnerKit.hpp"

#include "picojson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace {

using runnerkit::ReadAll;
using runnerkit::Runner;
using runnerkit::RunResult;
using RunnerTest = runnerkit::RunnerFolder;

// The menu command needs no scene: standard output must be exactly these six lines in this order,
// each ending in a newline, so an item that is added, dropped or reordered fails the comparison.
TEST_F(RunnerTest, MenuPrintsTheInternationalMenu) {
    RunResult run = Runner("menu", dir + "/err");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out,
              "LUMRA Solutions\nTiling\nLoad library\nUser's manual\nAbout...\nTile selected items\n");
}

// The zero thickness is found when the elements are built, before any step plays, so the About
// step never runs and no report file is made, even though --json names one.
TEST_F(RunnerTest, ARefusedSceneRunsNothingAndSaysWhereInOneLine) {
    const std::string scene = Write("bad.json", R"({"elements": [{"id": "w", "type": "wall", "begin": [0, 0],
        "end": [4, 0], "thickness": 0}], "script": [{"do": "menu", "item": "About...", "answers": [{"dialog": "about"}]}]})");
    RunResult run = Runner("run " + scene + " --json " + dir + "/report.json", dir + "/err");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.out.empty()) << run.out;
    const std::string err = ReadAll(dir + "/err");
    EXPECT_EQ(err, "tiling-host: " + scene + ": elements[0]: a wall's thickness must be above 0\n");
    // The file cannot be opened only if the runner never created it.
    EXPECT_FALSE(std::ifstream(dir + "/report.json").good()) << "nothing was run, so nothing is reported";
}

// The four mistakes are no command, run with no scene, an output option given to menu, and a scene
// that does not exist; each one exits 2.
TEST_F(RunnerTest, UsageMistakesAreRefused) {
    EXPECT_EQ(Runner("", dir + "/err").exitCode, 2);
    EXPECT_EQ(Runner("run", dir + "/err").exitCode, 2);
    EXPECT_EQ(Runner("menu --json x", dir + "/err").exitCode, 2);
    EXPECT_EQ(Runner("run " + dir + "/missing.json", dir + "/err").exitCode, 2);
    // The err file holds only the last call's message, because each call's shell redirection `2>`
    // empties it first.
    EXPECT_NE(ReadAll(dir + "/err").find("missing.json: cannot be read"), std::string::npos);
}

// The menu item is given by its number rather than its name. The column is selected in a second
// step, so the journal, elements, links and stderr of the report can all be checked after a clean
// play.
TEST_F(RunnerTest, TheReportListsStepsElementsAndLinks) {
    const std::string scene =
        Write("about.json", R"({"elements": [{"id": "c", "type": "column", "at": [1, 2]}],
        "script": [{"do": "menu", "item": 3, "answers": [{"dialog": "about"}]}, {"do": "select", "ids": ["c"]}]})");
    RunResult run = Runner("run " + scene + " --quiet --json " + dir + "/report.json", dir + "/err");
    ASSERT_EQ(run.exitCode, 0) << ReadAll(dir + "/err");
    EXPECT_TRUE(run.out.empty()) << "--quiet prints nothing";
    picojson::value report;
    ASSERT_EQ(picojson::parse(report, ReadAll(dir + "/report.json")), "");
    const auto& r = report.get<picojson::object>();
    // The report's addon object names the add-on file and the host version, and both are compared
    // exactly.
    EXPECT_EQ(r.at("addon").get("file").get<std::string>(), "LumraTiling_Release_AC25_INT.apx");
    EXPECT_EQ(r.at("addon").get("hostVersion").get<double>(), 25000);
    const auto& journal = r.at("journal").get<picojson::array>();
    // The size check comes first so that reading journal[0] and journal[1] cannot run past the
    // end. The journal's first entry is an undo for step 1, and the dialog comes after it.
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[0].get("kind").get<std::string>(), "undo");
    EXPECT_EQ(journal[0].get("step").get<double>(), 1);
    EXPECT_EQ(journal[1].get("kind").get<std::string>(), "dialog");
    const auto& elements = r.at("elements").get<picojson::array>();
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].get("id").get<std::string>(), "c");
    EXPECT_EQ(elements[0].get("type").get<std::string>(), "column");
    // The scene makes no link and the play writes nothing to standard error, so both arrays are
    // empty.
    EXPECT_TRUE(r.at("links").get<picojson::array>().empty());
    EXPECT_TRUE(r.at("stderr").get<picojson::array>().empty());
}

// The unknown item is in the second step, yet the About step before it does not run either. The
// whole script is checked against the add-on's menu before play, so the message points at
// script[1] and no report exists.
TEST_F(RunnerTest, AMenuItemTheAddOnDoesNotHaveRefusesTheSceneBeforeAnythingRuns) {
    const std::string scene = Write("menu.json", R"({"script": [{"do": "menu", "item": "About...",
        "answers": [{"dialog": "about"}]}, {"do": "menu", "item": "Tile everything"}]})");
    RunResult run = Runner("run " + scene + " --json " + dir + "/report.json", dir + "/err");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_EQ(ReadAll(dir + "/err"),
              "tiling-host: " + scene + ": script[1]: the menu has no item 'Tile everything'\n");
    EXPECT_FALSE(std::ifstream(dir + "/report.json").good()) << "nothing was run, so nothing is reported";
}

TEST_F(RunnerTest, TheDebugFileHoldsTheLinesTheReportCounts) {
    const std::string scene =
        Write("about.json",
              R"({"script": [{"do": "menu", "item": "About...", "answers": [{"dialog": "about"}]}]})");
    RunResult run =
        Runner("run " + scene + " --quiet --json " + dir + "/report.json --debug " + dir + "/debug.txt",
               dir + "/err");
    ASSERT_EQ(run.exitCode, 0) << ReadAll(dir + "/err");
    picojson::value report;
    ASSERT_EQ(picojson::parse(report, ReadAll(dir + "/report.json")), "");
    const std::string debug = ReadAll(dir + "/debug.txt");
    // picojson keeps every number as a double, so the newline count is cast to match. For example,
    // three lines in debug.txt must meet "debugOutput": 3.
    EXPECT_EQ(static_cast<double>(std::count(debug.begin(), debug.end(), '\n')),
              report.get("debugOutput").get<double>());

    // The second run reuses the scene but names a debug file in a folder that does not exist.
    // Opening it fails, and the system's "No such file or directory" text follows the path.
    run = Runner("run " + scene + " --quiet --debug " + dir + "/no-such-folder/debug.txt", dir + "/err");
    EXPECT_EQ(run.exitCode, 2) << "a debug file that cannot be written is refused before the play";
    EXPECT_EQ(ReadAll(dir + "/err"),
              "tiling-host: cannot write " + dir + "/no-such-folder/debug.txt: No such file or directory\n");
}

// Wall s crosses wall w at x = 2.5 at a right angle. Only w is selected and tiled, but the host is
// still asked for s's 3D model and refuses it, and the run exits 0 all the same.
TEST_F(RunnerTest, ARefusedNeighbourShowsInThePrintedReport) {
    // The slanted wall's faces meet below its top: the host cannot build it, and the tile runs across it.
    const std::string scene = Write("refused.json", R"({"libraries": ["lumra_Tiling"],
        "elements": [{"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0]},
                     {"id": "s", "type": "wall", "begin": [2.5, 3], "end": [2.5, 0], "thickness": 0.2,
                      "slant": [1.0, 1.0]}],
        "script": [{"do": "select", "ids": ["w"]}, {"do": "menu", "item": "Tile selected items",
                    "answers": [{"dialog": "settings", "ok": true}, {"dialog": "point", "click": [1, 0.6]}]}]})");
    RunResult run = Runner("run " + scene, dir + "/err");
    ASSERT_EQ(run.exitCode, 0) << ReadAll(dir + "/err");
    // Step 2 is the menu step, the second entry of the script, whose account lists the host's
    // answers.
    EXPECT_NE(run.out.find("Step 2:"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  refused  error=\"APIERR_NOTSUPPORTED\"  id=\"s\"  request=\"Get3DInfo\"\n"),
              std::string::npos)
        << run.out;
}

// Wall a ends at (3.7588, 1.3681) and 1.3681 / 3.7588 ≈ 0.364 = tan 20°. Wall b runs from (0.3, 0)
// by the same amounts mirrored, so w's two ends are angled 20° to either side.
TEST_F(RunnerTest, AWallThatGetsNoTileShowsWhyInThePrintedReport) {
    // The short wall w lies between two walls that leave its ends at 20 degrees to either side: the
    // corners of its two ends cross, so the host has no footprint for it. Picked all the same, it gets no
    // tile, and the account names the requests the host refused.
    const std::string scene = Write("no-tile.json", R"({"libraries": ["lumra_Tiling"],
        "elements": [{"id": "a", "type": "wall", "begin": [0, 0], "end": [3.7588, 1.3681], "offset": 0.15},
                     {"id": "w", "type": "wall", "begin": [0, 0], "end": [0.3, 0], "offset": 0.15},
                     {"id": "b", "type": "wall", "begin": [0.3, 0], "end": [-3.4588, 1.3681], "offset": 0.15}],
        "script": [{"do": "select", "ids": ["w"]}, {"do": "menu", "item": "Tile selected items",
                    "answers": [{"dialog": "settings", "ok": true}, {"dialog": "point", "click": [0.15, -0.6]}]}]})");
    RunResult run = Runner("run " + scene, dir + "/err");
    ASSERT_EQ(run.exitCode, 0) << ReadAll(dir + "/err");
    const std::size_t step = run.out.find("Step 2:\n");
    const std::size_t elements = run.out.find("Elements:\n");
    ASSERT_NE(step, std::string::npos) << run.out;
    ASSERT_NE(elements, std::string::npos) << run.out;
    // The account is the text from "Step 2:" up to the "Elements:" heading, so the checks below
    // see only the lines of the menu step.
    const std::string account = run.out.substr(step, elements - step);
    EXPECT_NE(account.find("  refused  error=\"APIERR_NOTSUPPORTED\"  id=\"w\"  request=\"Get3DInfo\"\n"),
              std::string::npos)
        << account;
    EXPECT_EQ(account.find("created"), std::string::npos) << account;
    // This check covers the whole output, not just the account, so no step and no element listing
    // may show the text "tile-".
    EXPECT_EQ(run.out.find("tile-"), std::string::npos) << run.out;
}

// Ids come from the scene: an escape sequence or a C1 control in one reaches the terminal escaped, with
// the account's lines intact, while the report keeps the id exact.
TEST_F(RunnerTest, TheAccountEscapesWhatIsNotPrintableAndTheReportKeepsItExact) {
    const std::string scene = Write("ids.json", R"({"elements": [
        {"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0]},
        {"id": "d\u001b[31m\u009b\u00e9", "type": "door", "wall": "w", "at": 1, "width": 0.9, "height": 2.1}],
        "script": [{"do": "select", "ids": ["w"]}]})");
    RunResult run = Runner("run " + scene + " --json " + dir + "/report.json", dir + "/err");
    ASSERT_EQ(run.exitCode, 0) << ReadAll(dir + "/err");
    // ESC is printed as the four characters \x1B, and each byte of the C1 control as \xC2 and
    // \x9B. The printable é keeps its raw bytes C3 A9, and the id stays on its one indented line
    // ending in " (door)".
    EXPECT_NE(run.out.find("\n  d\\x1B[31m\\xC2\\x9B\xC3\xA9 (door)\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
    picojson::value report;
    ASSERT_EQ(picojson::parse(report, ReadAll(dir + "/report.json")), "");
    const auto& elements = report.get("elements").get<picojson::array>();
    EXPECT_TRUE(std::any_of(elements.begin(), elements.end(), [](const picojson::value& e) {
        // The report holds the id's exact bytes, with no escaping.
        return e.get("id").get<std::string>() == "d\x1b[31m\xC2\x9B\xC3\xA9";
    }));
}

} // namespace
