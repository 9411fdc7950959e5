// "Tile selected items" on buildings of 10, 100 and 1,000 walls, every wall tiled on one side in one
// command: time per wall and host calls per wall. The walls form rooms of four, 4 x 3 model units, set
// apart on a grid, so every wall meets two others at its ends; the last walls that make no full room
// stand alone.

#include "sim/host/SimHost.hpp"
#include "sim/scene/Scene.hpp"

#include "api/HostFunctions.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

extern "C" GSErrCode GetExportedFuncAddrs(API_ExportedFuncs* entry);
extern "C" GSErrCode SetImportedFuncAddrs(const HostFunctionTable* table);

namespace {

constexpr double RoomWidth = 4.0;
constexpr double RoomDepth = 3.0;
constexpr double RoomSpacing = 6.0;
constexpr int RoomsPerRow = 10;
// How far inside a room the user clicks next to a wall.
constexpr double ClickInset = 0.5;
constexpr Int16 TileCommand = 4;

struct Wall {
    API_Coord begin;
    API_Coord end;
};

// Counter-clockwise rooms: the inside of each wall lies on its left.
std::vector<Wall> Building(int wallCount) {
    std::vector<Wall> walls;
    for (int room = 0; static_cast<int>(walls.size()) < wallCount; ++room) {
        const double x = (room % RoomsPerRow) * RoomSpacing;
        const double y = (room / RoomsPerRow) * RoomSpacing;
        const API_Coord corners[] = {
            {x, y}, {x + RoomWidth, y}, {x + RoomWidth, y + RoomDepth}, {x, y + RoomDepth}};
        for (int k = 0; k < 4 && static_cast<int>(walls.size()) < wallCount; ++k)
            walls.push_back(Wall{corners[k], corners[(k + 1) % 4]});
    }
    return walls;
}

API_Coord InsideClick(const Wall& wall) {
    const double dx = wall.end.x - wall.begin.x, dy = wall.end.y - wall.begin.y;
    const double length = std::hypot(dx, dy);
    return API_Coord{(wall.begin.x + wall.end.x) / 2 - dy / length * ClickInset,
                     (wall.begin.y + wall.end.y) / 2 + dx / length * ClickInset};
}

std::string Point(const API_Coord& p) {
    return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + "]";
}

// A started project holding the building, every wall selected and the user's answers queued.
bool OpenBuilding(sim::SimHost& host, const std::vector<Wall>& walls) {
    const std::string addOnDir = std::string(LUMRA_BUILD_DIR) + "/addons";
    std::string error;
    if (!host.LoadLinkedAddOn(&GetExportedFuncAddrs, &SetImportedFuncAddrs,
                              addOnDir + "/LumraTiling_Release_AC25_INT.apx", &error) ||
        host.GetProject().LoadLibraryFolder(addOnDir + "/lumra_Tiling", nullptr) <= 0)
        return false;
    host.Start();
    std::vector<API_Guid> selection;
    for (std::size_t i = 0; i < walls.size(); ++i) {
        picojson::value v;
        picojson::parse(v, R"({"id": "w)" + std::to_string(i) + R"(", "type": "wall", "begin": )" +
                               Point(walls[i].begin) + R"(, "end": )" + Point(walls[i].end) + "}");
        sim::Element e;
        if (!sim::MakeElement(v.get<picojson::object>(), host.GetProject(), "wall", &e, &error))
            return false;
        selection.push_back(host.GetProject().Add(std::move(e)).record.header.guid);
    }
    host.Select(selection);
    sim::Answer settings;
    settings.dialog = "settings";
    host.GetAnswers().Push(settings);
    for (const Wall& wall : walls) {
        sim::Answer click;
        click.dialog = "point";
        click.click = InsideClick(wall);
        host.GetAnswers().Push(click);
    }
    return true;
}

std::size_t TileCount(sim::SimHost& host) {
    std::size_t tiles = 0;
    for (const sim::Element* e : host.GetProject().All())
        tiles += e->id.rfind("tile-", 0) == 0 ? 1 : 0;
    return tiles;
}

void BM_TileBuilding(benchmark::State& state) {
    const int wallCount = static_cast<int>(state.range(0));
    const std::vector<Wall> walls = Building(wallCount);
    double seconds = 0.0;
    double calls = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            sim::SimHost host;
            if (!OpenBuilding(host, walls)) {
                state.SkipWithError("the add-on or the tiling library cannot be loaded");
                break;
            }
            host.ResetCallCounts();
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            host.ChooseMenuItem(TileCommand);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.PauseTiming();
            calls += static_cast<double>(host.TotalCalls());
            if (TileCount(host) < walls.size()) {
                state.SkipWithError("not every wall was tiled");
                break;
            }
        }
        state.ResumeTiming();
    }
    const double perWall = static_cast<double>(state.iterations()) * wallCount;
    state.counters["walls"] = wallCount;
    state.counters["ms_per_wall"] = perWall > 0 ? seconds * 1000.0 / perWall : 0.0;
    state.counters["host_calls_per_wall"] = perWall > 0 ? calls / perWall : 0.0;
}

BENCHMARK(BM_TileBuilding)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
