/*
 * Puts a stopwatch on every host operation the add-on calls, and separately times the add-on's
 * element handlers. The BenchHost constructor passes SetImportedTimed to LoadLinkedAddOn. It saves
 * the host's slots in gHostSlots and gives the add-on a table of Timed Call trampolines. Stopwatch
 * adds to gHostNanoseconds. TimedHandler subtracts that growth from a handler's span to fill
 * gAddOnNanoseconds, and HostClock reads and clears both totals. TimeOpening and TimeSteps run the
 * benchmark clock around an opening or a list of played steps.
 */
#include "BenchHost.hpp"

#include "api/HostTable.hpp"
#include "sim/scene/ScenePlayer.hpp"

#include <sys/resource.h>

#include <chrono>
#include <cstddef>
#include <memory>

extern "C" GSErrCode GetExportedFuncAddrs(API_ExportedFuncs* entry);
extern "C" GSErrCode SetImportedFuncAddrs(const HostFunctionTable* table);

namespace bench {

namespace {

// The host's own operations, as the host handed them over; the add-on gets the timed ones instead.
void* gHostSlots[static_cast<std::size_t>(HostSlot::Count)] = {};
std::uint64_t gHostNanoseconds = 0;
std::uint64_t gAddOnNanoseconds = 0;
// Depth of nested Stopwatches; only the outermost one adds time.
int gDepth = 0;
APIElementEventHandlerProc gObserver = nullptr;
APIElementEventHandlerProc gCatcher = nullptr;

std::uint64_t Now() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

// Times the outermost host operation on the stack.
class Stopwatch {
public:
    // Only the outermost watch records a start time. If host operation A calls B through the
    // table, depth goes 0→1→2. B's destructor leaves depth at 1 and adds nothing, and A's
    // destructor adds the whole span.
    Stopwatch() : start(gDepth++ == 0 ? Now() : 0) {}
    ~Stopwatch() {
        if (--gDepth == 0)
            gHostNanoseconds += Now() - start;
    }
    Stopwatch(const Stopwatch&) = delete;
    Stopwatch& operator=(const Stopwatch&) = delete;

private:
    std::uint64_t start;
};

// The specialisation on a function-pointer type recovers R and Args, so Call has the slot's exact
// signature and can replace the slot in the table.
template <HostSlot slot, typename Fn> struct Timed;
template <HostSlot slot, typename R, typename... Args> struct Timed<slot, R (*)(Args...)> {
    static R Call(Args... args) {
        auto original = reinterpret_cast<R (*)(Args...)>(gHostSlots[static_cast<std::size_t>(slot)]);
        // Called without a watch, so the add-on's command body inside it is not counted as host
        // time; host operations it calls are still timed.
        if (slot == HostSlot::UndoableCommand)
            return original(args...);
        Stopwatch watch;
        return original(args...);
    }
};

// Takes the host's table, keeps its operations and hands the add-on a table of timed ones. An empty
// slot stays empty, so the add-on still sees the operations the host does not provide.
GSErrCode SetImportedTimed(const HostFunctionTable* table) {
    // A null table is passed straight through, and the saved slots are left as they were.
    if (table == nullptr)
        return SetImportedFuncAddrs(table);
    HostFunctionTable timed = *table;
    for (std::size_t i = 0; i < static_cast<std::size_t>(HostSlot::Count); ++i)
        gHostSlots[i] = table->slots[i];
#define LUMRA_TIME_SLOT(name, ret, params)                                                                   \
    if (timed.slots[static_cast<std::size_t>(HostSlot::name)] != nullptr)                                    \
        timed.slots[static_cast<std::size_t>(HostSlot::name)] =                                              \
            reinterpret_cast<void*>(&Timed<HostSlot::name, HostSlotTypes::name>::Call);
    LUMRA_HOST_SLOTS(LUMRA_TIME_SLOT)
#undef LUMRA_TIME_SLOT
    return SetImportedFuncAddrs(&timed);
}

GSErrCode TimedHandler(APIElementEventHandlerProc handler, const API_NotifyElementType* event) {
    const std::uint64_t start = Now();
    const std::uint64_t hostBefore = gHostNanoseconds;
    const GSErrCode err = handler(event);
    // The handler's own time: a 10 ms call whose host operations took 7 ms adds 3 ms.
    gAddOnNanoseconds += (Now() - start) - (gHostNanoseconds - hostBefore);
    return err;
}

GSErrCode TimedObserver(const API_NotifyElementType* event) {
    return TimedHandler(gObserver, event);
}
GSErrCode TimedCatcher(const API_NotifyElementType* event) {
    return TimedHandler(gCatcher, event);
}

} // namespace

void HostClock::Reset() {
    gHostNanoseconds = 0;
    gAddOnNanoseconds = 0;
}
std::uint64_t HostClock::Nanoseconds() {
    return gHostNanoseconds;
}
std::uint64_t HostClock::AddOnNanoseconds() {
    return gAddOnNanoseconds;
}

void TimeAddOnHandlers(sim::SimHost& host) {
    // Comparing with the trampoline keeps a second call from storing TimedObserver in gObserver,
    // which would make it call itself.
    if (host.elementObserver != nullptr && host.elementObserver != &TimedObserver) {
        gObserver = host.elementObserver;
        host.elementObserver = &TimedObserver;
    }
    if (host.newElementCatcher != nullptr && host.newElementCatcher != &TimedCatcher) {
        gCatcher = host.newElementCatcher;
        host.newElementCatcher = &TimedCatcher;
    }
}

std::string AddOnDir() {
    return std::string(LUMRA_BUILD_DIR) + "/addons";
}

BenchHost::BenchHost() {
    const std::string path = AddOnDir() + "/LumraTiling_Release_AC25_INT.apx";
    if (!host.LoadLinkedAddOn(&GetExportedFuncAddrs, &SetImportedTimed, path, &error))
        return;
    // A result of zero or less counts as no library loaded.
    if (host.GetProject().LoadLibraryFolder(AddOnDir() + "/lumra_Tiling", nullptr) <= 0) {
        error = "no tiling library in " + AddOnDir();
        return;
    }
    const sim::SimHost::StartResult started = host.Start();
    // error stays empty only if loading, the library and initialisation all succeeded.
    if (started.initialize != NoError)
        error = "the add-on did not start";
}

bool BenchHost::Open(const std::string& sceneJson) {
    sim::Scene scene;
    if (!sim::ParseScene(sceneJson, "bench", &scene, &error))
        return false;
    return sim::OpenSceneProject(scene, host, AddOnDir(), &error);
}

bool TimeOpening(benchmark::State& state, const std::string& sceneJson, double* seconds) {
    for (auto _ : state) {
        // Building and starting the fixture is left out of the time, as is its teardown below.
        state.PauseTiming();
        auto fixture = std::make_unique<BenchHost>();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const bool opened = fixture->Error().empty() && fixture->Open(sceneJson);
        *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!opened) {
            state.SkipWithError(fixture->Error().c_str());
            return false;
        }
        state.PauseTiming();
        fixture.reset();
        state.ResumeTiming();
    }
    return true;
}

bool TimeSteps(benchmark::State& state, sim::SimHost& host, const std::vector<sim::SceneStep>& steps,
               double* seconds) {
    std::string error;
    // Expects the clock to be paused on entry; each exit pauses it again, including the failure
    // path.
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    for (const sim::SceneStep& step : steps)
        if (!sim::PlayStep(host, step, &error)) {
            state.PauseTiming();
            state.SkipWithError(error.c_str());
            return false;
        }
    *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    return true;
}

double PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

} // namespace bench
