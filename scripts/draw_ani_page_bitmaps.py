#!/usr/bin/env python3
"""Draws the pictures of the animation-file page and the effect pages (resources/*.bmp named
in def_ani.rc): the page backgrounds at the bottom strip's size, the preview, make and use
buttons, the choice buttons and the label plates. The buttons and the pages write their own
captions; the pictures give the faces.

Run from the top of the tree: python3 scripts/draw_ani_page_bitmaps.py"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_main_frame_bitmaps import Picture  # noqa: E402
from draw_page_bitmaps import BLUE, DARK, GREY, LIGHT, button as plain_button  # noqa: E402

# the bottom strip's page host
PAGE_W, PAGE_H = 722, 134


def button(w, h, state, accent):
    p = plain_button(w, h, state)
    p.rect(2, h - 3, w - 3, h - 3, accent)
    return p


def background(name, arrow=None):
    p = Picture(PAGE_W, PAGE_H, GREY)
    p.line(0, 0, PAGE_W - 1, 0, LIGHT)
    p.line(0, PAGE_H - 1, PAGE_W - 1, PAGE_H - 1, DARK)
    if arrow:
        x0, x1, y = arrow
        for k in range(3):
            p.line(x0, y + k - 1, x1 - 6, y + k - 1, BLUE)
        for k in range(7):
            p.line(x1 - 6 + k, y - 6 + k, x1 - 6 + k, y + 6 - k, BLUE)
    p.save(name)


def main():
    # the arrow from the TGA group to the FLS group
    background("def_ani_back.bmp", arrow=(262, 306, 57))
    # the four effect pages share one plate
    background("effect_page_back.bmp")
    for kind, accent in (("preview", (0x20, 0xA0, 0x20)), ("make", (0xD0, 0x60, 0x20)),
                         ("use", (0x30, 0x60, 0xD0))):
        for state in ("normal", "pressed", "hover"):
            button(60, 22, state, accent).save("ani_%s_%s.bmp" % (kind, state))
    for state in ("normal", "pressed", "hover"):
        button(52, 22, state, (0xA0, 0xA0, 0xA0)).save("effect_choice_%s.bmp" % state)
    for name, w in (("label_plate_short.bmp", 42), ("label_plate_long.bmp", 84)):
        p = Picture(w, 16, GREY)
        p.line(0, 15, w - 1, 15, DARK)
        p.save(name)


if __name__ == "__main__":
    main()
