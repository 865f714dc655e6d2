#!/usr/bin/env python3
"""Draws the main frame's pictures (resources/*.bmp named in main_frame.rc) at the sizes the
frame places them: the unit-tool bar's twelve tools, the drag images, the mode pictures, the
bands around a short title window and the mode buttons in their three states.

Run from the top of the tree: python3 scripts/draw_main_frame_bitmaps.py"""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")

# 3 x 5 capitals and digits, one string of rows per character
FONT = {
    "A": "010101111101101", "B": "110101110101110", "C": "011100100100011", "D": "110101101101110",
    "E": "111100110100111", "F": "111100110100100", "G": "011100101101011", "H": "101101111101101",
    "I": "111010010010111", "K": "101101110101101", "L": "100100100100111", "M": "101111111101101",
    "N": "110101101101101", "O": "010101101101010", "P": "110101110100100", "R": "110101110101101",
    "S": "011100010001110", "T": "111010010010010", "U": "101101101101111", "W": "101101111111101",
    "Y": "101101010010010", "X": "101101010101101", "Z": "111001010100111", "V": "101101101101010",
    "0": "111101101101111", "1": "010110010010111", "2": "110001010100111", "3": "110001010001110",
    "4": "101101111001001", "5": "111100110001110", "6": "011100111101111", "7": "111001010010010",
    "8": "111101111101111", "9": "111101111001110", " ": "000000000000000", "-": "000000111000000",
}


