#!/usr/bin/env python3
"""Draws the karaoke play page's pictures (resources/*.bmp named in def_play_ok.rc) at the sizes
the page places them: the two backgrounds (874 the settings view with its group captions, 18251
the track view with the strip the track tiles along its top), the start-timing button, the
caption buttons, the three start marks and the two line layouts. The page shows the
backgrounds from their 80th column, so they are 80 pixels wider than the page.

Run from the top of the tree: python3 scripts/draw_karaoke_page_bitmaps.py"""
from draw_main_frame_bitmaps import Picture

GREY = (0xD7, 0xD7, 0xD7)
LIGHT = (0xF8, 0xF8, 0xF8)
DARK = (0x70, 0x70, 0x70)
INK = (0x20, 0x20, 0x20)
BLUE = (0x30, 0x60, 0xD0)
NAVY = (0x10, 0x20, 0x60)
GLOW = (0x58, 0x90, 0xF0)
RED = (0xD0, 0x20, 0x20)
GOLD = (0xF0, 0xC0, 0x30)
GREEN = (0x20, 0xA0, 0x40)

PAGE_W, PAGE_H, SOURCE_X = 722, 134, 80

# the group captions' characters, 14 x 14 cells in a 13-pixel Song face, one row per number
GLYPHS = {
    "类": (0x0000, 0x0000, 0x0048, 0x0350, 0x0154, 0x07FC, 0x0170, 0x064C, 0x0844, 0x0FFE, 0x00A0, 0x00A0, 0x0318, 0x0E0E),
    "型": (0x0000, 0x0000, 0x0042, 0x07D2, 0x0292, 0x0FF2, 0x0292, 0x0492, 0x048E, 0x0844, 0x004C, 0x0040, 0x0040, 0x0FFE),
    "第": (0x0000, 0x0000, 0x0210, 0x07FE, 0x0D68, 0x094C, 0x004C, 0x03FC, 0x0644, 0x07FE, 0x00C6, 0x0144, 0x024C, 0x0840),
    "几": (0x0000, 0x0000, 0x0010, 0x01F0, 0x0110, 0x0110, 0x0110, 0x0110, 0x0110, 0x0310, 0x0210, 0x0210, 0x0412, 0x081E),
    "人": (0x0000, 0x0000, 0x0040, 0x0040, 0x0040, 0x0040, 0x00E0, 0x00A0, 0x00A0, 0x0090, 0x0118, 0x0208, 0x0406, 0x0802),
    "记": (0x0000, 0x0000, 0x0000, 0x047E, 0x0004, 0x0004, 0x0E44, 0x067C, 0x0640, 0x0640, 0x0640, 0x0742, 0x0642, 0x007E),
    "时": (0x0000, 0x0000, 0x0008, 0x0F08, 0x0B08, 0x0BFE, 0x0B08, 0x0F48, 0x0B68, 0x0B28, 0x0F08, 0x0A08, 0x0008, 0x0018),
    "起": (0x0000, 0x0000, 0x0100, 0x01BE, 0x0FE4, 0x0124, 0x03FC, 0x0FA4, 0x0520, 0x0DE2, 0x0D22, 0x0F1E, 0x0B00, 0x10FE),
    "点": (0x0000, 0x0000, 0x0040, 0x00CC, 0x00C0, 0x00C0, 0x03F8, 0x0208, 0x0208, 0x03F8, 0x0208, 0x0124, 0x0892, 0x0892),
    "标": (0x0000, 0x0000, 0x0600, 0x067E, 0x0700, 0x0E02, 0x06FE, 0x0710, 0x0754, 0x0E56, 0x0692, 0x0613, 0x0610, 0x0630),
    "演": (0x0000, 0x0000, 0x0020, 0x04FE, 0x0306, 0x03FC, 0x0A10, 0x0CFE, 0x04B6, 0x04B6, 0x0CFE, 0x04CC, 0x0CC6, 0x0D02),
    "唱": (0x0000, 0x0000, 0x007C, 0x0A44, 0x0A7C, 0x0A44, 0x0A7C, 0x0A44, 0x0AFE, 0x0E82, 0x0AFE, 0x0082, 0x00FE, 0x0082),
    "风": (0x0000, 0x0000, 0x0008, 0x0608, 0x0408, 0x0428, 0x04E8, 0x04C8, 0x0448, 0x04A8, 0x0538, 0x0416, 0x0806, 0x0002),
    "格": (0x0000, 0x0000, 0x0620, 0x063C, 0x036C, 0x0FA8, 0x0690, 0x0738, 0x0F46, 0x0AFE, 0x1244, 0x0644, 0x0644, 0x0644),
}

