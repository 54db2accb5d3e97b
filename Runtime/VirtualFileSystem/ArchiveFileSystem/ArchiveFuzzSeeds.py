#!/usr/bin/env python3
"""Writes seed inputs for the archive header fuzz target into the given folder:
small archives of each container form, built byte by byte."""
import struct
import sys
from pathlib import Path


def text(s):
    return s.encode() + b"\0"


def file_system(flags=0x40, web=False):
    payload = b"hello archive " * 8
    table = bytes(16) + struct.pack(">I", 1) + struct.pack(">IIH", len(payload), len(payload), 0)
    table += struct.pack(">I", 2)
    table += struct.pack(">QQI", 0, 14, 4) + text("a")
    table += struct.pack(">QQI", 14, len(payload) - 14, 0) + text("folder/b.resS")
    head = text("ZuvevWeb" if web else "ZuvevFS") + struct.pack(">I", 6) + text("5.x.x") + text("5.3.2p4")
    header_size = len(head) + 20 + (1 if web else 0)
    size = header_size + len(table) + len(payload)
    head += struct.pack(">QIII", size, len(table), len(table), flags | (0x100 if web else 0))
    if web:
        head += b"\0"
    return head + table + payload


def legacy_raw():
    entries = [("mainData", b"m" * 40), ("level0.assets", b"l" * 20)]
    directory_size = 4 + sum(len(p) + 1 + 8 for p, _ in entries)
    data = struct.pack(">I", len(entries))
    offset = directory_size
    for path, body in entries:
        data += text(path) + struct.pack(">II", offset, len(body))
        offset += len(body)
    data += b"".join(body for _, body in entries)
    head = text("ZuvevRaw") + struct.pack(">I", 3) + text("5.x.x") + text("5.3.2p4")
    head += struct.pack(">I", 0)
    fixed = len(head) + 4 + 8 + 8 + 8
    head += struct.pack(">III", fixed, 1, 1) + struct.pack(">II", len(data), len(data))
    head += struct.pack(">II", fixed + len(data), 0)
    return head + data


def archive_form():
    head = text("ZuvevArchive")
    body = struct.pack(">I", 5) + text("5.x.x") + text("5.3.2p4") + bytes(16) + struct.pack(">III", 0, 0, 0)
    header_offset = len(head) + 8
    table_offset = len(body)
    body += struct.pack(">I", 0)  # data offset, patched below
    body += struct.pack(">I", 1) + struct.pack(">QQI", 0, 4, 4) + text("x")
    body += struct.pack(">I", 1) + struct.pack(">QQ", 0, 4) + struct.pack(">QII", 0, 0, 0) + struct.pack(">QII", 4, 0, 0)
    data_offset = header_offset + len(body)
    body = body[:table_offset] + struct.pack(">I", data_offset) + body[table_offset + 4:]
    return head + struct.pack(">Q", header_offset) + body + b"data"


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    seeds = {
        "fs-table-at-start": file_system(),
        "fs-table-at-end-flag": file_system(flags=0xC0),
        "fs-web-compatible": file_system(web=True),
        "legacy-raw": legacy_raw(),
        "archive-form": archive_form(),
    }
    for name, data in seeds.items():
        (out / name).write_bytes(data)


if __name__ == "__main__":
    main()
