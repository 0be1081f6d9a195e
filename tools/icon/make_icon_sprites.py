#!/usr/bin/env python3
"""Writes data/Sprites/<name>.png for the pictures of the Icon atlas that the
quest icons and the tutorial-style needs show: simple flat shapes, 100 x 100
with a transparent ground. Run from the repository root:
python3 tools/icon/make_icon_sprites.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "doll"))
from make_doll_skeleton import png  # noqa: E402

SIZE = 100
SILHOUETTE = (150, 150, 160)
WOOD = (176, 124, 84)
WOOD_DARK = (120, 80, 52)
INK = (74, 52, 38)
CREAM = (246, 238, 222)


# Signed distances (negative inside), in pixels, x right and y down.
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1) * min(rx, ry)


def box(x0, y0, x1, y1, round_=0):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - round_, (y1 - y0) / 2 - round_

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - round_
    return d


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def trapezoid(y0, y1, top_half, bottom_half, cx=50):
    def d(x, y):
        t = min(max((y - y0) / (y1 - y0), 0), 1)
        half = top_half + (bottom_half - top_half) * t
        return max(abs(x - cx) - half, y0 - y, y - y1)
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def cut(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


def gear(cx, cy, r, teeth):
    def d(x, y):
        a = math.atan2(y - cy, x - cx)
        bump = 7 if math.cos(a * teeth) > 0.3 else 0
        return math.hypot(x - cx, y - cy) - (r + bump)
    return cut(d, circle(cx, cy, r * 0.42))


def heart(cx, cy, s):
    def d(x, y):
        u, v = (x - cx) / s, (cy - y) / s
        f = (u * u + v * v - 1) ** 3 - u * u * v ** 3
        return -1 if f <= 0 else 1
    return d


def layers(*pairs):
    """Back to front: (shape, colour); each shape is edge-smoothed over one pixel."""
    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        out = (0, 0, 0, 0)
        for shape, colour in pairs:
            a = min(max(0.5 - shape(px, py), 0), 1)
            if a <= 0:
                continue
            r, g, b = colour
            oa = out[3] / 255
            na = a + oa * (1 - a)
            mix = lambda c, o: int((c * a + o * oa * (1 - a)) / na) if na else 0
            out = (mix(r, out[0]), mix(g, out[1]), mix(b, out[2]), int(na * 255))
        return out
    return pixel


PICTURES = {
    "cup_silhouette": layers(
        (ellipse(50, 80, 38, 8), SILHOUETTE),
        (ring(74, 50, 11, 7), SILHOUETTE),
        (trapezoid(30, 78, 28, 20), SILHOUETTE)),
    "doll_silhouette": layers(
        (ellipse(36, 22, 7, 17), SILHOUETTE), (ellipse(64, 22, 7, 17), SILHOUETTE),
        (circle(50, 44, 20), SILHOUETTE), (ellipse(50, 76, 22, 18), SILHOUETTE)),
    "button_intreior": layers(
        (box(16, 40, 30, 82, 5), WOOD_DARK), (box(70, 40, 84, 82, 5), WOOD_DARK),
        (box(24, 22, 76, 60, 9), WOOD), (box(22, 56, 78, 74, 5), (214, 150, 140)),
        (box(26, 74, 32, 88), INK), (box(68, 74, 74, 88), INK)),
    "button_camera": layers(
        (box(36, 20, 60, 34, 3), INK),
        (box(12, 28, 88, 80, 8), (96, 110, 120)),
        (circle(50, 54, 19), CREAM), (circle(50, 54, 12), INK), (circle(76, 38, 4), (250, 210, 90))),
    "PlantedPot": layers(
        (ellipse(38, 30, 12, 7), (110, 170, 90)), (ellipse(62, 26, 12, 7), (110, 170, 90)),
        (box(48, 26, 52, 50), (90, 140, 70)),
        (trapezoid(48, 88, 26, 18), (196, 110, 76)), (box(20, 44, 80, 54, 3), (172, 92, 62))),
    "button_sns": layers(
        (union(box(12, 16, 88, 70, 14), trapezoid(64, 86, 14, 0, 34)), CREAM),
        (heart(50, 40, 17), (236, 108, 112))),
    "button_shelf": layers(
        (box(14, 12, 86, 90, 4), WOOD_DARK), (box(20, 18, 80, 84), (236, 214, 184)),
        (box(20, 36, 80, 42), WOOD), (box(20, 60, 80, 66), WOOD),
        (circle(34, 29, 6), (236, 140, 160)), (circle(60, 53, 6), (130, 170, 220)),
        (circle(46, 77, 6), (250, 200, 90))),
    "shelf_2": layers(
        (box(10, 20, 90, 86, 4), WOOD_DARK), (box(16, 26, 84, 80), (236, 214, 184)),
        (box(16, 50, 84, 56), WOOD)),
    "Customer_Gloomy": layers(
        (union(circle(34, 20, 12), circle(52, 16, 14), circle(68, 22, 11)), (150, 160, 185)),
        (circle(50, 60, 30), (250, 222, 196)),
        (circle(39, 56, 3.5), INK), (circle(61, 56, 3.5), INK),
        (cut(ring(50, 82, 12, 4), box(30, 82, 70, 100)), INK)),
    "button_option": layers((gear(50, 50, 30, 8), (120, 130, 140))),
    # The final daily quest's roulette prize: a wrapped present.
    "icon_random": layers(
        (ellipse(38, 22, 13, 9), (236, 108, 112)), (ellipse(62, 22, 13, 9), (236, 108, 112)),
        (box(14, 30, 86, 48, 4), (250, 200, 90)), (box(20, 46, 80, 88, 4), (246, 176, 70)),
        (box(44, 30, 56, 88), (236, 108, 112)), (circle(50, 28, 6), (200, 80, 90))),
    # A pointing hand, for needs the player meets by doing as shown: the index
    # finger up, the other three folded over the palm, the thumb at the side.
    "guide_hand": layers(*[pair for shape in (
        union(box(38, 6, 58, 60, 10), box(24, 46, 76, 92, 14), ellipse(22, 64, 10, 15)),
        box(50, 46, 82, 62, 8), box(50, 60, 84, 76, 8), box(48, 74, 80, 90, 8))
        for pair in ((lambda x, y, d=shape: d(x, y) - 3, INK), (shape, (250, 222, 196)))]),
}


if __name__ == "__main__":
    os.makedirs("data/Sprites", exist_ok=True)
    for name, pixel in PICTURES.items():
        png("data/Sprites/%s.png" % name, SIZE, SIZE, pixel)
