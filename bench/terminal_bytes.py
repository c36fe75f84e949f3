#!/usr/bin/env python3
"""Counts the bytes that Tabrino sends to an 80 x 25 terminal and its wake-ups while idle.

Runs the real program under a pseudo-terminal of 80 x 25 cells, once with TERM=xterm-256color
and once with TERM=tmux-256color, and measures:

  - the bytes of the first frame (the title picture and the key box);
  - the bytes that draw the label form after the key box;
  - the bytes per typed character while filling all nine fields of the label form (a fixed
    script of keys, the date and number fields included), and per field change (Enter);
  - the bytes of the "Bye!" screen after Esc;
  - the wake-ups while the program waits for a key: its voluntary context switches over ten
    seconds, and the CPU time it used meanwhile; and the wake-ups per key of the fill, where
    one (the key coming) is the least.

Where Debian's `dialog` is installed, the same run measures `dialog --form` with nine fields as
a peer (first frame, typing, wake-ups).

Needs: Linux (/proc), Python 3 (standard library only), the terminfo entries xterm-256color
and tmux-256color, and a built `tabrino` (default: build/tabrino). Installs nothing.

    python3 bench/terminal_bytes.py [path/to/tabrino] [--before=path/to/older/tabrino] [--quick]

--before adds columns for another build (an older one, to compare with) in the same run;
--quick idles for one second instead of ten (for trying the script out).
"""

import fcntl
import os
import platform
import pty
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

ROWS, COLUMNS = 25, 80
QUIET = 0.3  # seconds without output that count as "the program waits for a key"
TERMINALS = ["xterm-256color", "tmux-256color"]

# The label form, field by field: the characters typed, then Enter to the next field.
FORM_FILL = ["ACCT-2026", "122426", "1", "250", "5",
             "Quarterly reports", "North office", "Room 4, shelf B", "Keep until 2030"]


