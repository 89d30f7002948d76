#!/usr/bin/env python3
"""make-ico.py <out.ico> <png>...: a Windows icon whose images are the PNG files as they are
(PNG entries, which Windows Vista and later and Wine read), standard library only."""
import struct
import sys

images = [open(path, "rb").read() for path in sys.argv[2:]]
entries, offset = [], 6 + 16 * len(images)
for data in images:
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("make-ico.py: not a PNG file")
    width, height = struct.unpack_from(">II", data, 16)
    # 256 is written as 0; 32 bits per pixel (RGBA).
    entries.append(struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset))
    offset += len(data)
with open(sys.argv[1], "wb") as out:
    out.write(struct.pack("<HHH", 0, 1, len(images)) + b"".join(entries) + b"".join(images))
