#!/usr/bin/env python3
"""Writes data/Sprites/banner_<sprite>.png for the material shop's banner
slots (900 x 360, Banner atlas): a rounded card in the kit's colours with a
wrapped gift box and a few leaves; a kit sold from a banner slot also carries
its English name, since the slot shows nothing but this picture. Run from the
repository root (names limit the run to those sprites):
python3 tools/icon/make_banner_sprites.py [sprite ...]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_icon_sprites import box, circle, ellipse, layers, png, union  # noqa: E402

W, H = 900, 360
CREAM = (253, 249, 240)
INK = (74, 52, 38)

# Sprite name of the item -> (card colour, band colour, ribbon colour, title
# lines or None, extra motif).
BANNERS = {
    "kit_startertea": ((206, 232, 200), (126, 178, 128), (240, 196, 80), None, None),
    "kit_greentea50": ((196, 226, 190), (92, 150, 100), (250, 236, 200), None, None),
    "kit_freshleaf1": ((222, 240, 214), (140, 196, 120), (236, 150, 130), None, None),
    "item_faster": ((250, 226, 206), (232, 150, 110), (255, 238, 170), None, None),
    "kit_startertea2": ((214, 230, 246), (110, 150, 200), (240, 120, 130), ("STARTER", "KIT PLUS"), "plus"),
    "kit_korea8282": ((252, 236, 200), (230, 160, 80), (200, 80, 70), ("EXPRESS", "KIT"), "speed"),
}

# Capital letters as strokes on a 4 x 6 grid (y down); only what the titles use.
GLYPHS = {
    "A": [[(0, 6), (2, 0), (4, 6)], [(0.67, 4), (3.33, 4)]],
    "E": [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
    "I": [[(2, 0), (2, 6)], [(1, 0), (3, 0)], [(1, 6), (3, 6)]],
    "K": [[(0, 0), (0, 6)], [(4, 0), (0, 3.5)], [(1.4, 2.6), (4, 6)]],
    "L": [[(0, 0), (0, 6), (4, 6)]],
    "P": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)]],
    "R": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)], [(2, 3), (4, 6)]],
    "S": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 2), (1, 3), (3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5)]],
    "T": [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
    "U": [[(0, 0), (0, 5), (1, 6), (3, 6), (4, 5), (4, 0)]],
    "X": [[(0, 0), (4, 6)], [(4, 0), (0, 6)]],
}
ADVANCE, SPACE = 5.6, 3.0


def segment(ax, ay, bx, by, width):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy or 1

    def d(x, y):
        t = min(max(((x - ax) * dx + (y - ay) * dy) / length2, 0), 1)
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - width / 2
    return d


def text(line, left, top, unit, width, glyphs=GLYPHS):
    """One line of capitals; a point far from the line skips every stroke."""
    strokes, x = [], 0.0
    for ch in line:
        if ch == " ":
            x += SPACE
            continue
        for path in glyphs[ch]:
            for (ax, ay), (bx, by) in zip(path, path[1:]):
                strokes.append(segment(left + (x + ax) * unit, top + ay * unit,
                                       left + (x + bx) * unit, top + by * unit, width))
        x += ADVANCE
    right, bottom, pad = left + x * unit, top + 6 * unit, width + 2
    shape = union(*strokes)

    def d(px, py):
        if px < left - pad or px > right + pad or py < top - pad or py > bottom + pad:
            return pad
        return shape(px, py)
    return d


def motif(kind, ribbon):
    """(behind the box, in front of it) for a kit's own mark."""
    if kind == "plus":  # a round "more inside" badge on the box's corner
        return [], [(circle(812, 92, 46), CREAM), (circle(812, 92, 38), ribbon),
                    (box(790, 86, 834, 98, 4), CREAM), (box(806, 70, 818, 114, 4), CREAM)]
    if kind == "speed":  # speed lines trailing the box, for a fast delivery
        return [(box(x0, y, 530, y + 14, 7), CREAM) for x0, y in ((400, 240), (440, 270), (380, 300))], []
    return [], []


def banner(card, band, ribbon, title=None, extra=None):
    leaves = [(ellipse(120 + 70 * i, 290 - 18 * (i % 2), 34, 14), card) for i in range(4)]
    if title:
        words = [(text(line, 52, 44 + 92 * i, 11, 11), INK) for i, line in enumerate(title)]
    else:
        words = [(circle(160, 130, 56), CREAM), (circle(160, 130, 30), band)]
    behind, front = motif(extra, ribbon)
    return layers(
        (box(6, 6, W - 6, H - 6, 40), INK),
        (box(12, 12, W - 12, H - 12, 34), card),
        (box(12, 220, W - 12, H - 12, 34), band),
        *leaves,
        *behind,
        (box(560, 90, 820, 300, 14), CREAM),
        (box(540, 70, 840, 130, 12), ribbon),
        (box(672, 70, 708, 300), ribbon),
        (circle(660, 62, 24), ribbon), (circle(720, 62, 24), ribbon),
        *front,
        *words)


if __name__ == "__main__":
    wanted = set(sys.argv[1:])
    for name, (card, band, ribbon, title, extra) in BANNERS.items():
        if not wanted or name in wanted:
            png("data/Sprites/banner_%s.png" % name, W, H, banner(card, band, ribbon, title, extra))
