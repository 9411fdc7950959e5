// Opening a project whose walls crowd together (BenchCluster.hpp): any work that a new wall does on the
// walls near it grows with the number of walls; opening is all host work (reading the scene, adding the
// elements), and its time per wall should stay flat.
//
// Counters: milliseconds per wall and the process's peak resident memory.

#include "BenchCluster.hpp"
#include "BenchHost.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_OpenWallCluster(benchmark::State& state) {
    const int walls = static_cast<int>(state.range(0));
    const std::string scene = bench::MakeCluster(walls).sceneJson;
    double seconds = 0.0;
    if (!bench::TimeOpening(state, scene, &seconds))
        return;
    state.counters["ms_per_wall"] = 1000.0 * seconds / walls;
    state.counters["peak_rss_MB"] = bench::PeakRssMegabytes();
}

// One run each: a run opens the whole cluster.
BENCHMARK(BM_OpenWallCluster)
    ->Arg(200)
    ->Arg(800)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
