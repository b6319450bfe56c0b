#!/usr/bin/env python3
"""table.py: turns the files bench/run.sh gathered into its tables (Markdown).

Usage: table.py WORK_DIR SPAN_SECONDS CALLGRIND_COUNT QUICK(0/1) TEA_MINUTES
"""
import glob
import json
import os
import re
import sys

work, span, cg_count, quick, tea = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4] == "1", int(sys.argv[5])
per_minute = 60.0 / span


def path(name):
    return os.path.join(work, name)


def keys(name):
    values = {}
    with open(path(name)) as f:
        for line in f:
            if "=" in line:
                k, v = line.strip().split("=", 1)
                try:
                    values[k] = float(v)
                except ValueError:
                    values[k] = v
    return values


def last_number(name):
    with open(path(name)) as f:
        numbers = [line.strip() for line in f if line.strip().isdigit()]
    return int(numbers[-1])


def span_sample(name):
    a = [int(x) for x in open(path(name)).read().split()]
    return {"cpu_ms": (a[3] - a[0]) / 1e6, "voluntary": a[4] - a[1], "involuntary": a[5] - a[2]}


def x_cpu_ms(name):
    a = [int(x) for x in open(path(name)).read().split()]
    return (a[1] - a[0]) / 1e6 * per_minute


def callgrind_parts(run):
    parts = {}
    for part in glob.glob(path(f"cg{run}.out.*")):
        text = open(part).read()
        trigger = re.search(r"^desc: Trigger: Client Request: (\w+)", text, re.M)
        total = re.search(r"^(?:totals|summary): (\d+)", text, re.M)
        if trigger and total:
            parts[trigger.group(1)] = int(total.group(1)) / cg_count
    return parts


def fmt(x, digits=1):
    return f"{x:,.{digits}f}"


def ratio(ours, peer):
    return f"{ours / peer:.2f}×" if peer else "—"


# In a window, beside KTeaTime
window_rows = []


def wrow(figure, ours, reference, reference_is, peer, note="", digits=1):
    window_rows.append((figure, fmt(ours, digits), reference if isinstance(reference, str) else fmt(reference, digits),
                        reference_is, "—" if peer is None else fmt(peer, digits),
                        "—" if peer is None else ratio(ours, peer), note))


startup = {r["command"]: r for r in json.load(open(path("startup.json")))["results"]}
ms = lambda name: startup[name]["mean"] * 1e3
sd = lambda name: startup[name]["stddev"] * 1e3
watch = {name: keys(f"watch-{name}.out") for name in ("brewtick", "empty", "kteatime")}
wrow("exec → window mapped (ms)", watch["brewtick"]["mapped_ms_mean"], watch["empty"]["mapped_ms_mean"],
     "empty SDL2 window", watch["kteatime"]["mapped_ms_mean"],
     f"± {fmt(watch['brewtick']['mapped_ms_sd'])} / {fmt(watch['empty']['mapped_ms_sd'])} / "
     f"{fmt(watch['kteatime']['mapped_ms_sd'])}; KTeaTime's icon in the tray")
wrow("exec → first full frame (ms)", ms("window"), ms("empty_window"), "empty SDL2 window",
     watch["kteatime"]["drawn_ms_mean"],
     f"± {fmt(sd('window'))} / {fmt(sd('empty_window'))}; Brewtick: until the X server has drawn a whole screen "
     f"the program drew, the reference: until it exits after its one frame (hyperfine); KTeaTime: until every "
     f"pixel of its icon was drawn (x_watch); seen from outside (x_watch), Brewtick drawn: "
     f"{fmt(watch['brewtick']['drawn_ms_mean'])}, the empty window: {fmt(watch['empty']['drawn_ms_mean'])} "
     f"(hyperfine times to the process's end, and the kernel takes about 15 ms at exit to free the "
     f"wall clock's inotify watch in most runs)")

