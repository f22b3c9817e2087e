#!/usr/bin/env python3
"""Draws the program's icon, a small figure standing by a notepad, into Pagewick.ico.

The icon holds 16, 32 and 48 pixel images (32-bit colour with alpha). Run it from any folder:
    python3 make_icon.py [output.ico]
It uses only the standard library, so the drawing stays reproducible on any machine.
"""
import struct
import sys
from pathlib import Path

SIZES = (16, 32, 48)
SAMPLES = 4  # supersampling per axis, for smooth edges

PAPER = (252, 248, 228)
PAPER_EDGE = (120, 110, 90)
RULE = (120, 160, 220)
MARGIN = (220, 80, 80)
RING = (90, 90, 100)
SKIN = (240, 190, 140)
SHIRT = (40, 120, 200)
TROUSERS = (50, 50, 70)
OUTLINE = (30, 30, 40)


def inside_rect(x, y, l, t, r, b):
    return l <= x <= r and t <= y <= b


def inside_circle(x, y, cx, cy, rad):
    return (x - cx) ** 2 + (y - cy) ** 2 <= rad * rad


def near_segment(x, y, x0, y0, x1, y1, half_width):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
    px, py = x0 + t * dx, y0 + t * dy
    return (x - px) ** 2 + (y - py) ** 2 <= half_width * half_width


def colour_at(x, y):
    """The colour of the picture at (x, y) in the unit square, or None where it is transparent."""
    # The figure stands in front of the pad, so it is tested first.
    if inside_circle(x, y, 0.78, 0.45, 0.085):
        return OUTLINE if not inside_circle(x, y, 0.78, 0.45, 0.06) else SKIN
    if near_segment(x, y, 0.78, 0.55, 0.78, 0.76, 0.075):
        return SHIRT
    if near_segment(x, y, 0.78, 0.60, 0.60, 0.68, 0.035):  # arm pointing at the pad
        return SHIRT
    if near_segment(x, y, 0.75, 0.78, 0.70, 0.96, 0.04) or near_segment(x, y, 0.81, 0.78, 0.86, 0.96, 0.04):
        return TROUSERS
    # The notepad: paper with an edge, a red margin line, blue rules and rings along the top.
    for i in range(4):
        cx = 0.16 + i * 0.13
        if inside_circle(x, y, cx, 0.10, 0.045) and not inside_circle(x, y, cx, 0.10, 0.02):
            return RING
    if inside_rect(x, y, 0.06, 0.10, 0.66, 0.96):
        if not inside_rect(x, y, 0.09, 0.13, 0.63, 0.93):
            return PAPER_EDGE
        if abs(x - 0.19) < 0.018:
            return MARGIN
        for k in range(6):
            if abs(y - (0.30 + k * 0.11)) < 0.018 and x > 0.13:
                return RULE
        return PAPER
    return None


def render(size):
    """Rows of (b, g, r, a) bytes, top row first."""
    rows = []
    n = SAMPLES * SAMPLES
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = a = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at((px + (sx + 0.5) / SAMPLES) / size, (py + (sy + 0.5) / SAMPLES) / size)
                    if c:
                        r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
            if a:
                row += bytes((b // a, g // a, r // a, 255 * a // n))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def icon_image(size):
    """One image of the icon file: a BITMAPINFOHEADER, the bottom-up BGRA pixels and the AND mask."""
    rows = render(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(reversed(rows))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x in range(size):
            if row[4 * x + 3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + pixels + bytes(mask)


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).with_name("Pagewick.ico")
    images = [icon_image(s) for s in SIZES]
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(SIZES, images):
        data += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    out.write_bytes(data + b"".join(images))


if __name__ == "__main__":
    main()
