#!/usr/bin/env python3
"""table.py: turns the files bench/run.sh gathered into its one table (Markdown).

Usage: table.py WORK_DIR SPAN_SECONDS CALLGRIND_COUNT QUICK(0/1)
"""
import glob
import json
import os
import re
import sys

work, span, cg_count, quick = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4] == "1"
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


def callgrind_parts(run):
    parts = {}
    for part in glob.glob(path(f"cg{run}.out.*")):
        text = open(part).read()
        trigger = re.search(r"^desc: Trigger: Client Request: (\w+)", text, re.M)
        total = re.search(r"^(?:totals|summary): (\d+)", text, re.M)
        if trigger and total:
            parts[trigger.group(1)] = int(total.group(1)) / cg_count
    return parts


rows = []


def row(figure, value, reference, floor_name, note=""):
    rows.append((figure, value, reference, floor_name, note))


def fmt(x, digits=1):
    return f"{x:,.{digits}f}"


# Start-up
startup = {r["command"]: r for r in json.load(open(path("startup.json")))["results"]}
ms = lambda name: startup[name]["mean"] * 1e3
sd = lambda name: startup[name]["stddev"] * 1e3
row("start-up to first full frame, headless (ms)", f"{fmt(ms('headless'))} ± {fmt(sd('headless'))}",
    f"{fmt(ms('true'))} ± {fmt(sd('true'))}", "`true`", f"{ms('headless') - ms('true'):+,.1f} ms")
row("start-up to first full frame, window under Xvfb (ms)", f"{fmt(ms('window'))} ± {fmt(sd('window'))}",
    f"{fmt(ms('empty_window'))} ± {fmt(sd('empty_window'))}", "empty SDL2 window",
    f"{ms('window') - ms('empty_window'):+,.1f} ms; `true` {fmt(ms('true'))}")

# CPU and wake-ups per minute
floor = span_sample("sleep.span")
floor_cpu = floor["cpu_ms"] * per_minute
floor_wake = (floor["voluntary"] + floor["involuntary"]) * per_minute
for label, source in (("countdown, headless", "headless-countdown.out"), ("idle, headless", "headless-idle.out"),
                      ("countdown, window", "window_countdown.span"), ("idle, window", "window_idle.span")):
    figures = keys(source) if source.endswith(".out") else span_sample(source)
    cpu = figures["cpu_ms"] * per_minute
    vol = figures["voluntary"] * per_minute
    inv = figures["involuntary"] * per_minute
    row(f"CPU per minute, {label} (ms)", fmt(cpu), fmt(floor_cpu, 2), f"`sleep {span}`")
    row(f"wake-ups per minute, {label} (vol+invol)", f"{fmt(vol + inv, 0)} ({fmt(vol, 0)}+{fmt(inv, 0)})",
        fmt(floor_wake, 0), f"`sleep {span}`")
hc = keys("headless-countdown.out")
row("presents per minute of countdown, headless", fmt(hc["presents"] * per_minute, 0), "60", "one per tick")

# Instructions (callgrind, two runs)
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

# Drift
drift = keys("drift.out")
row(f"overrun of a {int(drift['ticks'] / 60)}-minute countdown (ms)", fmt(drift["overrun_ms"]), "0", "wall clock",
    f"{fmt(drift['overrun_per_tick_ms'], 3)} ms per tick over {int(drift['ticks'])} ticks; "
    f"longest gap between ticks {fmt(drift['worst_gap_ms'])} ms")

# Memory
rss = lambda name: last_number(name) / 1024
row("peak memory (max RSS), headless countdown (MiB)", fmt(rss("headless-countdown.rss")), fmt(rss("true.rss")),
    "`true`")
row("peak memory (max RSS), window countdown (MiB)", fmt(rss("window_countdown.rss")),
    fmt(rss("empty_window.rss")), "empty SDL2 window")

# Presets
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
print("| figure | value | reference | reference is | note |")
print("|---|---|---|---|---|")
for r in rows:
    print("| " + " | ".join(r) + " |")
