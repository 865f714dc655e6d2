#!/usr/bin/env python3
"""Draws the pictures of the colour and colour-set pages (resources/colour_pages.rc): the
spectrum of each page (hue across, white at the top, full colour in the middle, black at the
bottom, a grey column at the right end) and the two pictures of the direction square.

Run from the top of the tree: python3 scripts/draw_colour_page_bitmaps.py"""
import colorsys
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")


def write_bmp(name, w, h, pixel):
    row = (w * 3 + 3) & ~3
    data = bytearray()
    for y in range(h - 1, -1, -1):
        line = bytearray()
        for x in range(w):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        data += line + bytes(row - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(header + info + data)


def spectrum(w, h):
    grey_from = w - max(6, w // 16)

    def pixel(x, y):
        t = y / (h - 1)
        if x >= grey_from:
            v = round(255 * (1 - t))
            return v, v, v
        hue = x / grey_from
        lightness = 1 - t  # 1 white .. 0 black
        r, g, b = colorsys.hls_to_rgb(hue, lightness, 1.0)
        return round(r * 255), round(g * 255), round(b * 255)

    return pixel


def square(w, h, ground, line):
    def pixel(x, y):
        if x in (0, w - 1) or y in (0, h - 1):
            return 0x80, 0x80, 0x80
        if x == w // 2 or y == h // 2:
            return line
        if (x % 8 == 0) or (y % 8 == 0):
            return tuple(max(0, c - 24) for c in ground)
        return ground

    return pixel


write_bmp("colour_spectrum.bmp", 198, 57, spectrum(198, 57))
write_bmp("colour_set_spectrum.bmp", 198, 40, spectrum(198, 40))
write_bmp("direction_square_a.bmp", 54, 54, square(54, 54, (0xE8, 0xE8, 0xE8), (0xA0, 0xA0, 0xA0)))
write_bmp("direction_square_b.bmp", 54, 54, square(54, 54, (0xE8, 0xE8, 0xE8), (0xA0, 0xA0, 0xA0)))
