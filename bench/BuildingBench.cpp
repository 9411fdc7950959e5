// A building's worth of walls through the add-on, with the host's share of the time measured apart. The
// building (BenchBuilding.hpp): rooms with mitred corners, partitions with T junctions, a T drawn as three
// walls, a cross of four and a wall continuing a corner, doors, windows and a transom on a door.
//
// BM_TileSelectedItems: the whole "Tile selected items" road for every wall of the building: the first
// pass with one side click per wall, then the faces, tiles, parameters and links of each wall.
// BM_ElementChangeStorm: 100 user edits next to tiled walls (partitions thickened or turned in their
// joints), each with the notifications the host sends to the add-on's element observer.
// BM_ReadWallModels: every wall's 3D model read once through the add-on's model reader (3D info and every
// component of every body), in a building just opened.
// BM_OpenBuilding: the building's scene read and opened in a fresh project (all host work).
//
// A run in which the host refused a request (a "refused" journal entry) fails: it would measure walls
// that were never built.
//
// Counters: time and host calls per wall (or per edit), the peak resident memory of the process, the
// host's time (its 3D generation and its answers) and the add-on's own time, and their ratio.

#include "BenchBuilding.hpp"
#include "BenchHost.hpp"
#include "LU_Element3D.hpp"

#include "sim/scene/ScenePlayer.hpp"

#include "gs/DBPrint.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace {

using bench::Building;
using bench::WallLine;

// Where the user clicks to pick a wall's side: this far to the left of its reference line's midpoint.
constexpr double ClickDistance = 1.0;
constexpr int StormEdits = 100;

// The side clicks of the first pass, one per wall in selection order, after the settings dialog.
void QueueTilingAnswers(sim::SimHost& host, const Building& b) {
    sim::Answer settings;
    settings.dialog = "settings";
    host.GetAnswers().Push(settings);
    for (const WallLine& w : b.walls) {
        const double length = std::hypot(w.x1 - w.x0, w.y1 - w.y0);
        sim::Answer click;
        click.dialog = "point";
        click.click = API_Coord{(w.x0 + w.x1) / 2.0 - ClickDistance * (w.y1 - w.y0) / length,
                                (w.y0 + w.y1) / 2.0 + ClickDistance * (w.x1 - w.x0) / length};
        host.GetAnswers().Push(click);
    }
}

int CountTiles(sim::Project& project) {
    int tiles = 0;
    for (sim::Element* e : project.All())
        if (e->record.header.typeID == API_ObjectID)
            ++tiles;
    return tiles;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void Report(benchmark::State& state, double totalSeconds, double addOnSeconds, double items,
            double hostCalls) {
    const double hostSeconds = totalSeconds - addOnSeconds;
    state.counters["ms_per_item"] = 1000.0 * totalSeconds / items;
    state.counters["host_calls_per_item"] = hostCalls / items;
    state.counters["host_ms"] = 1000.0 * hostSeconds;
    state.counters["addon_ms"] = 1000.0 * addOnSeconds;
    state.counters["addon_to_host"] = hostSeconds > 0.0 ? addOnSeconds / hostSeconds : 0.0;
    state.counters["peak_rss_MB"] = bench::PeakRssMegabytes();
}

// Answers whether the host answered every request; a refusal fails the run with the first one named.
bool NoRefusals(benchmark::State& state, sim::SimHost& host) {
    const std::vector<sim::JournalEntry> refused = host.GetJournal().OfKind("refused");
    state.counters["refused"] = static_cast<double>(refused.size());
    if (refused.empty())
        return true;
    const sim::JournalEntry& first = refused.front();
    state.SkipWithError((std::to_string(refused.size()) +
                         " requests refused, the first: " + first.Text("request") + " of " +
                         first.Text("id") + " answered " + first.Text("error"))
                            .c_str());
    return false;
}

// Tiles every wall of a fresh building; answers false with the reason given to the state.
bool TileBuilding(benchmark::State& state, bench::BenchHost& fixture, const Building& b, double* seconds,
                  double* hostSeconds, double* hostCalls) {
    sim::SimHost& host = fixture.Host();
    std::vector<API_Guid> guids;
    for (const WallLine& w : b.walls)
        guids.push_back(fixture.Project().FindById(w.id)->record.header.guid);
    host.Select(guids);
    QueueTilingAnswers(host, b);
    host.ResetCallCounts();
    bench::HostClock::Reset();
    bool found = false;
    const auto start = std::chrono::steady_clock::now();
    host.ChooseMenuItem("Tile selected items", &found);
    *seconds = Seconds(std::chrono::steady_clock::now() - start);
    *hostSeconds = 1e-9 * static_cast<double>(bench::HostClock::Nanoseconds());
    *hostCalls = static_cast<double>(host.TotalCalls());
    GS::DebugOutput::Clear();
    if (!found) {
        state.SkipWithError("no menu command \"Tile selected items\"");
        return false;
    }
    if (!NoRefusals(state, host))
        return false;
    const int tiles = CountTiles(fixture.Project());
    state.counters["tiles"] = tiles;
    if (tiles < static_cast<int>(b.walls.size())) {
        state.SkipWithError(("only " + std::to_string(tiles) + " tiles for " +
                             std::to_string(b.walls.size()) + " walls: the road did not run through")
                                .c_str());
        return false;
    }
    return true;
}

// A fresh host with the building open; null (and the benchmark skipped with the reason) when it cannot be.
std::unique_ptr<bench::BenchHost> OpenedBuilding(benchmark::State& state, const Building& b) {
    auto fixture = std::make_unique<bench::BenchHost>();
    if (!fixture->Error().empty() || !fixture->Open(b.sceneJson)) {
        state.SkipWithError(fixture->Error().c_str());
        return nullptr;
    }
    return fixture;
}

void BM_TileSelectedItems(benchmark::State& state) {
    const Building b = bench::MakeBuilding(static_cast<int>(state.range(0)));
    double seconds = 0.0, hostSeconds = 0.0, hostCalls = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = OpenedBuilding(state, b);
        if (fixture == nullptr)
            return;
        state.ResumeTiming();
        if (!TileBuilding(state, *fixture, b, &seconds, &hostSeconds, &hostCalls))
            return;
        state.PauseTiming();
        fixture.reset();
        state.ResumeTiming();
    }
    // The command runs inside the add-on: everything but the host operations it calls is its own.
    Report(state, seconds, seconds - hostSeconds, static_cast<double>(b.walls.size()), hostCalls);
}

