#!/usr/bin/env python3
"""pe-time.py <seconds> <file.exe|file.dll>...: every time stamp of a PE file (the file
header's, the export, resource and debug directories') set to <seconds>, and the checksum made
again, so that the file tells nothing of when it was linked or stripped. Standard library only."""
import struct
import sys

EXPORT, RESOURCE, DEBUG = 0, 2, 6


def fix(path, when):
    data = bytearray(open(path, "rb").read())
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        sys.exit(f"pe-time.py: {path} is no PE file")
    sections = struct.unpack_from("<H", data, pe + 6)[0]
    optional_size = struct.unpack_from("<H", data, pe + 20)[0]
    struct.pack_into("<I", data, pe + 8, when)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (112 if magic == 0x20B else 96)
    table = optional + optional_size

    def offset(rva):
        for i in range(sections):
            size, address, raw_size, raw = struct.unpack_from("<IIII", data, table + 40 * i + 8)
            if address <= rva < address + max(size, raw_size):
                return raw + rva - address
        return None

    def directory(index):
        rva, size = struct.unpack_from("<II", data, directories + 8 * index)
        return (offset(rva), size) if rva else (None, 0)

    where, _ = directory(EXPORT)
    if where is not None:
        struct.pack_into("<I", data, where + 4, when)
    where, _ = directory(RESOURCE)
    if where is not None:
        resources = where
        pending = [resources]
        while pending:  # every directory of the resource tree has a stamp of its own
            at = pending.pop()
            struct.pack_into("<I", data, at + 4, when)
            named, numbered = struct.unpack_from("<HH", data, at + 12)
            for k in range(named + numbered):
                target = struct.unpack_from("<I", data, at + 16 + 8 * k + 4)[0]
                if target & 0x80000000:
                    pending.append(resources + (target & 0x7FFFFFFF))
    where, size = directory(DEBUG)
    if where is not None:
        for entry in range(where, where + size, 28):
            struct.pack_into("<I", data, entry + 4, when)

    # The checksum as the image help library computes it, over the file with its field zeroed.
    field = optional + 64
    struct.pack_into("<I", data, field, 0)
    padded = data + b"\0" * (len(data) % 2)
    total = 0
    for (word,) in struct.iter_unpack("<H", padded):
        total += word
        total = (total & 0xFFFF) + (total >> 16)
    struct.pack_into("<I", data, field, ((total & 0xFFFF) + len(data)) & 0xFFFFFFFF)
    open(path, "wb").write(data)


for name in sys.argv[2:]:
    fix(name, int(sys.argv[1]))
