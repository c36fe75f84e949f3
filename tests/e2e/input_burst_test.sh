# Input that must not bury the user, one case each: a large paste of refused characters and
# Esc after it, Ctrl-C behind a paste in the form, at a message and at the key box, a pasted
# line filling a text line, a Down arrow split by a slow link (also with ESCDELAY), a terminal
# reply that is a string, SIGINT while the terminal reads nothing, a resize when the parent
# ignored SIGWINCH, and Esc inside GNU screen.
source "$(dirname "$0")/lib.sh" "$1"

Code_Help="Enter a code to match your filing system."
Date_Help="Enter a date in format MM/DD/YY."
Column_Help="Enter the column to start printing."
Text_Help="Enter any text that you want printed."

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# paste TEXT-FILE: the file's bytes as one paste, line ends as they are.
paste_file() {
  tm load-buffer -b burst "$1"
  tm paste-buffer -r -d -b burst -t e2e
}

# to_form [HELP]: past the key box into the form, then Enter down to the field of HELP.
to_form() {
  start_program tmux-256color
  wait_for_text "$Key_Box"
  send_keys x
  wait_for_text "$Code_Help"
  local enters
  case ${1:-$Code_Help} in
    "$Code_Help") enters=0 ;;
    "$Date_Help") enters=1 ;;
    "$Column_Help") enters=4 ;;
    "$Text_Help") enters=5 ;;
  esac
  for ((; enters > 0; enters--)); do send_keys Enter; done
  wait_for_text "${1:-$Code_Help}"
}

# expect_exit_within MILLISECONDS CODE WHAT: the program ends with CODE in that time from now.
expect_exit_within() {
  until_within "$(scaled "$1")" program_ended ||
    fail "$3: the program did not end within $(scaled "$1") ms"
  [[ $(cat "$E2E_DIR/rc") == "$2" ]] || fail "$3: exit code $(cat "$E2E_DIR/rc"), expected $2"
}

# 100 KB of letters in the date field, which takes only digits: worked through in well under a
# second, so that Esc typed after it ends the program at once (a tone per letter would take
# hours).
case_refused_paste_then_esc() {
  to_form "$Date_Help"
  head -c 100000 /dev/zero | tr '\0' 'x' >"$E2E_DIR/letters"
  local started
  started=$(now_ms)
  paste_file "$E2E_DIR/letters"
  send_keys Escape
  expect_exit_within 3000 0 "Esc after a refused paste"
  echo "100 KB refused paste and Esc: $(($(now_ms) - started)) ms" >&2
  expect_text 12 38 41 "Bye!"
  expect_stty_unchanged
  stop_program
}

# Ctrl-C after a paste that keeps the program busy: in the form (refused letters), at the
# key box (the paste closes it and runs on into the code field) and at messages (a column out
# of range, again and again).
case_ctrl_c_behind_paste() {
  head -c 100000 /dev/zero | tr '\0' 'x' >"$E2E_DIR/letters"
  for _ in $(seq 2000); do printf '99\r'; done >"$E2E_DIR/messages"
  local place
  for place in form key_box messages; do
    case $place in
      form) to_form "$Date_Help" && paste_file "$E2E_DIR/letters" ;;
      key_box)
        start_program tmux-256color
        wait_for_text "$Key_Box"
        paste_file "$E2E_DIR/letters"
        ;;
      messages) to_form "$Column_Help" && paste_file "$E2E_DIR/messages" ;;
    esac
    send_keys C-c
    expect_exit_within 2000 255 "Ctrl-C behind a paste ($place)"
    wait_for_text "^C"
    expect_stty_unchanged
    expect_modes_restored
    stop_program
  done
}

# Accepted characters of a paste go in as typed: a line of 30 fills the first text line.
case_pasted_line_fills_text_line() {
  to_form "$Text_Help"
  local line="The quick brown fox jumps over"
  send_bytes "$line"
  wait_for_text "$line"
  expect_text 11 24 53 "$line"
  leave_program
  expect_exit_code 0
  stop_program
}

