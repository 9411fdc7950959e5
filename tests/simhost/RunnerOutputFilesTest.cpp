// The runner's output files as a person meets them: nothing the user has is lost. An output that is the
// scene being played, or one file named by both outputs (under any spelling, through a link), is refused
// before anything plays; a refused run leaves the folder as it was, also where the report's path is a
// link that points nowhere; the standard streams, closed when the runner starts, never end up inside an
// output; and the runner's own failure to write is named as its own, with an exit code that is not 0.

#include "RunnerKit.hpp"

#include "picojson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using runnerkit::ReadAll;
using runnerkit::RunResult;

const char* const kAboutScene =
    R"({"script": [{"do": "menu", "item": "About...", "answers": [{"dialog": "about"}]}]})";
// Refused after the outputs are opened: the add-on's menu has no such item.
const char* const kUnknownItemScene = R"({"script": [{"do": "menu", "item": "Tile everything"}]})";
// Tiling a wall reads its 3D model, which writes to the debug output; the edit after it is refused.
const char* const kTileThenRefusedEditScene = R"({"libraries": ["lumra_Tiling"],
    "elements": [{"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0]}],
    "script": [{"do": "select", "ids": ["w"]}, {"do": "menu", "item": "Tile selected items",
                "answers": [{"dialog": "settings", "ok": true}, {"dialog": "point", "click": [1, 0.6]}]},
               {"do": "edit", "id": "w", "set": {"end": [0, 0]}}]})";

class RunnerOutputFiles : public runnerkit::RunnerFolder {
protected:
    // Every entry of the folder but the runner's standard error: a link by its target, a file by its
    // content, a folder by its name.
    std::map<std::string, std::string> FolderState() const {
        std::map<std::string, std::string> state;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            const std::string name = entry.path().string().substr(dir.size());
            if (name == "/err")
                continue;
            if (entry.is_symlink())
                state[name] = "link to " + fs::read_symlink(entry.path()).string();
            else if (entry.is_regular_file())
                state[name] = ReadAll(entry.path().string());
            else
                state[name] = "folder";
        }
        return state;
    }
    void Link(const std::string& target, const std::string& name) const {
        ASSERT_EQ(symlink(target.c_str(), (dir + "/" + name).c_str()), 0) << name;
    }
    // Runs the runner through the shell with `redirections` after its arguments (standard error goes to
    // Err() unless they say otherwise); answers the exit code.
    int RunWith(const std::string& args, const std::string& redirections) const {
        const std::string command =
            runnerkit::RunnerPath() + " " + args + " 2>" + dir + "/err " + redirections;
        return runnerkit::ExitCode(std::system(command.c_str()));
    }
};

bool Exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

TEST_F(RunnerOutputFiles, TheSceneOrOneFileForBothOutputsIsRefusedBeforeAnythingIsWritten) {
    const std::string scene = Write("room.json", kAboutScene);
    Write("earlier.txt", "an earlier report");
    ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0700), 0);
    Link("room.json", "link.json");
    Link("earlier.txt", "to-earlier");
    ASSERT_EQ(link(scene.c_str(), (dir + "/hard.json").c_str()), 0);
    struct Case {
        std::string outputs;
        std::string said;
    };
    const std::string played = ": it is the scene being played";
    const std::string both = ": --json and --debug name the same file";
    const Case cases[] = {
        {"--json " + scene, scene + played},
        {"--json " + dir + "/./room.json", dir + "/./room.json" + played},
        {"--quiet --debug " + dir + "/sub/../room.json", dir + "/sub/../room.json" + played},
        {"--json " + dir + "/link.json", dir + "/link.json" + played},
        {"--json " + dir + "/new.json --debug " + dir + "/hard.json", dir + "/hard.json" + played},
        // Two names of a file that does not exist yet: the one made for the first is removed again.
        {"--json " + dir + "/new.txt --debug " + dir + "/sub/../new.txt", dir + "/sub/../new.txt" + both},
        {"--json " + dir + "/earlier.txt --debug " + dir + "/to-earlier", dir + "/to-earlier" + both},
        {"--debug " + dir + "/earlier.txt --json " + dir + "/./earlier.txt", dir + "/earlier.txt" + both},
    };
    const auto before = FolderState();
    for (const Case& c : cases) {
        const RunResult run = Run("run " + scene + " " + c.outputs);
        EXPECT_EQ(run.exitCode, 2) << c.outputs;
        EXPECT_EQ(Err(), "tiling-host: cannot write " + c.said + "\n");
        EXPECT_TRUE(run.out.empty()) << "nothing played: " << run.out;
        EXPECT_EQ(FolderState(), before) << c.outputs;
    }
    // A device keeps nothing: both outputs may go to it.
    const RunResult run = Run("run " + scene + " --quiet --json /dev/null --debug /dev/null");
    EXPECT_EQ(run.exitCode, 0) << Err();
}

