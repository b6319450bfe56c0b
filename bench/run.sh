#!/usr/bin/env bash
# run.sh: builds the bench programs (RelWithDebInfo) and measures Brewtick with public
# tools, each figure next to its reference and next to the best peer timer, KTeaTime
# (Debian's kteatime, in a system tray on the same kind of private Xvfb display), from
# the same run, printed as one table. The counting window is also measured as a native
# Wayland window, on a headless sway beside it.
#
#   bench/run.sh            full run: 60-second spans, 4-minute teas (about 10 minutes)
#   bench/run.sh --quick    10-second spans scaled to a minute, 1-minute teas
#
# Installs what it needs through scripts/setup-debian.sh (hyperfine, valgrind, sqlite3,
# time, kteatime and the XCB headers for the display tools); kteatime pulls KDE
# libraries, so nothing but this script asks for it.
# bench/alarm_memory.sh, its own step, adds memory before and after two teas and their
# alarms on a private PulseAudio server.
# BREWTICK_BENCH_BUILD overrides the build folder (default: build-bench).
set -euo pipefail

quick=0
if [[ "${1:-}" == "--quick" ]]; then
    quick=1
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BREWTICK_BENCH_BUILD:-$root/build-bench}
if ((quick)); then
    span=10 minutes=1 runs=10 cgTicks=20 watchRuns=5 presetsMore=10
else
    span=60 minutes=4 runs=30 cgTicks=60 watchRuns=20 presetsMore=50
fi

"$root/scripts/setup-debian.sh" hyperfine valgrind time sqlite3 kteatime libxcb-damage0-dev libxcb-xtest0-dev \
    at-spi2-core python3-pyatspi
for tool in hyperfine valgrind Xvfb xdotool sqlite3 /usr/bin/time python3 kteatime sway swaymsg setpriv dbus-daemon \
    dbus-send /usr/libexec/at-spi-bus-launcher; do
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

# One private X server per program, so clicks cannot land on another window and
# each server's CPU is that program's.
startDisplay() {  # name -> sets display_<name> and xvfb_<name> (its pid)
    local fdFile=$work/display-$1
    # -noreset: a server left without clients between two runs would reset meanwhile.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fdFile" 2>"$work/xvfb-$1.log" &
    pids+=($!)
    printf -v "xvfb_$1" '%s' "$!"
    for _ in $(seq 100); do
        [[ -s $fdFile ]] && break
        sleep 0.1
    done
    printf -v "display_$1" ':%s' "$(tr -d '\n' <"$fdFile")"
}

# A tray on the display, for KTeaTime's icon.
startTray() {  # display
    DISPLAY=$1 "$bin/x_tray" &
    pids+=($!)
    sleep 0.3
}

