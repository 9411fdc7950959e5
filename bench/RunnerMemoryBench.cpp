// The runner's memory over a long run: the built tiling-host plays a tiled room and then a number of user
// edits of one of its walls (each edit updates the tiles, reading the walls' 3D models again), in a child
// process of its own, so that its peak resident memory is its own and not this program's.
//
// BM_RunnerEdits/EDITS/DEBUG: EDITS edits; DEBUG 1 writes the debug output to a file (--debug), 0 does not.
// Counters: peak_rss_MB (the child's peak resident memory), debug_MB (the debug file's size).
// A long run should take about the memory of a short one: the runner keeps no text per edit.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// A room of four walls, its four inner sides tiled, then `edits` edits moving the south wall's begin point
// out and back.
std::string TiledRoomScene(int edits) {
    std::string scene = R"({"libraries": ["lumra_Tiling"], "elements": [
      {"id": "south", "type": "wall", "begin": [0, 0], "end": [5, 0]},
      {"id": "east", "type": "wall", "begin": [5, 0], "end": [5, 4]},
      {"id": "north", "type": "wall", "begin": [5, 4], "end": [0, 4]},
      {"id": "west", "type": "wall", "begin": [0, 4], "end": [0, 0]}],
     "script": [{"do": "select", "ids": ["south", "east", "north", "west"]},
      {"do": "menu", "item": "Tile selected items", "answers": [{"dialog": "settings", "ok": true},
        {"dialog": "point", "click": [2.5, 0.6]}, {"dialog": "point", "click": [4.5, 2.0]},
        {"dialog": "point", "click": [2.5, 3.5]}, {"dialog": "point", "click": [0.5, 2.0]},
        {"dialog": "settings", "ok": true}]})";
    for (int i = 0; i < edits; ++i)
        scene += i % 2 == 0 ? R"(, {"do": "edit", "id": "south", "set": {"begin": [-1, 0]}})"
                            : R"(, {"do": "edit", "id": "south", "set": {"begin": [0, 0]}})";
    return scene + "]}";
}

struct ChildRun {
    int exitCode = -1;
    double peakRssMB = 0;
};

// Runs the runner with the arguments, its output thrown away, and reads its own peak resident memory.
ChildRun RunRunner(const std::vector<std::string>& args) {
    const std::string program = std::string(LUMRA_BUILD_DIR) + "/bin/tiling-host";
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    ChildRun run;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakRssMB = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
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
    if (run.exitCode != 0) {
        state.SkipWithError("the runner did not play the scene");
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
