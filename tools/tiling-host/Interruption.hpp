#ifndef TOOLS_TILING_HOST_INTERRUPTION_HPP
#define TOOLS_TILING_HOST_INTERRUPTION_HPP

// A run stopped from outside (Ctrl-C, kill, a closed terminal) ends as the signal says, and leaves none of
// the files it made half: the report being written beside its path, an output made for a run that has
// not started yet. The handler does only that: it removes them and raises the signal again with its
// default action, so that whoever started the run sees how it ended.

#include <csignal>
#include <string>

namespace runner {

// Installs the handler for SIGINT, SIGTERM and SIGHUP, except for a signal that the runner was started
// with ignored (nohup, a background job), and ignores SIGPIPE: a standard output closed under the runner
// is a write that fails, which the runner reports after it has finished its files.
void HandleInterruptions();

// While one lives, the stop signals wait. A file is made and put on the list, or renamed and taken off
// it, as one step, so that no signal finds it made but not listed.
class InterruptionsHeld {
public:
    InterruptionsHeld();
    ~InterruptionsHeld();
    InterruptionsHeld(const InterruptionsHeld&) = delete;
    InterruptionsHeld& operator=(const InterruptionsHeld&) = delete;

private:
    sigset_t before;
};

// Puts a file on the list of those removed if a stop signal ends the run; answers its place on the list,
// or -1 if the list is full or the path too long for it (the file is then left behind by a signal).
int RemoveOnInterruption(const std::string& path);
// Takes the file at that place off the list (nothing for -1).
void KeepOnInterruption(int place);

} // namespace runner

#endif