def start_instructions(program):
    """All instructions from exec to the first full frame, and the dynamic loader's before main."""
    text = open(path(f"start-{program}.txt")).read()
    total = int(re.search(r"^\s*([\d,]+) .*PROGRAM TOTALS", text, re.M).group(1).replace(",", ""))
    loader = re.search(r"^\s*([\d,]+) .*:_dl_start \[", text, re.M)
    return total / 1e6, (int(loader.group(1).replace(",", "")) / 1e6 if loader else 0.0)


ours_start, ours_loader = start_instructions("window_first_frame")
empty_start, empty_loader = start_instructions("empty_window")
wrow("instructions from exec to the first full frame (millions)", ours_start, empty_start, "empty SDL2 window", None,
     f"{ours_start / empty_start:.2f}× the empty window (callgrind); of them the dynamic loader's before main: "
     f"{fmt(ours_loader)} M against {fmt(empty_loader)} M")

rss = lambda name: last_number(name) / 1024
wrow("peak memory 3 s after start (MiB)", rss("window_countdown.rss-start"), rss("empty_window.rss"),
     "empty SDL2 window", rss("kteatime_countdown.rss-start"))
wrow("peak memory after a minute of counting (MiB)", rss("window_countdown.rss"), rss("empty_window.rss"),
     "empty SDL2 window", rss("kteatime_countdown.rss"))
presets = keys("presets-rss.out")
wrow("memory growth over 10 Presets open/close (kB, anonymous / all resident)", presets["ten_anon"] - presets["first_anon"],
     "0", "none", None, f"all resident: {fmt(presets['ten_rss'] - presets['first_rss'], 0)} kB; over a further "
     f"{int(presets['more'])}: {fmt(presets['more_anon'] - presets['ten_anon'], 0)} kB anonymous, "
     f"{fmt(presets['more_rss'] - presets['ten_rss'], 0)} kB all; counted from the first open/close "
     f"({fmt(presets['first_rss'] / 1024)} MiB resident then)", digits=0)

# The countdown's wake-ups with no program in them (wake_floor): what this machine
# charges for the shape alone, per minute and per wake-up.
conversation = keys("wake-conversation.out")
alone = keys("wake-alone.out")
conv_ticks = tea * 60
conv_cpu = conversation["cpu_ms"] * 60 / conv_ticks
conv_wake = (conversation["voluntary"] + conversation["involuntary"]) * 60 / conv_ticks
alone_cpu = alone["cpu_ms"] * 60 / span
alone_wakes = alone["voluntary"] + alone["involuntary"]
floor = span_sample("sleep.span")
floor_cpu = floor["cpu_ms"] * per_minute
floor_wake = (floor["voluntary"] + floor["involuntary"]) * per_minute
counting = {name: span_sample(f"{name}.span") for name in ("window_countdown", "floor", "kteatime_countdown")}
idle = {name: span_sample(f"{name}.span") for name in ("window_idle", "kteatime_idle", "window_after")}
cpu = lambda s: s["cpu_ms"] * per_minute
wrow("CPU per minute of counting, all threads (ms)", cpu(counting["window_countdown"]), cpu(counting["floor"]),
     "SDL2 window redrawing 141×30 once a second", cpu(counting["kteatime_countdown"]),
     f"the countdown's three wake-ups a second with no program in them: {fmt(conv_cpu)} ms")
wrow("X server CPU in that minute (ms)", x_cpu_ms("window_countdown.xspan"), x_cpu_ms("floor.xspan"),
     "the same floor", x_cpu_ms("kteatime_countdown.xspan"))
wake = lambda s, per: (s["voluntary"] + s["involuntary"]) * per / span
wrow("wake-ups per second while counting", wake(counting["window_countdown"], 1), wake(counting["floor"], 1),
     "the same floor", wake(counting["kteatime_countdown"], 1),
     "voluntary + involuntary; involuntary (preempted): "
     f"{fmt(counting['window_countdown']['involuntary'] / span, 2)} / {fmt(counting['floor']['involuntary'] / span, 2)}"
     f" / {fmt(counting['kteatime_countdown']['involuntary'] / span, 2)}", digits=2)
