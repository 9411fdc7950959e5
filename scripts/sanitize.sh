#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ (or
# $ASAN_BUILD_DIR), warnings as errors, with the standard library's own checks (_GLIBCXX_ASSERTIONS), and
# runs every test there. Any finding fails the run: undefined behaviour stops the test (the build passes
# -fno-sanitize-recover), and LeakSanitizer checks each test program at its exit. An abort (a failed
# library check) gets a report with its stack like any other finding (handle_abort). Reports reach the
# terminal even while the runner captures the add-on's standard error (sim/scene/StderrCapture.hpp).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${ASAN_BUILD_DIR:-build-asan}
# The benchmarks prove nothing under a sanitizer and only cost build time. g++ leaves the conversion of
# an out-of-range floating value to an integer out of its "undefined" group; host data can reach one.
BUILD_DIR=$dir bash scripts/build.sh -DLUMRA_SANITIZE=ON -DLUMRA_BUILD_BENCHMARKS=OFF \
    "-DCMAKE_CXX_FLAGS=-fsanitize=float-cast-overflow -fno-sanitize-recover=float-cast-overflow"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:check_initialization_order=1:detect_stack_use_after_return=1:handle_abort=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$dir"
ctest --output-on-failure -j"${JOBS:-$(nproc)}"
