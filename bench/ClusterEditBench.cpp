// User edits inside a crowded cluster of walls (BenchCluster.hpp), each played as a script's edit step
// is: the record changes, the host works out which other walls change with it (their footprints, outlines
// and relation lists before and after) and tells the add-on. Every wall's answers were asked for before
// the edits, as an add-on that read each wall's relation data leaves them, so an edit also drops the
// answers it spoils. The add-on watches none of the walls: the time is the host's own.
//
// Counters: milliseconds per edit (ms_per_item) and the walls told of an edit besides the edited one, on
// average (told_per_item; it must not move when the host's work gets faster).

#include "BenchCluster.hpp"
#include "BenchHost.hpp"

#include "sim/cache/ModelCache.hpp"
#include "sim/host/SimHost.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int ClusterEdits = 20;

// Asks the model for every wall's footprint and relation lists.
void AskEveryWall(sim::SimHost& host) {
    for (sim::Element* e : host.GetProject().All())
        if (e->record.header.typeID == API_WallID) {
            host.GetModel().Plan(e->record.header.guid);
            host.GetModel().Connections(e->record.header.guid);
        }
}

void BM_EditInWallCluster(benchmark::State& state) {
    const bench::Cluster cluster = bench::MakeCluster(static_cast<int>(state.range(0)));
    const std::vector<sim::SceneStep> edits = bench::ClusterEdits(cluster, ClusterEdits);
    double seconds = 0.0, told = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<bench::BenchHost>();
        if (!fixture->Error().empty() || !fixture->Open(cluster.sceneJson)) {
            state.SkipWithError(fixture->Error().c_str());
            return;
        }
        sim::SimHost& host = fixture->Host();
        AskEveryWall(host);
        const sim::SimHost::ChangedWithFn changedWith = host.changedWith;
        told = 0.0;
        host.changedWith = [&](const API_Guid& guid, const sim::Element* before) {
            std::vector<API_Guid> changed = changedWith(guid, before);
            told += static_cast<double>(changed.size());
            return changed;
        };
        if (!bench::TimeSteps(state, host, edits, &seconds))
            return;
        fixture.reset();
        state.ResumeTiming();
    }
    state.counters["ms_per_item"] = 1000.0 * seconds / static_cast<double>(edits.size());
    state.counters["told_per_item"] = told / static_cast<double>(edits.size());
}

// One run each: a run opens the cluster and plays every edit.
BENCHMARK(BM_EditInWallCluster)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