wayland = span_sample("window_wayland.span")
wrow("native Wayland window: CPU per minute of counting (ms)", cpu(wayland), cpu(counting["window_countdown"]),
     "the X11 window", None, f"headless sway (pixman): {fmt(x_cpu_ms('window_wayland.xspan'))} ms of compositor CPU, "
     f"against {fmt(x_cpu_ms('window_countdown.xspan'))} ms of the X server's")
wrow("native Wayland window: wake-ups per second while counting", wake(wayland, 1), wake(counting["window_countdown"], 1),
     "the X11 window", None, digits=2)
wrow("native Wayland window: peak memory after a minute of counting (MiB)", rss("window_wayland.rss"),
     rss("window_countdown.rss"), "the X11 window", None,
     "SDL 2.26 loads EGL (Mesa, LLVM) for every Wayland window, drawn or not: mostly shared pages")
def thread_cpu_ms(name, pick):
    begin = {l.split()[0]: int(l.split()[1]) for l in open(path(f"{name}.threads-before"))}
    total = 0
    for line in open(path(f"{name}.threads-after")):
        tid, ns, _, _, *comm = line.split()
        if pick(" ".join(comm)):
            total += int(ns) - begin.get(tid, 0)
    return total / 1e6


# The accessibility bus: none (the rows above), one nobody listens on, one a reader listens on.
a11y = {name: span_sample(f"{name}.span") for name in ("window_a11y", "window_a11y_listener")}
for name, what in (("window_a11y", "accessibility bus, nobody listening"),
                   ("window_a11y_listener", "accessibility bus, a reader listening")):
    wrow(f"{what}: CPU per minute of counting (ms)", cpu(a11y[name]), cpu(counting["window_countdown"]),
         "no accessibility bus", None, "of it the accessibility thread (`bt-a11y`): "
         f"{fmt(thread_cpu_ms(name, lambda n: n == 'bt-a11y') * per_minute)} ms")
    wrow(f"{what}: wake-ups per second while counting", wake(a11y[name], 1), wake(counting["window_countdown"], 1),
         "no accessibility bus", None, digits=2)
    wrow(f"{what}: peak memory 3 s after start (MiB)", rss(f"{name}.rss-start"), rss("window_countdown.rss-start"),
         "no accessibility bus", None)
    wrow(f"{what}: peak memory after a minute of counting (MiB)", rss(f"{name}.rss"), rss("window_countdown.rss"),
         "no accessibility bus", None)
wrow("CPU per minute idle (ms)", cpu(idle["window_idle"]), floor_cpu, f"`sleep {span}`", cpu(idle["kteatime_idle"]),
     digits=2)
wrow("wake-ups per minute idle", wake(idle["window_idle"], 60), floor_wake, f"`sleep {span}`",
     wake(idle["kteatime_idle"], 60), digits=1)
wrow("CPU per minute idle after a 1-minute tea and its alarm (ms)", cpu(idle["window_after"]), cpu(idle["window_idle"]),
     "idle before any tea", None, "the machine's own sound output, not SDL's dummy one", digits=2)
wrow("wake-ups per minute idle after that tea", wake(idle["window_after"], 60), wake(idle["window_idle"], 60),
     "idle before any tea", None, digits=1)
wrow("X server CPU per minute idle (ms)", x_cpu_ms("window_idle.xspan"), "—", "", x_cpu_ms("kteatime_idle.xspan"),
     digits=2)
ready_ours = keys("ready_brewtick.out")["late_ms"]
ready_peer = keys("ready_kteatime.out")["late_ms"]
wrow(f"ready shown after the nominal end of a {tea}-minute tea (ms)", ready_ours, "0", "nominal end", ready_peer,
     "Brewtick: the first drawing in its window after the time is up, from the tap on Start; KTeaTime: the first "
     "drawing of the popup it opens when the tea is ready (its tray icon is redrawn as it counts, so its first "
     "drawing after the end need not be the ready state), from the exec of `kteatime -t` (its start-up included)")

