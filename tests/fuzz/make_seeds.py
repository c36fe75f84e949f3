#!/usr/bin/env python3
"""Writes the seed corpora of the whole-program fuzz targets (corpus/program_fuzz and
corpus/terminal_fuzz): typical uses of the form, one file each. The input formats are described
at the top of program_fuzz.cpp and terminal_fuzz.cpp. Run it again after changing a seed."""

import os

HERE = os.path.dirname(os.path.abspath(__file__))

# --- program_fuzz: five header bytes, then operations.
ENTER, TAB, BACKSPACE, ESC, F10, SHIFT_TAB, UP, DOWN, LEFT, RIGHT, HOME, END, INS, DEL, \
    ALT_D, ALT_E, CTRL_LEFT, CTRL_RIGHT = range(18)


def header(mouse=False, mono=False, printer=0, error=0, failing_line=0, date=100):
    flags = (1 if mouse else 0) | (2 if mono else 0) | (printer << 2)
    return bytes([flags, error, failing_line & 255, failing_line >> 8, date])


def keys(*parts):
    out = b""
    for part in parts:
        out += part.encode() if isinstance(part, str) else bytes([part])
    return out


def mouse(column, row, buttons=0):
    return bytes([129, column, row, buttons])


FILL = keys("x", "ab12", ENTER, "031591", ENTER, "5", ENTER, "7", ENTER, "3", ENTER,
            "HELLO", ENTER, "world", ENTER)

PROGRAM_SEEDS = {
    "fill_and_print": header() + FILL + keys(F10, ESC),
    "print_twice_edited": header() + FILL + keys(F10, DOWN, DOWN, DOWN, "9", F10, ESC),
    "refusals": header() + keys("x", TAB, "133291", ENTER, "0229", "01", ENTER, "12", ENTER,
                                "-5", ENTER, BACKSPACE, BACKSPACE, "5", ENTER, DOWN, "99",
                                ENTER, "x", BACKSPACE, BACKSPACE, "4.", ENTER, F10, ESC),
    "alt_e": header() + FILL + keys(ALT_E, "n", ALT_E, "y", F10, DOWN, DOWN, DOWN, DOWN, DOWN,
                                    "text", F10, ESC),
    "editing": header() + keys("x", "abcdef", HOME, RIGHT, DEL, INS, "XY", INS, END, LEFT,
                               BACKSPACE, ALT_D, "code", SHIFT_TAB, CTRL_LEFT, CTRL_RIGHT, ESC),
    "mouse": header(mouse=True) + keys("x") + mouse(39, 16) + mouse(39, 16) + mouse(36, 12) +
    mouse(44, 12) + mouse(39, 8) + mouse(39, 12, 1) + bytes([130, 1]) + mouse(39, 12, 2) +
    keys(ESC),
    "mono": header(mono=True) + FILL + keys(F10, ESC),
    "printer_paper_out": header(printer=2, error=1, failing_line=8) + FILL + keys(F10, ESC),
    "printer_not_there": header(printer=1, error=2) + FILL + keys(F10, ESC),
    "memory_short": header() + FILL + keys("77") + bytes([131, 0, 2]) + keys(ENTER, F10, ESC),
    "ctrl_break": header() + keys("x", "ab") + bytes([128, 3]),
    "slow_keys": header() + keys("x") + bytes([132, 7]) + keys("a") + bytes([132, 3]) +
    keys(ESC),
}

# --- terminal_fuzz: a header byte, then reads (a byte of length less one and pause, then bytes).


def read(data, pause=0):
    data = data.encode() if isinstance(data, str) else data
    out = b""
    while data:
        part, data = data[:32], data[32:]
        out += bytes([(pause << 5) | (len(part) - 1)]) + part
    return out


def typed(*texts, pause=2):
    return b"".join(read(text, pause) for text in texts)


TERMINAL_FILL = typed("x", "ab12\r", "031591\r", "5\r7\r3\r", "HELLO\r", "world\r")
TERMINAL_SEEDS = {
    "fill_and_print": b"\x00" + TERMINAL_FILL + typed("\x1b[21~", "\x1b", pause=6),
    "keys_and_sequences": b"\x00" + typed("x", "abc", "\x1bOD", "\x1b[3~", "\x1b[2~", "Z",
                                          "\x1bOH", "\x1bOF", "\x1b[Z", "\x1b[1;5D", "\x1b[1;5C",
                                          "\x1bd", "\x1be", "n", "\x1be", "y", "\x1b[21~") +
    read("\x1b", 7),
    "split_sequences": b"\x00" + typed("x", "\x1b", "[", "2", "1", "~", "\x1bO", "B", pause=0) +
    read("\x1b", 7),
    "mouse": b"\x00" + typed("\x1b[<35;40;13M", "\x1b[<35;38;13M", "\x1b[<35;40;13M",
                             "\x1b[<35;40;17M", "\x1b[<35;40;13M", "\x1b[<35;44;13M",
                             "\x1b[<0;44;13M", "\x1b[<0;44;13m", "\x1b[<2;44;13M",
                             "\x1b[<2;44;13m"),
    "mono_refusals": b"\x01" + typed("x", "\t133291\r", "\x1b", "\r", "99", "\r", "q") +
    read("\x1b", 7),
    "ctrl_c": b"\x00" + typed("x", "ab\x03"),
}


def write(folder, seeds):
    path = os.path.join(HERE, "corpus", folder)
    os.makedirs(path, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(path, name), "wb") as seed:
            seed.write(data)


write("program_fuzz", PROGRAM_SEEDS)
write("terminal_fuzz", TERMINAL_SEEDS)
