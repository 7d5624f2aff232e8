#!/usr/bin/env python3
"""Draws the Windows program's icon and writes it as an .ico with 16, 24, 32, 48 and 256
pixel images (the largest PNG-compressed, the others 32-bit bitmaps).

Usage: scripts/make-icon.py [out.ico]   (default src/win32/quorvane.ico)

The picture: a rounded dark-blue tile with a white ring and a chequered tail, a "Q" that is
also a lap and a finish line. Plain Python, no imaging library; edges are smoothed by
sampling each pixel on a 4 x 4 grid.
"""
import math
import struct
import sys
import zlib

SIZES = (16, 24, 32, 48, 256)
TILE_TOP = (0x24, 0x4a, 0x8c)
TILE_BOTTOM = (0x12, 0x26, 0x52)
RING = (0xff, 0xff, 0xff)
CHEQUER_DARK = (0x11, 0x11, 0x11)
ACCENT = (0xf0, 0x5a, 0x28)


def inside_rounded_square(x, y, radius):
    # x, y in [0, 1]
    cx = min(max(x, radius), 1 - radius)
    cy = min(max(y, radius), 1 - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def colour_at(x, y):
    """The colour at a point of the unit square, or None outside the tile."""
    if not inside_rounded_square(x, y, 0.18):
        return None
    r = math.hypot(x - 0.47, y - 0.47)
    # The tail: a band from the ring's lower right towards the corner, chequered.
    u = ((x - 0.47) + (y - 0.47)) / math.sqrt(2)  # along the diagonal
    v = ((x - 0.47) - (y - 0.47)) / math.sqrt(2)  # across it
    if 0.20 <= u <= 0.50 and abs(v) <= 0.075:
        cell = int(math.floor((u - 0.20) / 0.075)) + int(math.floor((v + 0.075) / 0.075))
        return RING if cell % 2 == 0 else CHEQUER_DARK
    if 0.20 <= r <= 0.31:
        return RING
    if r <= 0.12:
        return ACCENT
    t = y
    return tuple(round(a + (b - a) * t) for a, b in zip(TILE_TOP, TILE_BOTTOM))


def render(size, grid=4):
    """Rows of (r, g, b, a), top row first."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0, 0, 0]
            hits = 0
            for sy in range(grid):
                for sx in range(grid):
                    c = colour_at((px + (sx + 0.5) / grid) / size, (py + (sy + 0.5) / grid) / size)
                    if c is None:
                        continue
                    hits += 1
                    for i in range(3):
                        acc[i] += c[i]
            if hits == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(round(a / hits) for a in acc) + (round(255 * hits / grid ** 2),))
        rows.append(row)
    return rows


def png(size, rows):
    raw = b"".join(b"\0" + b"".join(struct.pack("4B", *p) for p in row) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def dib(size, rows):
    # BITMAPINFOHEADER with double height (colour plus mask), rows bottom-up, BGRA.
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(b"".join(struct.pack("4B", p[2], p[1], p[0], p[3]) for p in row) for row in reversed(rows))
    mask_row = ((size + 31) // 32) * 4
    mask = b""
    for row in reversed(rows):
        bits = bytearray(mask_row)
        for i, p in enumerate(row):
            if p[3] == 0:
                bits[i // 8] |= 0x80 >> (i % 8)
        mask += bytes(bits)
    return header + pixels + mask


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "src/win32/quorvane.ico"
    images = []
    for size in SIZES:
        rows = render(size)
        images.append((size, png(size, rows) if size >= 256 else dib(size, rows)))
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, blob in images:
        side = 0 if size >= 256 else size
        data += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    data += b"".join(blob for _, blob in images)
    with open(out, "wb") as f:
        f.write(data)
    print("Wrote", out)


if __name__ == "__main__":
    main()