TEST_F(RunnerOutputFiles, ARefusedRunLeavesTheFolderAsItWas) {
    const std::string about = Write("about.json", kAboutScene);
    const std::string unknownItem = Write("unknown-item.json", kUnknownItemScene);
    Write("earlier.txt", "an earlier report");
    ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0700), 0);
    Link("target.json", "dangling.json");
    Link("sub/second-link", "first-link"); // a chain, each read from the folder of its link
    Link("../chain-target.json", "sub/second-link");
    struct Case {
        std::string scene;
        std::string outputs;
    };
    const std::string missingFolder = " --debug " + dir + "/missing/debug.txt";
    const Case cases[] = {
        {about, "--json " + dir + "/dangling.json" + missingFolder},
        {unknownItem, "--json " + dir + "/dangling.json --debug " + dir + "/debug.txt"},
        {unknownItem, "--json " + dir + "/first-link --debug " + dir + "/first-link"},
        {about, "--json " + dir + "/first-link" + missingFolder},
        {unknownItem, "--json " + dir + "/earlier.txt --debug " + dir + "/new.txt"},
        {about, "--json " + dir + "/new.json" + missingFolder},
    };
    const auto before = FolderState();
    for (const Case& c : cases) {
        const RunResult run = Run("run " + c.scene + " " + c.outputs);
        EXPECT_EQ(run.exitCode, 2) << c.outputs;
        EXPECT_TRUE(run.out.empty()) << "nothing played: " << run.out;
        EXPECT_EQ(FolderState(), before) << c.outputs << "\n" << Err();
    }
    EXPECT_FALSE(Exists(dir + "/target.json"));
    EXPECT_FALSE(Exists(dir + "/chain-target.json"));

    // Played, the report goes where the links point, and the links stay links.
    for (const std::string& name : {std::string("dangling.json"), std::string("first-link")}) {
        const RunResult run = Run("run " + about + " --quiet --json " + dir + "/" + name);
        ASSERT_EQ(run.exitCode, 0) << Err();
    }
    picojson::value report;
    EXPECT_EQ(picojson::parse(report, ReadAll(dir + "/target.json")), "");
    EXPECT_EQ(picojson::parse(report, ReadAll(dir + "/chain-target.json")), "");
    EXPECT_TRUE(fs::is_symlink(dir + "/dangling.json"));
    EXPECT_TRUE(fs::is_symlink(dir + "/first-link"));
}

// A closed standard descriptor would be given to the first output opened: the readable account, or a
// refusal, would be written into the report, or over a file the user had.
TEST_F(RunnerOutputFiles, ClosedStandardStreamsNeverEndUpInAnOutput) {
    const std::string scene = Write("about.json", kAboutScene);
    const std::string outputs = " --json " + dir + "/report.json --debug " + dir + "/debug.txt";
    ASSERT_EQ(RunWith("run " + scene + " --quiet" + outputs, ""), 0) << Err();
    const std::string expected = ReadAll(dir + "/report.json");
    for (const std::string& closed :
         {std::string(">&-"), std::string("<&- >/dev/null"), std::string(">&- <&-")}) {
        EXPECT_EQ(RunWith("run " + scene + outputs, closed), 0) << closed << "\n" << Err();
        EXPECT_EQ(ReadAll(dir + "/report.json"), expected) << closed;
    }

    Write("kept.json", "an earlier report");
    const std::string refused =
        "run " + scene + " --json " + dir + "/kept.json --debug " + dir + "/missing/d";
    for (const std::string& closed : {std::string("2>&-"), std::string(">&- 2>&- <&-")}) {
        EXPECT_EQ(RunWith(refused, closed), 2) << closed;
        EXPECT_EQ(ReadAll(dir + "/kept.json"), "an earlier report") << closed;
    }
}

// The device /dev/full answers every write with "no space".
TEST_F(RunnerOutputFiles, TheRunnersOwnFailureToWriteIsNamedAsItsOwn) {
    if (!Exists("/dev/full"))
        GTEST_SKIP() << "this machine has no /dev/full";
    const std::string scene = Write("about.json", kAboutScene);
    const std::string full = "tiling-host: cannot write the standard output: No space left on device\n";
    EXPECT_EQ(RunWith("run " + scene + " --json " + dir + "/report.json", ">/dev/full"), 1);
    EXPECT_EQ(Err(), full);
    picojson::value report;
    EXPECT_EQ(picojson::parse(report, ReadAll(dir + "/report.json")), "") << "the report is written";
    EXPECT_EQ(RunWith("menu", ">/dev/full"), 1);
    EXPECT_EQ(Err(), full);
    EXPECT_EQ(RunWith("run " + scene + " --quiet", ">/dev/full"), 0) << "nothing printed, nothing lost";
}

// The refused edit ends the play early; the debug text written before it still reaches the file.
TEST_F(RunnerOutputFiles, TheDebugTextIsWrittenWhenAStepIsRefused) {
    const std::string scene = Write("tile.json", kTileThenRefusedEditScene);
    const RunResult run =
        Run("run " + scene + " --quiet --json " + dir + "/report.json --debug " + dir + "/debug.txt");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(Err(), "tiling-host: " + scene +
                         ": script[2].set: a wall's begin and end must not be the same point\n");
    picojson::value report;
    ASSERT_EQ(picojson::parse(report, ReadAll(dir + "/report.json")), "");
    const std::string debug = ReadAll(dir + "/debug.txt");
    const double lines = static_cast<double>(std::count(debug.begin(), debug.end(), '\n'));
    EXPECT_GT(lines, 0);
    EXPECT_EQ(lines, report.get("debugOutput").get<double>());
}

} // namespace
