#!/usr/bin/env bash
# alarm_memory.sh: what a tea's alarm leaves behind, on a real sound server. Brewtick
# runs in a private Xvfb display and plays into a private PulseAudio server (a null
# sink, recorded from its monitor with parec); its memory (VmRSS, RssAnon, RssFile)
# is read before the first tea, after a 1-minute tea and its alarm, and after a
# second one, and the recording tells how long each alarm sounded and how late
# after its tea's end it began. Prints two Markdown tables: the figures, and the
# resident memory per mapped file that moved from before the first tea to after it.
#
#   bench/alarm_memory.sh BREWTICK PROGRAM_BENCH   (run.sh calls it with its build)
set -euo pipefail

brewtick=$1 programBench=$2
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# The sound server, with nothing but the sink and its socket.
mkdir -p "$work/pa/run"
chmod 700 "$work/pa/run"
socket=$work/pa/run/native
HOME=$work/pa XDG_RUNTIME_DIR=$work/pa/run XDG_CONFIG_HOME=$work/pa DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes -F /dev/null \
    --load="module-null-sink sink_name=speaker" \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$socket" >"$work/pulseaudio.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    pactl --server="unix:$socket" info >/dev/null 2>&1 && break
    sleep 0.1
done
rate=22050
parec --server="unix:$socket" --device=speaker.monitor --raw --format=s16le --channels=1 --rate=$rate \
    --latency-msec=20 >"$work/recording.raw" 2>"$work/parec.log" &
pids+=($!)
recorder=$!
for _ in $(seq 100); do
    [[ -n $(pactl --server="unix:$socket" list short source-outputs 2>/dev/null) ]] && break
    sleep 0.1
done
recordStart=$(date +%s.%N)

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
display=:$(tr -d '\n' <"$work/display")

mkdir -p "$work/home"
BREWTICK_DATA_HOME=$work/home "$programBench" seed Bench 1
memory() {  # label pid
    echo "$1_rss=$(awk '/^VmRSS/ {print $2}' /proc/"$2"/status)"
    echo "$1_anon=$(awk '/^RssAnon/ {print $2}' /proc/"$2"/status)"
    echo "$1_file=$(awk '/^RssFile/ {print $2}' /proc/"$2"/status)"
    cp /proc/"$2"/smaps "$work/smaps.$1"
    echo "$1_threads=$(awk '/^Threads/ {print $2}' /proc/"$2"/status)"
    echo "$1_names=$(cat /proc/"$2"/task/*/comm | sort | tr '\n' ' ')"
}
# The server's output, whatever the caller chose for others (run.sh: SDL's dummy one).
DISPLAY=$display BREWTICK_DATA_HOME=$work/home BREWTICK_SCALE=2 PULSE_SERVER=unix:$socket \
    SDL_AUDIODRIVER=pulseaudio DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent "$brewtick" >/dev/null 2>"$work/brewtick.err" &
pids+=($!)
pid=$!
window=$(DISPLAY=$display timeout 20 xdotool search --sync --pid "$pid" 2>/dev/null | head -1)
sleep 3
memory before "$pid" >"$work/memory"
# Two teas: the left soft key at device (60, 307), scaled by 2; each tea's alarm
# and the output's release after it are over well within 65 seconds.
for tea in 1 2; do
    echo "tap$tea=$(date +%s.%N)" >>"$work/memory"
    DISPLAY=$display xdotool mousemove --window "$window" 121 615 click 1
    sleep 65
    memory "after$tea" "$pid" >>"$work/memory"
done
kill -TERM "$pid"
wait "$pid" || true
kill -INT "$recorder"
wait "$recorder" || true
echo "record_start=$recordStart" >>"$work/memory"

python3 - "$work/memory" "$work/recording.raw" "$rate" "$work" <<'PY'
import collections, os, struct, sys
values = dict(line.strip().split("=", 1) for line in open(sys.argv[1]) if "=" in line)
rate = int(sys.argv[3])
raw = open(sys.argv[2], "rb").read()
samples = struct.unpack("<%dh" % (len(raw) // 2), raw[: len(raw) // 2 * 2])
stretch = rate // 100
loud = [any(abs(s) > 300 for s in samples[i:i + stretch]) for i in range(0, len(samples) - stretch + 1, stretch)]
# Sounding runs of 10 ms stretches, gaps under 200 ms closed: one per alarm.
alarms, start, quiet = [], None, 0
for i, on in enumerate(loud + [False] * 21):
    if on:
        if start is None:
            start, count = i, 0
        count, quiet = count + 1, 0
    elif start is not None:
        quiet += 1
        if quiet > 20:
            alarms.append((start, count))
            start = None
rs = lambda k: float(values[k]) / 1024
print("| alarm on a real sound server (PulseAudio, null sink) | value |")
print("|---|---|")
print("| RSS before the first tea | %.2f MiB (anonymous %.2f, file %.2f) |" % (
    rs("before_rss"), rs("before_anon"), rs("before_file")))
for tea in (1, 2):
    print("| RSS after tea %d and its alarm | %.2f MiB (anonymous %.2f, file %.2f): %+.2f MiB (anonymous %+.2f, file %+.2f) |" % (
        tea, rs("after%d_rss" % tea), rs("after%d_anon" % tea), rs("after%d_file" % tea),
        rs("after%d_rss" % tea) - rs("before_rss"), rs("after%d_anon" % tea) - rs("before_anon"),
        rs("after%d_file" % tea) - rs("before_file")))
# The recording's own clock: its start is not known to the millisecond, so alarm 2's
# lateness is given against alarm 1's.
record_start = float(values["record_start"])
onsets = []
for tea in (1, 2):
    end = float(values["tap%d" % tea]) + 60
    found = [a for a in alarms if abs(record_start + a[0] / 100 - end) < 5]
    if found:
        begin, count = found[0]
        onsets.append(record_start + begin / 100 - end)
        print("| alarm %d sounded | %d ms |" % (tea, count * 10))
    else:
        print("| alarm %d | not heard |" % tea)
if len(onsets) == 2:
    print("| alarm 2 began after its tea's end, against alarm 1 | %+d ms |" % round((onsets[1] - onsets[0]) * 1000))
print("| threads before, after tea 2 | %s; %s |" % (values["before_names"], values["after2_names"]))

# Where it moved: resident kB per mapped file (anonymous mappings by their kind).
def resident(name):
    kb, mapping = collections.Counter(), None
    for line in open(os.path.join(sys.argv[4], "smaps." + name)):
        fields = line.split()
        if "-" in fields[0] and ":" not in fields[0]:
            mapping = os.path.basename(fields[5]) if len(fields) > 5 else "[anonymous]"
        elif fields[0] == "Rss:":
            kb[mapping] += int(fields[1])
    return kb
before, after = resident("before"), resident("after1")
moved = sorted(((after[m] - before[m], m) for m in set(before) | set(after)), reverse=True)
print()
print("| mapping | resident before (kB) | after tea 1 (kB) | change (kB) |")
print("|---|---|---|---|")
for change, m in moved:
    if abs(change) >= 16:
        print("| %s | %d | %d | %+d |" % (m, before[m], after[m], change))
PY
