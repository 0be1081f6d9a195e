#!/usr/bin/env python3
"""Writes data/Sprites/yarnbowl_fluff_<N>.png: the yarn bowl's swirl
particles, a soft wool puff, a four-pointed glint and a small yarn ball, each
40 x 40 with a transparent ground. Run from the repository root:
python3 tools/yarnbowl/make_fluff_sprites.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "doll"))
from make_doll_skeleton import png  # noqa: E402

SIZE = 40
CLEAR = (0, 0, 0, 0)


def centred(x, y):
    return x + 0.5 - SIZE / 2, y + 0.5 - SIZE / 2


def puff(x, y):
    dx, dy = centred(x, y)
    r = math.hypot(dx, dy) / (SIZE / 2)
    if r >= 1:
        return CLEAR
    return (255, 236, 214, int(230 * (1 - r) ** 1.5))


def glint(x, y):
    dx, dy = centred(x, y)
    # A star of two thin diamonds over a small glow.
    arm = min(abs(dx) * 6 + abs(dy), abs(dy) * 6 + abs(dx)) / (SIZE / 2)
    glow = math.hypot(dx, dy) / 8
    a = max(1 - arm if arm < 1 else 0, 0.6 * (1 - glow) if glow < 1 else 0)
    return (255, 246, 186, int(255 * a)) if a > 0 else CLEAR


def yarn_ball(x, y):
    dx, dy = centred(x, y)
    r = math.hypot(dx, dy)
    if r > 15:
        return CLEAR
    # Wound strands: bands across the ball.
    band = math.sin((dx * 0.7 + dy * 0.7) * 0.9) > 0.55
    base = (238, 150, 160) if not band else (250, 198, 204)
    return base + (255,)


if __name__ == "__main__":
    os.makedirs("data/Sprites", exist_ok=True)
    for n, pixel in enumerate((puff, glint, yarn_ball), start=1):
        png("data/Sprites/yarnbowl_fluff_%d.png" % n, SIZE, SIZE, pixel)
