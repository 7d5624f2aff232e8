#!/usr/bin/env python3
"""Packs the application icon's PNG sizes (desktop/icons/hicolor/<n>x<n>/quorvane.png, the
ones the Linux desktop uses) into the Windows program's icon, src/win32/quorvane.ico, which
is committed. Run it after scripts/render-icons.sh. Every entry stays PNG-compressed, as
Windows reads them since Vista.

Usage: scripts/make-windows-icon.py [icon-folder] [out.ico]
"""
import struct
import sys
from pathlib import Path

SIZES = (16, 24, 32, 48, 64, 128, 256)  # what the shell and the title bar ask for


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise ValueError("not a PNG file")
    return struct.unpack(">II", data[16:24])


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else "desktop/icons/hicolor")
    out = Path(sys.argv[2] if len(sys.argv) > 2 else "src/win32/quorvane.ico")
    images = []
    for size in SIZES:
        data = (folder / f"{size}x{size}" / "quorvane.png").read_bytes()
        if png_size(data) != (size, size):
            raise ValueError(f"{size}x{size}/quorvane.png is not {size} x {size}")
        images.append((size, data))
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    directory = b""
    for size, data in images:
        side = 0 if size >= 256 else size  # 0 stands for 256
        directory += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out.write_bytes(header + directory + b"".join(data for _, data in images))
    print("Wrote", out)


if __name__ == "__main__":
    main()
