#!/usr/bin/env python3
"""Draws data/modele.gif, the preview of the default note template: a small printed page
with the document heading, an extract (accent border, comment, source line) and a note.

Only the standard library: the GIF is written by hand with a plain LZW encoder.
Usage: scripts/make-modele-gif.py [output]   (default: data/modele.gif beside this script)
"""

import os
import struct
import sys

WIDTH, HEIGHT = 160, 120

PALETTE = [
    (0xFF, 0xFF, 0xFF),  # 0 paper
    (0xD8, 0xD8, 0xD8),  # 1 desk
    (0xA0, 0xA0, 0xA0),  # 2 shadow
    (0x60, 0x60, 0x60),  # 3 page edge
    (0x1F, 0x3F, 0x73),  # 4 headings
    (0x9D, 0xB0, 0xCF),  # 5 extract border
    (0x90, 0x90, 0x90),  # 6 text
    (0x50, 0x50, 0x50),  # 7 comment
]
PAPER, DESK, SHADOW, EDGE, HEADING, ACCENT, TEXT, COMMENT = range(8)


def draw():
    pixels = [[DESK] * WIDTH for _ in range(HEIGHT)]

    def rect(x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                pixels[y][x] = colour

    # The page, its shadow and its edge.
    left, top, right, bottom = 32, 5, 126, 114
    rect(left + 3, top + 3, right + 3, bottom + 3, SHADOW)
    rect(left, top, right, bottom, EDGE)
    rect(left + 1, top + 1, right - 1, bottom - 1, PAPER)

    x0, x1 = left + 7, right - 7

    # Document heading: a title bar.
    rect(x0, 11, x1, 17, HEADING)

    # An extract: its title, underline, text beside the accent border, comment, source.
    rect(x0, 23, x0 + 42, 25, HEADING)
    rect(x0, 28, x1, 28, HEADING)
    rect(x0 + 1, 31, x0 + 2, 50, ACCENT)
    for y, end in ((32, x1), (36, x1 - 4), (40, x1), (44, x1 - 2), (48, x1 - 24)):
        rect(x0 + 7, y, end, y + 1, TEXT)
    rect(x0 + 9, 55, x1 - 12, 55, COMMENT)
    rect(x0 + 9, 58, x1 - 30, 58, COMMENT)
    rect(x0 + 9, 62, x1 - 20, 62, SHADOW)

    # A note of the pupil: its title, underline and text.
    rect(x0, 70, x0 + 34, 72, HEADING)
    rect(x0, 75, x1, 75, HEADING)
    for y, end in ((79, x1), (83, x1 - 6), (87, x1), (91, x1 - 10), (95, x1 - 30)):
        rect(x0 + 3, y, end, y + 1, TEXT)
    rect(x0 + 9, 100, x1 - 16, 100, COMMENT)

    return [c for row in pixels for c in row]


def lzw(indices, min_code_size):
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    bits = 0
    nbits = 0

    def emit(code, size):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    def reset():
        return {(i,): i for i in range(clear)}, end + 1, min_code_size + 1

    table, next_code, size = reset()
    emit(clear, size)
    word = ()
    for index in indices:
        longer = word + (index,)
        if longer in table:
            word = longer
            continue
        emit(table[word], size)
        table[longer] = next_code
        next_code += 1
        if next_code - 1 == (1 << size) and size < 12:
            size += 1
        if next_code == 4096:
            emit(clear, size)
            table, next_code, size = reset()
        word = (index,)
    if word:
        emit(table[word], size)
    emit(end, size)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    return bytes(out)


def gif(indices):
    min_code_size = 3  # eight colours
    out = bytearray(b"GIF89a")
    # Logical screen: global colour table of 2^(2+1) entries, 8 bits per primary.
    out += struct.pack("<HHBBB", WIDTH, HEIGHT, 0xF2, 0, 0)
    for r, g, b in PALETTE:
        out += bytes((r, g, b))
    out += b"\x2C" + struct.pack("<HHHHB", 0, 0, WIDTH, HEIGHT, 0)
    out.append(min_code_size)
    out += sub_blocks(lzw(indices, min_code_size))
    out += b"\x3B"
    return bytes(out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "modele.gif")
    with open(target, "wb") as f:
        f.write(gif(draw()))


if __name__ == "__main__":
    main()
