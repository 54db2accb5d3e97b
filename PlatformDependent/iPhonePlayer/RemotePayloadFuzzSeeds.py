#!/usr/bin/env python3
# Seed inputs of RemotePayloadFuzz (the encoding is described in
# RemotePayloadFuzz.cpp), written into the folder given.
import os
import struct
import sys

def string(text):
    data = text.encode()
    return bytes([2, len(data)]) + data

def number(code, value):
    return bytes([5, len(code)]) + code.encode() + struct.pack('<d', value)

def dictionary(*pairs):
    out = bytes([0, len(pairs)])
    for key, value in pairs:
        out += key + value
    return out

def array(*values):
    return bytes([1, len(values)]) + b''.join(values)

seeds = {
    'plain-alert': dictionary((string('aps'), dictionary((string('alert'), string('Hello'))))),
    'alert-dictionary': dictionary((string('aps'), dictionary(
        (string('alert'), dictionary((string('body'), string('B')), (string('show-view'), number('c', 0)))),
        (string('badge'), number('i', 3)), (string('sound'), string('ping.caf'))))),
    'user-info': dictionary((string('aps'), dictionary()), (string('id'), number('q', 5)),
                            (string('list'), array(string('a'), bytes([3, 2]) + b'\x01\x02',
                                                   bytes([4]) + struct.pack('<d', 86400.0)))),
    'headers': b'Content-Type: text/plain\r\nX-A: 1\r\n  folded\r\nx-a: 2\r\nbroken line\r\n',
}
folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(folder, name), 'wb') as out:
        out.write(data)
