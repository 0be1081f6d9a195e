#!/usr/bin/env python3
"""Writes data/Sprites/spinning_wheel.png: the spinning area's wheel seen from
the front, a wooden rim with eight spokes round a hub and a thread groove, so
its turning shows. Run from the repository root:
python3 tools/spinning/make_wheel_sprite.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "doll"))
from make_doll_skeleton import png  # noqa: E402

SIZE = 300
RIM_OUT, RIM_IN = 146, 122
GROOVE = 134
HUB = 26
SPOKES = 8
SPOKE_HALF_WIDTH = 6.0

WOOD = (176, 112, 62, 255)
WOOD_DARK = (122, 74, 38, 255)
THREAD = (236, 222, 196, 255)
HUB_COLOUR = (96, 58, 30, 255)
CLEAR = (0, 0, 0, 0)


def pixel(x, y):
    dx, dy = x + 0.5 - SIZE / 2, y + 0.5 - SIZE / 2
    r = math.hypot(dx, dy)
    if r > RIM_OUT:
        return CLEAR
    if r >= RIM_IN:
        if abs(r - GROOVE) < 3:
            return THREAD
        return WOOD_DARK if r > RIM_OUT - 4 or r < RIM_IN + 3 else WOOD
    if r <= HUB:
        return WOOD_DARK if r > HUB - 5 else HUB_COLOUR
    angle = math.atan2(dy, dx)
    for i in range(SPOKES):
        a = i * math.pi / SPOKES * 2
        # Distance from the spoke's centre line.
        across = abs(-math.sin(a) * dx + math.cos(a) * dy)
        along = math.cos(a) * dx + math.sin(a) * dy
        if along > 0 and across < SPOKE_HALF_WIDTH:
            # The first spoke is pale, so a turn of the wheel is easy to see.
            return THREAD if i == 0 else WOOD
    return CLEAR



if __name__ == "__main__":
    os.makedirs("data/Sprites", exist_ok=True)
    png("data/Sprites/spinning_wheel.png", SIZE, SIZE, pixel)
