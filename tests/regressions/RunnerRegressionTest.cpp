// Scenes that once stopped the runner, or made it run what it should have refused, run through the built
// runner as a person runs it: each is refused with one line naming the file and the place, exit code 2,
// and whatever else fails, the outputs the runner was asked for are written each on its own.

#include "../simhost/RunnerKit.hpp"

#include "picojson.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace {

using RunnerRegression = runnerkit::RunnerFolder;

std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// One long row of lt_coords among many short ones: filled up to the longest, 1,002,001 values.
TEST_F(RunnerRegression, ASettingsAnswerBeyondAMillionValuesIsRefused) {
    const std::string rows = "[[0" + Repeated(",0", 1000) + "]" + Repeated(",[0]", 1000) + "]";
    const std::string scene =
        Write("long-rows.json", R"({"elements": [{"id": "w", "type": "wall", "begin": [0, 0],
        "end": [5, 0]}], "script": [{"do": "select", "ids": ["w"]}, {"do": "menu", "item": "Tile selected items",
        "answers": [{"dialog": "settings", "ok": true, "params": {"lt_coords": )" +
                                    rows + "}}]}]}");
    const runnerkit::RunResult run = Run("run " + scene + " --json " + dir + "/report.json");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_EQ(
        Err(),
        "tiling-host: " + scene +
            ": script[1].answers[0]: 'params.lt_coords' would hold 1002001 values, more than 1000000\n");
    EXPECT_FALSE(std::ifstream(dir + "/report.json").good()) << "nothing was run, so nothing is reported";
}

TEST_F(RunnerRegression, ASceneNestedFiftyThousandDeepIsRefused) {
    const std::string scene =
        Write("deep.json", "{\"libraries\": " + Repeated("[", 50000) + Repeated("]", 50000) + "}");
    const runnerkit::RunResult run = Run("run " + scene);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(Err(), "tiling-host: " + scene +
                         ": not valid JSON: arrays and objects nested deeper than 64 levels (line 1)\n");
}

// picojson's own message said "syntax error at line 2 near: " with nothing after it for a file that ends
// early, and copied a scene's bytes raw to the terminal.
TEST_F(RunnerRegression, AnEmptyOrCutOrUnprintableSceneIsNamedAsSuch) {
    struct Case {
        std::string text;
        std::string said;
    };
    const Case cases[] = {
        {"", "not valid JSON: the file is empty"},
        {"{\"libraries\": [\n", "not valid JSON: the file ends early, inside the scene's value (line 2)"},
        {"{\"libraries\": [] \x1B[2J\xFF}", "not valid JSON: syntax error at line 1 near: \\x1B[2J\\xFF}"},
        {"{\"w\xC3\xA9\\u001b\xFF\": 1}", "scene: unknown field 'w\xC3\xA9\\x1B\\xFF'"},
        {R"({"script": [{"do": "select", "ids": ["\u009b31m"]}]})", "script[0]: no element '\\xC2\\x9B31m'"},
    };
    for (const Case& c : cases) {
        const std::string scene = Write("scene.json", c.text);
        const runnerkit::RunResult run = Run("run " + scene);
        EXPECT_EQ(run.exitCode, 2) << c.said;
        EXPECT_EQ(Err(), "tiling-host: " + scene + ": " + c.said + "\n");
    }
}

TEST_F(RunnerRegression, APathThatIsNotARegularFileIsRefusedWithoutReading) {
    const std::string fifo = dir + "/scene.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero"), dir}) {
        const runnerkit::RunResult run = Run("run " + path);
        EXPECT_EQ(run.exitCode, 2) << path;
        EXPECT_EQ(Err(), "tiling-host: " + path + ": not a regular file\n");
    }
}

// The edit leaves an element no host holds; the steps before it ran, so the report is written.
TEST_F(RunnerRegression, AnEditToAWallOfNoLengthOrBeyondTheModelIsRefused) {
    struct Case {
        const char* set;
        const char* expected;
    };
    const Case cases[] = {{R"({"end": [0, 0]})", "a wall's begin and end must not be the same point"},
                          {R"({"end": [1e300, 0]})", "'end' must have coordinates between -1e7 and 1e7"}};
    for (const Case& c : cases) {
        const std::string scene =
            Write("edit.json", R"({"elements": [{"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0]}],
            "script": [{"do": "select", "ids": ["w"]}, {"do": "edit", "id": "w", "set": )" +
                                   std::string(c.set) + "}]}");
        const runnerkit::RunResult run = Run("run " + scene + " --quiet --json " + dir + "/report.json");
        EXPECT_EQ(run.exitCode, 2) << c.set;
        EXPECT_EQ(Err(), "tiling-host: " + scene + ": script[1].set: " + c.expected + "\n");
        picojson::value report;
        ASSERT_EQ(picojson::parse(report, runnerkit::ReadAll(dir + "/report.json")), "");
        EXPECT_EQ(report.get("elements").get(0).get("end").get(0).get<double>(), 5.0)
            << "the wall is as it was";
    }
}

// A file that opens but takes nothing (the device /dev/full answers every write with "no space"): the
// failure shows only when the run writes it, after the play.
TEST_F(RunnerRegression, EachOutputIsWrittenWhateverBecomesOfTheOthers) {
    struct stat st {};
    if (stat("/dev/full", &st) != 0)
        GTEST_SKIP() << "this machine has no /dev/full";
    const std::string scene =
        Write("about.json",
              R"({"script": [{"do": "menu", "item": "About...", "answers": [{"dialog": "about"}]}]})");
    runnerkit::RunResult run = Run("run " + scene + " --json /dev/full --debug " + dir + "/debug.txt");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(Err(), "tiling-host: cannot write /dev/full: No space left on device\n");
    EXPECT_NE(run.out.find("Step 1:"), std::string::npos) << "the readable account is printed";
    EXPECT_EQ(stat((dir + "/debug.txt").c_str(), &st), 0) << "the debug output is written";

    // Tiling a wall reads its 3D model, which writes to the debug output.
    const std::string tiling = Write("tiling.json", R"({"libraries": ["lumra_Tiling"],
        "elements": [{"id": "w", "type": "wall", "begin": [0, 0], "end": [5, 0]}],
        "script": [{"do": "select", "ids": ["w"]}, {"do": "menu", "item": "Tile selected items",
                    "answers": [{"dialog": "settings", "ok": true}, {"dialog": "point", "click": [1, 0.6]}]}]})");
    run = Run("run " + tiling + " --quiet --json " + dir + "/report.json --debug /dev/full");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(Err(), "tiling-host: cannot write /dev/full: No space left on device\n");
    picojson::value report;
    EXPECT_EQ(picojson::parse(report, runnerkit::ReadAll(dir + "/report.json")), "")
        << "the report is written";
}

} // namespace
