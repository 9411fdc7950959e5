#!/usr/bin/env bash
# Builds the project and runs the runner on an example scene (default: examples/room.json).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
scene=${1:-examples/room.json}
shift || true
./"${BUILD_DIR:-build}"/bin/tiling-host run "$scene" "$@"
