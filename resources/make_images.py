#!/usr/bin/env python3
"""Draws the two pictures of Dovaroz.rc: DragCursor.cur (cursor 109) and EcgArrow.bmp (bitmap 126).

The outputs are committed; run this only after changing a picture:  python3 make_images.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# Cursor 109: 32 x 32 monochrome, hot spot (11, 8) at the arrow's tip.
# '#' black, '.' white, ' ' transparent. The arrow, a plus sign in a white box, and a dotted
# rectangle below: the usual look of "drop a copy here".
ARROW = [
    "#",
    "##",
    "#.#",
    "#..#",
    "#...#",
    "#....#",
    "#.....#",
    "#......#",
    "#.......#",
    "#........#",
    "#.....#####",
    "#..#..#",
    "#.# #..#",
    "##  #..#",
    "#    #..#",
    "     #..#",
    "      ##",
]
PLUS_BOX = [
    "#########",
    "#.......#",
    "#...#...#",
    "#...#...#",
    "#.#####.#",
    "#...#...#",
    "#...#...#",
    "#.......#",
    "#########",
]
HOT_SPOT = (11, 8)
SIZE = 32


def cursor_pixels():
    grid = [[" "] * SIZE for _ in range(SIZE)]

    def paint(rows, left, top):
        for dy, row in enumerate(rows):
            for dx, ch in enumerate(row):
                if ch != " ":
                    grid[top + dy][left + dx] = ch

    paint(ARROW, *HOT_SPOT)
    paint(PLUS_BOX, 22, 16)
    # Dotted rectangle, black and white in turn so that it shows on any background.
    left, top, right, bottom = 12, 26, 30, 31
    for x in range(left, right + 1):
        for y in (top, bottom):
            grid[y][x] = "#" if (x + y) % 2 == 0 else "."
    for y in range(top, bottom + 1):
        for x in (left, right):
            grid[y][x] = "#" if (x + y) % 2 == 0 else "."
    return grid


def write_cursor(path):
    grid = cursor_pixels()
    stride = SIZE // 8  # 1 bit per pixel, rows already DWORD aligned at 32 pixels
    xor_rows, and_rows = [], []
    for y in range(SIZE - 1, -1, -1):  # bottom-up
        xor_bits = and_bits = 0
        for x in range(SIZE):
            ch = grid[y][x]
            bit = 1 << (SIZE - 1 - x)
            if ch == ".":
                xor_bits |= bit  # white: AND 0, XOR 1
            elif ch == " ":
                and_bits |= bit  # transparent: AND 1, XOR 0
        xor_rows.append(struct.pack(">I", xor_bits))
        and_rows.append(struct.pack(">I", and_bits))
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 1, 0, 2 * stride * SIZE, 0, 0, 2, 2)
    palette = struct.pack("<II", 0x000000, 0xFFFFFF)
    image = header + palette + b"".join(xor_rows) + b"".join(and_rows)
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 2, 0, HOT_SPOT[0], HOT_SPOT[1], len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(directory + entry + image)


# Bitmap 126: 8 x 27, 24 bits. Magenta columns at both edges (the kit's transparent colour), grey
# 0x5A5A5A (the button's own background) between them, a white down-pointing triangle in the middle.
BMP_W, BMP_H = 8, 27
MAGENTA, GREY, WHITE = (0xFF, 0x00, 0xFF), (0x5A, 0x5A, 0x5A), (0xFF, 0xFF, 0xFF)
TRIANGLE = {12: range(1, 7), 13: range(2, 6), 14: range(3, 5)}  # row: white columns


def bitmap_pixel(x, y):
    if x in (0, BMP_W - 1):
        return MAGENTA
    if x in TRIANGLE.get(y, ()):
        return WHITE
    return GREY


def write_bitmap(path):
    stride = (BMP_W * 3 + 3) & ~3
    rows = []
    for y in range(BMP_H - 1, -1, -1):  # bottom-up
        row = b"".join(bytes((b, g, r)) for r, g, b in (bitmap_pixel(x, y) for x in range(BMP_W)))
        rows.append(row + b"\0" * (stride - len(row)))
    bits = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, BMP_W, BMP_H, 1, 24, 0, len(bits), 2835, 2835, 0, 0)
    offset = 14 + len(info)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset)
    with open(path, "wb") as f:
        f.write(file_header + info + bits)


if __name__ == "__main__":
    write_cursor(os.path.join(HERE, "DragCursor.cur"))
    write_bitmap(os.path.join(HERE, "EcgArrow.bmp"))
