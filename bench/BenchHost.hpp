#ifndef BENCH_BENCHHOST_HPP
#define BENCH_BENCHHOST_HPP

// The add-on (linked into the benchmark program as the AC25 international build) loaded and started in a
// fresh simulated host, with a stopwatch on the host's side of the function table: every host operation
// the add-on calls is timed, so that a run can tell the host's work (its 3D generation and its answers)
// from the add-on's own.

#include "sim/host/SimHost.hpp"
#include "sim/scene/Scene.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// Time spent inside host operations since the last Reset. Operations that a host operation calls again
// (nested) count once, with the outer one. The undoable-command operation is not timed: it only opens
// the scope in which the add-on's own command body runs.
struct HostClock {
    static void Reset();
    static std::uint64_t Nanoseconds();
    // Time inside the add-on's element handlers (see TimeAddOnHandlers), less the host operations they
    // called.
    static std::uint64_t AddOnNanoseconds();
};

// Puts a stopwatch on the element observer and the new-element catcher that the add-on installed, for
// the work the host drives by its notifications. Handlers the add-on installs later are not timed.
void TimeAddOnHandlers(sim::SimHost& host);

class BenchHost {
public:
    // Loads and starts the linked add-on with the tiling library among the project's libraries.
    // Answers an empty error on success.
    BenchHost();
    const std::string& Error() const { return error; }

    sim::SimHost& Host() { return host; }
    sim::Project& Project() { return host.GetProject(); }

    // Opens a scene (JSON text) in the project; false with Error() set when it is refused.
    bool Open(const std::string& sceneJson);

private:
    sim::SimHost host;
    std::string error;
};

// Opens the scene (JSON text) in a fresh host once per iteration of `state`, timing the opening alone;
// `seconds` receives the last opening's time. False, with the benchmark skipped, when it is refused.
bool TimeOpening(benchmark::State& state, const std::string& sceneJson, double* seconds);

// Plays the steps in turn on the host with the benchmark's clock running (it is paused when called and
// paused again on return), `seconds` receiving their time. False, with the benchmark skipped, when a step
// cannot be played.
bool TimeSteps(benchmark::State& state, sim::SimHost& host, const std::vector<sim::SceneStep>& steps,
               double* seconds);

// Where the built add-ons, their resources and the tiling library lie.
std::string AddOnDir();

// The process's peak resident set size so far, in megabytes.
double PeakRssMegabytes();

} // namespace bench

#endif
