#!/usr/bin/env python3
"""Writes the frame's icons: myapp.ico (32x32 and 16x16) and small.ico
(16x16), all 16 colours (4 bits per pixel) with the standard VGA palette.

Run from this folder: python3 mkicons.py  (writes into the folder above)."""
import os
import struct

PALETTE = [  # the 16 VGA colours, as (r, g, b)
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, NAVY, GREY, RED, YELLOW, WHITE = 0, 4, 8, 9, 11, 15
TRANSPARENT = None


def window_picture(size, title, body):
    """A little application window: frame, title bar, client area."""
    bar = max(3, size // 5)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            if x in (0, size - 1) or y in (0, size - 1):
                row.append(BLACK)
            elif y <= bar:
                row.append(title)
            else:
                row.append(body)
        rows.append(row)
    # a line of "text" in the client area
    for x in range(3, size - 3):
        rows[bar + 3][x] = GREY
    return rows


def dib(pixels):
    """One icon image: BITMAPINFOHEADER, palette, XOR (4 bpp) and AND masks."""
    size = len(pixels)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b''.join(struct.pack('BBBB', b, g, r, 0) for r, g, b in PALETTE)
    xor = bytearray()
    andmask = bytearray()
    for row in reversed(pixels):  # bottom-up
        line = bytearray()
        for x in range(0, size, 2):
            hi = row[x] if row[x] is not None else 0
            lo = row[x + 1] if row[x + 1] is not None else 0
            line.append(hi << 4 | lo)
        xor += line + bytes(-len(line) % 4)
        bits = 0
        mline = bytearray()
        for x in range(size):
            bits = bits << 1 | (1 if row[x] is TRANSPARENT else 0)
            if x % 8 == 7:
                mline.append(bits)
                bits = 0
        andmask += mline + bytes(-len(mline) % 4)
    return header + palette + bytes(xor) + bytes(andmask)


def write_ico(path, images):
    count = len(images)
    out = struct.pack('<HHH', 0, 1, count)
    offset = 6 + 16 * count
    blobs = []
    for pixels in images:
        blob = dib(pixels)
        size = len(pixels)
        out += struct.pack('<BBBBHHII', size, size, 16, 0, 1, 4, len(blob), offset)
        offset += len(blob)
        blobs.append(blob)
    with open(path, 'wb') as f:
        f.write(out + b''.join(blobs))


here = os.path.dirname(os.path.abspath(__file__))
write_ico(os.path.join(here, '..', 'myapp.ico'),
          [window_picture(32, NAVY, WHITE), window_picture(16, NAVY, WHITE)])
write_ico(os.path.join(here, '..', 'small.ico'), [window_picture(16, RED, YELLOW)])
