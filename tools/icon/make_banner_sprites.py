#!/usr/bin/env python3
"""Writes data/Sprites/banner_<sprite>.png for the material shop's banner
slots (900 x 360, Banner atlas): a rounded card in the kit's colours with a
wrapped gift box and a few leaves. Run from the repository root:
python3 tools/icon/make_banner_sprites.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_icon_sprites import box, circle, ellipse, layers, png  # noqa: E402

W, H = 900, 360
CREAM = (253, 249, 240)
INK = (74, 52, 38)

# Sprite name of the item -> (card colour, band colour, ribbon colour).
BANNERS = {
    "kit_startertea": ((206, 232, 200), (126, 178, 128), (240, 196, 80)),
    "kit_greentea50": ((196, 226, 190), (92, 150, 100), (250, 236, 200)),
    "kit_freshleaf1": ((222, 240, 214), (140, 196, 120), (236, 150, 130)),
    "item_faster": ((250, 226, 206), (232, 150, 110), (255, 238, 170)),
}


def banner(card, band, ribbon):
    leaves = [(ellipse(120 + 70 * i, 290 - 18 * (i % 2), 34, 14), card) for i in range(4)]
    return layers(
        (box(6, 6, W - 6, H - 6, 40), INK),
        (box(12, 12, W - 12, H - 12, 34), card),
        (box(12, 220, W - 12, H - 12, 34), band),
        *leaves,
        (box(560, 90, 820, 300, 14), CREAM),
        (box(540, 70, 840, 130, 12), ribbon),
        (box(672, 70, 708, 300), ribbon),
        (circle(660, 62, 24), ribbon), (circle(720, 62, 24), ribbon),
        (circle(160, 130, 56), CREAM), (circle(160, 130, 30), band))


if __name__ == "__main__":
    for name, colours in BANNERS.items():
        png("data/Sprites/banner_%s.png" % name, W, H, banner(*colours))
