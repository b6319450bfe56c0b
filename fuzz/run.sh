#!/bin/sh
# run.sh: builds the fuzz targets with clang and libFuzzer, then runs every
# target at once, each for the given time on its own set of worker processes.
#
#   fuzz/run.sh [seconds] [workers per target] [target ...]
#   fuzz/run.sh --merge [target ...]     add what the runs found to the
#                                        committed corpus: the fewest inputs
#                                        that reach the code it does not
#
# Defaults: 600 seconds, 3 workers, every target. Targets: registry_store,
# resource_image, notify_html, accessible_requests, shaped_text; fuzz/<target>.dict, where present, is the
# target's dictionary. New inputs, crashes (crash-*, timeout-*, oom-*) and
# the logs go to $BREWTICK_FUZZ_BUILD/work/<target>; the committed corpus in
# fuzz/corpus/<target> is only read. BREWTICK_FUZZ_SANITIZE picks the
# sanitizers (address+undefined by default). A finding replays in the normal
# build: BREWTICK_FUZZ_CORPUS=<folder with <target>/crash-...> fuzz_corpus_tests
# Exits nonzero when a target found a crash in this run or did not run to its end.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BREWTICK_FUZZ_BUILD:-$root/build-fuzz}
sanitize=${BREWTICK_FUZZ_SANITIZE:-address+undefined}
all_targets="registry_store resource_image notify_html accessible_requests shaped_text"

merge=0
if [ "${1:-}" = "--merge" ]; then
    merge=1
    shift
    seconds=0
    workers=1
else
    seconds=${1:-600}
    workers=${2:-3}
    [ $# -gt 0 ] && shift
    [ $# -gt 0 ] && shift
fi
targets=${*:-$all_targets}

mkdir -p "$build"
# Coverage instrumentation on every library, not only the fuzz executables;
# assertions stay on.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DBREWTICK_FUZZ=ON -DBREWTICK_SANITIZE="$sanitize" \
    -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link -O1" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link -O1" \
    >"$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
executables=
for target in $targets; do
    executables="$executables fuzz_$target"
done
ninja -C "$build" -j"${BREWTICK_FUZZ_BUILD_JOBS:-4}" $executables

# Every registry input ends in a synced commit: keep the stores on a RAM disk.
scratch_parent=/dev/shm
[ -d "$scratch_parent" ] || scratch_parent=${TMPDIR:-/tmp}
scratch=$(mktemp -d "$scratch_parent/brewtick-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT INT TERM

if [ $merge -eq 1 ]; then
    for target in $targets; do
        # Edges only, not hit counts: keeps the committed corpus small.
        TMPDIR="$scratch" "$build/fuzz/fuzz_$target" -set_cover_merge=1 -use_counters=0 "$root/fuzz/corpus/$target" "$build/work/$target/corpus"
    done
    exit 0
fi

# Artifacts of earlier runs stay for a look; only this run's count against it.
stamp="$scratch/started"
touch "$stamp"
pids=
for target in $targets; do
    work="$build/work/$target"
    mkdir -p "$work/corpus" "$work/artifacts"
    (
        cd "$work"
        status=0
        dict=
        [ -f "$root/fuzz/$target.dict" ] && dict="-dict=$root/fuzz/$target.dict"
        TMPDIR="$scratch" "$build/fuzz/fuzz_$target" -fork="$workers" -ignore_crashes=1 -timeout=10 \
            -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
            $dict "$work/corpus" "$root/fuzz/corpus/$target" >"$work/log" 2>&1 || status=$?
        echo "$target: finished with status $status" >>"$work/log"
        echo "$status" >"$work/status"
    ) &
    pids="$pids $!"
done
for pid in $pids; do
    wait "$pid" || true
done

failed=0
for target in $targets; do
    work="$build/work/$target"
    echo "== $target"
    grep -E '^#[0-9]+: cov:' "$work/log" | tail -n 1 || true
    grep -E 'stat::|finished with' "$work/log" || true
    found=$(find "$work/artifacts" -type f -newer "$stamp" | wc -l)
    echo "crash artifacts of this run: $found in $work/artifacts"
    # A target that did not run, or stopped on its own, fails the run as a crash does.
    if [ "$found" -ne 0 ] || [ "$(cat "$work/status" 2>/dev/null || echo missing)" != 0 ]; then
        echo "$target: FAILED (log: $work/log)"
        failed=1
    fi
done
exit $failed
