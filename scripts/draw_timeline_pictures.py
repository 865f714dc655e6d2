#!/usr/bin/env python3
"""Draws the timeline page's pictures into resources/: the 610 x 24 row background, the bar
bodies (selected and other), the four handle icons (13 x 18) and the four buttons' pictures
(raised and pressed), whose captions are part of them.

Run from the top of the tree: python3 scripts/draw_timeline_pictures.py"""
import os
import struct

from draw_main_frame_bitmaps import OUT, Picture
from draw_title_cursors import cursor

GREY = (0xD7, 0xD7, 0xD7)
DARK = (0x40, 0x40, 0x48)
SELECTED = (0xF0, 0xA0, 0x20)
OTHER = (0x30, 0x70, 0xC0)


def icon(name, w, h, colour, arrow_left):
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            edge = x in (0, w - 1) or y in (0, h - 1)
            inside = colour if not edge else DARK
            # a notch shows which end the handle holds
            if 4 <= y <= h - 5 and ((arrow_left and x == 3) or (not arrow_left and x == w - 4)):
                inside = (0xFF, 0xFF, 0xFF)
            row.append(inside)
        rows.append(row)
    pixels = bytearray()
    for row in reversed(rows):
        for (r, g, b) in row:
            pixels += bytes((b, g, r, 0xFF))
    mask_row = ((w + 31) // 32) * 4
    mask = bytes(mask_row * h)
    info = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = info + pixels + mask
    entry = struct.pack("<BBBBHHII", w, h, 0, 0, 1, 32, len(image), 22)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, 1) + entry + image)


def pictures():
    row = Picture(610, 24, GREY)
    row.line(0, 23, 609, 23, (0xB0, 0xB0, 0xB8))
    for x in range(0, 610, 61):
        row.line(x, 0, x, 22, (0xC8, 0xC8, 0xCC))
    row.save("timeline_row.bmp")
    for name, colour in (("timeline_bar_selected.bmp", SELECTED), ("timeline_bar.bmp", OTHER)):
        p = Picture(13, 18, colour)
        p.line(0, 0, 12, 0, (0xFF, 0xFF, 0xFF))
        p.line(0, 17, 12, 17, DARK)
        p.save(name)
    icon("timeline_left_selected.ico", 13, 18, SELECTED, True)
    icon("timeline_left.ico", 13, 18, OTHER, True)
    icon("timeline_right_selected.ico", 13, 18, SELECTED, False)
    icon("timeline_right.ico", 13, 18, OTHER, False)
    for name, label in (("spread", "EVEN"), ("stagger", "STEP"), ("left", "LEFT"), ("right", "RIGHT")):
        for state, face, shift in (("up", (0x30, 0x50, 0xA0), 0), ("down", (0x18, 0x28, 0x60), 1)):
            p = Picture(80, 24, face)
            p.bevel(0, 0, 79, 23, (0x80, 0xA0, 0xF0), (0x10, 0x20, 0x50))
            p.centred_text(label, (0xFF, 0xFF, 0xFF), 2, shift)
            p.save("timeline_%s_%s.bmp" % (name, state))


# 276 the left handle (the start), 277 the right handle (the end): a bar with an arrow out
LEFT = """
   #       #
  ##       #
 #.#########
#....X.....#
 #.#########
  ##       #
   #       #
"""
RIGHT = """
#       #
#       ##
#########.#
#.....X....#
#########.#
#       ##
#       #
"""


def cursors():
    for name, picture in (("timeline_start.cur", LEFT), ("timeline_end.cur", RIGHT)):
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(cursor(picture))


if __name__ == "__main__":
    pictures()
    cursors()
