#!/usr/bin/env python3
"""Makes the device's built-in alert: platform/host/sounds/alert.wav.

The device plays it when the configured sound is missing, empty or cannot be
played. Three soft bell notes rising through a major chord (E5, G#5, B5), each
a few inharmonic partials under an exponential decay, about 1.3 s in all.
Mono, 22050 Hz, 16-bit PCM in a plain 44-byte RIFF header. Standard library
only and fully deterministic, so running it again gives the same bytes.

Run from anywhere: python3 platform/host/sounds/make_alert.py
"""

import math
import os
import struct

RATE = 22050
LENGTH_S = 1.3
# (start in seconds, fundamental in Hz)
NOTES = [(0.00, 659.26), (0.16, 830.61), (0.32, 987.77)]
# (frequency ratio, relative amplitude, decay time constant in seconds): a
# bell's upper partials are slightly stretched and die away faster.
PARTIALS = [(1.0, 1.0, 0.42), (2.01, 0.35, 0.20), (3.02, 0.12, 0.11), (4.17, 0.05, 0.06)]
ATTACK_S = 0.004
PEAK = 0.55  # of full scale, leaving headroom when the notes overlap


def sample(t):
    value = 0.0
    for start, freq in NOTES:
        local = t - start
        if local < 0:
            continue
        # A short linear attack keeps each onset from clicking.
        attack = min(1.0, local / ATTACK_S)
        for ratio, amp, decay in PARTIALS:
            value += attack * amp * math.exp(-local / decay) * math.sin(2 * math.pi * freq * ratio * local)
    return value


def main():
    count = int(RATE * LENGTH_S)
    raw = [sample(i / RATE) for i in range(count)]
    scale = PEAK / max(abs(v) for v in raw)
    fade = int(RATE * 0.05)
    frames = bytearray()
    for i, v in enumerate(raw):
        # The last 50 ms fade to silence so the end never clicks.
        tail = min(1.0, (count - 1 - i) / fade)
        frames += struct.pack("<h", int(round(v * scale * tail * 32767)))
    header = b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(frames))
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "alert.wav")
    with open(path, "wb") as out:
        out.write(header + frames)


if __name__ == "__main__":
    main()