# KTeaTime with a home and runtime folder of its own.
kteatimeEnv() {  # name -> prints env assignments
    mkdir -p "$work/kt-$1/home" "$work/kt-$1/run"
    chmod 700 "$work/kt-$1/run"
    echo "HOME=$work/kt-$1/home XDG_RUNTIME_DIR=$work/kt-$1/run"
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

# The same per thread, one line each: tid cpu-ns voluntary involuntary name.
sampleThreads() {  # pid
    local task run
    for task in /proc/"$1"/task/*; do
        read -r run _ <"$task/schedstat" || continue
        echo "${task##*/} $run $(awk '/^voluntary_ctxt_switches/ {print $2}' "$task/status")" \
            "$(awk '/^nonvoluntary_ctxt_switches/ {print $2}' "$task/status") $(cat "$task/comm")"
    done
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
# No session bus for anyone: without one, D-Bus would start its own for every window.
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
# The left soft key at device (60, 307), scaled by 2.
startKey=121,615

cut -d' ' -f1-3 /proc/loadavg >"$work/load-start"
echo "run.sh: start-up (hyperfine, $runs runs each; x_watch, $watchRuns runs each)" >&2
startDisplay startup
mkdir -p "$work/home-startup"
BREWTICK_DATA_HOME=$work/home-startup DISPLAY=$display_startup \
    hyperfine -N --style none --warmup 3 --runs "$runs" --export-json "$work/startup.json" \
    -n true true -n headless "$bin/program_bench startup" \
    -n empty_window "$bin/empty_window" -n window "$bin/window_first_frame" >/dev/null
BREWTICK_DATA_HOME=$work/home-startup DISPLAY=$display_startup \
    "$bin/x_watch" startup "$watchRuns" "$brewtick" >"$work/watch-brewtick.out"
DISPLAY=$display_startup "$bin/x_watch" startup "$watchRuns" "$bin/empty_window" >"$work/watch-empty.out"
startTray "$display_startup"
env $(kteatimeEnv startup) DISPLAY=$display_startup \
    "$bin/x_watch" startup "$watchRuns" kteatime >"$work/watch-kteatime.out"
# Start-up in instructions (deterministic), and the dynamic loader's part of them.
for program in window_first_frame empty_window; do
    mkdir -p "$work/home-cg-$program"
    BREWTICK_DATA_HOME=$work/home-cg-$program DISPLAY=$display_startup valgrind --tool=callgrind \
        --callgrind-out-file="$work/start-$program.cg" "$bin/$program" >/dev/null 2>&1
    callgrind_annotate --inclusive=yes "$work/start-$program.cg" >"$work/start-$program.txt" 2>/dev/null
done

# A program in a window for the span: CPU and switches (all threads and each),
# its X server's CPU, its memory three seconds in and at its peak.
windowSpan() {  # name countdown(0 none, 1 tap Start, 2 tap and wait out a 1-minute tea) tray(0/1) command...
    local name=$1 countdown=$2 tray=$3 display
    shift 3
    startDisplay "$name"
    display=display_$name
    if ((tray)); then
        startTray "${!display}"
    fi
    mkdir -p "$work/home-$name"
    BREWTICK_DATA_HOME=$work/home-$name DISPLAY=${!display} \
        /usr/bin/time -f %M -o "$work/$name.rss" "$@" >/dev/null 2>"$work/$name.err" &
    local timePid=$! pid
    pid=$(childOf "$timePid")
    local window
    window=$(DISPLAY=${!display} timeout 20 xdotool search --sync --pid "$pid" 2>/dev/null | head -1)
    sleep 3
    awk '/^VmHWM/ {print $2}' /proc/"$pid"/status >"$work/$name.rss-start"
    # KTeaTime counts from its command line; the others count from a tap.
    if ((countdown && !tray)); then
        DISPLAY=${!display} xdotool mousemove --window "$window" "${startKey%,*}" "${startKey#*,}" click 1
    fi
    sleep 0.5
    if ((countdown == 2)); then
        sleep 62  # the seeded 1-minute tea, its alarm and the output closing after it
    fi
    local xvfb=xvfb_$name before after xBefore xAfter
    before=$(sample "$pid")
    sampleThreads "$pid" >"$work/$name.threads-before"
    read -r xBefore _ <"/proc/${!xvfb}/schedstat"
    sleep "$span"
    after=$(sample "$pid")
    sampleThreads "$pid" >"$work/$name.threads-after"
    read -r xAfter _ <"/proc/${!xvfb}/schedstat"
    echo "$before $after" >"$work/$name.span"
    echo "$xBefore $xAfter" >"$work/$name.xspan"
    if [[ $name == window_idle ]]; then
        presetsCycles "${!display}" "$window" "$pid" >"$work/presets-rss.out"
    fi
    kill -TERM "$pid"
    wait "$timePid" || true
    kill "${!xvfb}"
}

# An accessibility bus of its own (at-spi2-core's launcher on a private session
# bus, its registry activated by it), and optionally a screen reader's listener
# on it (bench/a11y_listener.py): the program finds the bus by AT_SPI_BUS_ADDRESS.
startA11yBus() {  # name listener(0/1) -> sets a11y_<name> (the accessibility bus's address)
    local name=$1 session address="" launcher
    dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/session-$name.address" \
        4>"$work/session-$name.pid"
    pids+=("$(cat "$work/session-$name.pid")")
    session=$(head -1 "$work/session-$name.address")
    DBUS_SESSION_BUS_ADDRESS=$session /usr/libexec/at-spi-bus-launcher --launch-immediately \
        >"$work/a11y-$name.log" 2>&1 &
    launcher=$!
    pids+=("$launcher")
    for _ in $(seq 100); do
        address=$(DBUS_SESSION_BUS_ADDRESS=$session dbus-send --session --print-reply=literal --dest=org.a11y.Bus \
            /org/a11y/bus org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' ') && [[ -n $address ]] && break
        sleep 0.1
    done
    [[ -n $address ]] || { echo "run.sh: no accessibility bus:" >&2; cat "$work/a11y-$name.log" >&2; exit 1; }
    printf -v "a11y_$name" '%s' "$address"
    if (($2)); then
        DBUS_SESSION_BUS_ADDRESS=$session AT_SPI_BUS_ADDRESS=$address /usr/bin/python3 "$root/bench/a11y_listener.py" \
            >"$work/listener-$name.out" 2>&1 &
        pids+=($!)
        for _ in $(seq 100); do
            grep -q listening "$work/listener-$name.out" 2>/dev/null && break
            sleep 0.1
        done
        grep -q listening "$work/listener-$name.out" ||
            { echo "run.sh: the reader's listener did not start:" >&2; cat "$work/listener-$name.out" >&2; exit 1; }
    fi
}

# The counting window as a native Wayland client, on a headless sway of its own
# (as nobody when run as root: wlroots refuses root): CPU and switches, the
# compositor's CPU, memory three seconds in and at its peak.
waylandSpan() {  # name
    # Its runtime folder outside $work, which only this user may enter.
    local name=$1 run as=() socket="" ipc="" compositor pid
    run=$(mktemp -d /tmp/brewtick-bench-wayland-XXXXXX)
    printf 'output HEADLESS-1 resolution 1024x768\nfor_window [app_id=".*"] floating enable\nxwayland disable\n' \
        >"$run/config"
    if ((EUID == 0)); then
        chown nobody: "$run"
        as=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
    fi
    env -i PATH=/usr/bin:/bin HOME="$run" XDG_RUNTIME_DIR="$run" WLR_BACKENDS=headless WLR_RENDERER=pixman \
        WLR_LIBINPUT_NO_DEVICES=1 "${as[@]}" sway --config "$run/config" >/dev/null 2>"$work/$name.sway.log" &
    compositor=$!
    pids+=("$compositor")
    for _ in $(seq 100); do
        socket=$(find "$run" -maxdepth 1 -type s -name 'wayland-*' | head -1)
        ipc=$(find "$run" -maxdepth 1 -type s -name 'sway-ipc.*' | head -1)
        [[ -n $socket && -n $ipc ]] && break
        sleep 0.1
    done
    mkdir -p "$work/home-$name"
    BREWTICK_DATA_HOME=$work/home-$name WAYLAND_DISPLAY=$socket \
        /usr/bin/time -f %M -o "$work/$name.rss" env -u DISPLAY "$brewtick" >/dev/null 2>"$work/$name.err" &
    local timePid=$!
    pid=$(childOf "$timePid")
    sleep 3
    awk '/^VmHWM/ {print $2}' /proc/"$pid"/status >"$work/$name.rss-start"
    local place
    place=$(SWAYSOCK=$ipc swaymsg -r -t get_tree | python3 -c '
import json, sys
def walk(n):
    if n.get("app_id") == "brewtick":
        print(n["rect"]["x"] + n["window_rect"]["x"], n["rect"]["y"] + n["window_rect"]["y"])
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))')
    WAYLAND_DISPLAY=$socket "$bin/../tests/host/wayland_input" click $((${place% *} + ${startKey%,*})) \
        $((${place#* } + ${startKey#*,}))
    sleep 0.5
    local before after cBefore cAfter
    before=$(sample "$pid")
    read -r cBefore _ <"/proc/$compositor/schedstat"
    sleep "$span"
    after=$(sample "$pid")
    read -r cAfter _ <"/proc/$compositor/schedstat"
    echo "$before $after" >"$work/$name.span"
    echo "$cBefore $cAfter" >"$work/$name.xspan"
    kill -TERM "$pid"
    wait "$timePid" || true
    kill "$compositor"
    wait "$compositor" || true
    rm -rf "$run"
}

# Memory (all resident, and anonymous) after one Presets open/close, after ten
# more and after a further $presetsMore (keys: Menu, Presets..., then Escape).
# The menu opens with its first item, "Presets...", selected: Return takes it.
presetsCycles() {  # display window pid
    local cycle
    cycleOnce() {
        DISPLAY=$1 xdotool windowfocus "$2" key F2 Return
        sleep 0.3
        DISPLAY=$1 xdotool key Escape
        sleep 0.3
    }
    memory() {  # label pid
        echo "$1_rss=$(awk '/^VmRSS/ {print $2}' /proc/"$2"/status)"
        echo "$1_anon=$(awk '/^RssAnon/ {print $2}' /proc/"$2"/status)"
    }
    cycleOnce "$1" "$2"
    memory first "$3"
    for cycle in $(seq 10); do
        cycleOnce "$1" "$2"
    done
    memory ten "$3"
    for cycle in $(seq "$presetsMore"); do
        cycleOnce "$1" "$2"
    done
    memory more "$3"
    echo "more=$presetsMore"
}

# How late the window shows the tea ready after a tea of the given minutes.
readyRun() {  # name command...
    local name=$1 display
    shift
    startDisplay "$name"
    display=display_$name
    if [[ $1 == kteatime ]]; then
        startTray "${!display}"
        env $(kteatimeEnv "$name") DISPLAY=${!display} \
            "$bin/x_watch" ready $((minutes * 60)) --popup "$@" >"$work/$name.out" 2>"$work/$name.err"
    else
        BREWTICK_DATA_HOME=$work/home-$name DISPLAY=${!display} \
            "$bin/x_watch" ready $((minutes * 60)) --click "$startKey" "$@" >"$work/$name.out" 2>"$work/$name.err"
    fi
    local xvfb=xvfb_$name
    kill "${!xvfb}"
}

echo "run.sh: ${span}-second spans and ${minutes}-minute teas, side by side" >&2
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
windowSpan window_idle 0 0 "$brewtick" &
spanJobs+=($!)
windowSpan window_countdown 1 0 "$brewtick" &
spanJobs+=($!)
# The same with an accessibility bus nobody listens on, and with a reader listening.
startA11yBus quiet 0
windowSpan window_a11y 1 0 env AT_SPI_BUS_ADDRESS="$a11y_quiet" "$brewtick" &
spanJobs+=($!)
startA11yBus heard 1
windowSpan window_a11y_listener 1 0 env AT_SPI_BUS_ADDRESS="$a11y_heard" "$brewtick" &
spanJobs+=($!)
waylandSpan window_wayland &
spanJobs+=($!)
windowSpan floor 0 0 "$bin/sdl_floor" &
spanJobs+=($!)
windowSpan tick_floor 0 0 "$bin/tick_floor" &
spanJobs+=($!)
# Idle again after a 1-minute tea and its alarm, on the machine's own sound output:
# whatever the alarm started must have stopped.
mkdir -p "$work/home-window_after"
BREWTICK_DATA_HOME=$work/home-window_after "$bin/program_bench" seed Bench 1
windowSpan window_after 2 0 env -u SDL_AUDIODRIVER "$brewtick" &
spanJobs+=($!)
# The same on a real sound server, with memory before and after two teas (its own step).
"$root/bench/alarm_memory.sh" "$brewtick" "$bin/program_bench" >"$work/alarm-memory.md" 2>"$work/alarm-memory.err" &
spanJobs+=($!)
windowSpan kteatime_idle 0 1 env $(kteatimeEnv idle) kteatime &
spanJobs+=($!)
windowSpan kteatime_countdown 1 1 env $(kteatimeEnv countdown) kteatime -t 3600 &
spanJobs+=($!)
mkdir -p "$work/home-drift" "$work/home-ready_brewtick"
BREWTICK_DATA_HOME=$work/home-drift "$bin/program_bench" drift "$minutes" >"$work/drift.out" &
longJobs=($!)
# The same waits with nothing in them: three wake-ups per tick, and one.
"$bin/wake_floor" conversation $((minutes * 60)) >"$work/wake-conversation.out" &
longJobs+=($!)
"$bin/wake_floor" alone "$span" >"$work/wake-alone.out" &
longJobs+=($!)
# The default preset is a 4-minute tea; a shorter one is stored for a quick run.
if ((minutes != 4)); then
    BREWTICK_DATA_HOME=$work/home-ready_brewtick "$bin/program_bench" seed Bench "$minutes"
fi
readyRun ready_brewtick "$brewtick" &
longJobs+=($!)
readyRun ready_kteatime kteatime -t $((minutes * 60)) &
longJobs+=($!)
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
wait "${cgJobs[@]}" "${longJobs[@]}"
mkdir -p "$work/home-presets"
BREWTICK_DATA_HOME=$work/home-presets "$bin/presets_bench" --benchmark_out="$work/presets.json" \
    --benchmark_out_format=json >/dev/null 2>"$work/presets.log"
# The floor under Load: one query that reads the whole store the bench left.
hyperfine -N --style none --warmup 2 --runs 10 --export-json "$work/scan.json" \
    "sqlite3 $work/home-presets/registry.db 'SELECT name, type, data FROM vals ORDER BY id'" >/dev/null

cut -d' ' -f1-3 /proc/loadavg >"$work/load-end"
python3 "$root/bench/table.py" "$work" "$span" "$cgTicks" "$quick" "$minutes"
echo
cat "$work/alarm-memory.md"