# the groups of the settings view: page x from and to, caption
GROUPS = ((4, 128, "类型"), (132, 256, "第几人"), (260, 392, "记时"), (400, 536, "起点标记"),
          (540, 721, "演唱风格"))


def caption(p, x, y, text, ink):
    for ch in text:
        for r, bits in enumerate(GLYPHS[ch]):
            for k in range(14):
                if bits >> (13 - k) & 1:
                    p.put(x + k, y + r, ink)
        x += 14


def button(w, h, state):
    if state == "pressed":
        p = Picture(w, h, GLOW)
        p.bevel(0, 0, w - 1, h - 1, NAVY, LIGHT)
    elif state == "hover":
        p = Picture(w, h, (0xE8, 0xEE, 0xFF))
        p.bevel(0, 0, w - 1, h - 1, LIGHT, BLUE)
    else:
        p = Picture(w, h, GREY)
        p.bevel(0, 0, w - 1, h - 1, LIGHT, DARK)
    return p


def backgrounds():
    p = Picture(PAGE_W + SOURCE_X, PAGE_H, GREY)
    for x0, x1, text in GROUPS:
        p.bevel(SOURCE_X + x0, 12, SOURCE_X + x1, 52, DARK, LIGHT)
        # the caption breaks the group's frame
        p.rect(SOURCE_X + x0 + 4, 4, SOURCE_X + x0 + 8 + 14 * len(text), 18, GREY)
        caption(p, SOURCE_X + x0 + 6, 4, text, INK)
    p.save("karaoke_settings.bmp")

    p = Picture(PAGE_W + SOURCE_X, PAGE_H, GREY)
    # the top band of 38 rows, light to dark, which the track tiles from its column 304 on
    for y in range(38):
        v = 0xF0 - y * 2
        p.rect(0, y, PAGE_W + SOURCE_X - 1, y, (v, v, min(255, v + 8)))
    p.line(0, 37, PAGE_W + SOURCE_X - 1, 37, DARK)
    # frames round the track and the two buttons
    p.bevel(SOURCE_X + 22, 0, SOURCE_X + 24 + 572 + 1, 91, DARK, LIGHT)
    p.bevel(SOURCE_X + 606, 18, SOURCE_X + 674, 86, DARK, LIGHT)
    p.save("karaoke_track.bmp")


def buttons():
    for state in ("normal", "pressed", "hover"):
        p = button(64, 24, state)  # start timing: a record dot before the caption
        dot = RED if state != "normal" else (0xA0, 0x30, 0x30)
        p.rect(4, 9, 8, 14, dot)
        p.rect(5, 8, 7, 15, dot)
        p.save("karaoke_timing_%s.bmp" % state)
        button(56, 24, state).save("karaoke_button_%s.bmp" % state)


def marks():
    for state in ("normal", "pressed"):
        p = button(40, 24, state)  # bars
        for i in range(3):
            p.rect(10 + 7 * i, 6, 12 + 7 * i, 17, INK)
        p.save("karaoke_mark_bars_%s.bmp" % state)
        p = button(40, 24, state)  # coloured dots
        for i, c in enumerate((RED, GOLD, GREEN)):
            p.rect(9 + 8 * i, 10, 13 + 8 * i, 14, c)
        p.save("karaoke_mark_dots_%s.bmp" % state)
        p = button(40, 24, state)  # a ball running to a bar
        p.rect(7, 10, 11, 14, RED)
        p.line(13, 12, 26, 12, DARK)
        p.line(24, 10, 26, 12, DARK)
        p.line(24, 14, 26, 12, DARK)
        p.rect(29, 5, 31, 18, INK)
        p.save("karaoke_mark_ball_%s.bmp" % state)


def layouts():
    for state in ("normal", "pressed"):
        p = button(56, 24, state)  # the lines spanning the width: the first left, the second right
        p.rect(5, 7, 33, 9, INK)
        p.rect(22, 14, 50, 16, INK)
        p.save("karaoke_align_sides_%s.bmp" % state)
        p = button(56, 24, state)  # two centred lines
        p.rect(12, 7, 43, 9, INK)
        p.rect(16, 14, 39, 16, INK)
        p.save("karaoke_align_centre_%s.bmp" % state)


if __name__ == "__main__":
    backgrounds()
    buttons()
    marks()
    layouts()
