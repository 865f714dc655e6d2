#!/usr/bin/env python3
"""Draws the screen strip's pictures into resources/: the four 62 x 47 frame pictures of a
slot stacked in one bitmap (the second lit for the current screen, the fourth for the
others; the first and third are spares in the same film look) and the two drag cursors.

Run from the top of the tree: python3 scripts/draw_strip_pictures.py"""
import os

from draw_main_frame_bitmaps import Picture
from draw_title_cursors import cursor

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")

FILM = (0x18, 0x18, 0x1C)
HOLE = (0xAA, 0xAA, 0xB0)
EDGES = ((0x70, 0x78, 0x88), (0xF0, 0xC0, 0x30), (0x90, 0x98, 0xA8), (0x60, 0x68, 0x78))


def frames():
    p = Picture(62, 4 * 47, FILM)
    for q, edge in enumerate(EDGES):
        top = 47 * q
        # perforation down both edges
        for y in range(top + 3, top + 44, 8):
            p.rect(1, y, 3, y + 3, HOLE)
            p.rect(59, y, 61, y + 3, HOLE)
        # the window of the thumbnail (49 x 43 from slot point (7, 3)) in a frame
        p.rect(5, top + 1, 57, top + 46, edge)
        p.rect(7, top + 3, 55, top + 45, (0, 0, 0))
    p.save("screen_frames.bmp")


MOVE = """
X
#.#
#..#
#...#
#....#
#.....#
#......#
#.......#
#....####
#.#..#
## #..#     ###########
#   #..#    #.........#
     #..#   #.#######.#
      ##    #.#.....#.#
            #.#.....#.#
            #.#######.#
            #.........#
            ###########
"""

COPY = """
X
#.#
#..#
#...#
#....#
#.....#
#......#
#.......#
#....####
#.#..#        ###
## #..#       #.#
#   #..#    ###.###
     #..#   #.....#
      ##    ###.###
              #.#
              ###
"""


def cursors():
    for name, picture in (("screen_move.cur", MOVE), ("screen_copy.cur", COPY)):
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(cursor(picture))


if __name__ == "__main__":
    frames()
    cursors()
