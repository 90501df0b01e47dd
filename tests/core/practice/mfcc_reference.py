#!/usr/bin/env python3
"""MFCC of a mono 16-bit wave file, written from the textbook definition with a plain DFT and only
the standard library, as an independent check. Prints one line of 13 values per frame."""
import cmath
import math
import struct
import sys
import wave

RATE, FRAME, HOP, NFFT, BANDS, KEEP = 16000, 400, 160, 512, 26, 13

with wave.open(sys.argv[1], "rb") as w:
    assert w.getframerate() == RATE and w.getnchannels() == 1 and w.getsampwidth() == 2
    raw = w.readframes(w.getnframes())
x = [v / 32768.0 for v in struct.unpack("<%dh" % (len(raw) // 2), raw)]
y = [x[0]] + [x[i] - 0.97 * x[i - 1] for i in range(1, len(x))]

mel = lambda hz: 2595.0 * math.log10(1.0 + hz / 700.0)
hz = lambda m: 700.0 * (10.0 ** (m / 2595.0) - 1.0)
edges = [hz(mel(RATE / 2) * m / (BANDS + 1)) for m in range(BANDS + 2)]


def weight(band, f):
    lo, c, hi = edges[band], edges[band + 1], edges[band + 2]
    if lo < f <= c:
        return (f - lo) / (c - lo)
    if c < f < hi:
        return (hi - f) / (hi - c)
    return 0.0


frames = 1 + (len(y) - FRAME) // HOP
for f in range(frames):
    seg = [y[f * HOP + n] * (0.5 - 0.5 * math.cos(2 * math.pi * n / (FRAME - 1))) for n in range(FRAME)]
    seg += [0.0] * (NFFT - FRAME)
    power = []
    for k in range(NFFT // 2 + 1):
        s = sum(seg[n] * cmath.exp(-2j * math.pi * k * n / NFFT) for n in range(FRAME))
        power.append(abs(s) ** 2)
    logs = [math.log(max(sum(weight(b, k * RATE / NFFT) * power[k] for k in range(len(power))), 1e-10))
            for b in range(BANDS)]
    out = []
    for k in range(KEEP):
        scale = math.sqrt((1.0 if k == 0 else 2.0) / BANDS)
        out.append(scale * sum(logs[m] * math.cos(math.pi * k * (m + 0.5) / BANDS) for m in range(BANDS)))
    print(" ".join("%.6f" % v for v in out))
