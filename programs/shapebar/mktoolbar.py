#!/usr/bin/env python3
"""Writes toolbar.bmp: shapebar's six 16x15 button images side by side
(96x15), 16 colours (4 bits per pixel, the standard VGA palette),
uncompressed, on a white ground.

Run from this folder: python3 mktoolbar.py"""
import struct

PALETTE = [  # the 16 VGA colours, as (r, g, b)
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DARKRED, GREEN, RED, YELLOW, WHITE = 0, 1, 10, 9, 11, 15
W, H, N = 16, 15, 6


def blank():
    return [[WHITE] * W for _ in range(H)]


def frame(img, x0, y0, x1, y1, c):
    for x in range(x0, x1 + 1):
        img[y0][x] = img[y1][x] = c
    for y in range(y0, y1 + 1):
        img[y][x0] = img[y][x1] = c


def ellipse(img, cx, cy, rx, ry, c):
    """The outline of an ellipse, two pixels thick for a small image."""
    for y in range(H):
        for x in range(W):
            d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
            if 0.55 <= d <= 1.15:
                img[y][x] = c


def arrow(img, c, start, end):
    """A diagonal arrow pointing down and right, head at (end, end)."""
    for i in range(start, end + 1):
        img[i][i] = c
    for i in range(1, 4):
        img[end - i][end] = img[end][end - i] = c


def lines():
    img = blank()
    for i in range(1, 14):
        img[i][i + 1] = img[i][14 - i] = BLACK
    return img


def rectangles():
    img = blank()
    frame(img, 1, 1, 14, 13, BLACK)
    for y in range(5, 10):
        for x in range(5, 11):
            img[y][x] = BLACK
    return img


def ellipses():
    img = blank()
    ellipse(img, 5.5, 7, 5, 4.5, RED)
    ellipse(img, 10, 7, 5, 4.5, YELLOW)
    return img


def size():
    img = blank()
    arrow(img, DARKRED, 2, 12)
    for i in range(2, 12):  # a thicker shaft
        img[i][i + 1] = DARKRED
    return img


def org():
    img = blank()
    frame(img, 1, 1, 14, 13, YELLOW)
    for i in range(1, 5):  # the corner mark at the origin
        img[1][i] = img[2][i] = img[i][1] = img[i][2] = GREEN
    arrow(img, BLACK, 4, 11)
    return img


def about():
    img = blank()
    frame(img, 1, 0, 14, 14, RED)
    mark = ["  ####  ",
            " ##  ## ",
            "     ## ",
            "    ##  ",
            "   ##   ",
            "   ##   ",
            "        ",
            "   ##   ",
            "   ##   "]
    for y, row in enumerate(mark):
        for x, ch in enumerate(row):
            if ch == '#':
                img[3 + y][4 + x] = BLACK
    return img


def bmp(images):
    width = W * len(images)
    rows = [sum((img[y] for img in images), []) for y in range(H)]
    stride = (width * 4 + 31) // 32 * 4
    bits = bytearray()
    for row in reversed(rows):  # bottom-up
        line = bytearray(row[x] << 4 | row[x + 1] for x in range(0, width, 2))
        bits += line + bytes(stride - len(line))
    palette = b''.join(struct.pack('BBBB', b, g, r, 0) for r, g, b in PALETTE)
    info = struct.pack('<IiiHHIIiiII', 40, width, H, 1, 4, 0, len(bits), 0, 0, 16, 0)
    offset = 14 + len(info) + len(palette)
    head = struct.pack('<2sIHHI', b'BM', offset + len(bits), 0, 0, offset)
    return head + info + palette + bytes(bits)


if __name__ == '__main__':
    images = [lines(), rectangles(), ellipses(), size(), org(), about()]
    assert len(images) == N
    with open('toolbar.bmp', 'wb') as f:
        f.write(bmp(images))
