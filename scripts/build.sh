#!/usr/bin/env bash
# Configures and builds the project into build/ (or $BUILD_DIR); $BUILD_TARGETS, when set, names the
# targets to build (separated by spaces) in place of everything.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
targets=()
for target in ${BUILD_TARGETS:-}; do
    targets+=(--target "$target")
done
cmake -S . -B "$BUILD_DIR" -DLUMRA_WERROR=ON "$@" >/dev/null
cmake --build "$BUILD_DIR" -j"${JOBS:-$(nproc)}" "${targets[@]}"
