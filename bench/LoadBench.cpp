// Opening a project whose walls crowd together: walls between random pairs of 20 points in a 20 m
// square (seeded, so every run opens the same project). Nearly every wall's drawn bounds meet nearly every
// other's, so any work that a new wall does on the walls near it grows with the number of walls; opening
// is all host work (reading the scene, adding the elements), and its time per wall should stay flat.
//
// Counters: milliseconds per wall and the process's peak resident memory.

#include "BenchHost.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int ClusterPoints = 20;
constexpr double ClusterSide = 20.0;
constexpr std::uint32_t ClusterSeed = 20261213;

// A coordinate in [0, side) from the generator's raw output (the same on every standard library, unlike
// the distributions), rounded to millimetres so that the scene text is short and exact.
double Coordinate(std::mt19937& rng) {
    const double unit = static_cast<double>(rng()) / 4294967296.0;
    return static_cast<double>(static_cast<long>(unit * ClusterSide * 1000.0)) / 1000.0;
}

// The scene of `walls` walls, each between two different points of the cluster.
std::string ClusterScene(int walls) {
    std::mt19937 rng(ClusterSeed);
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < ClusterPoints; ++i) {
        const double x = Coordinate(rng);
        points.emplace_back(x, Coordinate(rng));
    }
    std::ostringstream elements;
    elements.precision(17);
    for (int i = 0; i < walls; ++i) {
        const std::size_t a = rng() % ClusterPoints;
        std::size_t b = rng() % (ClusterPoints - 1);
        if (b >= a)
            ++b;
        elements << (i == 0 ? "" : ",\n") << "{\"id\": \"w" << i << "\", \"type\": \"wall\", \"begin\": ["
                 << points[a].first << ", " << points[a].second << "], \"end\": [" << points[b].first << ", "
                 << points[b].second << "]}";
    }
    return "{\"elements\": [" + elements.str() + "]}";
}

void BM_OpenWallCluster(benchmark::State& state) {
    const int walls = static_cast<int>(state.range(0));
    const std::string scene = ClusterScene(walls);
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
