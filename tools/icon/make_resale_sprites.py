#!/usr/bin/env python3
"""Writes data/Sprites/ pictures of the weekly re-sale event, one set per
returning season in the week's colour with the season's mark: the bundle
screen's banner "Adventure_<number>" (900 x 360) and background
"reproduct_<number>_bigimage" (900 x 540), both of the Banner atlas; the week's
icon "icon_reproduct_<number>" (100 x 100, Icon atlas); and, for the seasons
whose pass icon the item atlases lack, the notice picture
"SeasonPass_SP_<number>" (150 x 150, Item_Temp atlas). Run from the
repository root (numbers limit the run to those weeks):
python3 tools/icon/make_resale_sprites.py [2104 ...]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_banner_sprites import segment  # noqa: E402
from make_icon_sprites import box, circle, cut, ellipse, layers, png, ring, trapezoid, union  # noqa: E402

CREAM = (253, 249, 240)
INK = (74, 52, 38)

# Season number -> (colour of the re-sale table's row, mark, whether the item
# atlases lack its pass icon).
WEEKS = {
    "2104": ("F6C9A8", "kitty", True),
    "2105": ("C9E4F6", "doggy", False),
    "2107": ("FFF2A6", "lemon", True),
    "2108": ("B7B3F2", "stars", True),
    "2109": ("F2C08A", "moon", True),
    "2110": ("F29E6B", "pumpkin", False),
    "2111": ("DDEFF7", "snow", True),
}


def rgb(hex_):
    return tuple(int(hex_[i:i + 2], 16) for i in (0, 2, 4))


def shade(colour, f):
    return tuple(max(0, min(255, int(c * f))) for c in colour)


def triangle(ax, ay, bx, by, cx, cy):
    """A filled triangle: the largest distance outside any of its three edges."""
    corners = [(ax, ay), (bx, by), (cx, cy)]
    turn = 1 if (bx - ax) * (cy - ay) - (by - ay) * (cx - ax) > 0 else -1

    def d(x, y):
        worst = -1e9
        for (x0, y0), (x1, y1) in zip(corners, corners[1:] + corners[:1]):
            length = math.hypot(x1 - x0, y1 - y0) or 1
            inside = ((x1 - x0) * (y - y0) - (y1 - y0) * (x - x0)) / length * turn
            worst = max(worst, -inside)
        return worst
    return d


def mark(kind, cx, cy, s, colour):
    """The season's mark centred on (cx, cy), s pixels across: (shape, colour) pairs."""
    u = s / 100.0
    p = lambda dx, dy: (cx + dx * u, cy + dy * u)  # noqa: E731
    dark = shade(colour, 0.55)
    if kind in ("kitty", "doggy"):
        face = (250, 232, 210) if kind == "kitty" else (236, 204, 160)
        if kind == "kitty":
            ears = [(triangle(*p(-44, -8), *p(-30, -48), *p(-8, -30)), face),
                    (triangle(*p(44, -8), *p(30, -48), *p(8, -30)), face)]
        else:
            ears = [(ellipse(*p(-40, 4), 14 * u, 30 * u), dark), (ellipse(*p(40, 4), 14 * u, 30 * u), dark)]
        return ears + [(circle(*p(0, 6), 40 * u), face),
                       (circle(*p(-15, 0), 5 * u), INK), (circle(*p(15, 0), 5 * u), INK),
                       (ellipse(*p(0, 16), 7 * u, 5 * u), (226, 120, 120))]
    if kind == "lemon":
        return [(circle(*p(0, 0), 44 * u), (246, 214, 70)), (circle(*p(0, 0), 37 * u), (255, 246, 196)),
                *[(segment(*p(0, 0), *p(34 * math.cos(a), 34 * math.sin(a)), 4 * u), (246, 214, 70))
                  for a in [i * math.pi / 4 for i in range(8)]]]
    if kind == "stars":
        moon = cut(circle(*p(-10, 0), 40 * u), circle(*p(10, -12), 34 * u))
        return [(moon, (255, 236, 150))] + [(circle(*p(dx, dy), r * u), CREAM)
                                            for dx, dy, r in ((34, -30, 6), (40, 20, 4), (18, 38, 5))]
    if kind == "moon":
        return [(circle(*p(0, -8), 40 * u), (255, 226, 140)),
                (box(*p(-50, 30), *p(50, 48), 6 * u), shade(colour, 0.7)),
                *[(ellipse(*p(dx, 26), 5 * u, 14 * u), (200, 150, 70)) for dx in (-30, -12, 12, 30)]]
    if kind == "pumpkin":
        orange = (236, 136, 60)
        return [(box(*p(-5, -46), *p(5, -26), 3 * u), (110, 140, 70)),
                (ellipse(*p(-22, 4), 24 * u, 32 * u), shade(orange, 0.85)),
                (ellipse(*p(22, 4), 24 * u, 32 * u), shade(orange, 0.85)),
                (ellipse(*p(0, 4), 26 * u, 34 * u), orange)]
    # snow: a six-armed flake
    arms = [segment(*p(0, 0), *p(42 * math.cos(a), 42 * math.sin(a)), 7 * u)
            for a in [i * math.pi / 3 for i in range(6)]]
    twigs = [segment(*p(26 * math.cos(a), 26 * math.sin(a)),
                     *p(26 * math.cos(a) + 12 * math.cos(a + b), 26 * math.sin(a) + 12 * math.sin(a + b)), 5 * u)
             for a in [i * math.pi / 3 for i in range(6)] for b in (0.9, -0.9)]
    return [(union(*arms, *twigs), (120, 170, 210))]


