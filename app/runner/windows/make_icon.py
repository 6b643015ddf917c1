#!/usr/bin/env python3
"""Wraps the brand image (a PNG) as a Windows icon file of one image, which
Windows reads as it is: make_icon.py IMAGE.png OUT.ico"""
import struct
import sys


def main(image_path, icon_path):
    png = open(image_path, "rb").read()
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{image_path}: not a PNG")
    width, height = struct.unpack(">II", png[16:24])
    if width > 256 or height > 256:
        sys.exit(f"{image_path}: an icon is at most 256 pixels wide and high")
    # An icon directory of one entry; 0 stands for 256.
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(png), 6 + 16)
    with open(icon_path, "wb") as out:
        out.write(header + entry + png)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
