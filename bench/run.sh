#!/usr/bin/env bash
# run.sh: builds the bench programs (RelWithDebInfo) and measures Brewtick with public
# tools, each figure next to its reference from the same run, printed as one table.
#
#   bench/run.sh            full run: 60-second spans, a 4-minute countdown (about 7 minutes)
#   bench/run.sh --quick    10-second spans scaled to a minute, a 1-minute countdown
#
# Needs hyperfine, valgrind, Xvfb, xdotool, sqlite3 and /usr/bin/time (Debian package "time").
# BREWTICK_BENCH_BUILD overrides the build folder (default: build-bench).
set -euo pipefail

quick=0
if [[ "${1:-}" == "--quick" ]]; then
    quick=1
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BREWTICK_BENCH_BUILD:-$root/build-bench}
if ((quick)); then
    span=10 minutes=1 runs=10 cgTicks=20
else
    span=60 minutes=4 runs=30 cgTicks=60
fi

"$root/scripts/setup-debian.sh" hyperfine valgrind time sqlite3
for tool in hyperfine valgrind Xvfb xdotool sqlite3 /usr/bin/time python3; do
    command -v "$tool" >/dev/null || { echo "run.sh: $tool is not installed" >&2; exit 1; }
done

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$build" -j4 bench >/dev/null
bin=$build/bench
brewtick=$build/brewtick

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# One private X server per window, so clicks cannot land on another window.
startDisplay() {  # name -> sets display_<name> and xvfb_<name> (its pid)
    local fdFile=$work/display-$1
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fdFile" 2>"$work/xvfb-$1.log" &
    pids+=($!)
    printf -v "xvfb_$1" '%s' "$!"
    for _ in $(seq 100); do
        [[ -s $fdFile ]] && break
        sleep 0.1
    done
    printf -v "display_$1" ':%s' "$(tr -d '\n' <"$fdFile")"
}

# CPU nanoseconds and context switches of a process, summed over its threads.
sample() {  # pid
    local ns=0 voluntary=0 involuntary=0 task run
    for task in /proc/"$1"/task/*; do
        read -r run _ <"$task/schedstat" || continue
        ns=$((ns + run))
        voluntary=$((voluntary + $(awk '/^voluntary_ctxt_switches/ {print $2}' "$task/status")))
        involuntary=$((involuntary + $(awk '/^nonvoluntary_ctxt_switches/ {print $2}' "$task/status")))
    done
    echo "$ns $voluntary $involuntary"
}

# The child a /usr/bin/time wrapper started.
childOf() {
    local child=""
    for _ in $(seq 100); do
        child=$(cat /proc/"$1"/task/"$1"/children 2>/dev/null | awk '{print $1}')
        [[ -n $child ]] && break
        sleep 0.05
    done
    echo "$child"
}

export SDL_AUDIODRIVER=dummy BREWTICK_SCALE=2
unset WAYLAND_DISPLAY
# No session bus: without one, D-Bus would start its own for every window.
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent

cut -d' ' -f1-3 /proc/loadavg >"$work/load-start"
echo "run.sh: start-up (hyperfine, $runs runs each)" >&2
startDisplay startup
mkdir -p "$work/home-startup"
BREWTICK_DATA_HOME=$work/home-startup DISPLAY=$display_startup \
    hyperfine -N --style none --warmup 3 --runs "$runs" --export-json "$work/startup.json" \
    -n true true -n headless "$bin/program_bench startup" \
    -n empty_window "$bin/empty_window" -n window "$bin/window_first_frame" >/dev/null

# A windowed brewtick for the span: its figures and its peak memory.
windowSpan() {  # name countdown(0/1)
    local name=$1 display home=$work/home-$1
    startDisplay "$name"
    display=display_$name
    mkdir -p "$home"
    BREWTICK_DATA_HOME=$home DISPLAY=${!display} \
        /usr/bin/time -f %M -o "$work/$name.rss" "$brewtick" >/dev/null 2>"$work/$name.err" &
    local timePid=$! pid
    pid=$(childOf "$timePid")
    local window
    window=$(DISPLAY=${!display} timeout 20 xdotool search --sync --pid "$pid" 2>/dev/null | head -1)
    sleep 3
    if (($2)); then
        # The left soft key at device (60, 307), scaled by 2.
        DISPLAY=${!display} xdotool mousemove --window "$window" 121 615 click 1
        sleep 0.5
    fi
    local before after
    before=$(sample "$pid")
    sleep "$span"
    after=$(sample "$pid")
    echo "$before $after" >"$work/$name.span"
    kill -TERM "$pid"
    wait "$timePid" || true
    local xvfb=xvfb_$name
    kill "${!xvfb}"
}

echo "run.sh: ${span}-second spans and a ${minutes}-minute countdown, side by side" >&2
sleep $((span + 30)) &
sleepPid=$!
pids+=("$sleepPid")
(
    sleep 1  # past its exec, which is not sleeping
    before=$(sample "$sleepPid")
    sleep "$span"
    echo "$before $(sample "$sleepPid")" >"$work/sleep.span"
) &
spanJobs=($!)
for mode in idle countdown; do
    mkdir -p "$work/home-headless-$mode"
    BREWTICK_DATA_HOME=$work/home-headless-$mode /usr/bin/time -f %M -o "$work/headless-$mode.rss" \
        "$bin/program_bench" span "$mode" "$span" >"$work/headless-$mode.out" &
    spanJobs+=($!)
done
windowSpan window_idle 0 &
spanJobs+=($!)
windowSpan window_countdown 1 &
spanJobs+=($!)
mkdir -p "$work/home-drift"
BREWTICK_DATA_HOME=$work/home-drift "$bin/program_bench" drift "$minutes" >"$work/drift.out" &
driftJob=$!
wait "${spanJobs[@]}"
/usr/bin/time -f %M -o "$work/true.rss" true
DISPLAY=$display_startup /usr/bin/time -f %M -o "$work/empty_window.rss" "$bin/empty_window"

echo "run.sh: callgrind twice, and Load/FillPresets with 10,000 presets" >&2
for run in 1 2; do
    mkdir -p "$work/home-cg$run"
    BREWTICK_DATA_HOME=$work/home-cg$run valgrind --tool=callgrind --callgrind-out-file="$work/cg$run.out" \
        "$bin/program_bench" callgrind "$cgTicks" >"$work/cg$run.txt" 2>"$work/cg$run.log" &
    cgJobs+=($!)
done
wait "${cgJobs[@]}" "$driftJob"
mkdir -p "$work/home-presets"
BREWTICK_DATA_HOME=$work/home-presets "$bin/presets_bench" --benchmark_out="$work/presets.json" \
    --benchmark_out_format=json >/dev/null 2>"$work/presets.log"
# The floor under Load: one query that reads the whole store the bench left.
hyperfine -N --style none --warmup 2 --runs 10 --export-json "$work/scan.json" \
    "sqlite3 $work/home-presets/registry.db 'SELECT name, type, data FROM vals ORDER BY id'" >/dev/null

cut -d' ' -f1-3 /proc/loadavg >"$work/load-end"
python3 "$root/bench/table.py" "$work" "$span" "$cgTicks" "$quick"
