#!/usr/bin/env python3
"""Writes the server's pictures: the four row bitmaps endlive.bmp, enddead.bmp,
midlive.bmp, middead.bmp and the icon npserver.ico, all 32x32 with 16 colours
(4 bits per pixel) and the standard VGA palette.

Run from this folder: python3 mkart.py  (writes into the folder above)."""
import os
import struct

PALETTE = [  # the 16 VGA colours, as (r, g, b)
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, MAROON, GREY, SILVER, RED, YELLOW, BLUE, WHITE = 0, 1, 8, 7, 9, 11, 12, 15
SIZE = 32


def row_picture(end, live):
    """A tree connector on the left, a spool of thread on the right."""
    px = [[WHITE] * SIZE for _ in range(SIZE)]
    # connector: vertical line at x 6..7, branch at y 15..16 to x 15
    bottom = 16 if end else SIZE - 1
    for y in range(0, bottom + 1):
        px[y][6] = px[y][7] = BLUE
    for x in range(6, 16):
        px[15][x] = px[16][x] = BLUE
    # spool: flanges top and bottom, thread wound between them
    thread, dark = (RED, MAROON) if live else (SILVER, GREY)
    for x in range(17, 31):
        px[6][x] = px[7][x] = px[24][x] = px[25][x] = BLACK
    for y in range(8, 24):
        for x in range(19, 29):
            px[y][x] = dark if y % 3 == 0 else thread
    # a loose end of thread running to the connector's branch
    for x in range(16, 19):
        px[16][x] = thread
    return px


def npserver_icon():
    """A grey pipe with three outlets on yellow; red arrows in and out."""
    px = [[YELLOW] * SIZE for _ in range(SIZE)]
    for y in range(13, 19):           # the main pipe, left to right
        for x in range(2, 30):
            px[y][x] = GREY
    for cx in (6, 15, 24):            # three outlets going up
        for y in range(4, 13):
            for x in range(cx, cx + 4):
                px[y][x] = GREY
        for i in range(3):            # arrow in (down) left of the outlet
            for x in range(cx - 3 + i, cx - i):
                px[6 + i][x] = RED
        for i in range(3):            # arrow out (up) right of the outlet
            for x in range(cx + 5 + i, cx + 8 - i):
                px[8 - i][x] = RED
    for y in range(19, 29):           # arrows below the pipe, in and out
        px[y][10] = px[y][21] = RED
    for i in range(3):
        px[28 - i][10 - i] = px[28 - i][10 + i] = RED   # pointing down: out
        px[19 + i][21 - i] = px[19 + i][21 + i] = RED   # pointing up: in
    return px


def palette():
    return b''.join(struct.pack('BBBB', b, g, r, 0) for r, g, b in PALETTE)


def xor_bits(px):
    out = bytearray()
    for row in reversed(px):  # bottom-up
        line = bytes(row[x] << 4 | row[x + 1] for x in range(0, SIZE, 2))
        out += line + bytes(-len(line) % 4)
    return bytes(out)


def write_bmp(path, px):
    bits = xor_bits(px)
    info = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE, 1, 4, 0, len(bits), 0, 0, 16, 0)
    offset = 14 + len(info) + 64
    head = struct.pack('<2sIHHI', b'BM', offset + len(bits), 0, 0, offset)
    with open(path, 'wb') as f:
        f.write(head + info + palette() + bits)


def write_ico(path, px):
    bits = xor_bits(px)
    andmask = bytes(4 * SIZE)  # opaque everywhere
    info = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    blob = info + palette() + bits + andmask
    out = struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', SIZE, SIZE, 16, 0, 1, 4, len(blob), 22)
    with open(path, 'wb') as f:
        f.write(out + blob)


here = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
for end in (True, False):
    for live in (True, False):
        name = ('end' if end else 'mid') + ('live' if live else 'dead') + '.bmp'
        write_bmp(os.path.join(here, name), row_picture(end, live))
write_ico(os.path.join(here, 'npserver.ico'), npserver_icon())
