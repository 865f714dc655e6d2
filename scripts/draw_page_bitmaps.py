#!/usr/bin/env python3
"""Draws the pictures of the 2D effects page and the texture page (resources/*.bmp named in
two_d_page.rc and texture_page.rc) at the pixel sizes the pages place them. The captions are
drawn by the buttons themselves; the pictures give the face and a small mark per kind.

Run from the top of the tree: python3 scripts/draw_page_bitmaps.py"""
from draw_main_frame_bitmaps import Picture

GREY = (0xD7, 0xD7, 0xD7)
LIGHT = (0xF8, 0xF8, 0xF8)
DARK = (0x70, 0x70, 0x70)
BLUE = (0x30, 0x60, 0xD0)
NAVY = (0x10, 0x20, 0x60)
GLOW = (0x58, 0x90, 0xF0)

# per layer a colour for the marks of kinds 2 and 3
LAYER_MARK = {"face": (0xE0, 0xE0, 0xE0), "edge": (0xD0, 0x40, 0x30), "shadow": (0x40, 0x40, 0x40),
              "blur": (0x90, 0xB0, 0xE0)}


def button(w, h, state):
    if state == "pressed":
        p = Picture(w, h, GLOW)
        p.bevel(0, 0, w - 1, h - 1, NAVY, LIGHT)
    elif state == "hover":
        p = Picture(w, h, (0xE8, 0xEE, 0xFF))
        p.bevel(0, 0, w - 1, h - 1, LIGHT, BLUE)
    else:
        p = Picture(w, h, GREY)
        p.bevel(0, 0, w - 1, h - 1, LIGHT, DARK)
    return p


def kind_button(name, state, mark, shape):
    p = button(34, 20, state)
    # the mark sits in the left corner so that the caption stays readable
    if shape == "dot":
        p.rect(3, 3, 6, 6, mark)
    elif shape == "frame":
        p.frame(2, 2, 7, 7, mark)
    elif shape == "bar":
        p.rect(2, 15, 31, 16, mark)
    elif shape == "steps":
        for i in range(4):
            p.rect(3 + 2 * i, 4 + i, 4 + 2 * i, 5 + i, mark)
    elif shape == "double":
        p.frame(2, 2, 7, 7, mark)
        p.frame(4, 4, 9, 9, mark)
    elif shape == "ring":
        p.frame(2, 2, 8, 8, mark)
        p.rect(4, 4, 6, 6, mark)
    p.save(name)


def two_d_page():
    for state in ("normal", "pressed"):
        kind_button("kind1_%s.bmp" % state, state, (0x20, 0xA0, 0x20), "dot")
        for layer, mark in LAYER_MARK.items():
            kind_button("kind2_%s_%s.bmp" % (layer, state), state, mark, "frame")
            kind_button("kind3_%s_%s.bmp" % (layer, state), state, mark, "bar")
        kind_button("kind4_%s.bmp" % state, state, DARK, "steps")
        kind_button("kind5_%s.bmp" % state, state, DARK, "double")
        kind_button("kind6_%s.bmp" % state, state, DARK, "ring")
    for state in ("normal", "pressed", "hover"):
        button(52, 20, state).save("layer_%s.bmp" % state)
        button(42, 20, state).save("fill_kind_%s.bmp" % state)


def texture_page():
    for state in ("normal", "pressed", "hover"):
        button(54, 20, state).save("texture_option_%s.bmp" % state)
    # the label strips under the thumbnails: one cell wide, a quarter cell high
    for name, face, mark in (("selected", BLUE, (0xFF, 0xFF, 0xFF)), ("bmp", GREY, (0x20, 0x80, 0x20)),
                             ("other", GREY, (0xA0, 0x50, 0x10))):
        p = Picture(72, 15, face)
        p.bevel(0, 0, 71, 14, LIGHT, DARK)
        p.rect(4, 4, 10, 10, mark)
        p.save("texture_label_%s.bmp" % name)


if __name__ == "__main__":
    two_d_page()
    texture_page()
