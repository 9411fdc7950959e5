// Time to build one wall's body with n openings (one per metre of wall, every other one overlapped by a
// second), as the simulated host builds it when a wall's 3D model is asked for: it should grow about
// linearly with the number of openings.

#include "sim/walls/WallBody.hpp"

#include <benchmark/benchmark.h>

namespace {

constexpr double HalfPi = 1.5707963267948966;

void BM_WallBodyWithOpenings(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const double length = n + 1.0;
    API_WallType wall{};
    wall.endC = {length, 0.0};
    wall.thickness = 0.3;
    wall.offset = 0.15;
    wall.height = 3.0;
    wall.slantAlpha = wall.slantBeta = HalfPi;
    sim::WallPlan plan;
    plan.ring = {{0, -0.15}, {length, -0.15}, {length, 0.15}, {0, 0.15}};
    plan.edges = {sim::PlanEdge::Lo, sim::PlanEdge::End, sim::PlanEdge::Hi, sim::PlanEdge::Begin};
    std::vector<sim::OpeningCut> openings;
    for (int i = 0; i < n; ++i) {
        openings.push_back({0.5 + i, 0.6, 0.5 + (i % 3) * 0.3, 1.0 + (i % 5) * 0.2});
        if (i % 2 == 0)
            openings.push_back({0.9 + i, 0.4, 0.2, 0.5});
    }
    for (auto _ : state) {
        sim::Mesh3D mesh;
        benchmark::DoNotOptimize(sim::BuildWallBody(wall, plan, 0.0, openings, &mesh));
        benchmark::DoNotOptimize(mesh.PolygonCount());
    }
}

BENCHMARK(BM_WallBodyWithOpenings)->Arg(0)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
