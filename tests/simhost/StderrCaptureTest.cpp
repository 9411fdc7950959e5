// The capture of the standard error stream: the add-on's lines are read back, and a sanitizer's report,
// which ends the process, goes to the stream the capture replaced instead of dying with the scratch file.

#include "StderrCapture.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace {

TEST(StderrCapture, ReadsBackTheLinesWritten) {
    std::vector<std::string> lines;
    {
        testkit::StderrCapture capture;
        std::fprintf(stderr, "first\n\nlast without an end");
        lines = capture.Lines();
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "", "last without an end"}));
}

#ifdef LUMRA_SANITIZED

void OverrunTheHeapWhileCaptured() {
    testkit::StderrCapture capture;
    volatile std::size_t size = 4; // unknown to the compiler, which would refuse the overrun
    volatile char* block = new char[size];
    block[size] = 1;
    delete[] block;
}

void OverflowASignedIntWhileCaptured() {
    testkit::StderrCapture capture;
    volatile int big = INT_MAX;
    volatile int sum = big + 1;
    (void)sum;
}

struct Fault {
    const char* name;
    void (*run)();
    const char* report; // what the sanitizer's report says
};

// One fault per runtime: g++ links the address and the undefined-behaviour sanitizers separately.
const Fault kFaults[] = {{"heap overrun", &OverrunTheHeapWhileCaptured, "heap-buffer-overflow"},
                         {"signed overflow", &OverflowASignedIntWhileCaptured, "signed integer overflow"}};

TEST(StderrCapture, SanitizerReportsReachTheStreamItReplaced) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Fault& fault : kFaults) {
        SCOPED_TRACE(fault.name);
        EXPECT_DEATH(fault.run(), fault.report);
    }
}

#else

TEST(StderrCapture, SanitizerReportsReachTheStreamItReplaced) {
    GTEST_SKIP() << "a build without sanitizers writes no reports";
}

#endif

} // namespace
