// The runner's memory over a long run: the built tiling-host plays a tiled room and then a number of user
// edits of one of its walls (each edit updates the tiles, reading the walls' 3D models again), in a child
// process of its own, so that its peak resident memory is its own and not this program's.
//
// BM_RunnerEdits/EDITS/DEBUG: EDITS edits; DEBUG 1 writes the debug output to a file (--debug), 0 does not.
// Counters: peak_rss_MB (the child's peak resident memory), debug_MB (the debug file's size).
// A long run should take about the memory of a short one: the runner keeps no text per edit.

#include "TiledRoomScene.hpp"

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using testkit::TiledRoomScene;

struct ChildRun {
    int exitCode = -1;
    double peakRssMB = 0;
    std::string error;
};

// The peak resident memory of a stopped process's current memory image (VmHWM), in megabytes; 0 when it
// cannot be read.
double PeakOfImage(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0; // kilobytes
    return 0;
}

// Runs the runner with the arguments, its output thrown away, and reads its own peak resident memory.
// The peak that wait4 answers is no good here: a child starts from its parent's memory (a forked copy, or
// the parent's very image when spawned), so it would answer at least what this program holds. Traced, the
// runner stops as it exits with its memory image still in place, whose high-water mark counts from the
// exec of the runner alone.
ChildRun RunRunner(const std::vector<std::string>& args) {
    const std::string program = std::string(LUMRA_BUILD_DIR) + "/bin/tiling-host";
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ChildRun run;
    const pid_t pid = fork();
    if (pid < 0) {
        run.error = "cannot start the runner";
        return run;
    }
    if (pid == 0) {
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        // Stops with SIGTRAP once the runner's image is in place.
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) == 0)
            execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) {
        run.error = "the runner could not be traced";
        return run;
    }
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
    ptrace(PTRACE_CONT, pid, nullptr, nullptr);
    while (waitpid(pid, &status, 0) == pid) {
        if (WIFEXITED(status)) {
            run.exitCode = WEXITSTATUS(status);
            break;
        }
        if (WIFSIGNALED(status))
            break;
        int signal = WSTOPSIG(status);
        if (signal == SIGTRAP && (status >> 16) == PTRACE_EVENT_EXIT) {
            run.peakRssMB = PeakOfImage(pid);
            signal = 0;
        }
        ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<std::intptr_t>(signal)));
    }
    return run;
}

void BM_RunnerEdits(benchmark::State& state) {
    const int edits = static_cast<int>(state.range(0));
    const bool debug = state.range(1) != 0;
    char folder[] = "/tmp/lumra-runner-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string dir = folder;
    const std::string scene = dir + "/room.json";
    std::ofstream(scene) << TiledRoomScene(edits);
    std::vector<std::string> args{"run", scene, "--quiet"};
    if (debug)
        args.insert(args.end(), {"--debug", dir + "/debug.txt"});
    ChildRun run;
    for (auto _ : state)
        run = RunRunner(args);
    struct stat st {};
    const double debugMB =
        stat((dir + "/debug.txt").c_str(), &st) == 0 ? static_cast<double>(st.st_size) / 1048576.0 : 0;
    std::remove(scene.c_str());
    std::remove((dir + "/debug.txt").c_str());
    rmdir(dir.c_str());
    if (!run.error.empty() || run.exitCode != 0) {
        state.SkipWithError(run.error.empty() ? "the runner did not play the scene" : run.error.c_str());
        return;
    }
    state.counters["peak_rss_MB"] = run.peakRssMB;
    state.counters["debug_MB"] = debugMB;
}

BENCHMARK(BM_RunnerEdits)
    ->ArgsProduct({{200, 2000}, {0, 1}})
    ->ArgNames({"edits", "debug"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