class Picture:
    def __init__(self, w, h, colour):
        self.w, self.h = w, h
        self.px = [[colour] * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.put(x, y0, c)
            self.put(x, y1, c)
        for y in range(y0, y1 + 1):
            self.put(x0, y, c)
            self.put(x1, y, c)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.put(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def bevel(self, x0, y0, x1, y1, light, dark):
        self.line(x0, y0, x1, y0, light)
        self.line(x0, y0, x0, y1, light)
        self.line(x0, y1, x1, y1, dark)
        self.line(x1, y0, x1, y1, dark)

    def text(self, x, y, s, c, scale=1):
        for ch in s:
            rows = FONT[ch]
            for r in range(5):
                for k in range(3):
                    if rows[r * 3 + k] == "1":
                        self.rect(x + k * scale, y + r * scale, x + k * scale + scale - 1,
                                  y + r * scale + scale - 1, c)
            x += 4 * scale

    def centred_text(self, s, c, scale=1, dy=0):
        w = len(s) * 4 * scale - scale
        self.text((self.w - w) // 2, (self.h - 5 * scale) // 2 + dy, s, c, scale)

    def save(self, name):
        row = (self.w * 3 + 3) & ~3
        data = bytearray()
        for y in range(self.h - 1, -1, -1):
            line = bytearray()
            for (r, g, b) in self.px[y]:
                line += bytes((b, g, r))
            line += bytes(row - len(line))
            data += line
        header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(header + info + data)


GREY = (0xD7, 0xD7, 0xD7)
DARK = (0x40, 0x40, 0x48)
WHITE = (0xFF, 0xFF, 0xFF)
BLACK = (0, 0, 0)
BLUE = (0x20, 0x40, 0x90)
NAVY = (0x10, 0x20, 0x50)
GOLD = (0xF0, 0xC0, 0x30)


def unit_tools():
    p = Picture(240, 20, GREY)
    for i in range(12):
        x = i * 20
        ink = BLACK
        if i == 0:  # select: an arrow
            for k in range(10):
                p.line(x + 6, 4 + k, x + 6 + k // 2, 4 + k, ink)
            p.line(x + 9, 11, x + 12, 16, ink)
        elif i == 1:  # text
            p.text(x + 5, 4, "T", ink, 3)
        elif i == 2:  # rectangle
            p.frame(x + 4, 5, x + 15, 14, ink)
        elif i == 3:  # ellipse
            for a in range(64):
                import math
                t = a * math.pi / 32
                p.put(x + 10 + round(6 * math.cos(t)), 10 + round(4 * math.sin(t)), ink)
        elif i == 4:  # line
            p.line(x + 4, 15, x + 15, 4, ink)
        elif i == 5:  # chord
            import math
            for a in range(33):
                t = math.pi + a * math.pi / 32
                p.put(x + 10 + round(6 * math.cos(t)), 13 + round(6 * math.sin(t)), ink)
            p.line(x + 4, 13, x + 16, 13, ink)
        elif i == 6:  # polygon
            pts = [(10, 3), (16, 8), (14, 16), (6, 16), (4, 8), (10, 3)]
            for (a, b), (c, d) in zip(pts, pts[1:]):
                p.line(x + a, b, x + c, d, ink)
        elif i == 7:  # star
            pts = [(10, 3), (12, 8), (17, 8), (13, 11), (15, 16), (10, 13), (5, 16), (7, 11), (3, 8),
                   (8, 8), (10, 3)]
            for (a, b), (c, d) in zip(pts, pts[1:]):
                p.line(x + a, b, x + c, d, ink)
        elif i == 8:  # motion track
            pts = [(3, 15), (7, 6), (12, 13), (16, 4)]
            for (a, b), (c, d) in zip(pts, pts[1:]):
                p.line(x + a, b, x + c, d, ink)
            for a, b in pts:
                p.rect(x + a - 1, b - 1, x + a + 1, b + 1, BLUE)
        else:  # project choice, card, host
            p.text(x + 5, 4, "PCN"[i - 9], BLUE, 3)
    p.save("unit_tools.bmp")


def drag_images():
    p = Picture(216, 24, BLACK)
    for i in range(9):
        p.frame(i * 24 + 2, 2, i * 24 + 21, 21, GOLD)
        p.text(i * 24 + 10, 7, str(i + 1), WHITE, 2)
    p.save("drag_images.bmp")


def mode_pictures():
    for name, label in (("title", "TITLE"), ("crawl", "CRAWL"), ("roll", "ROLL"), ("lyrics", "LYRIC"),
                        ("karaoke", "KTV"), ("sports", "MATCH")):
        p = Picture(79, 115, NAVY)
        p.bevel(0, 0, 78, 114, (0x50, 0x70, 0xC0), BLACK)
        p.rect(4, 96, 74, 110, BLUE)
        p.text(6, 100, label, GOLD, 1)
        p.save("mode_left_%s.bmp" % name)
    p = Picture(214, 115, NAVY)
    p.bevel(0, 0, 213, 114, (0x50, 0x70, 0xC0), BLACK)
    p.centred_text("ZOL CG", GOLD, 4)
    p.save("mode_right.bmp")
    for name in ("band_above", "band_below"):
        p = Picture(720, 8, NAVY)
        p.line(0, 0 if name == "band_below" else 7, 719, 0 if name == "band_below" else 7, BLUE)
        p.save(name + ".bmp")


def mode_buttons():
    looks = {"up": ((0x30, 0x50, 0xA0), (0x80, 0xA0, 0xF0), NAVY, WHITE, 0),
             "hover": ((0x40, 0x68, 0xC8), (0xA0, 0xC0, 0xFF), NAVY, GOLD, 0),
             "down": ((0x18, 0x28, 0x60), NAVY, (0x80, 0xA0, 0xF0), GOLD, 1)}
    for kind, pages in (("title", 4), ("ani", 6)):
        for page in range(pages):
            for state, (face, light, dark, ink, shift) in looks.items():
                p = Picture(56, 25, face)
                p.bevel(0, 0, 55, 24, light, dark)
                p.bevel(1, 1, 54, 23, light, dark)
                p.centred_text("PAGE%d" % (page + 1), ink, 2, shift)
                p.save("mode_%s%d_%s.bmp" % (kind, page, state))


if __name__ == "__main__":
    unit_tools()
    drag_images()
    mode_pictures()
    mode_buttons()
