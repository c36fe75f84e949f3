# Signals and terminals as hostile surroundings bring them, one case each: a stop and continue
# under an interactive shell, a start in the background, SIGTERM while the terminal reads
# nothing, a terminal left in non-blocking mode, SIGINT ignored by whoever started the
# program, a file-size limit while printing, and the terminal going away (with hang-ups
# ignored too).
source "$(dirname "$0")/lib.sh" "$1"

# pane_mode NAME: one of tmux's pane flags (cursor_flag, keypad_flag, mouse_any_flag).
pane_mode() { tm display -p -t e2e "#{$1}"; }

expect_program_modes() {
  [[ "$(pane_mode mouse_any_flag) $(pane_mode keypad_flag)" == "1 1" ]] ||
    fail "mouse reporting and keypad mode not on: $(pane_modes)"
}
expect_shell_modes() {
  [[ "$(pane_mode mouse_any_flag) $(pane_mode keypad_flag) $(pane_mode cursor_flag)" == "0 0 1" ]] ||
    fail "mouse reporting, keypad mode or the hidden cursor left on: $(pane_modes)"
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

# stall_tmux_under_redraws: tmux stopped, so that it reads nothing, while twenty SIGWINCH make
# the program draw the screen again; `resume_tmux` lets tmux read again.
stall_tmux_under_redraws() {
  Stalled_Server=$(tm display -p '#{pid}')
  local pid
  pid=$(program_pid)
  kill -STOP "$Stalled_Server"
  for _ in $(seq 20); do
    kill -WINCH "$pid"
    sleep 0.02
  done
}
resume_tmux() { kill -CONT "$Stalled_Server"; }

# Ctrl-Z from outside: every mode off while stopped (the shell's settings back), then after
# fg the modes on again, the whole screen drawn again, and keys read one by one.
case_stop_and_continue() {
  start_shell
  shell_run "$Program_Command"
  wait_for_text "$Key_Box"
  sleep 0.3
  expect_program_modes
  local picture pid
  picture=$(screen_text)
  pid=$(program_pid)
  kill -TSTP "$pid"
  wait_for_state "$pid" T
  wait_for_text "Stopped"
  expect_shell_modes
  expect_shell_stty_unchanged
  shell_run "fg"
  wait_for_screen "$picture"
  expect_program_modes
  send_keys x
  expect_key_box_gone
  leave_program
  shell_run 'echo $? > rc'
  expect_exit_code 0
  expect_shell_modes
  expect_shell_stty_unchanged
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
  sleep 0.2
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
  sleep 0.2
  local pid
  pid=$(program_pid)
  stall_tmux_under_redraws
  kill -TERM "$pid"
  # tmux must read again before any failure is reported.
  local gone=no
  for _ in $(seq 20); do
    [[ -n $(process_state "$pid") && $(process_state "$pid") != Z ]] || gone=yes
    [[ $gone == yes ]] && break
    sleep 0.05
  done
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
  sleep 0.2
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

# SIGINT ignored by the shell script that starts the program stays ignored.
case_sigint_ignored() {
  start_program tmux-256color "bash -c 'trap \"\" INT; exec \"\$@\"' ignoring"
  wait_for_text "$Key_Box"
  sleep 0.2
  kill -INT "$(program_pid)"
  sleep 0.5
  [[ ! -f $E2E_DIR/rc ]] || fail "SIGINT ended the program (exit code $(cat "$E2E_DIR/rc"))"
  expect_text 19 28 52 "$Key_Box"
  send_keys x
  expect_key_box_gone
  leave_program
  expect_exit_code 0
  expect_stty_unchanged
  stop_program
}

# A file-size limit below what the labels need: the write that crosses it fails like any
# other printer write (out of paper, 159), instead of SIGXFSZ ending the program.
case_file_size_limit() {
  start_program tmux-256color "ulimit -f 8;"
  wait_for_text "$Key_Box"
  send_keys x
  wait_for_text "Enter a code to match your filing system."
  send_keys Enter Enter Enter Enter Enter
  wait_for_text "Enter any text that you want printed."
  send_bytes hello
  send_keys F10
  expect_exit_code 159
  wait_for_text "Runtime error 159 at 0001:0001."
  (($(stat -c %s "$E2E_DIR/LPT1") <= 8192)) || fail "LPT1 grew past the limit"
  expect_stty_unchanged
  expect_modes_restored
  stop_program
}

# The pane killed: the program ends within a second, also when it ignores hang-ups.
case_terminal_gone() {
  for prefix in "" "bash -c 'trap \"\" HUP; exec \"\$@\"' ignoring"; do
    start_program tmux-256color "$prefix"
    wait_for_text "$Key_Box"
    sleep 0.2
    local pid
    pid=$(program_pid)
    tm kill-session -t e2e
    expect_gone_within "$pid" 1000
    stop_program
  done
}

for case in stop_and_continue background_start term_with_stalled_output nonblocking_output \
  sigint_ignored file_size_limit terminal_gone; do
  "case_$case"
done
pass
