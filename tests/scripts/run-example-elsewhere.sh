#!/usr/bin/env bash
# scripts/run-example.sh called from a folder other than the repository's, with the scene and the report
# named relative to that folder: the runner plays that scene and writes that report. Its standard output
# is the runner's alone, as the runner run directly prints it. BUILD_DIR is the existing build, so the
# script's build has nothing to do, and a build with nothing to do prints nothing at all.
#
#   run-example-elsewhere.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
work=$(mktemp -d /tmp/lumra-run-example-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scenes" "$work/out"
cat >"$work/scenes/about.json" <<'SCENE'
{"script": [{"do": "menu", "item": "About...", "answers": [{"dialog": "about"}]}]}
SCENE

cd "$work"
BUILD_DIR=$build_dir bash "$source_dir/scripts/run-example.sh" scenes/about.json --json out/report.json \
    --debug out/debug.txt >out/account.txt 2>out/err.txt || {
    echo "run-example.sh failed:"
    cat out/err.txt
    exit 1
}
grep -q '^Step 1:$' out/account.txt || { echo "no account of step 1:"; cat out/account.txt; exit 1; }
grep -q '"kind": "dialog"' out/report.json || { echo "no report beside the caller:"; ls -R "$work"; exit 1; }
test -f out/debug.txt || { echo "no debug file beside the caller"; exit 1; }
if ls "$source_dir/out" "$build_dir/out" 2>/dev/null; then
    echo "outputs written beside the repository or the build, not the caller"
    exit 1
fi
"$build_dir/bin/tiling-host" run scenes/about.json --json out/direct.json --debug out/direct.txt \
    >out/direct-account.txt
cmp -s out/account.txt out/direct-account.txt || {
    echo "standard output is not the runner's alone:"
    diff out/direct-account.txt out/account.txt
    exit 1
}

BUILD_DIR=$build_dir bash "$source_dir/scripts/run-example.sh" scenes/about.json --quiet >out/quiet.txt \
    2>out/quiet-err.txt
if [ -s out/quiet.txt ] || [ -s out/quiet-err.txt ]; then
    echo "a quiet run over a build with nothing to do printed:"
    cat out/quiet.txt out/quiet-err.txt
    exit 1
fi
echo "1 passed, 0 failed"
