#!/usr/bin/env python3
"""Draws the pictures of the frame's bars (resources/bar_*.bmp named in bars.rc): the main tool
bar's twelve commands and the tool option bar's twelve layouts, one 21 x 19 image per button in
the order of the bar's buttons.

Run from the top of the tree: python3 scripts/draw_bar_bitmaps.py"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_main_frame_bitmaps import BLACK, BLUE, GOLD, GREY, WHITE, Picture  # noqa: E402

W, H = 21, 19
RED = (0xC0, 0x20, 0x20)
GREEN = (0x20, 0x90, 0x30)
DARK = (0x60, 0x60, 0x60)


def ellipse(p, cx, cy, rx, ry, c, fill=None, start=0.0, end=2 * math.pi):
    if fill:
        for y in range(cy - ry, cy + ry + 1):
            for x in range(cx - rx, cx + rx + 1):
                a = math.atan2(y - cy, x - cx) % (2 * math.pi)
                inside = ((x - cx) / max(rx, 1)) ** 2 + ((y - cy) / max(ry, 1)) ** 2 <= 1.0
                if inside and (end - start >= 2 * math.pi or start <= a <= end):
                    p.put(x, y, fill)
    steps = 96
    for i in range(steps + 1):
        t = start + (end - start) * i / steps
        p.put(round(cx + rx * math.cos(t)), round(cy + ry * math.sin(t)), c)


def polygon(p, pts, c, fill=None):
    if fill:
        ys = [y for _, y in pts]
        for y in range(min(ys), max(ys) + 1):
            xs = []
            for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
                if (y0 <= y < y1) or (y1 <= y < y0):
                    xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(round(a), round(b) + 1):
                    p.put(x, y, fill)
    for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
        p.line(x0, y0, x1, y1, c)


def star_points(ox, cx=10, cy=9, r=8, inner=4):
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else inner
        pts.append((ox + round(cx + rr * math.cos(a)), round(cy + rr * math.sin(a))))
    return pts


def label(p, ox, s, c=BLACK, scale=1):
    w = len(s) * 4 * scale - scale
    p.text(ox + (W - w) // 2, (H - 5 * scale) // 2, s, c, scale)


def arrow(p, ox, direction, c=BLACK):
    # a thick arrow pointing left, right, up or down
    if direction in ("left", "right"):
        p.rect(ox + 5, 8, ox + 15, 10, c)
        tip = ox + 3 if direction == "left" else ox + 17
        back = ox + 8 if direction == "left" else ox + 12
        polygon(p, [(tip, 9), (back, 4), (back, 14)], c, c)
    else:
        p.rect(ox + 9, 5, ox + 11, 15, c)
        tip = 2 if direction == "up" else 16
        back = 7 if direction == "up" else 11
        polygon(p, [(ox + 10, tip), (ox + 5, back), (ox + 15, back)], c, c)


def strip(name, drawers):
    p = Picture(W * len(drawers), H, GREY)
    for i, draw in enumerate(drawers):
        draw(p, i * W)
    p.save(name)


def main_tools():
    def new(p, o):
        polygon(p, [(o + 5, 2), (o + 12, 2), (o + 15, 5), (o + 15, 16), (o + 5, 16)], BLACK, WHITE)

    def open_(p, o):
        polygon(p, [(o + 3, 5), (o + 8, 5), (o + 9, 7), (o + 17, 7), (o + 17, 15), (o + 3, 15)], BLACK, GOLD)

    def save(p, o):
        p.rect(o + 4, 3, o + 16, 15, BLUE)
        p.rect(o + 7, 3, o + 13, 7, WHITE)
        p.rect(o + 6, 11, o + 14, 15, DARK)

    def play(p, o):
        polygon(p, [(o + 6, 3), (o + 16, 9), (o + 6, 15)], BLACK, GREEN)

    def tv(p, o):
        p.frame(o + 2, 3, o + 18, 14, BLACK)
        p.rect(o + 4, 5, o + 16, 12, BLUE)
        p.line(o + 7, 16, o + 13, 16, BLACK)

    def refresh(p, o):
        ellipse(p, o + 10, 9, 6, 6, BLUE, None, 0.6, 2 * math.pi - 0.3)
        polygon(p, [(o + 16, 4), (o + 17, 10), (o + 12, 8)], BLUE, BLUE)

    def gallery(p, o):
        p.frame(o + 2, 3, o + 12, 15, BLACK)
        p.rect(o + 13, 8, o + 19, 10, GREEN)
        p.rect(o + 15, 6, o + 17, 12, GREEN)

    drawers = [new, open_, save, lambda p, o: arrow(p, o, "left", BLUE), lambda p, o: arrow(p, o, "right", BLUE),
               lambda p, o: label(p, o, "PV", BLUE), lambda p, o: label(p, o, "MK", RED), play, refresh, tv,
               gallery, lambda p, o: label(p, o, "NLE", BLUE)]
    strip("bar_main_tools.bmp", drawers)


def options():
    def resize(p, o):
        p.frame(o + 5, 5, o + 15, 13, BLACK)
        for x, y in ((5, 5), (15, 5), (5, 13), (15, 13)):
            p.rect(o + x - 1, y - 1, o + x + 1, y + 1, BLUE)

    def deform(p, o):
        pts = [(o + 4, 14), (o + 8, 4), (o + 16, 6), (o + 14, 15)]
        polygon(p, pts, BLACK)
        for x, y in pts:
            p.rect(x - 1, y - 1, x + 1, y + 1, RED)

    def chord(fill, close):
        def draw(p, o):
            ellipse(p, o + 10, 13, 8, 9, BLACK, fill, math.pi, 2 * math.pi)
            if close:
                p.line(o + 2, 13, o + 18, 13, BLACK)
        return draw

    def line_kind(kind):
        def draw(p, o):
            if kind == "solid":
                p.line(o + 3, 15, o + 17, 3, BLACK)
            elif kind in ("close", "fill"):
                polygon(p, [(o + 3, 15), (o + 10, 3), (o + 17, 15)], BLACK, BLUE if kind == "fill" else None)
            else:
                pts = [(o + 2 + i, round(9 + 6 * math.sin(i / 16 * 2 * math.pi))) for i in range(17)]
                for a, b in zip(pts, pts[1:]):
                    p.line(a[0], a[1], b[0], b[1], BLACK)
                if kind == "bezier":
                    p.line(o + 2, 9, o + 6, 3, RED)
                    p.line(o + 18, 9, o + 14, 15, RED)
                elif kind == "modify":
                    for x, y in (pts[0], pts[8], pts[16]):
                        p.rect(x - 1, y - 1, x + 1, y + 1, RED)
        return draw

    def rect_kind(fill, round_, bevel=None):
        def draw(p, o):
            if bevel:
                light, dark = (WHITE, DARK) if bevel == "raised" else (DARK, WHITE)
                p.rect(o + 4, 4, o + 16, 14, GREY)
                p.bevel(o + 4, 4, o + 16, 14, light, dark)
                p.bevel(o + 5, 5, o + 15, 13, light, dark)
                return
            if fill:
                p.rect(o + 4, 4, o + 16, 14, BLUE)
            p.frame(o + 4, 4, o + 16, 14, BLACK)
            if round_:
                for x, y in ((4, 4), (16, 4), (4, 14), (16, 14)):
                    p.put(o + x, y, GREY)
        return draw

    def circle_kind(fill, edge=True):
        def draw(p, o):
            ellipse(p, o + 10, 9, 7, 7, BLACK if edge else fill, fill)
        return draw

    def polygon_kind(fill, edge=True):
        def draw(p, o):
            pts = [(o + 10, 2), (o + 17, 7), (o + 15, 16), (o + 5, 16), (o + 3, 7)]
            polygon(p, pts, BLACK if edge else fill, fill)
        return draw

    def star_kind(fill, edge=True):
        def draw(p, o):
            polygon(p, star_points(o), BLACK if edge else fill, fill)
        return draw

    def colour_bars(p, o):
        for i, c in enumerate((WHITE, GOLD, (0x20, 0xC0, 0xC0), GREEN, (0xC0, 0x20, 0xC0), RED, BLUE)):
            p.rect(o + 3 + 2 * i, 3, o + 4 + 2 * i, 15, c)

    def text(s, c=BLACK):
        return lambda p, o: label(p, o, s, c)

    layouts = {
        "select": [resize, deform, text("N")],
        "text": [text("T", BLUE), text("TT", BLUE), text("TV", BLUE), text("T2", BLUE)],
        "arc": [chord(BLUE, True), chord(None, True), chord(None, False)],
        "line": [line_kind(k) for k in ("solid", "close", "fill", "bezier", "smooth", "modify")],
        "rectangle": [rect_kind(True, False), rect_kind(False, False), rect_kind(True, True),
                      rect_kind(False, True), rect_kind(False, False, "raised"), rect_kind(False, False, "sunken")],
        "ellipse": [circle_kind(BLUE), circle_kind(None), circle_kind(BLUE, False), text("E3"), text("E4")],
        "polygon": [polygon_kind(BLUE), polygon_kind(None), polygon_kind(BLUE, False)],
        "star": [star_kind(BLUE), star_kind(None), star_kind(BLUE, False)],
        "keys": [lambda p, o: arrow(p, o, "left"), lambda p, o: arrow(p, o, "right"), text("X", RED)],
        "host": [text("SET"), lambda p, o: (p.rect(o + 5, 8, o + 15, 10, GREEN), p.rect(o + 9, 4, o + 11, 14, GREEN)), lambda p, o: polygon(p, [(o + 6, 3), (o + 16, 9), (o + 6, 15)],
                                                                   BLACK, GREEN),
                 lambda p, o: p.rect(o + 5, 4, o + 15, 14, RED), text("BY"), text("DPS"), text("NLE", BLUE)],
        "card": [text("INI"), colour_bars, text("CLR"), text("CAL"), text("IN"), text("EX")],
        "kinds": [text("T", BLUE), text("L", BLUE), lambda p, o: arrow(p, o, "left", BLUE),
                  lambda p, o: arrow(p, o, "up", BLUE), text("A", BLUE)],
    }
    for name, drawers in layouts.items():
        strip("bar_options_%s.bmp" % name, drawers)


if __name__ == "__main__":
    main_tools()
    options()
