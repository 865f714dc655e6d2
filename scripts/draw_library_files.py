#!/usr/bin/env python3
"""Draws the pictures of the program folder that the editor ships with.

libs/bkbmp.bmp: the 80 x 80 background the pen and colour samples are shown over, a grey
chequerboard of 10-pixel squares, 24-bit, bottom-up.
images/game/pingpang.tga: the scoreboard's 40 x 40 serve ball, an orange ball lit from the
upper left on a transparent ground, 32-bit with alpha, top-down.
Run it again after changing a picture."""
import math
import os
import struct


def bmp(width, height, pixel):
    row = (width * 3 + 3) & ~3
    data = b""
    for y in reversed(range(height)):
        line = b"".join(struct.pack("<BBB", *reversed(pixel(x, y))) for x in range(width))
        data += line + b"\0" * (row - width * 3)
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(data), 0, 0, 14 + len(header)) + header + data


def tga(width, height, pixel):
    # uncompressed true colour, 8 alpha bits, first row at the top
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 32, 0x28)
    data = b"".join(struct.pack("<BBBB", b, g, r, a) for y in range(height) for x in range(width)
                    for r, g, b, a in [pixel(x, y)])
    return header + data


def ball(x, y, size=40):
    # four samples a pixel for a smooth rim; the shade falls off from a light at the upper left
    radius = size / 2 - 1
    covered, shade = 0, 0.0
    for sx in (0.25, 0.75):
        for sy in (0.25, 0.75):
            dx, dy = x + sx - size / 2, y + sy - size / 2
            if dx * dx + dy * dy <= radius * radius:
                covered += 1
                lx, ly = dx + radius * 0.35, dy + radius * 0.35
                shade += max(0.0, 1.0 - math.sqrt(lx * lx + ly * ly) / (radius * 1.6))
    if covered == 0:
        return (0, 0, 0, 0)
    light = shade / covered
    base = (0xF0, 0x80, 0x20)
    r, g, b = (min(255, int(c * (0.55 + 0.45 * light) + 200 * light ** 4)) for c in base)
    return (r, g, b, 255 * covered // 4)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    square = lambda x, y: (0xC0, 0xC0, 0xC0) if (x // 10 + y // 10) % 2 == 0 else (0x80, 0x80, 0x80)
    write(os.path.join(root, "libs", "bkbmp.bmp"), bmp(80, 80, square))
    write(os.path.join(root, "images", "game", "pingpang.tga"), tga(40, 40, ball))


if __name__ == "__main__":
    main()
