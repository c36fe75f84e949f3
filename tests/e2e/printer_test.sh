# The printer as hostile surroundings leave it: a file-size limit and a full file system cut
# at the last whole line, a printer that stops taking bytes (Ctrl-C, keys typed meanwhile, the
# time-out), LPT1 naming the terminal itself, and a spooler loop that takes one job per run.
source "$(dirname "$0")/lib.sh" "$1"

Code_Help="Enter a code to match your filing system."
Text_Help="Enter any text that you want printed."
# A label of the defaults with "hello" is five lines of 30 columns and CR LF and an empty
# line: 162 bytes, its line ends at 32, 64, 96, 128, 160 and 162.
Label_Bytes=162

Holders=()
Mount_Point=
printer_cleanup() {
  local pid
  for pid in "${Holders[@]}"; do kill -- "$pid" 2>/dev/null || true; done
  if [[ -n $Mount_Point ]]; then umount "$Mount_Point" 2>/dev/null || umount -l "$Mount_Point" || true; fi
  e2e_cleanup
}
trap printer_cleanup EXIT

# start_form [PREFIX]: the program in the pane, past the key box, in Code.
start_form() {
  start_program tmux-256color "${1:-}"
  wait_for_text "$Key_Box"
  send_keys x
  wait_for_text "$Code_Help"
}
# print_from_text_line TEXT: to Text 1, TEXT there, F10.
print_from_text_line() {
  send_keys Down Down Down Down Down
  wait_for_text "$Text_Help"
  send_bytes "$1"
  send_keys F10
}

