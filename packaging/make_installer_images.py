#!/usr/bin/env python3
"""Draws the installer's pictures: Dovaroz.ico (the product's icon: the installer, the uninstaller,
the demo host and Add/Remove Programs show it) and InstallerSide.bmp (the welcome and finish
pages' side picture, 164 x 314).

The outputs are committed; run this only after changing a picture:  python3 make_installer_images.py
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

NAVY = (24, 58, 94)
TEAL = (0, 150, 136)
WHITE = (255, 255, 255)

# The trace of one heartbeat across a unit square: (x, y), y down, a flat line, the P wave, the
# QRS spike and the T wave.
BEAT = [(0.00, 0.55), (0.22, 0.55), (0.28, 0.48), (0.34, 0.55), (0.42, 0.55), (0.46, 0.66),
        (0.52, 0.14), (0.58, 0.80), (0.63, 0.55), (0.72, 0.55), (0.80, 0.42), (0.88, 0.55),
        (1.00, 0.55)]


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def trace_distance(x, y, points):
    return min(segment_distance(x, y, *points[i], *points[i + 1]) for i in range(len(points) - 1))


def blend(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def icon_pixels(size):
    """RGBA rows, top first: a rounded navy square with a teal rim and a white heartbeat."""
    rows = []
    s = 4  # samples per pixel side, for smooth edges
    radius = size * 0.22
    line = max(1.0, size / 14.0)
    trace = [(0.10 * size + x * 0.80 * size, 0.05 * size + y * 0.90 * size) for x, y in BEAT]
    for py in range(size):
        row = []
        for px in range(size):
            inside = on_line = 0
            rim = 0
            for sy in range(s):
                for sx in range(s):
                    x = px + (sx + 0.5) / s
                    y = py + (sy + 0.5) / s
                    cx = min(max(x, radius), size - radius)
                    cy = min(max(y, radius), size - radius)
                    d = math.hypot(x - cx, y - cy)
                    if d <= radius:
                        inside += 1
                        if d > radius - max(1.0, size / 16.0):
                            rim += 1
                        elif trace_distance(x, y, trace) <= line / 2:
                            on_line += 1
            n = s * s
            if inside == 0:
                row.append((0, 0, 0, 0))
                continue
            colour = blend(NAVY, WHITE, on_line / max(inside, 1))
            colour = blend(colour, TEAL, rim / max(inside, 1))
            row.append(colour + (round(255 * inside / n),))
        rows.append(row)
    return rows


def ico_image(size):
    """One 32-bit image of an .ico: BITMAPINFOHEADER (double height), BGRA bottom-up, AND mask."""
    rows = icon_pixels(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + xor + bytes(mask)


def write_ico(path, sizes):
    images = [ico_image(size) for size in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


def write_side_bitmap(path, width=164, height=314):
    """24-bit BMP: a navy-to-teal band, the icon's heartbeat drawn large in white near the top."""
    trace = [(12 + x * (width - 24), 40 + y * 90) for x, y in BEAT]
    pixels = []
    for y in range(height):
        base = blend(NAVY, TEAL, y / (height - 1) * 0.7)
        row = []
        for x in range(width):
            d = trace_distance(x + 0.5, y + 0.5, trace)
            t = max(0.0, min(1.0, 3.0 - d))  # a line about five pixels wide, its edges smoothed
            row.append(blend(base, WHITE, t))
        pixels.append(row)
    stride = (width * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(pixels):
        line = b"".join(bytes((b, g, r)) for (r, g, b) in row)
        data += line + bytes(stride - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


if __name__ == "__main__":
    write_ico(os.path.join(HERE, "Dovaroz.ico"), [16, 32, 48])
    write_side_bitmap(os.path.join(HERE, "InstallerSide.bmp"))