class Program:
    """A program on a pseudo-terminal of 80 x 25, with its output counted."""

    def __init__(self, argv, term, folder):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
            os.chdir(folder)
            env = dict(os.environ, TERM=term, LC_ALL="C.UTF-8")
            env.pop("ESCDELAY", None)
            os.execvpe(argv[0], argv, env)
        self.ended = False

    def read_until_quiet(self, quiet=QUIET, limit=10.0):
        """The output until the program has been silent for `quiet` seconds (or has ended)."""
        data = bytearray()
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            ready, _, _ = select.select([self.fd], [], [], quiet)
            if not ready:
                break
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                chunk = b""
            if not chunk:
                self.ended = True
                break
            data += chunk
        return bytes(data)

    def send(self, keys, quiet=QUIET):
        os.write(self.fd, keys)
        return self.read_until_quiet(quiet)

    def alive(self):
        if self.ended:
            return False
        pid, _ = os.waitpid(self.pid, os.WNOHANG)
        if pid != 0:
            self.ended = True
        return not self.ended

    def wakeups(self):
        """Voluntary context switches so far: each time the program slept and woke again."""
        with open(f"/proc/{self.pid}/status") as status:
            return next(int(line.split()[1]) for line in status
                        if line.startswith("voluntary_ctxt_switches"))

    def idle_wakeups(self, seconds):
        """Voluntary context switches a second and CPU milliseconds a second while idle."""
        def sample():
            switches = self.wakeups()
            with open(f"/proc/{self.pid}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            ticks = int(fields[11]) + int(fields[12])  # utime + stime
            return switches, ticks
        switches0, ticks0 = sample()
        stray = self.read_until_quiet(quiet=seconds, limit=seconds)
        switches1, ticks1 = sample()
        tick_ms = 1000.0 / os.sysconf("SC_CLK_TCK")
        return ((switches1 - switches0) / seconds, (ticks1 - ticks0) * tick_ms / seconds,
                len(stray))

    def stop(self):
        if self.alive():
            os.kill(self.pid, signal.SIGTERM)
            time.sleep(0.2)
            if self.alive():
                os.kill(self.pid, signal.SIGKILL)
        try:
            os.waitpid(self.pid, 0)
        except ChildProcessError:
            pass
        os.close(self.fd)


def key_code(term, capability, fallback):
    try:
        code = subprocess.run(["tput", "-T", term, capability], capture_output=True,
                              check=True).stdout
        return code or fallback
    except (OSError, subprocess.CalledProcessError):
        return fallback


def fill_form(program, term, next_field):
    """Types FORM_FILL; the bytes after each character and after each field change."""
    per_character, per_field = [], []
    for index, text in enumerate(FORM_FILL):
        for ch in text:
            per_character.append(len(program.send(ch.encode(), quiet=0.15)))
        if index + 1 < len(FORM_FILL):
            per_field.append(len(program.send(next_field, quiet=0.15)))
    return per_character, per_field


def measure_tabrino(binary, term, idle_seconds):
    result = {}
    with tempfile.TemporaryDirectory() as folder:
        program = Program([binary], term, folder)
        try:
            result["first"] = len(program.read_until_quiet())
            result["idle"] = program.idle_wakeups(idle_seconds)
            after_key_box = program.send(b" ")
            if program.alive():
                result["form"] = len(after_key_box)
                result["form_idle"] = program.idle_wakeups(idle_seconds)
                wakeups = program.wakeups()
                characters, fields = fill_form(program, term, b"\r")
                result["typing"] = (characters, fields)
                result["key_wakeups"] = ((program.wakeups() - wakeups) /
                                         (len(characters) + len(fields)))
                result["bye"] = len(program.send(b"\x1b", quiet=1.0))
            else:
                result["bye"] = len(after_key_box)
        finally:
            program.stop()
    return result


def measure_dialog(term, idle_seconds):
    if shutil.which("dialog") is None:
        return None
    argv = ["dialog", "--form", "Label", "20", "70", "9"]
    for index, name in enumerate(["Code:", "Date:", "Start Num:", "End Num:", "Column:",
                                  "Text:", ":", ":", ":"]):
        argv += [name, str(index + 1), "1", "", str(index + 1), "13", "31", "30"]
    result = {}
    with tempfile.TemporaryDirectory() as folder:
        program = Program(argv, term, folder)
        try:
            result["first"] = len(program.read_until_quiet())
            result["idle"] = program.idle_wakeups(idle_seconds)
            down = key_code(term, "kcud1", b"\x1b[B")
            wakeups = program.wakeups()
            result["typing"] = fill_form(program, term, down)
            result["key_wakeups"] = ((program.wakeups() - wakeups) /
                                     (len(result["typing"][0]) + len(result["typing"][1])))
        finally:
            program.stop()
    return result


def average(values):
    return sum(values) / len(values) if values else float("nan")


def report(columns, idle_seconds):
    def cell(result, key, show):
        return show(result[key]) if result is not None and key in result else "not measured"
    def idle(value):
        rate, cpu, stray = value
        return f"{rate:.1f} a second ({cpu:.2f} ms of CPU a second)" + (
            f", {stray} stray bytes" if stray else "")
    def typing_chars(value):
        return f"{average(value[0]):.1f} (max {max(value[0])})"
    def typing_fields(value):
        return f"{average(value[1]):.1f} (max {max(value[1])})"
    def typing_all(value):
        return f"{(sum(value[0]) + sum(value[1])) / len(value[0]):.1f}"
    print("| | " + " | ".join(name for name, _ in columns) + " |")
    print("|---" * (len(columns) + 1) + "|")
    rows = [
        ("bytes of the first frame (title and key box)", "first", lambda v: f"{v:,}"),
        ("bytes to draw the form after the key box", "form", lambda v: f"{v:,}"),
        ("bytes per typed character in a field", "typing", typing_chars),
        ("bytes per field change (Enter)", "typing", typing_fields),
        ("bytes of the whole fill (characters and Enter) per typed character", "typing",
         typing_all),
        ('bytes of the "Bye!" screen', "bye", lambda v: f"{v:,}"),
        ("wake-ups per key of the fill (one key at a time)", "key_wakeups",
         lambda v: f"{v:.2f}"),
        (f"wake-ups while waiting for a key, idle ({idle_seconds:g} s)", "idle", idle),
        ("wake-ups while the form waits for a key, idle", "form_idle", idle),
    ]
    for title, key, show in rows:
        print(f"| {title} | " + " | ".join(cell(result, key, show) for _, result in columns) + " |")


def main():
    arguments = [a for a in sys.argv[1:] if not a.startswith("--")]
    options = dict(a[2:].split("=", 1) if "=" in a else (a[2:], "") for a in sys.argv[1:]
                   if a.startswith("--"))
    idle_seconds = 1.0 if "quick" in options else 10.0
    binary = os.path.abspath(arguments[0] if arguments else "build/tabrino")
    builds = [("", binary)]
    if options.get("before"):
        builds.insert(0, ("before: ", os.path.abspath(options["before"])))
    for _, path in builds:
        if not os.access(path, os.X_OK):
            sys.exit(f"no program at {path}: build it first (scripts/test or scripts/run)")
    for term in TERMINALS:
        if subprocess.run(["infocmp", term], capture_output=True).returncode != 0:
            sys.exit(f"the terminfo entry {term} is missing")
    print(f"{time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}, {platform.node()}, "
          f"{os.cpu_count()} CPUs, {platform.machine()}, Linux {platform.release()}")
    columns = []
    for label, path in builds:
        for term in TERMINALS:
            columns.append((f"{label}{term}", measure_tabrino(path, term, idle_seconds)))
    peer = measure_dialog(TERMINALS[0], idle_seconds)
    if peer is None:
        print("(dialog is not installed: no peer column)")
    else:
        columns.append(("dialog --form, " + TERMINALS[0], peer))
    report(columns, idle_seconds)


if __name__ == "__main__":
    main()