# A Down arrow whose Esc comes 50 ms before the rest (a slow link) moves to the date field
# instead of ending the program, and so does one split by 400 ms, four times the usual Esc
# delay, where ESCDELAY is longer; the rest of a sequence split by a longer gap is never typed.
# The gaps here are the sleep and what tmux takes to start for the next bytes, which on a
# loaded machine can pass the usual 100 ms by itself: so the Esc delay is set for each run, at
# least twice the longest gap (the decoder's unit tests hold the usual delay on a clock of
# their own).
case_split_down_arrow() {
  E2E_ESCDELAY=$(scaled 500) to_form_with_escdelay
  send_keys Escape
  # A deliberate gap inside the sequence, as a slow link makes it.
  sleep 0.05
  send_bytes "[B"
  wait_for_text "$Date_Help"
  wait_for_idle "$(program_pid)"
  expect_running "a split Down arrow"
  leave_program
  stop_program

  E2E_ESCDELAY=$(scaled 2000) to_form_with_escdelay
  send_keys Escape
  # A deliberate gap, longer than the usual Esc delay and shorter than ESCDELAY.
  sleep 0.4
  send_bytes "[B"
  wait_for_text "$Date_Help"
  [[ ! -f $E2E_DIR/rc ]] ||
    fail "ESCDELAY=$E2E_ESCDELAY: a Down arrow split by 400 ms ended the program"
  leave_program
  stop_program

  # At the key box a lone Esc is a key like any other; the rest of its sequence, 300 ms later,
  # is not typed into the code field.
  start_program tmux-256color
  wait_for_text "$Key_Box"
  send_keys Escape
  # A deliberate gap, longer than the Esc delay, so that the Esc is a key of its own.
  sleep 0.3
  send_bytes "[B"
  wait_for_text "$Code_Help"
  send_bytes "ok"
  wait_for_text "OK"
  expect_text 6 24 39 "OK              "
  leave_program
  stop_program
}
to_form_with_escdelay() {
  start_program tmux-256color "env ESCDELAY=$E2E_ESCDELAY"
  wait_for_text "$Key_Box"
  send_keys x
  wait_for_text "$Code_Help"
}

# A terminal's answer to a colour query is a string; none of it reaches the code field.
case_osc_reply_not_typed() {
  to_form
  send_bytes $'\e]11;rgb:0000/0000/0000\e\\'
  send_bytes $'\eP1+r6b6475=1B4F42\e\\'
  send_bytes "ab"
  wait_for_text "AB"
  expect_text 6 24 39 "AB              "
  leave_program
  expect_exit_code 0
  stop_program
}

# SIGINT while the terminal reads nothing ends the program as soon as SIGTERM does.
case_sigint_with_stalled_output() {
  start_program tmux-256color
  wait_for_text "$Key_Box"
  wait_until "mouse reporting never went on" mouse_reporting_on
  local pid gone=no
  pid=$(program_pid)
  stall_tmux_under_redraws
  kill -INT "$pid"
  until_within "$(scaled 1000)" process_gone "$pid" && gone=yes
  resume_tmux
  [[ $gone == yes ]] || fail "SIGINT did not end the program within a second"
  expect_exit_code 255
  expect_stty_unchanged
  expect_modes_restored
  stop_program
}

# Started with SIGWINCH ignored, the program still draws the screen anew after a resize.
case_resize_with_sigwinch_ignored() {
  start_program tmux-256color "bash -c 'trap \"\" WINCH; exec \"\$@\"' ignoring"
  wait_for_text "$Key_Box"
  tm resize-window -t e2e -x 40 -y 12
  wait_for_text "Needs 80x25, is 40x12"
  tm resize-window -t e2e -x 80 -y 25
  wait_for_text "$Key_Box"
  send_keys x
  wait_for_text "$Code_Help"
  leave_program
  expect_exit_code 0
  stop_program
}

# Inside GNU screen (where it is installed) Esc at the key box acts when pressed: screen would
# hold it back until the next key while the mouse reports, so there the mouse stays off.
case_esc_inside_gnu_screen() {
  command -v screen >/dev/null || return 0
  start_program tmux-256color "env SCREENRC=/dev/null screen -q -T screen"
  wait_for_text "$Key_Box"
  wait_for_idle "$(program_pid)"
  send_keys Escape
  wait_for_text "$Code_Help"
  send_keys Escape
  expect_exit_code 0
  stop_program
}

# E2E_CASES picks some of the cases by name.
for case in ${E2E_CASES:-refused_paste_then_esc ctrl_c_behind_paste pasted_line_fills_text_line \
  split_down_arrow osc_reply_not_typed sigint_with_stalled_output \
  resize_with_sigwinch_ignored esc_inside_gnu_screen}; do
  "case_$case"
done
pass