void BM_ElementChangeStorm(benchmark::State& state) {
    const Building b = bench::MakeBuilding(static_cast<int>(state.range(0)));
    double seconds = 0.0, addOnSeconds = 0.0, hostCalls = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = OpenedBuilding(state, b);
        double tileSeconds = 0.0, tileHostSeconds = 0.0, tileCalls = 0.0;
        if (fixture == nullptr ||
            !TileBuilding(state, *fixture, b, &tileSeconds, &tileHostSeconds, &tileCalls))
            return;
        std::vector<sim::SceneStep> edits;
        for (int i = 0; i < StormEdits; ++i)
            edits.push_back(bench::StormEdit(b, i));
        sim::SimHost& host = fixture->Host();
        bench::TimeAddOnHandlers(host);
        host.ResetCallCounts();
        bench::HostClock::Reset();
        if (!bench::TimeSteps(state, host, edits, &seconds) || !NoRefusals(state, host))
            return;
        addOnSeconds = 1e-9 * static_cast<double>(bench::HostClock::AddOnNanoseconds());
        hostCalls = static_cast<double>(host.TotalCalls());
        GS::DebugOutput::Clear();
        fixture.reset();
        state.ResumeTiming();
    }
    // The host drives the edits; the add-on works only inside the notifications it handles.
    Report(state, seconds, addOnSeconds, StormEdits, hostCalls);
}

void BM_ReadWallModels(benchmark::State& state) {
    const Building b = bench::MakeBuilding(static_cast<int>(state.range(0)));
    double seconds = 0.0, hostSeconds = 0.0, hostCalls = 0.0, bodies = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = OpenedBuilding(state, b);
        if (fixture == nullptr)
            return;
        std::vector<GS::Guid> guids;
        for (const WallLine& w : b.walls)
            guids.push_back(APIGuid2GSGuid(fixture->Project().FindById(w.id)->record.header.guid));
        sim::SimHost& host = fixture->Host();
        host.ResetCallCounts();
        bench::HostClock::Reset();
        bodies = 0.0;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (const GS::Guid& guid : guids) {
            const LU_Element3D model(guid);
            bodies += static_cast<double>(model.GetBodies().size());
        }
        seconds = Seconds(std::chrono::steady_clock::now() - start);
        state.PauseTiming();
        hostSeconds = 1e-9 * static_cast<double>(bench::HostClock::Nanoseconds());
        hostCalls = static_cast<double>(host.TotalCalls());
        if (!NoRefusals(state, host))
            return;
        fixture.reset();
        state.ResumeTiming();
    }
    if (bodies < static_cast<double>(b.walls.size())) {
        state.SkipWithError("a wall's model had no body");
        return;
    }
    state.counters["bodies"] = bodies;
    // The reader runs in the add-on: everything but the host operations it calls is its own.
    Report(state, seconds, seconds - hostSeconds, static_cast<double>(b.walls.size()), hostCalls);
}

void BM_OpenBuilding(benchmark::State& state) {
    const Building b = bench::MakeBuilding(static_cast<int>(state.range(0)));
    double seconds = 0.0;
    if (!bench::TimeOpening(state, b.sceneJson, &seconds))
        return;
    Report(state, seconds, 0.0, static_cast<double>(b.walls.size()), 0.0);
}

// One run each: a run builds, tiles and tears down a whole building.
BENCHMARK(BM_TileSelectedItems)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ElementChangeStorm)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_OpenBuilding)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ReadWallModels)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
