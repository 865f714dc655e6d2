#!/usr/bin/env python3
"""Draws the pictures of the title window's context-menu items (13 x 13, 24 bits) into
resources/, one per command, from the grids below: '#' black, 'b' blue, 'r' red, 'g' grey,
anything else the menu's ground.

Run from the top of the tree: python3 scripts/draw_menu_item_bitmaps.py"""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
GROUND = (0xD4, 0xD0, 0xC8)  # the menu colour
INK = {"#": (0, 0, 0), "b": (0x20, 0x40, 0xC0), "r": (0xC0, 0x20, 0x20), "g": (0x80, 0x80, 0x80)}

PICTURES = {
    # 395 cut: scissors
    "menu_cut.bmp": ["  #     #", "  #     #", "   #   #", "   #   #", "    # #", "     #", "    # #",
                     "  bb   bb", " b  b b  b", " b  b b  b", "  bb   bb"],
    # 18162 copy: two sheets
    "menu_copy.bmp": ["#####", "#...#", "#.######", "#.#....#", "#.#....#", "###....#", "  #....#",
                      "  #....#", "  ######"],
    # 18163 paste path: a sheet under a curve through three points
    "menu_paste_path.bmp": [" ggggggg", " g     g", " g  r  g", " g r r g", " gr   rg", " r     r",
                            "r ggggg  r"],
    # 18164 delete: a red cross
    "menu_delete.bmp": ["r       r", " r     r", "  r   r", "   r r", "    r", "   r r", "  r   r",
                        " r     r", "r       r"],
    # 18165 to the top: a bar over an arrow up
    "menu_top.bmp": ["#########", "", "    b", "   bbb", "  bbbbb", " bbbbbbb", "    b", "    b", "    b"],
    # 18166 one up: an arrow up
    "menu_up.bmp": ["    b", "   bbb", "  bbbbb", " bbbbbbb", "    b", "    b", "    b", "    b"],
    # 18167 one down: an arrow down
    "menu_down.bmp": ["    b", "    b", "    b", "    b", " bbbbbbb", "  bbbbb", "   bbb", "    b"],
    # 18168 to the bottom: an arrow down over a bar
    "menu_bottom.bmp": ["    b", "    b", "    b", " bbbbbbb", "  bbbbb", "   bbb", "    b", "", "#########"],
    # 18169 add to the library: a book and a plus
    "menu_add_library.bmp": ["######", "#....#", "#....#   b", "#....#   b", "#....# bbbbb", "#....#   b",
                             "######   b"],
    # 18170 a unit of its own: a framed letter
    "menu_unit.bmp": ["#########", "#       #", "#  bbb  #", "# b   b #", "# bbbbb #", "# b   b #", "# b   b #",
                      "#       #", "#########"],
    # 18171 duplicate: two frames, the second over the first
    "menu_duplicate.bmp": ["#####", "#   #", "# ######", "# #bbbb#", "###bbbb#", "  #bbbb#", "  ######"],
    # 18172 paste a unit: a clipboard with a sheet
    "menu_paste_unit.bmp": ["   ###", " ggg#ggg", " g     g", " g ##### ", " g #...#", " g #...#", " g #...#",
                            " ggg#####"],
    # 18173 paste a style or a size: a brush over a swatch
    "menu_paste_style.bmp": ["       ##", "      ##", "     ##", "    ##", "   r#", "  rrr", " rrrrr",
                             " bbbbbbbbb", " bbbbbbbbb"],
}


def write(name, rows, size=13):
    px = [[GROUND] * size for _ in range(size)]
    top = (size - len(rows)) // 2
    width = max(len(r) for r in rows)
    left = (size - width) // 2
    for y, row in enumerate(rows):
        for x, c in enumerate(row):
            if c in INK and 0 <= top + y < size and 0 <= left + x < size:
                px[top + y][left + x] = INK[c]
    stride = (size * 3 + 3) & ~3
    data = b""
    for row in reversed(px):  # bottom-up
        line = b"".join(struct.pack("<BBB", b, g, r) for (r, g, b) in row)
        data += line + b"\0" * (stride - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(header + info + data)


def main():
    for name, rows in PICTURES.items():
        write(name, rows)


if __name__ == "__main__":
    main()
