#!/usr/bin/env bash
# Configures and builds the project into build/ (or $BUILD_DIR); $BUILD_TARGETS, when set, names the
# targets to build (separated by spaces) in place of everything.
#
# $BUILD_QUIET, when set, keeps standard output for the caller: the build's account goes to standard
# error, without the lines that say nothing of what was done (make's "Built target" for every target,
# Ninja's "no work to do"), so that a build with nothing to do prints nothing. What is compiled or copied,
# and every warning and error, stays.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
targets=()
for target in ${BUILD_TARGETS:-}; do
    targets+=(--target "$target")
done
cmake -S . -B "$BUILD_DIR" -DLUMRA_WERROR=ON "$@" >/dev/null
build=(cmake --build "$BUILD_DIR" -j"${JOBS:-$(nproc)}" "${targets[@]}")
if [ -n "${BUILD_QUIET:-}" ]; then
    # grep keeps nothing of a build with nothing to do; pipefail still passes on the build's failure.
    up_to_date='^\[ *[0-9]+%\] Built target |^ninja: no work to do\.$'
    "${build[@]}" 2>&1 | { grep --line-buffered -v -E "$up_to_date" || true; } >&2
else
    "${build[@]}"
fi
