#!/usr/bin/python3
# Builds the Windows installer from packaging/windows/quorvane.wxs with wixl, so that the same
# program and version always give the same file: the product code follows from the version,
# the package code from the version and the program's bytes, and the cabinet's file dates
# and the summary's times are the given time. wixl itself takes a random package code and
# the time of the run, so the summary is rewritten after it (python3-olefile).
# Usage: build-msi.py EXE ICON VERSION EPOCH OUT.msi
import hashlib
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import uuid

import olefile

WXS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "packaging", "windows", "quorvane.wxs")
SUMMARY = "\x05SummaryInformation"
PID_REVISION, PID_CREATED, PID_SAVED = 9, 12, 13  # the package code and two times
VT_LPSTR, VT_FILETIME = 30, 64


def codes(version, exe):
    """The product code of this version and the package code of this very package."""
    with open(WXS, encoding="utf-8") as f:
        upgrade = uuid.UUID(re.search(r'UpgradeCode="([0-9A-Fa-f-]{36})"', f.read()).group(1))
    with open(exe, "rb") as f:
        program = hashlib.sha256(f.read()).hexdigest()
    product = uuid.uuid5(upgrade, "product " + version)
    package = uuid.uuid5(upgrade, "package " + version + " " + program)
    return str(product).upper(), str(package).upper()


def stamp_summary(msi, package, epoch):
    """Sets the package code and both times in place; the stream keeps its size."""
    ole = olefile.OleFileIO(msi, write_mode=True)
    data = bytearray(ole.openstream(SUMMARY).read())
    section = struct.unpack_from("<I", data, 44)[0]  # the first (only) section's offset
    count = struct.unpack_from("<I", data, section + 4)[0]
    filetime = (epoch + 11644473600) * 10**7  # 100 ns since 1601
    found = set()
    for i in range(count):
        pid, offset = struct.unpack_from("<II", data, section + 8 + 8 * i)
        at = section + offset
        kind = struct.unpack_from("<I", data, at)[0] & 0xFFFF
        if pid == PID_REVISION and kind == VT_LPSTR:
            text = ("{" + package + "}").encode("ascii") + b"\0"
            if struct.unpack_from("<I", data, at + 4)[0] != len(text):
                sys.exit("build-msi: the summary's package code is not a GUID")
            data[at + 8:at + 8 + len(text)] = text
            found.add(pid)
        elif pid in (PID_CREATED, PID_SAVED) and kind == VT_FILETIME:
            struct.pack_into("<Q", data, at + 4, filetime)
            found.add(pid)
    if found != {PID_REVISION, PID_CREATED, PID_SAVED}:
        sys.exit("build-msi: the summary lacks its package code or its times")
    ole.write_stream(SUMMARY, bytes(data))
    ole.close()


def main():
    if len(sys.argv) != 6:
        sys.exit("usage: build-msi.py EXE ICON VERSION EPOCH OUT.msi")
    exe, icon, version, epoch, out = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]
    product, package = codes(version, exe)
    out = os.path.abspath(out)
    with tempfile.TemporaryDirectory() as stage:
        # wixl takes the files from the folder it runs in.
        for source, name in ((exe, "quorvane.exe"), (icon, "quorvane.ico"), (WXS, "quorvane.wxs")):
            shutil.copyfile(source, os.path.join(stage, name))
            os.utime(os.path.join(stage, name), (epoch, epoch))
        built = subprocess.run(["wixl", "-a", "x64", "-D", "Version=" + version, "-D", "ProductCode=" + product,
                                "-o", out, "quorvane.wxs"], cwd=stage, capture_output=True, text=True)
        if built.returncode != 0:
            sys.exit("build-msi: wixl failed:\n" + built.stdout + built.stderr)
    stamp_summary(out, package, epoch)


if __name__ == "__main__":
    main()