def gift(x0, y0, w, h, ribbon):
    x1, y1, mid = x0 + w, y0 + h, x0 + w / 2
    return [(box(x0, y0 + h * 0.2, x1, y1, 12), CREAM), (box(x0 - 16, y0, x1 + 16, y0 + h * 0.28, 10), ribbon),
            (box(mid - 16, y0, mid + 16, y1), ribbon),
            (circle(mid - 26, y0 - 8, 20), ribbon), (circle(mid + 26, y0 - 8, 20), ribbon)]


def banner(colour, kind):
    band = shade(colour, 0.8)
    return 900, 360, layers(
        (box(6, 6, 894, 354, 40), INK), (box(12, 12, 888, 348, 34), colour),
        (box(12, 236, 888, 348, 34), band),
        *mark(kind, 200, 170, 230, colour),
        *gift(560, 110, 240, 190, shade(colour, 0.6)))


def bigimage(colour, kind):
    light = tuple(int(c + (255 - c) * 0.45) for c in colour)
    return 900, 540, layers(
        (box(0, 0, 900, 540), light),
        *[(circle(x, y, r), colour) for x, y, r in ((90, 90, 50), (820, 120, 70), (160, 470, 80), (760, 450, 60))],
        (box(0, 380, 900, 540), shade(colour, 0.85)),
        *mark(kind, 450, 240, 320, colour))


def icon(colour, kind):
    return 100, 100, layers((circle(50, 50, 47), INK), (circle(50, 50, 44), colour), *mark(kind, 50, 52, 74, colour))


def pass_icon(colour, kind):
    return 150, 150, layers((box(4, 4, 146, 146, 24), INK), (box(8, 8, 142, 142, 20), colour),
                            (ring(75, 75, 62, 4), CREAM), *mark(kind, 75, 78, 100, colour))


if __name__ == "__main__":
    wanted = set(sys.argv[1:])
    os.makedirs("data/Sprites", exist_ok=True)
    for number, (hex_, kind, needs_pass) in WEEKS.items():
        if wanted and number not in wanted:
            continue
        colour = rgb(hex_)
        pictures = {"Adventure_" + number: banner(colour, kind),
                    "reproduct_%s_bigimage" % number: bigimage(colour, kind),
                    "icon_reproduct_" + number: icon(colour, kind)}
        if needs_pass:
            pictures["SeasonPass_SP_" + number] = pass_icon(colour, kind)
        for name, (w, h, pixel) in pictures.items():
            png("data/Sprites/%s.png" % name, w, h, pixel)
