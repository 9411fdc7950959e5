// The report as a user keeps it, whatever becomes of the run: stopped by a signal at any moment, cut off
// from its standard output, or writing through a link, the report's path holds the earlier report whole or
// the new one whole, and the run leaves no file of its own behind. Outputs that would write over what the
// run reads (the add-on) or prints on (a standard stream that is a file) are refused before anything plays.

#include "RunnerKit.hpp"
#include "TiledRoomScene.hpp"

#include "picojson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using runnerkit::ReadAll;

const char* const kEarlierReport = "an earlier report";

using testkit::TiledRoomScene;

const char* const kAboutScene =
    R"({"script": [{"do": "menu", "item": "About...", "answers": [{"dialog": "about"}]}]})";

// The runner started as a shell starts a command: the stop signals at their default actions, whatever
// this test program was started with. `out` and `err` are descriptors for its standard streams.
pid_t Spawn(const std::vector<std::string>& args, int out, int err) {
    const std::string program = runnerkit::RunnerPath();
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        sigaddset(&defaults, s);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return pid;
}

// The names of the folder's entries.
std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class RunnerInterruption : public runnerkit::RunnerFolder {
protected:
    void SetUp() override {
        RunnerFolder::SetUp();
        // Long enough to be stopped in its play, with a report of a few megabytes.
        scene = Write("long.json", TiledRoomScene(2000));
        report = dir + "/report.json";
        debug = dir + "/debug.txt";
    }
    // Names in the folder other than the scene, the report, the debug file and the runner's standard
    // error: whatever a run left behind.
    std::set<std::string> Strays() const {
        std::set<std::string> strays = Names(dir);
        for (const char* own : {"long.json", "report.json", "debug.txt", "err"})
            strays.erase(own);
        return strays;
    }
    // The earlier report or a whole new one; anything else is a report lost.
    static bool WholeReport(const std::string& text, bool* isNew) {
        *isNew = text != kEarlierReport;
        if (!*isNew)
            return true;
        picojson::value value;
        return picojson::parse(value, text).empty() && value.is<picojson::object>() &&
               value.contains("journal");
    }
    std::string scene, report, debug;
};

// A file in the folder whose name starts with `prefix` and that holds something.
bool SomethingWritten(const std::string& folder, const std::string& prefix) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        struct stat st {};
        if (entry.path().filename().string().rfind(prefix, 0) == 0 && stat(entry.path().c_str(), &st) == 0 &&
            st.st_size > 0)
            return true;
    }
    return false;
}

enum class Moment { AtOnce, InThePlay, WhileTheReportIsWritten };

