#!/usr/bin/env python3
"""Writes platform/unicode_tables.cpp, the character properties text fields and the screen use,
from the Unicode character database of the Python that runs it (its version goes into the file).

  single width: printable characters one terminal cell wide: not a control, format character,
                surrogate, private-use or unassigned code point, not a combining mark, not of
                East Asian wide or fullwidth width, and not a conjoining Hangul vowel or final
                (which join the syllable before them);
  combining:    the marks (Mn, Mc, Me) that join the character before them;
  compositions: the pairs that canonical composition (NFC) joins into one character;
  upper:        the simple upper-case mapping, where a character has one of its own.

usage: tools/make_unicode_tables.py | clang-format --assume-filename=x.cpp > platform/unicode_tables.cpp
"""

import sys
import unicodedata

LAST = 0x10FFFF


def single_width(point):
    if 0xD800 <= point <= 0xDFFF:
        return False
    ch = chr(point)
    category = unicodedata.category(ch)
    if category[0] in "CM" or category in ("Zl", "Zp"):
        return False
    if unicodedata.east_asian_width(ch) in ("W", "F"):
        return False
    return not (0x1160 <= point <= 0x11FF or 0xD7B0 <= point <= 0xD7FF)


def combining(point):
    if 0xD800 <= point <= 0xDFFF:
        return False
    return unicodedata.category(chr(point)) in ("Mn", "Mc", "Me")


def ranges(test):
    found = []
    start = None
    for point in range(LAST + 2):
        inside = point <= LAST and test(point)
        if inside and start is None:
            start = point
        elif not inside and start is not None:
            found.append((start, point - 1))
            start = None
    return found


def compositions():
    pairs = []
    for point in range(LAST + 1):
        if 0xD800 <= point <= 0xDFFF:
            continue
        ch = chr(point)
        parts = unicodedata.decomposition(ch).split()
        if len(parts) != 2 or parts[0].startswith("<"):
            continue
        first, second = (int(part, 16) for part in parts)
        if unicodedata.normalize("NFC", chr(first) + chr(second)) == ch:
            pairs.append((first, second, point))
    return sorted(pairs)


def uppers():
    found = []
    for point in range(LAST + 1):
        if 0xD800 <= point <= 0xDFFF:
            continue
        upper = chr(point).upper()
        if len(upper) == 1 and ord(upper) != point:
            found.append((point, ord(upper)))
    return found


def table(name, kind, rows, width):
    lines = [f"const {kind} {name}[] = {{"]
    line = "   "
    for row in rows:
        item = " {" + ", ".join(f"0x{value:X}" for value in row) + "},"
        if len(line) + len(item) > width:
            lines.append(line)
            line = "   "
        line += item
    lines.append(line)
    lines.append("};")
    lines.append(f"const std::size_t {name}_Count = sizeof({name}) / sizeof({name}[0]);")
    return "\n".join(lines)


def main():
    out = sys.stdout
    out.write("// Made by tools/make_unicode_tables.py from the Unicode character database "
              f"{unicodedata.unidata_version};\n// do not edit.\n\n")
    out.write('#include "unicode_tables.h"\n\nnamespace tabrino {\ninline namespace pc {\n'
              "namespace unicode_tables {\n\n")
    out.write(table("Single_Width", "Code_Range", ranges(single_width), 100) + "\n\n")
    out.write(table("Combining", "Code_Range", ranges(combining), 100) + "\n\n")
    out.write(table("Compositions", "Composition", compositions(), 100) + "\n\n")
    out.write(table("Uppers", "Case_Pair", uppers(), 100) + "\n\n")
    out.write("}  // namespace unicode_tables\n}  // namespace pc\n}  // namespace tabrino\n")


main()
