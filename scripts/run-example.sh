#!/usr/bin/env bash
# Builds what a run needs and runs the runner on a scene (default: examples/room.json):
#
#   bash scripts/run-example.sh [SCENE.json] [runner options: --json FILE, --debug FILE, --quiet, ...]
#
# SCENE and the runner's file options are taken from the folder the script is called from, as every
# other command takes them: the build happens at the repository's root, the run where the caller stands.
# Only the runner, the add-on builds and what lies beside them (the tiling library, the user guides) are
# built; scripts/test.sh builds everything, the tests, benchmarks and fuzzers too. Standard output holds
# the run alone: the build reports on standard error, and a build with nothing to do says nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-build}
case "$build_dir" in
/*) ;;
*) build_dir=$root/$build_dir ;;
esac

BUILD_DIR=$build_dir BUILD_TARGETS="tiling-host addons" BUILD_QUIET=1 bash "$root/scripts/build.sh"

if (($# == 0)) || [[ $1 == -* ]]; then
    set -- "$root/examples/room.json" "$@"
fi
exec "$build_dir/bin/tiling-host" run "$@"