# centre TEXT: TEXT centred in 30 columns, the smaller half of the fill on the left.
centre() {
  local left=$(((30 - ${#1}) / 2))
  printf '%*s%s%*s' "$left" '' "$1" $((30 - ${#1} - left)) ''
}
# labels FIRST LAST DATE TEXT: the labels of the defaults (no code, column 1) with TEXT.
labels() {
  local n
  for ((n = $1; n <= $2; n++)); do
    printf '%-20s%10s\r\n' "$(printf '%04d' "$n")" "$3"
    printf '%s\r\n' "$(centre "$4")" "$(centre '')" "$(centre '')" "$(centre '')"
    printf '\r\n'
  done
}
form_date() { row_text 6 60 67; }
file_size_is() { [[ $(stat -c %s "$1") == "$2" ]]; }

# expect_whole_lines FILE DATE: FILE is the labels from 0001 on, cut at the end of a line.
expect_whole_lines() {
  local size
  size=$(stat -c %s "$1")
  ((size > 0)) || fail "$1 is empty"
  case $((size % Label_Bytes)) in
    0 | 32 | 64 | 96 | 128 | 160) ;;
    *) fail "$1 ends inside a line: $size bytes, $((size % Label_Bytes)) into a label" ;;
  esac
  cmp -s "$1" <(labels 1 $((size / Label_Bytes + 1)) "$2" hello | head -c "$size") ||
    fail "$1 is not the labels byte for byte: $(od -c "$1" | tail -5)"
}

expect_ended_cleanly() {
  expect_exit_code "$1"
  wait_for_text "$2"
  expect_stty_unchanged
  expect_modes_restored
}

# --- A file-size limit of 8 KiB holds 50 labels and two lines (8164 bytes); the 28 bytes of
# the line that crossed it are taken back. A second run under the limit starts at a whole
# line, fails at once and leaves the file as it was.
case_file_size_limit() {
  local date
  for run in 1 2; do
    start_form "ulimit -f 8;"
    date=$(form_date)
    print_from_text_line hello
    expect_ended_cleanly 159 "Runtime error 159 at 0001:0001."
    [[ $(stat -c %s "$E2E_DIR/LPT1") == 8164 ]] ||
      fail "run $run: LPT1 holds $(stat -c %s "$E2E_DIR/LPT1") bytes, expected 8164"
    cmp -s "$E2E_DIR/LPT1" <(labels 1 51 "$date" hello | head -c 8164) ||
      fail "run $run: LPT1 is not 50 labels and two lines: $(od -c "$E2E_DIR/LPT1" | tail -5)"
    stop_program
  done
  rm -f "$E2E_DIR/LPT1"
}

# --- A file system of 64 KiB that fills up: what is left is whole lines.
case_full_file_system() {
  Mount_Point=$E2E_DIR/small
  mkdir "$Mount_Point"
  if ! mount -t tmpfs -o size=64k tmpfs "$Mount_Point" 2>"$E2E_DIR/mount-error"; then
    echo "printer: SKIP full file system: cannot mount a tmpfs ($(cat "$E2E_DIR/mount-error"))" >&2
    Mount_Point=
    return
  fi
  ln -s small/LPT1 "$E2E_DIR/LPT1"
  start_form
  local date
  date=$(form_date)
  print_from_text_line hello
  expect_ended_cleanly 159 "Runtime error 159 at 0001:0001."
  (($(stat -c %s "$Mount_Point/LPT1") > 32768)) || fail "the file system did not fill up"
  expect_whole_lines "$Mount_Point/LPT1" "$date"
  stop_program
  rm -f "$E2E_DIR/LPT1"
  umount "$Mount_Point"
  Mount_Point=
}

# stall_printer: LPT1 a FIFO whose reader opens it and never reads (a `sleep` that holds it).
stall_printer() {
  mkfifo "$E2E_DIR/LPT1"
  sleep 1000 <"$E2E_DIR/LPT1" &
  Holders+=($!)
  Holder=$!
}
# expect_stuck: the program waits for the printer, with the pipe full, and still runs.
expect_stuck() {
  wait_for_idle "$(program_pid)"
  expect_running "the stalled printer"
}

# --- Ctrl-C (the key, or SIGINT) while the write waits ends the program at once, as it does
# everywhere else.
case_stalled_printer_ctrl_c() {
  local how pid
  for how in "send_keys C-c" "kill -INT"; do
    stall_printer
    start_form
    print_from_text_line hello
    expect_stuck
    pid=$(program_pid)
    if [[ $how == send_keys* ]]; then $how; else $how "$pid"; fi
    expect_gone_within "$pid" 1000
    expect_ended_cleanly 255 "^C"
    kill "$Holder"
    stop_program
    rm -f "$E2E_DIR/LPT1"
  done
}

# --- Keys typed while the printer is stalled are kept: once a reader drains the pipe, the
# labels all arrive and the Esc typed meanwhile ends the program.
case_stalled_printer_type_ahead() {
  stall_printer
  start_form
  print_from_text_line hello
  expect_stuck
  send_keys Escape
  wait_for_idle "$(program_pid)"
  # A deliberate pause past the Esc delay (100 ms), after which the lone Esc is a key.
  sleep 0.2
  expect_running "Esc while the printer was stalled"
  cat "$E2E_DIR/LPT1" >"$E2E_DIR/received" &
  Holders+=($!)
  # The new reader holds the pipe before the old one lets go of it.
  wait_for_file received
  kill "$Holder"
  expect_ended_cleanly 0 "Bye!"
  wait_until "the reader did not get all the labels" \
    file_size_is "$E2E_DIR/received" $((9999 * Label_Bytes))
  stop_program
  rm -f "$E2E_DIR/LPT1" "$E2E_DIR/received"
}

# --- With TABRINO_PRINTER_TIMEOUT=1 a second without progress is "not ready" (152).
case_stalled_printer_timeout() {
  stall_printer
  start_form "TABRINO_PRINTER_TIMEOUT=1"
  print_from_text_line hello
  local started
  started=$(date +%s%N)
  expect_ended_cleanly 152 "Runtime error 152 at 0001:0001."
  (($(date +%s%N) - started > 900000000)) || fail "gave up before the second had passed"
  kill "$Holder"
  stop_program
  rm -f "$E2E_DIR/LPT1"
}

# --- LPT1 naming the terminal, as /dev/tty or as the pane's own device: an open error (5),
# and no label is written over the form.
case_printer_is_the_terminal() {
  local link
  for link in /dev/tty '$(tty)'; do
    start_form "ln -s $link LPT1;"
    print_from_text_line hello
    expect_ended_cleanly 5 "Runtime error 5 at 0001:0000."
    ! screen_text | grep -q '0001  ' || fail "LPT1 -> $link: labels were written over the form"
    stop_program
    rm -f "$E2E_DIR/LPT1"
  done
}

# --- The spooler recipe: a loop that reads LPT1 again after each job, here with `cat` for the
# spooler, which takes two seconds to hand a job on. Two runs in a row give two jobs of three
# labels each, the first whole as soon as its run has ended; the second run prints while the
# loop is still busy with the first job, and its labels wait for the reader.
case_spooler_loop() {
  mkfifo "$E2E_DIR/LPT1"
  mkdir "$E2E_DIR/jobs"
  setsid bash -c 'cd "$1"; n=0; while :; do n=$((n + 1)); cat LPT1 > "jobs/$n.part"; mv "jobs/$n.part" "jobs/$n"; sleep 2; done' \
    spooler "$E2E_DIR" &
  Holders+=(-$!)
  local run
  for run in 1 2; do
    start_program tmux-256color "TABRINO_PRINTER_TIMEOUT=10"
    wait_for_text "$Key_Box"
    send_keys x
    wait_for_text "$Code_Help"
    send_keys Down Down Down
    send_bytes 3
    send_keys Down Down
    wait_for_text "$Text_Help"
    send_bytes hello
    send_keys F10
    wait_for_text "$Code_Help"
    send_keys Escape
    expect_ended_cleanly 0 "Bye!"
    wait_for_file "jobs/$run"
    [[ $(grep -c '^000[1-3] ' "$E2E_DIR/jobs/$run") == 3 ]] ||
      fail "job $run holds $(grep -c '^[0-9]\{4\} ' "$E2E_DIR/jobs/$run") labels, expected 3"
    stop_program
  done
}

for case in ${PRINTER_CASES:-file_size_limit full_file_system stalled_printer_ctrl_c \
  stalled_printer_type_ahead stalled_printer_timeout printer_is_the_terminal spooler_loop}; do
  E2E_NAME="printer: $case"
  "case_$case"
done
E2E_NAME=printer
pass
