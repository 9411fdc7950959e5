// The runner's command line as a person meets it: a mistake is named in one line before the usage (exit
// code 2), --help answers on standard output, and a scene, an add-on or an output file that cannot be used
// is refused with the system's reason before anything plays.

#include "RunnerKit.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

using RunnerCommandLine = runnerkit::RunnerFolder;

// A one-step scene: choose About... from the menu and answer the about dialog.
const char* const kAboutScene =
    R"({"script": [{"do": "menu", "item": "About...", "answers": [{"dialog": "about"}]}]})";

// Keeps the newline. When there is none, find returns npos and npos + 1 wraps to 0, so the result
// is empty and fails the comparison.
std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n') + 1);
}

bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// The search starts again one character after each match, so overlapping matches count: "aa"
// occurs twice in "aaa".
std::size_t Occurrences(const std::string& text, const std::string& piece) {
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++n;
    return n;
}

TEST_F(RunnerCommandLine, AMistakeIsNamedBeforeTheUsage) {
    const std::string scene = Write("about.json", kAboutScene);
    struct Case {
        std::string args;
        std::string said;
    };
    // Each case gives the arguments and the message expected after "tiling-host: ".
    const Case cases[] = {
        {"run " + scene + " --jsn r.json", "unknown option '--jsn'"},
        {"run " + scene + " --json", "option '--json' needs a value"},
        {"run " + scene + " --json ''", "option '--json' needs a value"},
        {"run " + scene + " --quiet --debug", "option '--debug' needs a value"},
        // Another of the runner's options where the value was due: not a file of that name.
        {"run " + scene + " --json --quiet", "option '--json' needs a value"},
        {"run " + scene + " --debug --json " + dir + "/r.json", "option '--debug' needs a value"},
        {"run " + scene + " --json --addon x.apx", "option '--json' needs a value"},
        {"menu --addon --json", "option '--addon' needs a value"},
        {"menu --addon", "option '--addon' needs a value"},
        {"menu --json x", "unknown option '--json' for 'menu'"},
        {"", "no command given"},
        {"play " + scene, "unknown command 'play'"},
        {"run", "'run' needs a scene file"},
        {"run --quiet", "'run' needs a scene file"},
        {"run " + scene + " " + scene, "unexpected argument '" + scene + "'"},
    };
    for (const Case& c : cases) {
        const runnerkit::RunResult run = Run(c.args);
        // Exit code 2, nothing on standard output, and the message comes first on standard error.
        EXPECT_EQ(run.exitCode, 2) << c.args;
        EXPECT_TRUE(run.out.empty()) << c.args << "\n" << run.out;
        const std::string err = Err();
        EXPECT_EQ(FirstLine(err), "tiling-host: " + c.said + "\n") << c.args;
        // 19 is the length of "usage: tiling-host ", so the usage must begin on the line right
        // after the message.
        EXPECT_EQ(err.substr(FirstLine(err).size(), 19), "usage: tiling-host ") << c.args;
    }
}

TEST_F(RunnerCommandLine, HelpPrintsTheUsageOnStandardOutput) {
    const std::string scene = Write("about.json", kAboutScene);
    // Help wins over whatever else is on the line: in the last case, the unknown option after -h
    // is not reported.
    for (const std::string& args : {std::string("--help"), std::string("-h"), std::string("menu --help"),
                                    "run " + scene + " -h --jsn"}) {
        const runnerkit::RunResult run = Run(args);
        EXPECT_EQ(run.exitCode, 0) << args;
        EXPECT_EQ(run.out.rfind("usage: tiling-host run SCENE.json", 0), 0u) << args << "\n" << run.out;
        EXPECT_NE(run.out.find("tiling-host menu"), std::string::npos) << run.out;
        EXPECT_EQ(Err(), "") << args;
    }
}

TEST_F(RunnerCommandLine, ASceneThatCannotBeReadSaysWhy) {
    const runnerkit::RunResult run = Run("run " + dir + "/missing.json");
    EXPECT_EQ(run.exitCode, 2);
    // The system's reason text follows the path the user gave.
    EXPECT_EQ(Err(), "tiling-host: " + dir + "/missing.json: cannot be read: No such file or directory\n");
}

