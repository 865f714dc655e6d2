#!/usr/bin/env python3
"""Draws the pictures of the 2D effects page and its fill pages (resources/*.bmp named in
two_d_page.rc, texture_page.rc, random_page.rc and moban_page.rc) at the pixel sizes the
pages place them. The captions are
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


def random_page():
    for state in ("normal", "pressed", "hover"):
        button(60, 20, state).save("random_button_%s.bmp" % state)
    # 635: the picture on white (uniform alpha); 634: the picture over clouds (its own alpha)
    for name, ground in (("uniform", None), ("own_alpha", "clouds")):
        p = Picture(50, 50, (0xFF, 0xFF, 0xFF))
        if ground:
            for y in range(50):
                for x in range(50):
                    v = 0xB0 + ((x * 7 + y * 3) % 23) * 2 + (16 if (x // 10 + y // 8) % 2 else 0)
                    p.put(x, y, (v, v, min(255, v + 24)))
        p.rect(12, 12, 37, 37, (0xC0, 0x30, 0x30))
        p.frame(0, 0, 49, 49, DARK)
        p.save("random_%s.bmp" % name)


def moban_page():
    for state in ("normal", "pressed", "hover"):
        button(84, 24, state).save("moban_button_%s.bmp" % state)
    # 175: the cell frame, stretched to 68 x 68 around a tile of 48 x 48
    p = Picture(40, 40, GREY)
    p.bevel(0, 0, 39, 39, LIGHT, DARK)
    p.bevel(1, 1, 38, 38, LIGHT, DARK)
    p.rect(5, 5, 34, 34, (0x60, 0x60, 0x60))
    p.save("moban_cell_frame.bmp")


if __name__ == "__main__":
    two_d_page()
    texture_page()
    random_page()
    moban_page()
