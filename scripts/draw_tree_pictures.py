#!/usr/bin/env python3
"""Draws the unit tree's 16 x 16 node pictures into resources/ (black is their mask): the
screen root, a unit, a unit while selected, a crawl item, a crawl item while selected.

Run from the top of the tree: python3 scripts/draw_tree_pictures.py"""
from draw_main_frame_bitmaps import Picture

BLACK = (0, 0, 0)


def node(name, face, ink, kind):
    p = Picture(16, 16, BLACK)
    if kind == "screen":
        p.rect(1, 3, 14, 12, face)
        p.frame(1, 3, 14, 12, ink)
        p.rect(4, 13, 11, 14, ink)
    elif kind == "unit":
        p.rect(3, 2, 12, 13, face)
        p.frame(3, 2, 12, 13, ink)
        for y in (5, 8, 11):
            p.line(5, y, 10, y, ink)
    else:
        p.rect(1, 5, 14, 10, face)
        p.frame(1, 5, 14, 10, ink)
        p.line(4, 7, 11, 7, ink)
        p.line(4, 8, 9, 8, ink)
    p.save(name)


if __name__ == "__main__":
    node("tree_screen.bmp", (0x30, 0x60, 0xC0), (0xF0, 0xF0, 0xF0), "screen")
    node("tree_unit.bmp", (0xE0, 0xE0, 0xD0), (0x40, 0x40, 0x48), "unit")
    node("tree_unit_selected.bmp", (0xF0, 0xC0, 0x30), (0x40, 0x20, 0x08), "unit")
    node("tree_item.bmp", (0x50, 0xA0, 0x50), (0xF0, 0xF0, 0xF0), "item")
    node("tree_item_selected.bmp", (0xF0, 0xC0, 0x30), (0x40, 0x20, 0x08), "item")
