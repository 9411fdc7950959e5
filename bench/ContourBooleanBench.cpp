// Time per call of the contour union and difference on inputs of a wall side's size: a face of 5 × 3
// model units with a regular grid of rectangular openings as clip contours.

#include "ContourBoolean.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double FaceWidth = 5.0;
constexpr double FaceHeight = 3.0;
// Share of a grid cell's width and height that its opening takes.
constexpr double OpeningShare = 0.6;

Contour Rectangle(double x0, double z0, double x1, double z1) {
    Contour contour{std::make_shared<LU_Vertex>(x0, 0.0, z0), std::make_shared<LU_Vertex>(x1, 0.0, z0),
                    std::make_shared<LU_Vertex>(x1, 0.0, z1), std::make_shared<LU_Vertex>(x0, 0.0, z1)};
    contour.push_back(contour.front());
    return contour;
}

std::vector<ContourSet> Face() {
    return {{Rectangle(0.0, 0.0, FaceWidth, FaceHeight)}};
}

// Openings in a grid of near-square cells, filled row by row.
std::vector<ContourSet> Openings(int count) {
    const int columns = static_cast<int>(std::ceil(std::sqrt(count * FaceWidth / FaceHeight)));
    const int rows = (count + columns - 1) / columns;
    const double cellWidth = FaceWidth / columns;
    const double cellHeight = FaceHeight / rows;
    const double marginX = cellWidth * (1.0 - OpeningShare) / 2.0;
    const double marginZ = cellHeight * (1.0 - OpeningShare) / 2.0;
    std::vector<ContourSet> openings;
    for (int i = 0; i < count; ++i) {
        const double x0 = (i % columns) * cellWidth + marginX;
        const double z0 = (i / columns) * cellHeight + marginZ;
        openings.push_back(
            {Rectangle(x0, z0, x0 + cellWidth * OpeningShare, z0 + cellHeight * OpeningShare)});
    }
    return openings;
}

void BM_SubtractContours(benchmark::State& state) {
    ContourBooleanInput input(Face());
    input.SetClip(Openings(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(input.SubtractContours());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_UniteContours(benchmark::State& state) {
    ContourBooleanInput input(Face());
    input.SetClip(Openings(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(input.UniteContours());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_SubtractContours)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UniteContours)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
