#!/usr/bin/env python3
"""Draws the four wool balls ("Soul_<kind>" items) into data/Sprites/, and the
white ball the spinning screen's gauge tints with the thread ("spinning_wool").

Soft wound balls: a shaded disc crossed by two families of strands, with a
fuzzy rim. Run from the repository root: python3 tools/doll/make_wools.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_doll_skeleton import png  # noqa: E402

SIZE = 150
# Wool name to its base colour.
WOOLS = {
    "Soul_Downy": (250, 236, 200),      # cream
    "Soul_Saddy": (166, 200, 238),      # rain blue
    "Soul_Nightmare": (176, 150, 214),  # dusk lilac
    "Soul_Gloomy": (170, 170, 180),     # cloud grey
    "spinning_wool": (246, 246, 246),   # white, tinted on the wheel
}


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def wool(base):
    c = SIZE / 2
    r = SIZE / 2 - 8
    dark = mix(base, (60, 50, 70), 0.45)
    light = mix(base, (255, 255, 255), 0.5)
    # Centres the strands are wound around, off the ball's own.
    winds = [(c - 52, c - 44, 14.0), (c + 60, c + 30, 13.0)]

    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        d = math.hypot(px - c, py - c)
        if d > r + 3:
            return (0, 0, 0, 0)
        # Light from the upper left, a darker lower right.
        shade = ((px - c) + (py - c)) / (2 * r)
        colour = mix(base, dark, max(0.0, shade)) if shade > 0 else mix(base, light, -shade)
        for wx, wy, gap in winds:
            band = math.hypot(px - wx, py - wy) / gap
            if band - math.floor(band) < 0.22:
                colour = mix(colour, dark, 0.45)
                break
        # A fuzzy rim: alpha fades over the last pixels, roughened by angle.
        fuzz = 0.8 * math.sin(math.atan2(py - c, px - c) * 61)
        alpha = max(0.0, min(1.0, (r + 1.5 + fuzz - d) / 3))
        return (*colour, int(round(255 * alpha)))

    return SIZE, SIZE, pixel


def main():
    os.makedirs("data/Sprites", exist_ok=True)
    for name, base in WOOLS.items():
        png(f"data/Sprites/{name}.png", *wool(base))


if __name__ == "__main__":
    main()
