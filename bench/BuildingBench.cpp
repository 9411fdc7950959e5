// A building's worth of walls through the add-on, with the host's share of the time measured apart.
//
// The building: rooms of four walls joined at their corners (mitred junctions), each split by a partition
// wall whose ends stand in the long walls (two T junctions), with a door in the south wall and a window in
// the north wall. Five walls per room, laid out on a grid far enough apart that rooms do not touch.
//
// BM_TileSelectedItems: the whole "Tile selected items" road for every wall of the building: the first
// pass with one side click per wall, then the faces, tiles, parameters and links of each wall.
// BM_ElementChangeStorm: 100 user edits next to tiled walls (each partition moved a little), each with the
// notifications the host sends to the add-on's element observer.
// BM_ReadWallModels: every wall's 3D model read once through the add-on's model reader (3D info and every
// component of every body), in a building just opened.
// BM_OpenBuilding: the building's scene read and opened in a fresh project (all host work).
//
// Counters: time and host calls per wall (or per edit), the peak resident memory of the process, the
// host's time (its 3D generation and its answers) and the add-on's own time, and their ratio.

#include "BenchHost.hpp"
#include "LU_Element3D.hpp"

#include "sim/ScenePlayer.hpp"

#include "gs/DBPrint.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int WallsPerRoom = 5;
constexpr double RoomWidth = 5.0;
constexpr double RoomDepth = 4.0;
// Grid pitch of the rooms: wide enough that no two rooms meet.
constexpr double PitchX = 8.0;
constexpr double PitchY = 7.0;
constexpr int RoomsPerRow = 20;
// Where the user clicks to pick a wall's side: this far to the left of its reference line's midpoint.
constexpr double ClickDistance = 1.0;
constexpr int StormEdits = 100;
// How far each edit of the storm moves a partition.
constexpr double StormStep = 0.05;

struct WallLine {
    std::string id;
    double x0, y0, x1, y1;
};

struct Building {
    std::string sceneJson;
    std::vector<WallLine> walls; // in selection order
    std::vector<std::string> partitions;
};

std::string Point(double x, double y) {
    std::ostringstream out;
    out.precision(17);
    out << "[" << x << ", " << y << "]";
    return out.str();
}

Building MakeBuilding(int wallCount) {
    Building b;
    std::ostringstream elements;
    const int rooms = (wallCount + WallsPerRoom - 1) / WallsPerRoom;
    for (int r = 0; r < rooms; ++r) {
        const double ox = (r % RoomsPerRow) * PitchX;
        const double oy = (r / RoomsPerRow) * PitchY;
        const std::string n = std::to_string(r);
        const double px = ox + RoomWidth / 2.0;
        const WallLine lines[WallsPerRoom] = {
            {"s" + n, ox, oy, ox + RoomWidth, oy},
            {"e" + n, ox + RoomWidth, oy, ox + RoomWidth, oy + RoomDepth},
            {"n" + n, ox + RoomWidth, oy + RoomDepth, ox, oy + RoomDepth},
            {"w" + n, ox, oy + RoomDepth, ox, oy},
            {"p" + n, px, oy, px, oy + RoomDepth},
        };
        for (const WallLine& w : lines) {
            elements << (b.walls.empty() ? "" : ",\n") << R"({"id": ")" << w.id
                     << R"(", "type": "wall", "thickness": 0.3, "begin": )" << Point(w.x0, w.y0)
                     << ", \"end\": " << Point(w.x1, w.y1) << "}";
            b.walls.push_back(w);
        }
        b.partitions.push_back("p" + n);
        elements << R"(, {"id": "d)" << n << R"(", "type": "door", "wall": "s)" << n
                 << R"(", "at": 0.6, "width": 0.9, "height": 2.1})";
        elements << R"(, {"id": "win)" << n << R"(", "type": "window", "wall": "n)" << n
                 << R"(", "at": 3.2, "width": 1.2, "height": 1.0, "sill": 0.9})";
    }
    b.walls.resize(static_cast<std::size_t>(wallCount));
    b.sceneJson = "{\"elements\": [" + elements.str() + "]}";
    return b;
}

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

void BM_TileSelectedItems(benchmark::State& state) {
    const Building b = MakeBuilding(static_cast<int>(state.range(0)));
    double seconds = 0.0, hostSeconds = 0.0, hostCalls = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<bench::BenchHost>();
        if (!fixture->Error().empty() || !fixture->Open(b.sceneJson)) {
            state.SkipWithError(fixture->Error().c_str());
            return;
        }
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

sim::SceneStep MovePartition(const Building& b, const std::string& id, double dx) {
    for (const WallLine& w : b.walls) {
        if (w.id != id)
            continue;
        sim::SceneStep step;
        step.action = "edit";
        step.id = id;
        step.place = "storm";
        step.fields["begin"] =
            picojson::value(picojson::array{picojson::value(w.x0 + dx), picojson::value(w.y0)});
        step.fields["end"] =
            picojson::value(picojson::array{picojson::value(w.x1 + dx), picojson::value(w.y1)});
        return step;
    }
    return sim::SceneStep{};
}

void BM_ElementChangeStorm(benchmark::State& state) {
    const Building b = MakeBuilding(static_cast<int>(state.range(0)));
    double seconds = 0.0, addOnSeconds = 0.0, hostCalls = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<bench::BenchHost>();
        double tileSeconds = 0.0, tileHostSeconds = 0.0, tileCalls = 0.0;
        if (!fixture->Error().empty() || !fixture->Open(b.sceneJson) ||
            !TileBuilding(state, *fixture, b, &tileSeconds, &tileHostSeconds, &tileCalls)) {
            if (!fixture->Error().empty())
                state.SkipWithError(fixture->Error().c_str());
            return;
        }
        std::vector<sim::SceneStep> edits;
        for (int i = 0; i < StormEdits; ++i) {
            const std::string& id = b.partitions[static_cast<std::size_t>(i) % b.partitions.size()];
            const double dx = StormStep * (1 + i / static_cast<int>(b.partitions.size()));
            edits.push_back(MovePartition(b, id, dx));
        }
        sim::SimHost& host = fixture->Host();
        bench::TimeAddOnHandlers(host);
        host.ResetCallCounts();
        bench::HostClock::Reset();
        std::string error;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (const sim::SceneStep& step : edits)
            if (!sim::PlayStep(host, step, &error)) {
                state.SkipWithError(error.c_str());
                return;
            }
        seconds = Seconds(std::chrono::steady_clock::now() - start);
        state.PauseTiming();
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
    const Building b = MakeBuilding(static_cast<int>(state.range(0)));
    double seconds = 0.0, hostSeconds = 0.0, hostCalls = 0.0, bodies = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<bench::BenchHost>();
        if (!fixture->Error().empty() || !fixture->Open(b.sceneJson)) {
            state.SkipWithError(fixture->Error().c_str());
            return;
        }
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
    const Building b = MakeBuilding(static_cast<int>(state.range(0)));
    double seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<bench::BenchHost>();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const bool opened = fixture->Error().empty() && fixture->Open(b.sceneJson);
        seconds = Seconds(std::chrono::steady_clock::now() - start);
        if (!opened) {
            state.SkipWithError(fixture->Error().c_str());
            return;
        }
        state.PauseTiming();
        fixture.reset();
        state.ResumeTiming();
    }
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