// Waits for the moment; false if the run ended first.
bool AwaitMoment(pid_t pid, Moment moment, const std::string& folder) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return false; // ended before the moment came
        switch (moment) {
        case Moment::AtOnce:
            return true;
        case Moment::InThePlay: // the debug text reaches its file in blocks as the play goes
            if (SomethingWritten(folder, "debug.txt"))
                return true;
            break;
        case Moment::WhileTheReportIsWritten: // the new report is written beside its path
            if (SomethingWritten(folder, ".report.json."))
                return true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

TEST_F(RunnerInterruption, AStoppedRunLeavesOneWholeReportAndNothingElse) {
    struct Case {
        int signal;
        Moment moment;
        const char* name;
    };
    const Case cases[] = {
        {SIGTERM, Moment::AtOnce, "SIGTERM at once"},
        {SIGINT, Moment::AtOnce, "SIGINT at once"},
        {SIGTERM, Moment::InThePlay, "SIGTERM in the play"},
        {SIGINT, Moment::InThePlay, "SIGINT in the play"},
        {SIGHUP, Moment::InThePlay, "SIGHUP in the play"},
        {SIGTERM, Moment::WhileTheReportIsWritten, "SIGTERM while the report is written"},
        {SIGINT, Moment::WhileTheReportIsWritten, "SIGINT while the report is written"},
    };
    const int devNull = open("/dev/null", O_WRONLY);
    ASSERT_GE(devNull, 0);
    int stoppedInTime = 0;
    for (const Case& c : cases) {
        Write("report.json", kEarlierReport);
        fs::remove(debug);
        const pid_t pid =
            Spawn({"run", scene, "--quiet", "--json", report, "--debug", debug}, devNull, devNull);
        ASSERT_GT(pid, 0);
        const bool inTime = AwaitMoment(pid, c.moment, dir);
        int status = 0;
        if (inTime) {
            kill(pid, c.signal);
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            // The exit status still says how the run ended.
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.name << ": " << status;
            ++stoppedInTime;
        }
        bool isNew = false;
        EXPECT_TRUE(WholeReport(ReadAll(report), &isNew)) << c.name;
        if (inTime) {
            EXPECT_FALSE(isNew) << c.name << ": a stopped run has no report of its own";
        }
        EXPECT_EQ(Strays(), std::set<std::string>{}) << c.name;
    }
    close(devNull);
    EXPECT_GT(stoppedInTime, 0) << "no run was stopped before it ended";
}

// Reads the runner's standard output up to its first line, then closes it, as `| head -1` does.
TEST_F(RunnerInterruption, AClosedStandardOutputEndsTheRunWithItsFilesWhole) {
    int pipeEnds[2];
    ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
    // The smallest pipe the system allows, so that the account fills it long before it is all written.
    fcntl(pipeEnds[1], F_SETPIPE_SZ, 4096);
    const int err = open((dir + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(err, 0);
    const pid_t pid = Spawn({"run", scene, "--json", report, "--debug", debug}, pipeEnds[1], err);
    ASSERT_GT(pid, 0);
    close(pipeEnds[1]);
    close(err);
    std::string firstLine;
    char c = 0;
    while (read(pipeEnds[0], &c, 1) == 1 && c != '\n')
        firstLine += c;
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_EQ(firstLine.rfind("Add-on ", 0), 0u) << firstLine;
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(Err(), "tiling-host: cannot write the standard output: Broken pipe\n");
    picojson::value value;
    ASSERT_EQ(picojson::parse(value, ReadAll(report)), "");
    const std::string debugText = ReadAll(debug);
    EXPECT_EQ(static_cast<double>(std::count(debugText.begin(), debugText.end(), '\n')),
              value.get("debugOutput").get<double>())
        << "the debug file is complete";
    EXPECT_EQ(Strays(), std::set<std::string>{});
}

class RunnerReportPlace : public runnerkit::RunnerFolder {};

// Through a link the file at its end is replaced and keeps its permission bits; the link stays a link. A
// pipe or a device is written, never replaced by a file.
TEST_F(RunnerReportPlace, TheReportReplacesTheFileAtTheEndOfItsLinksAndWritesPipesDirectly) {
    const std::string scene = Write("about.json", kAboutScene);
    ASSERT_EQ(runnerkit::Runner("run " + scene + " --quiet --json " + dir + "/expected.json", dir + "/err")
                  .exitCode,
              0)
        << Err();
    const std::string expected = ReadAll(dir + "/expected.json");
    ASSERT_EQ(expected.rfind("{\n  \"addon\"", 0), 0u);

    Write("kept.json", kEarlierReport);
    ASSERT_EQ(chmod((dir + "/kept.json").c_str(), 0640), 0);
    ASSERT_EQ(symlink("kept.json", (dir + "/link.json").c_str()), 0);
    EXPECT_EQ(Run("run " + scene + " --quiet --json " + dir + "/link.json").exitCode, 0) << Err();
    EXPECT_TRUE(fs::is_symlink(dir + "/link.json"));
    EXPECT_EQ(ReadAll(dir + "/kept.json"), expected);
    struct stat st {};
    ASSERT_EQ(stat((dir + "/kept.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    const std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string readBack;
    std::thread reader([&] { readBack = ReadAll(fifo); });
    const int exitCode = Run("run " + scene + " --quiet --json " + fifo).exitCode;
    reader.join();
    EXPECT_EQ(exitCode, 0) << Err();
    EXPECT_EQ(readBack, expected);
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe is still a pipe";

    EXPECT_EQ(Names(dir), (std::set<std::string>{"about.json", "err", "expected.json", "fifo", "kept.json",
                                                 "link.json"}));
}

// What the run reads, and a standard stream that is a file, are no output's to write over. With --quiet
// nothing else goes to the standard output, so the report may go there.
TEST_F(RunnerReportPlace, AnOutputThatIsTheAddOnOrAStandardStreamIsRefused) {
    const std::string scene = Write("about.json", kAboutScene);
    // A copy of the add-on, so that a refusal that failed would spoil only the copy.
    const std::string built = std::string(LUMRA_BUILD_DIR) + "/addons/LumraTiling_Release_AC25_INT";
    const std::string addon = dir + "/LumraTiling_Release_AC25_INT.apx";
    const std::string resources = dir + "/LumraTiling_Release_AC25_INT.rsrc";
    fs::copy_file(built + ".apx", addon);
    fs::copy_file(built + ".rsrc", resources);
    ASSERT_EQ(symlink(addon.c_str(), (dir + "/addon-link").c_str()), 0);
    const std::string addonBytes = ReadAll(addon);
    const std::string resourceBytes = ReadAll(resources);
    const std::string file = dir + "/out.txt";
    struct Case {
        std::string args;
        std::string redirections;
        std::string said;
    };
    const std::string isAddOn = ": it is the add-on being loaded";
    const Case cases[] = {
        {"--json " + addon, "", "cannot write " + addon + isAddOn},
        {"--debug " + addon, "", "cannot write " + addon + isAddOn},
        {"--quiet --json " + dir + "/addon-link", "", "cannot write " + dir + "/addon-link" + isAddOn},
        {"--json " + resources, "", "cannot write " + resources + isAddOn},
        {"--json /dev/stdout", ">" + file, "cannot write /dev/stdout: it is the standard output"},
        {"--debug " + file, ">" + file, "cannot write " + file + ": it is the standard output"},
        {"--quiet --json " + file, "2>" + file, "cannot write " + file + ": it is the standard error"},
        {"--quiet --debug /dev/stderr", "2>" + file, "cannot write /dev/stderr: it is the standard error"},
    };
    for (const Case& c : cases) {
        const std::string command = runnerkit::RunnerPath() + " run " + scene + " --addon " + addon + " " +
                                    c.args + " >" + dir + "/out 2>" + dir + "/err " + c.redirections;
        EXPECT_EQ(runnerkit::ExitCode(std::system(command.c_str())), 2) << c.args;
        const std::string said = c.redirections.rfind("2>", 0) == 0 ? ReadAll(file) : Err();
        EXPECT_EQ(said, "tiling-host: " + c.said + "\n") << c.args;
        // Compared whole but not printed: the add-on is megabytes of machine code.
        EXPECT_TRUE(ReadAll(addon) == addonBytes) << c.args << ": the add-on was written";
        EXPECT_TRUE(ReadAll(resources) == resourceBytes) << c.args << ": its resources were written";
    }

    const std::string quietToStdout = runnerkit::RunnerPath() + " run " + scene + " --addon " + addon +
                                      " --quiet --json /dev/stdout >" + file + " 2>" + dir + "/err";
    EXPECT_EQ(runnerkit::ExitCode(std::system(quietToStdout.c_str())), 0) << Err();
    EXPECT_EQ(ReadAll(file).rfind("{\n  \"addon\"", 0), 0u);
    // A terminal or /dev/null may take every output, with the account beside them.
    EXPECT_EQ(Run("run " + scene + " --addon " + addon + " --json /dev/null --debug /dev/null").exitCode, 0)
        << Err();
}

} // namespace
