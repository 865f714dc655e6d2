#!/usr/bin/env python3
"""Draws the pictures of the program folder's libs/ that the editor ships with.

bkbmp.bmp: the 80 x 80 background the pen and colour samples are shown over, a grey
chequerboard of 10-pixel squares, 24-bit, bottom-up. Run it again after changing a picture."""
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


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "libs")
    os.makedirs(folder, exist_ok=True)
    square = lambda x, y: (0xC0, 0xC0, 0xC0) if (x // 10 + y // 10) % 2 == 0 else (0x80, 0x80, 0x80)
    with open(os.path.join(folder, "bkbmp.bmp"), "wb") as f:
        f.write(bmp(80, 80, square))


if __name__ == "__main__":
    main()
