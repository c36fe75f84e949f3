# Signals and terminals as hostile surroundings bring them, one case each: a stop and continue
# under an interactive shell, a start in the background, SIGTERM while the terminal reads
# nothing, a terminal left in non-blocking mode, the other signals that end a process, SIGINT
# ignored by whoever started the program, and the terminal going away (with hang-ups ignored
# too).
source "$(dirname "$0")/lib.sh" "$1"

# pane_mode NAME: one of tmux's pane flags (cursor_flag, keypad_flag, mouse_any_flag).
pane_mode() { tm display -p -t e2e "#{$1}"; }

Code_Help="Enter a code to match your filing system."

program_modes_on() { [[ "$(pane_mode mouse_any_flag) $(pane_mode keypad_flag)" == "1 1" ]]; }
# wait_for_program_modes: mouse reporting and keypad mode on, as the program sets them up.
wait_for_program_modes() {
  wait_until "mouse reporting and keypad mode never went on" program_modes_on
}
expect_shell_modes() {
  [[ $(pane_modes) == "$Fresh_Pane_Modes" ]] ||
    fail "the pane's modes are '$(pane_modes)', not the shell's '$Fresh_Pane_Modes'"
}

# An interactive shell with job control in the pane; `shell_run` types a command line.
start_shell() {
  tm new-session -d -x 80 -y 25 -s e2e \
    "cd $E2E_DIR && env TERM=tmux-256color PS1='$ ' bash --norc --noprofile -i"
  wait_for_text '$'
  shell_run "stty -g > before"
  wait_for_file before
}
shell_run() { send_keys "$1" Enter; }
Program_Command="sh -c 'echo \$\$ > pid; exec \"\$0\"' '$TABRINO' 2> stderr"

expect_shell_stty_unchanged() {
  rm -f "$E2E_DIR/after"
  shell_run "stty -g > after"
  wait_for_file after
  expect_same_stty
}

# Ctrl-Z from outside while typing in the form: every mode off while stopped (the shell's
# settings back), then after fg the modes on again, the whole screen drawn again, and keys
# read one by one into the same field; Esc then ends the program with the terminal as it was.
case_stop_and_continue() {
  start_shell
  shell_run "$Program_Command"
  wait_for_text "$Key_Box"
  send_keys x
  wait_for_text "$Code_Help"
  send_bytes ab
  wait_for_text "AB    "
  wait_for_program_modes
  local picture pid
  picture=$(screen_text)
  pid=$(program_pid)
  kill -TSTP "$pid"
  wait_for_state "$pid" T
  wait_for_text "Stopped"
  expect_shell_modes
  expect_shell_stty_unchanged
  shell_run "fg"
  wait_for_screen "$picture" "after fg the form is not drawn again whole"
  wait_for_program_modes
  send_bytes cd
  wait_for_text "ABCD  "
  send_keys Escape
  wait_until "the program did not end on Esc after fg" process_gone "$pid"
  shell_run 'echo $? > rc'
  expect_exit_code 0
  expect_shell_modes
  expect_shell_stty_unchanged
  wait_for_text "Bye!"
  stop_program
}

# Started with &: it stops and waits for the terminal instead of taking it from the shell.
case_background_start() {
  start_shell
  shell_run "$Program_Command &"
  wait_for_file pid
  wait_for_state "$(program_pid)" T
  ! screen_text | grep -qF "$Key_Box" || fail "drew the screen from the background"
  shell_run "fg"
  wait_for_text "$Key_Box"
  wait_for_program_modes
  send_keys x
  expect_key_box_gone
  leave_program
  shell_run 'echo $? > rc'
  expect_exit_code 0
  expect_shell_stty_unchanged
  stop_program
}

# Redraws (one per SIGWINCH) fill the terminal while tmux, stopped, reads nothing; SIGTERM
# ends the program within a second all the same, and once tmux reads again the restore takes
# effect after the frame that was cut off.
case_term_with_stalled_output() {
  start_program tmux-256color
  wait_for_text "$Key_Box"
  wait_for_program_modes
  local pid
  pid=$(program_pid)
  stall_tmux_under_redraws
  kill -TERM "$pid"
  # tmux must read again before any failure is reported.
  local gone=no
  until_within "$(scaled 1000)" process_gone "$pid" && gone=yes
  resume_tmux
  [[ $gone == yes ]] || fail "SIGTERM did not end the program within a second"
  expect_exit_code 143
  expect_stty_unchanged
  expect_modes_restored
  stop_program
}

# Another program left the terminal non-blocking: while tmux reads nothing the program's
# writes would fail with EAGAIN; it waits instead, so the screen ends up whole.
case_nonblocking_output() {
  start_program tmux-256color "python3 -c 'import fcntl, os, sys; fcntl.fcntl(1, fcntl.F_SETFL, fcntl.fcntl(1, fcntl.F_GETFL) | os.O_NONBLOCK); os.execvp(sys.argv[1], sys.argv[1:])'"
  wait_for_text "$Key_Box"
  wait_for_program_modes
  local picture
  picture=$(screen_text)
  stall_tmux_under_redraws
  resume_tmux
  wait_for_screen "$picture"
  send_keys x
  expect_key_box_gone
  leave_program
  expect_exit_code 0
  stop_program
}

# Every other signal whose default action ends a process: the terminal's settings and modes
# come back, and the program ends by that signal, as its parent sees from the exit code.
case_other_ending_signals() {
  local name number
  # IO is SIGPOLL by bash's name.
  for name in USR1 USR2 ALRM VTALRM PROF XCPU IO PWR STKFLT SYS; do
    number=$(kill -l "$name")
    start_program tmux-256color
    wait_for_text "$Key_Box"
    wait_for_program_modes
    kill "-$name" "$(program_pid)"
    expect_exit_code $((128 + number))
    expect_stty_unchanged
    expect_modes_restored
    stop_program
  done
}

# SIGINT ignored by the shell script that starts the program stays ignored.
case_sigint_ignored() {
  start_program tmux-256color "bash -c 'trap \"\" INT; exec \"\$@\"' ignoring"
  wait_for_text "$Key_Box"
  wait_for_program_modes
  kill -INT "$(program_pid)"
  wait_for_idle "$(program_pid)"
  expect_running "SIGINT"
  expect_text 19 28 52 "$Key_Box"
  send_keys x
  expect_key_box_gone
  leave_program
  expect_exit_code 0
  expect_stty_unchanged
  stop_program
}

# The pane killed: the program ends within a second, also when it ignores hang-ups.
case_terminal_gone() {
  for prefix in "" "bash -c 'trap \"\" HUP; exec \"\$@\"' ignoring"; do
    start_program tmux-256color "$prefix"
    wait_for_text "$Key_Box"
    wait_for_program_modes
    local pid
    pid=$(program_pid)
    tm kill-session -t e2e
    expect_gone_within "$pid" 1000
    stop_program
  done
}

for case in stop_and_continue background_start term_with_stalled_output nonblocking_output \
  other_ending_signals sigint_ignored terminal_gone; do
  "case_$case"
done
pass
