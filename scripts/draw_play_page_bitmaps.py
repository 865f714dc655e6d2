#!/usr/bin/env python3
"""Draws the pictures of the crawl play page and the roll play page
(resources/fly_*.bmp and up_*.bmp named in def_play_fly.rc and def_play_up.rc):
its background and the faces of its speed, band, logo and switch buttons. The captions are
drawn by the buttons themselves.

Run from the top of the tree: python3 scripts/draw_play_page_bitmaps.py"""
from draw_page_bitmaps import button, GREY, LIGHT, DARK, BLUE
from draw_main_frame_bitmaps import Picture


def play_fly():
    back = Picture(400, 180, GREY)
    back.bevel(80, 0, 399, 179, LIGHT, DARK)
    back.save("fly_background.bmp")
    # the switch faces (831, 832, 839) are the sports page's toggle faces: one picture serves both
    for name in ("speed0", "speed1", "speed2", "speed3", "top", "middle", "bottom"):
        for state in ("normal", "pressed", "hover"):
            button(40, 20, state).save("fly_%s_%s.bmp" % (name, state))
    for name in ("station", "corner"):
        p = button(40, 20, "normal")
        p.rect(3, 3, 6, 6, BLUE)
        p.save("fly_%s_logo.bmp" % name)


def play_up():
    back = Picture(320, 180, GREY)
    back.bevel(0, 0, 319, 179, LIGHT, DARK)
    back.save("up_background.bmp")
    for name in ("out", "stop"):
        for state in ("normal", "pressed", "hover"):
            button(40, 20, state).save("up_%s_%s.bmp" % (name, state))
    p = button(40, 20, "normal")
    p.rect(3, 3, 6, 6, BLUE)
    p.save("up_logo.bmp")


def play_cc():
    Picture(330, 150, GREY).save("cc_background.bmp")
    for state in ("normal", "pressed", "hover"):
        button(44, 20, state).save("cc_button_%s.bmp" % state)
    for state, look in (("hidden", "normal"), ("shown", "pressed"), ("none", "normal")):
        p = button(40, 20, look)
        if state == "shown":
            p.rect(4, 17, 35, 17, DARK)
        if state == "none":
            p = Picture(40, 20, (0xB0, 0xB0, 0xB0))
        p.save("cc_person_%s.bmp" % state)
    for k in range(12):
        p = Picture(40, 40, GREY)
        p.rect(4, 4, 4 + 2 * k + 8, 35, BLUE)
        p.save("cc_picture%d.bmp" % k)


if __name__ == "__main__":
    play_cc()
    play_fly()
    play_up()
