// Time per GetSideFaces call on a wall of the simulated project with many openings and many joined walls,
// with the host's 3D requests per call beside it: one model read (3D info) for the wall and one for each
// joined wall that is not parallel to it, and one component request for every item of those models.

#include "WallData.hpp"

#include "gs/DBPrint.hpp"
#include "sim/host/SimHost.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

extern "C" GSErrCode GetExportedFuncAddrs(API_ExportedFuncs* entry);
extern "C" GSErrCode SetImportedFuncAddrs(const HostFunctionTable* table);

namespace {

constexpr double HalfPi = 1.5707963267948966;
constexpr double WallHeight = 3.0;
// Openings are windows this wide, one per metre of wall.
constexpr double OpeningWidth = 0.5;
constexpr double JoinedThickness = 0.2;

void AddWall(sim::Project& project, const std::string& id, API_Coord begin, API_Coord end, double thickness) {
    sim::Element e;
    e.id = id;
    e.record.header.typeID = API_WallID;
    e.record.header.guid = sim::Project::GuidForId(id);
    API_WallType& w = e.record.wall;
    w.begC = begin;
    w.endC = end;
    w.thickness = thickness;
    w.height = WallHeight;
    w.slantAlpha = w.slantBeta = HalfPi;
    project.Add(std::move(e));
}

void AddWindow(sim::Project& project, const std::string& id, const API_Guid& wall, double at) {
    sim::Element e;
    e.id = id;
    e.record.header.typeID = API_WindowID;
    e.record.header.guid = sim::Project::GuidForId(id);
    API_OpeningType& o = e.record.window;
    o.owner = wall;
    o.objLoc = at;
    o.width = OpeningWidth;
    o.height = 1.0;
    o.lower = 0.9;
    project.Add(std::move(e));
}

// A wall along x with `openings` windows and `joined` walls butting against its two sides in turn.
API_Guid BuildProject(sim::Project& project, int openings, int joined) {
    const double length = std::max(10.0, openings + 2.0);
    AddWall(project, "wall", {0, 0}, {length, 0}, 0.3);
    const API_Guid wall = sim::Project::GuidForId("wall");
    for (int k = 0; k < openings; ++k)
        AddWindow(project, "window" + std::to_string(k), wall, 1.0 + k);
    for (int j = 0; j < joined; ++j) {
        const double x = length * (j + 0.5) / joined;
        const double far = j % 2 == 0 ? -3.0 : 3.0;
        AddWall(project, "joined" + std::to_string(j), {x, far}, {x, 0}, JoinedThickness);
    }
    return wall;
}

void GetSideFaces(benchmark::State& state) {
    const int openings = static_cast<int>(state.range(0));
    const int joined = static_cast<int>(state.range(1));
    sim::SimHost host;
    std::string error;
    if (!host.LoadLinkedAddOn(&GetExportedFuncAddrs, &SetImportedFuncAddrs,
                              LUMRA_BUILD_DIR "/addons/LumraTiling_Release_AC25_INT.apx", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    host.Start();
    const API_Guid wall = BuildProject(host.GetProject(), openings, joined);
    host.ResetCallCounts();
    std::size_t faces = 0;
    for (auto _ : state) {
        WallData data(wall);
        const std::vector<BodyFace> result = data.GetSideFaces(0, 1, false);
        faces = result.size();
        benchmark::DoNotOptimize(result.data());
        GS::DebugOutput::Clear();
    }
    const double calls = static_cast<double>(state.iterations());
    const double infoRequests = static_cast<double>(host.CallCount(HostSlot::Get3DInfo)) / calls;
    state.counters["3DInfo/call"] = infoRequests;
    state.counters["3DComponent/call"] =
        static_cast<double>(host.CallCount(HostSlot::Get3DComponent)) / calls;
    state.counters["faces"] = static_cast<double>(faces);
    if (infoRequests != 1.0 + joined)
        state.SkipWithError("the wall's model and every joined wall's model are not read exactly once");
}

BENCHMARK(GetSideFaces)
    ->ArgNames({"openings", "joined"})
    ->ArgsProduct({{0, 10, 100}, {0, 4, 16}})
    ->Unit(benchmark::kMillisecond);

} // namespace