# One tick against its floor (tick_floor: the hand-off and one present of the
# label, nothing else), all threads and per thread.
tick_us = lambda ms: ms * 1e3 / span
floor_all = tick_us(span_sample("tick_floor.span")["cpu_ms"])
ours_all = tick_us(counting["window_countdown"]["cpu_ms"])
floor_ui = tick_us(thread_cpu_ms("tick_floor", lambda n: n == "floor-ui"))
ours_ui = tick_us(thread_cpu_ms("window_countdown", lambda n: n == "bt-ui"))
floor_tick = tick_us(thread_cpu_ms("tick_floor", lambda n: n == "floor-tick"))
ours_threads = tick_us(thread_cpu_ms("window_countdown", lambda n: n.startswith("bt-thread")))
wrow("CPU per tick, all threads (µs)", ours_all, floor_all, "tick floor: a hand-off and one present of 141×30 (`tick_floor`)",
     None, f"{ours_all / floor_all:.2f}× the floor")
wrow("the user-interface thread's part of a tick (µs)", ours_ui, floor_ui, "the floor's window thread (`floor-ui`)", None,
     f"{ours_ui / floor_ui:.2f}× its floor")
wrow("the program's threads' part of a tick (µs)", ours_threads, floor_tick, "the floor's ticking thread (`floor-tick`)",
     None, f"{ours_threads / floor_tick:.2f}× its floor; the countdown and its keep-awake worker")

# Per thread, in a window while counting, by the names the platform gives its threads.
roles = {"brewtick": "SDL's event loop (the main thread)", "bt-ui": "the program's user interface",
         "bt-awake": "keeping the desktop awake", "bt-bus": "the session bus", "bt-signals": "the session's signals",
         "bt-audio": "sound"}
sample_of = lambda line: (line.split()[0], [int(x) for x in line.split()[1:4]], " ".join(line.split()[4:]))
before = {tid: values for tid, values, _ in map(sample_of, open(path("window_countdown.threads-before")))}
thread_rows = []
for tid, a, name in sorted(map(sample_of, open(path("window_countdown.threads-after"))), key=lambda t: int(t[0])):
    b = before.get(tid, [0, 0, 0])
    role = roles.get(name, "a thread the program made (CreateThread)" if name.startswith("bt-thread") else "")
    thread_rows.append((f"`{name}`", role, fmt((a[0] - b[0]) / 1e6 * per_minute), fmt((a[1] - b[1]) / span, 2),
                        fmt((a[2] - b[2]) / span, 2)))

# Headless
rows = []


def row(figure, value, reference, floor_name, note=""):
    rows.append((figure, value, reference, floor_name, note))


row("start-up to first full frame, headless (ms)", f"{fmt(ms('headless'))} ± {fmt(sd('headless'))}",
    f"{fmt(ms('true'))} ± {fmt(sd('true'))}", "`true`", f"{ms('headless') - ms('true'):+,.1f} ms")
for label, source in (("countdown", "headless-countdown.out"), ("idle", "headless-idle.out")):
    figures = keys(source)
    vol = figures["voluntary"] * per_minute
    inv = figures["involuntary"] * per_minute
    if label == "countdown":
        row(f"CPU per minute, {label}, headless (ms)", fmt(figures["cpu_ms"] * per_minute), fmt(conv_cpu, 1),
            "the countdown's three wake-ups a second with no program in them (`wake_floor`)",
            f"one thread waking once a second: {fmt(alone_cpu, 1)} ms, "
            f"{fmt(alone['cpu_ms'] * 1e3 / max(alone_wakes, 1), 0)} µs per wake-up; `sleep {span}`: {fmt(floor_cpu, 2)}")
        row(f"wake-ups per minute, {label}, headless (vol+invol)",
            f"{fmt(vol + inv, 0)} ({fmt(vol, 0)}+{fmt(inv, 0)})", fmt(conv_wake, 0), "the same (`wake_floor`)")
        continue
    row(f"CPU per minute, {label}, headless (ms)", fmt(figures["cpu_ms"] * per_minute), fmt(floor_cpu, 2),
        f"`sleep {span}`")
    row(f"wake-ups per minute, {label}, headless (vol+invol)", f"{fmt(vol + inv, 0)} ({fmt(vol, 0)}+{fmt(inv, 0)})",
        fmt(floor_wake, 0), f"`sleep {span}`")
