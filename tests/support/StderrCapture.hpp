#ifndef TESTS_STDERRCAPTURE_HPP
#define TESTS_STDERRCAPTURE_HPP

// What the code under test writes to the standard error stream (file descriptor 2) while the object lives,
// as the runner captures it: into a scratch file, read back line by line.

#include "sim/scene/StderrCapture.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace testkit {

using StderrCapture = sim::StderrCapture;

// Keeps every request of the test program on this machine: a request to any other host goes to a proxy
// address on the loopback interface where nothing listens, so it fails at once. Requests to 127.0.0.1
// go straight to the tests' own servers.
inline void KeepRequestsOnLoopback() {
    for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "HTTPS_PROXY", "ALL_PROXY"})
        setenv(name, "http://127.0.0.1:9", 1);
    setenv("no_proxy", "127.0.0.1", 1);
    setenv("NO_PROXY", "127.0.0.1", 1);
}

} // namespace testkit

#endif
