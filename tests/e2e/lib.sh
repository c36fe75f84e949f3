# Helpers for the end-to-end tests: the real program in a tmux pane of exactly 80 x 25 on a
# tmux server of its own, so that the tests can run in parallel and without a terminal.
#
#   source "$(dirname "$0")/lib.sh" "$1"
#   start_program tmux-256color
#   wait_for_text 'PRESS A KEY' ...
#
# Every wait has a timeout; the tmux server and the scratch folder go away on exit.

set -euo pipefail
export LC_ALL=C.UTF-8

if [[ $# -lt 1 || ! -x $1 ]]; then
  echo "usage: bash $0 path/to/tabrino" >&2
  exit 2
fi
TABRINO=$(realpath "$1")
E2E_NAME=$(basename "$0" .sh)
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tabrino-$E2E_NAME.XXXXXX")
E2E_SOCKET="tabrino-$E2E_NAME-$$"
# TABRINO_TIME_SCALE (a whole number, 1 unless set): how many times slower than a quiet
# machine this one may run the tests (CI with two cores, four other builds beside). Every
# deadline is multiplied by it, and so is every Esc delay that a deliberate pause in the input
# must stay under.
E2E_TIME_SCALE=${TABRINO_TIME_SCALE:-1}
if [[ ! $E2E_TIME_SCALE =~ ^[1-9][0-9]?$ ]]; then
  echo "TABRINO_TIME_SCALE must be a whole number from 1 to 99, not '$E2E_TIME_SCALE'" >&2
  exit 2
fi
E2E_TIMEOUT=${E2E_TIMEOUT:-$((10 * E2E_TIME_SCALE))}

# scaled MILLISECONDS: that time on this machine.
scaled() { echo $(($1 * E2E_TIME_SCALE)); }

cat >"$E2E_DIR/tmux.conf" <<'CONF'
set -g status off
set -g default-terminal tmux-256color
set -g history-limit 0
CONF

tm() { timeout 10 tmux -u -L "$E2E_SOCKET" -f "$E2E_DIR/tmux.conf" "$@"; }

e2e_cleanup() {
  tm kill-server >/dev/null 2>&1 || true
  rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

fail() {
  echo "FAIL ($E2E_NAME): $*" >&2
  if tm has-session -t e2e 2>/dev/null; then
    echo "--- screen ---" >&2
    tm capture-pane -p -t e2e >&2 || true
  fi
  exit 1
}

pass() { echo "PASS ($E2E_NAME)"; }

# start_program TERM [command prefix...]: runs the program in a fresh 80 x 25 pane with the
# given TERM, keeping `stty -g` before and after, its pid and its exit code in $E2E_DIR.
# E2E_ARGS, when set, is the program's arguments, quoted for the shell (printf '%q ').
start_program() {
  local term=$1
  shift
  cat >"$E2E_DIR/run.sh" <<RUN
cd "$E2E_DIR"
# The shell's own messages (a child killed by a signal) must not write over the screen.
exec 2> shell-stderr
# Signal keys that reach the terminal after the program ended must not end this script; the
# program itself still starts with the default actions.
trap : INT QUIT TSTP
ulimit -c 0
stty -g > before
$* sh -c 'echo \$\$ > pid; exec "\$0" "\$@"' "$TABRINO" ${E2E_ARGS:-} 2> stderr ${E2E_REDIRECT:-}
echo \$? > rc.part
trap '' INT QUIT TSTP
stty -g > after
mv rc.part rc
while :; do sleep 3600; done
RUN
  tm new-session -d -x 80 -y 25 -s e2e "env TERM=$term bash --norc --noprofile $E2E_DIR/run.sh"
  local size
  size=$(tm display -p -t e2e '#{pane_width}x#{pane_height}')
  [[ $size == 80x25 ]] || fail "the pane is $size, not 80x25"
}

# stop_program: ends the pane and forgets its files, for a script that runs the program again.
stop_program() {
  tm kill-session -t e2e >/dev/null 2>&1 || true
  rm -f "$E2E_DIR"/{before,after,pid,rc,rc.part,stderr,shell-stderr}
}

# The screen as text, every row 80 cells wide (trailing blanks kept).
screen_text() { tm capture-pane -p -N -t e2e; }

# row_text N [FIRST LAST]: row N (from 1), or its columns FIRST to LAST (from 1).
row_text() {
  local row
  row=$(screen_text | sed -n "${1}p")
  if [[ $# -ge 3 ]]; then
    printf '%s' "${row:$(($2 - 1)):$(($3 - $2 + 1))}"
  else
    printf '%s' "$row"
  fi
}

# cell_styles N: one line per cell of row N, fields split by tabs: column, character, fg, bg,
# flags, where fg and bg are
# the cell's colours (default, 0 to 15 or a 256-colour number) and flags the letters
# b(old) u(nderline) k (blink) r(everse) h(idden), or "-". tmux sends only the changes from
# one cell to the next, across rows too, so the whole screen is read.
cell_styles() {
  tm capture-pane -p -e -N -t e2e | perl -CSD -s -ne '
    our ($fg, $bg, %f);
    ($fg, $bg) = ("default", "default") if $. == 1;
    my $column = 0;
    for my $part (split /(\e\[[0-9;]*m)/) {
      if ($part =~ /^\e\[([0-9;]*)m$/) {
        my @p = split /;/, ($1 eq "" ? "0" : $1);
        while (@p) {
          my $n = shift @p;
          if ($n == 0) { ($fg, $bg, %f) = ("default", "default"); }
          elsif ($n == 1) { $f{b} = 1 } elsif ($n == 4) { $f{u} = 1 }
          elsif ($n == 5) { $f{k} = 1 } elsif ($n == 7) { $f{r} = 1 }
          elsif ($n == 8) { $f{h} = 1 } elsif ($n == 22) { delete $f{b} }
          elsif ($n == 24) { delete $f{u} } elsif ($n == 25) { delete $f{k} }
          elsif ($n == 27) { delete $f{r} } elsif ($n == 28) { delete $f{h} }
          elsif ($n >= 30 && $n <= 37) { $fg = $n - 30 } elsif ($n == 39) { $fg = "default" }
          elsif ($n >= 40 && $n <= 47) { $bg = $n - 40 } elsif ($n == 49) { $bg = "default" }
          elsif ($n >= 90 && $n <= 97) { $fg = $n - 82 } elsif ($n >= 100 && $n <= 107) { $bg = $n - 92 }
          elsif ($n == 38 || $n == 48) {
            my $kind = shift @p; my $value = shift @p;
            if ($n == 38) { $fg = $value } else { $bg = $value }
          }
        }
        next;
      }
      $part =~ s/\n//;
      for my $ch (split //, $part) {
        $column++;
        my $flags = join("", sort keys %f) || "-";
        print "$column\t$ch\t$fg\t$bg\t$flags\n" if $. == $row;
      }
    }' -- -row="$1"
}

# cell_style N COLUMN: "fg bg flags" of one cell.
cell_style() { cell_styles "$1" | awk -F'\t' -v c="$2" '$1 == c { print $3, $4, $5 }'; }

# expect_style N FIRST LAST "fg bg flags": every cell of row N from FIRST to LAST has it.
expect_style() {
  local wrong
  wrong=$(cell_styles "$1" | awk -F'\t' -v a="$2" -v b="$3" -v s="$4" \
    '$1 >= a && $1 <= b && ($3 " " $4 " " $5) != s { print "column " $1 ": " $3 " " $4 " " $5; exit }')
  [[ -z $wrong ]] || fail "row $1 columns $2-$3: expected style '$4', $wrong"
}

# expect_text N FIRST LAST TEXT
expect_text() {
  local got
  got=$(row_text "$1" "$2" "$3")
  [[ $got == "$4" ]] || fail "row $1 columns $2-$3: expected '$4', got '$got'"
}

# until_within MILLISECONDS COMMAND...: true as soon as COMMAND succeeds, false once the time
# has passed without it.
until_within() {
  local deadline=$((${EPOCHREALTIME/./} + $1 * 1000))
  shift
  until "$@"; do
    ((${EPOCHREALTIME/./} < deadline)) || return 1
    sleep 0.05
  done
}

# wait_until FAILURE COMMAND...: until COMMAND succeeds; FAILURE once E2E_TIMEOUT has passed.
wait_until() {
  local failure=$1
  shift
  until_within $((E2E_TIMEOUT * 1000)) "$@" || fail "$failure"
}

screen_shows() { screen_text | grep -qF -- "$1"; }

# wait_for_text TEXT: until the screen shows TEXT somewhere.
wait_for_text() { wait_until "the screen never showed '$1'" screen_shows "$1"; }

program_ended() { [[ -f $E2E_DIR/rc ]]; }

# wait_for_exit: until the program has ended; then $E2E_DIR/rc holds its exit code.
wait_for_exit() {
  wait_until "the program did not end within $E2E_TIMEOUT seconds" program_ended
}

# send_keys KEY...: tmux key names (Enter, Escape, C-c) or text.
send_keys() { tm send-keys -t e2e "$@"; }
# send_bytes TEXT: TEXT as the terminal would send it (escape sequences included).
send_bytes() { tm send-keys -t e2e -l "$1"; }

program_pid() { cat "$E2E_DIR/pid"; }

file_filled() { [[ -s $E2E_DIR/$1 ]]; }
# wait_for_file NAME: until $E2E_DIR/NAME exists and is not empty.
wait_for_file() { wait_until "$1 never appeared" file_filled "$1"; }

# expect_gone_within PID MILLISECONDS: the process has ended (or is a zombie) within the time.
expect_gone_within() {
  until_within "$(scaled "$2")" process_gone "$1" ||
    fail "process $1 still there ($(process_state "$1")) after $(scaled "$2") ms"
}

# process_state PID: its state letter (R, S, T, Z), or nothing once it has gone.
process_state() { ps -o stat= -p "$1" 2>/dev/null | cut -c1 || true; }
# process_gone PID: it has ended (a zombie counts as ended).
process_gone() { [[ $(process_state "$1") == "" || $(process_state "$1") == Z ]]; }
process_in_state() { [[ $(process_state "$1") == "$2" ]]; }

# wait_for_state PID STATE: until the process is in that state.
wait_for_state() { wait_until "process $1 never reached state $2" process_in_state "$1" "$2"; }

# wait_for_idle PID: until the process sleeps in poll with nothing unread on its standard
# input (or has ended), so that a check that some input changed nothing comes after the
# program has read and handled that input. The tmux round trip first lets tmux write what it
# was sent. Not for a lone Esc, which the key decoder holds a moment while the program polls.
wait_for_idle() {
  tm display -p -t e2e '#{pane_pid}' >/dev/null
  python3 - "$1" "$E2E_TIMEOUT" <<'IDLE' || fail "process $1 never waited idle for input"
import fcntl, os, struct, sys, termios, time

pid, deadline = sys.argv[1], time.monotonic() + float(sys.argv[2])


def idle():
    try:
        with open(f"/proc/{pid}/stat") as stat:
            state = stat.read().rsplit(")", 1)[1].split()[0]
        if state == "Z":
            return True
        with open(f"/proc/{pid}/wchan") as wchan:
            in_poll = "poll" in wchan.read()
        fd = os.open(f"/proc/{pid}/fd/0", os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
        try:
            unread = struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0" * 4))[0]
        finally:
            os.close(fd)
    except (FileNotFoundError, ProcessLookupError):
        return True
    return state == "S" and in_poll and unread == 0


# Three looks in a row, so that a moment between two reads is not taken for idleness.
streak = 0
while time.monotonic() < deadline:
    streak = streak + 1 if idle() else 0
    if streak == 3:
        sys.exit(0)
    time.sleep(0.02)
sys.exit(1)
IDLE
}

# expect_running WHAT: the program has not ended; WHAT names what would have ended it.
expect_running() {
  ! process_gone "$(program_pid)" || fail "$1 ended the program"
}

screen_is() { [[ $(screen_text) == "$1" ]]; }
# wait_for_screen TEXT [WHAT]: until the whole screen reads TEXT; WHAT is the failure.
wait_for_screen() { wait_until "${2:-the screen was not drawn again as it was}" screen_is "$1"; }

Key_Box=" PRESS A KEY TO CONTINUE "

key_box_closed() { [[ $(row_text 19 28 52) != "$Key_Box" ]]; }
# expect_key_box_gone [SECONDS]: the start-up key box closes (the program then shows the form,
# or says "Bye!").
expect_key_box_gone() {
  until_within $((${1:-$E2E_TIMEOUT} * 1000)) key_box_closed ||
    fail "the key box is still open after ${1:-$E2E_TIMEOUT} s"
}

# Escape until the program ends, for a run that may have landed anywhere in the form.
leave_program() {
  local pid
  pid=$(program_pid)
  for _ in $(seq 20); do
    process_gone "$pid" && return 0
    send_keys Escape
    until_within 500 process_gone "$pid" && return 0
  done
}

expect_exit_code() {
  wait_for_exit
  local rc
  rc=$(cat "$E2E_DIR/rc")
  [[ $rc == "$1" ]] || fail "exit code $rc, expected $1 (stderr: $(cat "$E2E_DIR/stderr"))"
}

expect_stty_unchanged() {
  wait_for_exit
  expect_same_stty
}

# The terminal modes kept in $E2E_DIR/before and after (`stty -g`) are the same.
expect_same_stty() {
  cmp -s "$E2E_DIR/before" "$E2E_DIR/after" ||
    fail "terminal modes changed: before $(cat "$E2E_DIR/before"), after $(cat "$E2E_DIR/after")"
}

# expect_cursor COLUMN ROW (from 1)
expect_cursor() {
  local at
  at=$(tm display -p -t e2e '#{cursor_x} #{cursor_y}')
  [[ $at == "$(($1 - 1)) $(($2 - 1))" ]] || fail "cursor at (x y from 0) $at, expected column $1 row $2"
}

# The pane's terminal modes as tmux tracks them (alternate screen, cursor shown, keypad,
# mouse reporting, wrapping, insert, origin).
pane_modes() {
  tm display -p -t e2e '#{alternate_on} #{cursor_flag} #{keypad_flag} #{keypad_cursor_flag} #{mouse_any_flag} #{mouse_sgr_flag} #{mouse_all_flag} #{mouse_button_flag} #{mouse_standard_flag} #{wrap_flag} #{insert_flag} #{origin_flag}'
}
# mouse_reporting_on: any-event mouse reporting with SGR coordinates, as the program sets it.
mouse_reporting_on() {
  local any sgr
  read -r _ _ _ _ any sgr _ <<<"$(pane_modes)"
  [[ $any == 1 && $sgr == 1 ]]
}
# A fresh pane's modes: main screen, cursor shown, normal keypad, no mouse, wrapping on.
Fresh_Pane_Modes="0 1 0 0 0 0 0 0 0 1 0 0"

expect_modes_restored() {
  wait_for_exit
  local modes
  modes=$(pane_modes)
  [[ $modes == "$Fresh_Pane_Modes" ]] || fail "pane modes after exit '$modes', expected '$Fresh_Pane_Modes'"
}

# expect_blank_except ROW FIRST LAST: the screen holds blanks everywhere but in these cells.
expect_blank_except() {
  local row=0 line
  while IFS= read -r line; do
    row=$((row + 1))
    if ((row == $1)); then
      line="${line:0:$(($2 - 1))}${line:$3}"
    fi
    [[ -z ${line// /} ]] || fail "row $row is not blank: '$line'"
  done < <(screen_text)
}

# stall_tmux_under_redraws: tmux stopped, so that it reads nothing from the program, while
# twenty SIGWINCH make the program draw the screen again; `resume_tmux` lets tmux read again.
stall_tmux_under_redraws() {
  Stalled_Server=$(tm display -p '#{pid}')
  local pid
  pid=$(program_pid)
  kill -STOP "$Stalled_Server"
  for _ in $(seq 20); do
    kill -WINCH "$pid"
    # A deliberate pause: signals sent at once would merge into one pending SIGWINCH.
    sleep 0.02
  done
}
resume_tmux() { kill -CONT "$Stalled_Server"; }