hc = keys("headless-countdown.out")
row("presents per minute of countdown, headless", fmt(hc["presents"] * per_minute, 0), "60", "one per tick")

runs = [callgrind_parts(1), callgrind_parts(2)]
pixels = keys("cg1.txt")
for part, label in (("tick", "countdown tick"), ("label", "time-label repaint"), ("full", "full-screen repaint")):
    a, b = runs[0].get(part, 0), runs[1].get(part, 0)
    reference = "label" if part != "label" else None
    row(f"instructions per {label} (run 1 / run 2)", f"{fmt(a, 0)} / {fmt(b, 0)}",
        fmt(runs[0].get("label", 0), 0) if reference else "—", "one label repaint" if reference else "",
        f"runs differ by {fmt(abs(a - b) / max(a, 1) * 100, 2)} %")
row("pixels presented per tick", fmt(pixels["tick_pixels"], 0), fmt(pixels["label_area"], 0),
    "time label's rectangle", f"{fmt(pixels['tick_presents'], 2)} presents per tick; "
    f"{int(pixels['tick_other_presents'])} of {cg_count * pixels['tick_presents']:.0f} not the label's"
    + (f" (first: {pixels['tick_first_other']}, left,top,right,bottom)" if "tick_first_other" in pixels else ""))
row("pixels presented per full repaint", fmt(pixels["full_pixels"], 0), "76,800", "240×320 screen",
    f"{fmt(pixels['full_presents'], 0)} presents")

drift = keys("drift.out")
row(f"overrun of a {int(drift['ticks'] / 60)}-minute countdown, headless (ms)", fmt(drift["overrun_ms"]),
    fmt(conversation["overrun_ms"]), "the same waits with no program in them (`wake_floor`)", f"{fmt(drift['overrun_per_tick_ms'], 3)} ms per tick over {int(drift['ticks'])} ticks; "
    f"longest gap between ticks {fmt(drift['worst_gap_ms'])} ms")
row("peak memory (max RSS), headless countdown (MiB)", fmt(rss("headless-countdown.rss")), fmt(rss("true.rss")),
    "`true`")

benchmarks = {b["name"].split("/")[0]: b for b in json.load(open(path("presets.json")))["benchmarks"]}
to_ms = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
bms = lambda name: benchmarks[name]["real_time"] * to_ms[benchmarks[name]["time_unit"]]
scan_ms = json.load(open(path("scan.json")))["results"][0]["mean"] * 1e3
row("`Load`, 10,000 presets (ms)", fmt(bms("BM_Load")), fmt(scan_ms),
    "one SQL query reading the store (sqlite3 CLI, process included)",
    f"a bare RegEnumValue loop over the store: {fmt(bms('BM_EnumerateStore'))} ms")
row("`FillPresets`, 10,000 presets (ms)", fmt(bms("BM_FillPresets"), 2), "—", "",
    f"{fmt(bms('BM_FillPresets') * 1e3 / 10000, 2)} µs per preset")

load = lambda name: open(path(name)).read().strip()
print(f"Load average (1, 5, 15 min) at start: {load('load-start')}; at end: {load('load-end')}\n")
print(f"Mode: {'quick (' + str(span) + ' s spans, scaled to a minute)' if quick else 'full (60 s spans)'}\n")
print("In a window (a private Xvfb each, scale 2), beside KTeaTime (its icon in a system tray):\n")
print("| figure | Brewtick | reference | reference is | KTeaTime | Brewtick ÷ KTeaTime | note |")
print("|---|---|---|---|---|---|---|")
for r in window_rows:
    print("| " + " | ".join(r) + " |")
print("\nBrewtick's threads while counting in the window:\n")
print("| thread | what it is | CPU per minute (ms) | voluntary switches per second | involuntary per second |")
print("|---|---|---|---|---|")
for r in thread_rows:
    print("| " + " | ".join(r) + " |")
print("\nHeadless:\n")
print("| figure | value | reference | reference is | note |")
print("|---|---|---|---|---|")
for r in rows:
    print("| " + " | ".join(r) + " |")
