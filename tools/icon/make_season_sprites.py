#!/usr/bin/env python3
"""Writes data/Sprites/ pictures of the winter season "SP_2112": the season
screen's title banner "SP_2112" (900 x 300, Banner atlas); the season icon
"icon_SP_2112", the vote candidates' icons "icon_vote_<id>", the star that
season points fly as and show beside ("icon_star") and the cloud archive's
failure icon "icon_cloud" (100 x 100, Icon atlas); the final stage's badge
"Badge_SP_2112" (150 x 150, Item_Temp); the pass reward "coaster_21xmas"
(140 x 140, Interior); and the two scarf decorations "deco_kitty" and
"deco_doggy" with their shadow "<name>_sha" (96 x 96, Interior and
Interior_Shadow) and list picture "thumbnail_<name>" (160 x 160,
Interior_Thumbnail). Their collision masks are the 3 x 3 grids
data/TexGrids/<name>_tex.txt. Run from the repository root (names limit the
run to those pictures):
python3 tools/icon/make_season_sprites.py [name ...]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_banner_sprites import GLYPHS, segment, text  # noqa: E402
from make_icon_sprites import box, circle, cut, ellipse, layers, png, ring, union  # noqa: E402
from make_resale_sprites import triangle  # noqa: E402

CREAM = (253, 249, 240)
INK = (74, 52, 38)
NIGHT = (58, 82, 138)
FROST = (214, 232, 246)
SNOW = (120, 170, 210)
RED = (206, 64, 62)
GREEN = (76, 140, 96)
GOLD = (246, 204, 84)
GOLD_DARK = (196, 146, 48)
KITTY = (250, 232, 210)
DOGGY = (222, 184, 136)
DOGGY_DARK = (150, 106, 70)

# The title's letters the banner glyphs lack, on the same 4 x 6 grid.
LETTERS = dict(GLYPHS)
LETTERS["W"] = [[(0, 0), (1, 6), (2, 2.5), (3, 6), (4, 0)]]
LETTERS["N"] = [[(0, 6), (0, 0), (4, 6), (4, 0)]]


def star(cx, cy, r, inner=0.45, turn=-math.pi / 2):
    """A five-pointed star as the union of its five point triangles and its core."""
    points = [(cx + r * math.cos(turn + i * 2 * math.pi / 5), cy + r * math.sin(turn + i * 2 * math.pi / 5))
              for i in range(5)]
    valleys = [(cx + r * inner * math.cos(turn + (i + 0.5) * 2 * math.pi / 5),
                cy + r * inner * math.sin(turn + (i + 0.5) * 2 * math.pi / 5)) for i in range(5)]
    tips = [triangle(*points[i], *valleys[i], *valleys[i - 1]) for i in range(5)]
    return union(circle(cx, cy, r * inner * 0.98), *tips)


def flake(cx, cy, r, width):
    arms = [segment(cx, cy, cx + r * math.cos(a), cy + r * math.sin(a), width)
            for a in [i * math.pi / 3 for i in range(6)]]
    twigs = [segment(cx + 0.6 * r * math.cos(a), cy + 0.6 * r * math.sin(a),
                     cx + 0.6 * r * math.cos(a) + 0.3 * r * math.cos(a + b),
                     cy + 0.6 * r * math.sin(a) + 0.3 * r * math.sin(a + b), width * 0.75)
             for a in [i * math.pi / 3 for i in range(6)] for b in (0.9, -0.9)]
    return union(*arms, *twigs)


def faded(pixel, alpha):
    """The same picture with its coverage scaled: a shadow."""
    def p(x, y):
        r, g, b, a = pixel(x, y)
        return (r, g, b, int(a * alpha))
    return p


def pet(kind, cx, cy, s):
    """A knitted pet sitting, s pixels tall, with a red scarf: (shape, colour) pairs."""
    u = s / 100.0
    p = lambda dx, dy: (cx + dx * u, cy + dy * u)  # noqa: E731
    face, dark = (KITTY, (222, 170, 130)) if kind == "kitty" else (DOGGY, DOGGY_DARK)
    if kind == "kitty":
        ears = [(triangle(*p(-34, -24), *p(-26, -48), *p(-8, -36)), face),
                (triangle(*p(34, -24), *p(26, -48), *p(8, -36)), face)]
        tail = [(segment(*p(30, 40), *p(46, 8), 12 * u), dark)]
    else:
        ears = [(ellipse(*p(-30, -18), 10 * u, 22 * u), dark), (ellipse(*p(30, -18), 10 * u, 22 * u), dark)]
        tail = [(segment(*p(30, 40), *p(44, 22), 10 * u), dark)]
    return tail + [(ellipse(*p(0, 30), 32 * u, 20 * u), face)] + ears + [
        (circle(*p(0, -18), 28 * u), face),
        (circle(*p(-11, -22), 4 * u), INK), (circle(*p(11, -22), 4 * u), INK),
        (ellipse(*p(0, -12), 5 * u, 3.5 * u), (226, 120, 120)),
        (box(*p(-26, 4), *p(26, 14), 5 * u), RED),
        (box(*p(10, 8), *p(22, 34), 4 * u), RED),
        *[(segment(*p(-20 + 10 * i, 5), *p(-20 + 10 * i, 13), 2 * u), (236, 120, 110)) for i in range(5)],
        (ellipse(*p(-14, 46), 10 * u, 6 * u), dark), (ellipse(*p(14, 46), 10 * u, 6 * u), dark)]


def pet_picture(kind):
    return 96, 96, layers(*pet(kind, 48, 46, 92))


def pet_shadow(kind):
    return 96, 96, faded(layers(*[(shape, (40, 30, 30)) for shape, _ in pet(kind, 48, 46, 92)]), 0.35)


def pet_thumbnail(kind):
    back = FROST if kind == "kitty" else (246, 226, 214)
    return 160, 160, layers((box(4, 4, 156, 156, 22), INK), (box(8, 8, 152, 152, 18), back),
                            (ellipse(80, 134, 54, 10), (200, 210, 220)), *pet(kind, 80, 80, 130))


def coaster():
    return 140, 140, layers((circle(70, 70, 66), RED), (circle(70, 70, 60), CREAM),
                            (ring(70, 70, 52, 3), RED), (flake(70, 70, 38, 7), RED))


def badge():
    return 150, 150, layers(
        (triangle(52, 96, 34, 144, 72, 120), RED), (triangle(98, 96, 116, 144, 78, 120), RED),
        (circle(75, 68, 58), INK), (circle(75, 68, 54), GOLD_DARK), (circle(75, 68, 46), GOLD),
        (star(75, 70, 34), CREAM), (star(75, 70, 24), GOLD))


def banner():
    stars = [(star(x, y, r), (255, 240, 170)) for x, y, r in
             ((70, 70, 22), (830, 60, 26), (760, 230, 16), (120, 240, 14), (470, 42, 12))]
    flakes = [(flake(x, y, r, 6), CREAM) for x, y, r in ((110, 160, 24), (800, 150, 28), (460, 196, 16))]
    return 900, 300, layers(
        (box(6, 6, 894, 294, 40), INK), (box(12, 12, 888, 288, 34), NIGHT),
        (box(12, 220, 888, 288, 34), FROST),
        *[(ellipse(x, 250, r, r * 0.5), CREAM) for x, r in ((90, 60), (260, 80), (450, 64), (640, 84), (820, 64))],
        *stars, *flakes,
        (text("WINTER STARS", 160, 72, 9, 12, LETTERS), CREAM))


def round_icon(back, *marks):
    return 100, 100, layers((circle(50, 50, 47), INK), (circle(50, 50, 44), back), *marks)


def season_icon():
    return round_icon(NIGHT, (flake(50, 52, 36, 5), SNOW), (star(50, 52, 24), GOLD))


def owl():
    return round_icon(FROST, (ellipse(50, 58, 28, 30), CREAM),
                      (triangle(26, 36, 32, 18, 42, 32), CREAM), (triangle(74, 36, 68, 18, 58, 32), CREAM),
                      (circle(39, 48, 10), (255, 255, 255)), (circle(61, 48, 10), (255, 255, 255)),
                      (circle(39, 48, 5), INK), (circle(61, 48, 5), INK),
                      (triangle(45, 58, 55, 58, 50, 66), GOLD_DARK),
                      *[(ellipse(x, 74, 5, 3), SNOW) for x in (40, 50, 60)])


def gingerbread():
    brown, icing = (178, 110, 64), CREAM
    return round_icon((246, 226, 214), (box(26, 48, 74, 82, 4), brown),
                      (triangle(20, 52, 50, 20, 80, 52), (150, 88, 50)),
                      (segment(22, 50, 50, 22, 4), icing), (segment(50, 22, 78, 50, 4), icing),
                      (box(43, 62, 57, 82, 3), (120, 70, 40)), (box(30, 56, 40, 64, 2), GOLD), (box(60, 56, 70, 64, 2), GOLD),
                      (circle(36, 76, 3), RED), (circle(64, 76, 3), GREEN))


def mug():
    brown = (150, 100, 64)
    return round_icon((232, 240, 226), (ring(72, 58, 10, 6), RED), (box(28, 40, 68, 80, 8), RED),
                      (box(28, 40, 68, 48, 4), CREAM),
                      (segment(36, 40, 28, 20, 4), brown), (segment(31, 28, 22, 26, 4), brown),
                      (segment(60, 40, 68, 20, 4), brown), (segment(65, 28, 74, 26, 4), brown),
                      (circle(40, 60, 3), INK), (circle(56, 60, 3), INK), (circle(48, 68, 5), (230, 90, 80)))


def lantern():
    return round_icon((48, 60, 96), (ring(50, 22, 8, 4), GOLD_DARK), (box(32, 28, 68, 36, 3), GOLD_DARK),
                      (box(34, 36, 66, 76, 6), (255, 226, 150)), (box(32, 76, 68, 84, 3), GOLD_DARK),
                      (box(44, 50, 56, 70, 3), CREAM), (ellipse(50, 44, 5, 8), (246, 150, 60)),
                      (segment(34, 36, 34, 76, 3), GOLD_DARK), (segment(66, 36, 66, 76, 3), GOLD_DARK))


def maple_tray():
    wood, leaf = (196, 140, 90), (220, 96, 52)
    return round_icon((250, 232, 206), (ellipse(50, 60, 36, 16), (150, 100, 60)), (ellipse(50, 56, 34, 14), wood),
                      (star(50, 40, 20, inner=0.55), leaf), (segment(50, 44, 50, 64, 3), (150, 70, 40)))


def star_icon():
    return 100, 100, layers((star(50, 53, 47), GOLD_DARK), (star(50, 53, 40), GOLD), (circle(42, 46, 6), (255, 240, 180)))


def cloud_icon():
    cloud = union(circle(36, 56, 16), circle(54, 46, 20), circle(68, 58, 14), box(30, 56, 72, 72, 8))
    return round_icon(FROST, (cloud, CREAM), (box(47, 40, 53, 58, 3), RED), (circle(50, 65, 3.5), RED))


PICTURES = {
    "icon_star": star_icon,
    "icon_cloud": cloud_icon,
    "SP_2112": banner,
    "icon_SP_2112": season_icon,
    "icon_vote_2112_1": owl,
    "icon_vote_2112_2": gingerbread,
    "icon_vote_2112_3": mug,
    "icon_vote_2112_4": lantern,
    "icon_vote_2111_1": maple_tray,
    "Badge_SP_2112": badge,
    "coaster_21xmas": coaster,
}
for _pet in ("kitty", "doggy"):
    PICTURES["deco_" + _pet] = (lambda k: lambda: pet_picture(k))(_pet)
    PICTURES["deco_%s_sha" % _pet] = (lambda k: lambda: pet_shadow(k))(_pet)
    PICTURES["thumbnail_deco_" + _pet] = (lambda k: lambda: pet_thumbnail(k))(_pet)


if __name__ == "__main__":
    wanted = set(sys.argv[1:])
    os.makedirs("data/Sprites", exist_ok=True)
    for name, make in PICTURES.items():
        if wanted and name not in wanted:
            continue
        w, h, pixel = make()
        png("data/Sprites/%s.png" % name, w, h, pixel)
