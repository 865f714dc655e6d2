#!/usr/bin/env python3
"""Draws the pictures of the sports match page (resources/sport_*.bmp named in def_sport.rc):
its background with a panel behind each group of controls, the faces of the display
toggles and the two serve indicators (a ball when serving). The captions are drawn by the
buttons themselves.

Run from the top of the tree: python3 scripts/draw_sport_page_bitmaps.py"""
from draw_page_bitmaps import button, GREY, LIGHT, DARK
from draw_main_frame_bitmaps import Picture

BALL = (0xF0, 0xA0, 0x20)


def sport_page():
    back = Picture(722, 134, GREY)
    # the teams and scores, the display items, the commands
    back.bevel(2, 2, 556, 60, LIGHT, DARK)
    back.bevel(2, 64, 446, 120, LIGHT, DARK)
    back.bevel(560, 2, 719, 60, LIGHT, DARK)
    back.save("sport_background.bmp")
    for state in ("normal", "pressed", "hover"):
        button(68, 24, state).save("sport_toggle_%s.bmp" % state)
    for state in ("normal", "pressed"):
        p = button(22, 22, state)
        if state == "pressed":
            for y in range(22):
                for x in range(22):
                    if (x - 10.5) ** 2 + (y - 10.5) ** 2 <= 36:
                        p.put(x, y, BALL)
        p.save("sport_serve_%s.bmp" % state)


if __name__ == "__main__":
    sport_page()
