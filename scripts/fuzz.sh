#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ (or $FUZZ_BUILD_DIR) and runs each for a bounded
# time from its seed corpus in fuzz/corpus/<target>/.
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]      SECONDS per target (default 30); all targets by default
#
# Targets run side by side, as many at a time as there are processors ($FUZZ_JOBS to change that). New
# inputs that the fuzzer finds go to build-fuzz/corpus/<target>/, never into the repository's seeds. A
# crash, a leak, undefined behaviour or an input slower than 10 seconds fails the run; the input that
# did it is kept as build-fuzz/artifacts/<target>-crash-... and the log as build-fuzz/logs/<target>.log.
# Replay one with: build-fuzz/fuzz_<target> build-fuzz/artifacts/<target>-crash-...
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${FUZZ_BUILD_DIR:-build-fuzz}
seconds=${1:-30}
shift || true

cmake -S fuzz -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
cmake --build "$dir" -j"${JOBS:-$(nproc)}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for source in fuzz/*.cpp; do
        targets+=("$(basename "$source" .cpp)")
    done
fi

mkdir -p "$dir/logs" "$dir/artifacts"
run_one() {
    local target=$1
    local options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
                   -artifact_prefix="$dir/artifacts/$target-")
    [ -f "fuzz/dict/$target.dict" ] && options+=(-dict="fuzz/dict/$target.dict")
    # Scenes are long texts (the room example is 1,800 bytes): libFuzzer's default bound of 4,096 bytes
    # would keep it from growing one into a building. The harness bounds what it plays, not the text.
    [ "$target" = scene ] && options+=(-max_len=65536)
    mkdir -p "$dir/corpus/$target"
    local rc=0
    "$dir/fuzz_$target" "${options[@]}" "$dir/corpus/$target" "fuzz/corpus/$target" >"$dir/logs/$target.log" 2>&1 ||
        rc=$?
    echo "$rc" >"$dir/logs/$target.rc"
}

jobs=${FUZZ_JOBS:-${JOBS:-$(nproc)}}
for target in "${targets[@]}"; do
    if [ ! -x "$dir/fuzz_$target" ]; then
        echo "fuzz: no target '$target'" >&2
        exit 2
    fi
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        wait -n || true
    done
    rm -f "$dir/logs/$target.rc"
    run_one "$target" &
done
wait

failed=0
for target in "${targets[@]}"; do
    if [ "$(cat "$dir/logs/$target.rc" 2>/dev/null)" = "0" ]; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/logs/$target.log")
        echo "fuzz: $target: ${runs:-?} runs in ${seconds}s, no finding"
    else
        failed=1
        echo "fuzz: $target FAILED; log $dir/logs/$target.log" >&2
        grep -E "ERROR|runtime error|SUMMARY|Test unit written" "$dir/logs/$target.log" | head -8 >&2 || true
    fi
done
exit $failed
