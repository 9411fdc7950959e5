#include "Interruption.hpp"

#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>

namespace runner {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A run makes at most two such files (the report's new text, a debug file that is not started yet); the
// list is fixed so that the handler reads it without allocating.
constexpr int kPlaces = 4;
char gPaths[kPlaces][PATH_MAX];
volatile sig_atomic_t gListed[kPlaces];

extern "C" void StopHandler(int signalNumber) {
    const int savedErrno = errno;
    for (int i = 0; i < kPlaces; ++i)
        if (gListed[i] != 0)
            unlink(gPaths[i]);
    // The default action ends the process as the signal says; the signal is held while the handler runs,
    // so it ends the run as soon as the handler returns.
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
    errno = savedErrno;
}

sigset_t StopSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signalNumber : kStopSignals)
        sigaddset(&set, signalNumber);
    return set;
}

} // namespace

void HandleInterruptions() {
    signal(SIGPIPE, SIG_IGN);
    struct sigaction action {};
    action.sa_handler = StopHandler;
    action.sa_mask = StopSignalSet(); // one handler at a time
    for (int signalNumber : kStopSignals) {
        struct sigaction current {};
        if (sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
            continue;
        sigaction(signalNumber, &action, nullptr);
    }
}

InterruptionsHeld::InterruptionsHeld() {
    const sigset_t held = StopSignalSet();
    sigprocmask(SIG_BLOCK, &held, &before);
}

InterruptionsHeld::~InterruptionsHeld() {
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

int RemoveOnInterruption(const std::string& path) {
    if (path.empty() || path.size() >= PATH_MAX)
        return -1;
    InterruptionsHeld held;
    for (int i = 0; i < kPlaces; ++i) {
        if (gListed[i] != 0)
            continue;
        std::memcpy(gPaths[i], path.c_str(), path.size() + 1);
        gListed[i] = 1;
        return i;
    }
    return -1;
}

void KeepOnInterruption(int place) {
    if (place >= 0 && place < kPlaces)
        gListed[place] = 0;
}

} // namespace runner