TEST_F(RunnerCommandLine, AMissingAddOnIsNamedOnce) {
    for (const std::string& addon : {dir + "/missing.apx", std::string("missing.apx")}) {
        const runnerkit::RunResult run = Run("menu --addon " + addon);
        EXPECT_EQ(run.exitCode, 2) << addon;
        const std::string err = Err();
        EXPECT_EQ(err, "tiling-host: cannot load " + addon +
                           ": cannot open shared object file: No such file or directory\n");
        // The path appears once: the loader's reason does not repeat it.
        EXPECT_EQ(Occurrences(err, "missing.apx"), 1u) << err;
    }
}

// A name without a folder is the file in the current folder, not a library the loader searches for.
TEST_F(RunnerCommandLine, AnAddOnNamedWithoutAFolderIsTheOneInTheCurrentFolder) {
    // Run from the build's add-on folder with a bare file name. Success shows that the file there
    // was loaded, not a library found on a search path.
    const std::string command = "cd " LUMRA_BUILD_DIR "/addons && ../bin/tiling-host menu --addon "
                                "LumraTiling_Release_AC25_INT.apx >" +
                                dir + "/out 2>" + dir + "/err";
    // std::system returns 0 only when the shell command exits 0.
    EXPECT_EQ(std::system(command.c_str()), 0) << Err();
    EXPECT_EQ(runnerkit::ReadAll(dir + "/out").rfind("LUMRA Solutions\nTiling\n", 0), 0u);
}

// Nothing plays: no account is printed, no output file is left behind, and one that was there keeps what
// it held.
TEST_F(RunnerCommandLine, AnOutputFileThatCannotBeWrittenIsRefusedBeforeThePlay) {
    const std::string scene = Write("about.json", kAboutScene);
    const std::string kept = Write("kept.json", "an earlier report");
    struct Case {
        std::string outputs;
        std::string said;
    };
    // In the first case only --json is unusable; in the second, only --debug. Since neither
    // report.json nor debug.txt may exist afterwards, every output is checked before any is
    // created.
    const Case cases[] = {
        {"--json " + dir + "/missing/report.json --debug " + dir + "/debug.txt",
         "cannot write " + dir + "/missing/report.json: No such file or directory"},
        {"--json " + dir + "/report.json --debug " + dir + "/missing/debug.txt",
         "cannot write " + dir + "/missing/debug.txt: No such file or directory"},
        {"--json " + kept + " --debug " + dir, "cannot write " + dir + ": Is a directory"},
        {"--debug " + dir + "/debug.txt --json " + kept + "/report.json",
         "cannot write " + kept + "/report.json: Not a directory"},
    };
    for (const Case& c : cases) {
        const runnerkit::RunResult run = Run("run " + scene + " " + c.outputs);
        EXPECT_EQ(run.exitCode, 2) << c.outputs;
        EXPECT_EQ(Err(), "tiling-host: " + c.said + "\n");
        EXPECT_TRUE(run.out.empty()) << "nothing played: " << run.out;
        // A usable output named beside the refused one must not have been created.
        EXPECT_FALSE(Exists(dir + "/report.json")) << c.outputs;
        EXPECT_FALSE(Exists(dir + "/debug.txt")) << c.outputs;
        // An existing file that is named as an output keeps its content when the run is refused.
        EXPECT_EQ(runnerkit::ReadAll(kept), "an earlier report") << c.outputs;
    }
}

// The report replaces what the file held before.
TEST_F(RunnerCommandLine, AnOutputFileOfAnEarlierRunIsReplaced) {
    const std::string scene = Write("about.json", kAboutScene);
    // The files are filled with 100000 bytes first. A report written over them without truncating
    // would leave the tail of x's or y's for the checks below to find.
    const std::string report = Write("report.json", std::string(100000, 'x'));
    const std::string debug = Write("debug.txt", std::string(100000, 'y'));
    const runnerkit::RunResult run = Run("run " + scene + " --quiet --json " + report + " --debug " + debug);
    ASSERT_EQ(run.exitCode, 0) << Err();
    // The file now starts as the report does.
    EXPECT_EQ(runnerkit::ReadAll(report).rfind("{\n  \"addon\"", 0), 0u);
    EXPECT_EQ(runnerkit::ReadAll(report).find("xxxx"), std::string::npos);
    EXPECT_EQ(runnerkit::ReadAll(debug).find("yyyy"), std::string::npos);
}

} // namespace
