#!/usr/bin/env python3
"""Writes the customisation streams of this folder straight from the format's tables.

Run from anywhere: python3 tests/paint/golden/make_golden.py. Each stream is written raw
(NAME.bin) and as its Base64 text (NAME.txt).
"""
import base64
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def f32(v):
    return struct.pack('<f', v)


def i32(v):
    return struct.pack('<i', v)


def b(v):
    return b'\x01' if v else b'\x00'


def text(s):
    data = s.encode('utf-8')
    n = len(data)
    out = bytearray()
    while n >= 0x80:
        out.append((n & 0x7F) | 0x80)
        n >>= 7
    out.append(n)
    return bytes(out) + data


def decal(version, image, color, flags, pos, rot, scale, min_scale, max_scale, colored, group):
    out = text(image) + b''.join(f32(c) for c in color)
    out += b''.join(b(x) for x in flags)  # Enabled, IsText, PaintThrough, Mirror, FlipX, FlipY
    out += b''.join(f32(c) for c in pos) + b''.join(f32(c) for c in rot) + b''.join(f32(c) for c in scale)
    out += f32(min_scale) + f32(max_scale)
    if version > f32v(0.1):
        out += b(colored)
    if version > f32v(0.2):
        out += i32(group)
    return out


def f32v(v):
    return struct.unpack('<f', f32(v))[0]


def names(lst):
    if not lst:
        return i32(0)
    return i32(len(lst)) + b''.join(text(n) for n in lst)


FLAME = dict(image='Flame', color=(1.0, 0.0, 0.0, 1.0), flags=(True, False, True, True, False, True),
             pos=(0.5, 0.2, 1.0), rot=(0.0, 0.70710677, 0.0, 0.70710677), scale=(1.0, 0.5, 0.3),
             min_scale=0.25, max_scale=3.0, colored=True, group=7)
WORDS = dict(image='Zürich ✓ 名前', color=(0.25, 0.5, 0.75, 0.5), flags=(True, True, False, False, True, False),
             pos=(-0.1, 0.6, -1.5), rot=(0.0, 0.0, 0.0, 1.0), scale=(2.0, 1.0, 0.5),
             min_scale=0.5, max_scale=4.0, colored=False, group=-3)


def snapshot(version, decals, body_type=2, front=3, rear=5, material='Chrome', prefab='Spoiler',
             wheel='Rim_A', wheel_rear='Rim_B', prop='Cone', keep=True,
             disable=('Mirror_L', 'Antenna'), enable=('Skirt',)):
    v = f32v(version)
    out = f32(version) + b''.join(f32(c) for c in (0.2, 0.4, 0.6, 1.0))
    out += i32(len(decals)) + b''.join(decal(v, **d) for d in decals)
    out += i32(body_type) + i32(front)
    if v > f32v(0.7):
        out += i32(rear)
    if v > f32v(0.3):
        out += text(material) + text(prefab) + text(wheel)
    if v > f32v(0.7):
        out += text(wheel_rear)
    if v > f32v(0.4):
        out += text(prop)
    if v > f32v(0.5):
        out += b(keep)
    if v > f32v(0.6):
        out += names(disable) + names(enable)
    return out


def new_snapshot():
    # A new snapshot: colour 0, no decals, Metal, wheels 0, empty texts, no lists.
    return (f32(0.8) + b''.join(f32(0.0) for _ in range(4)) + i32(0) + i32(1) + i32(0) + i32(0)
            + text('') * 5 + b(False) + i32(0) + i32(0))


STREAMS = {
    'new_v08': new_snapshot(),
    'full_v08': snapshot(0.8, [FLAME, WORDS]),
    'v07': snapshot(0.7, [FLAME]),
    'v05': snapshot(0.5, [FLAME]),
    'v031': snapshot(0.31, [FLAME]),
    'v03': snapshot(0.3, [FLAME]),
    'v01': snapshot(0.1, [FLAME, WORDS]),
}

for name, data in STREAMS.items():
    with open(os.path.join(HERE, name + '.bin'), 'wb') as f:
        f.write(data)
    with open(os.path.join(HERE, name + '.txt'), 'w') as f:
        f.write(base64.b64encode(data).decode('ascii'))
