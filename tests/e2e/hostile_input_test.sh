# Input as a hostile user or terminal sends it, one case each: an unfinished escape sequence
# of megabytes and then a key, random pastes full of signal keys arriving as the program
# ends, and mouse reports that waited while the program was busy.
source "$(dirname "$0")/lib.sh" "$1"

paste_file() {
  tm load-buffer -b hostile "$1"
  tm paste-buffer -r -d -b hostile -t e2e
}

# 2 MiB of ESC [ 1 ; 1 ; ... with no final byte, then, once the program has read it all and
# after a pause, a key: the key closes the box at once (the flood costs the decoder
# milliseconds, not seconds).
case_flood_then_key() {
  start_program tmux-256color
  wait_for_text "$Key_Box"
  python3 -c 'import sys; sys.stdout.buffer.write(b"\x1b[" + b"1;" * (1 << 20))' >"$E2E_DIR/flood"
  paste_file "$E2E_DIR/flood"
  wait_for_idle "$(program_pid)"
  # A deliberate pause past the second of silence that ends the unfinished sequence, so that
  # the key is not taken for its final byte.
  sleep 1.3
  send_keys x
  expect_key_box_gone 3
  leave_program
  expect_exit_code 0
  expect_stty_unchanged
  stop_program
}

# A key for the key box and Esc to leave, then 1 MiB of random bytes (Ctrl-\ and Ctrl-Z among
# them, no Ctrl-C) still arriving while the program restores the terminal, ten times: the
# signal keys that come too late never end the program by their signals.
case_random_pastes() {
  for run in $(seq 10); do
    start_program tmux-256color
    wait_for_text "$Key_Box"
    python3 -c '
import random, sys
random.seed(int(sys.argv[1]))
data = bytes(b for b in random.randbytes(1 << 20) if b != 3)
sys.stdout.buffer.write(b"x\x1b\x1bq" + data)' "$run" >"$E2E_DIR/paste"
    paste_file "$E2E_DIR/paste"
    leave_program
    wait_for_exit
    [[ $(cat "$E2E_DIR/rc") == 0 ]] || fail "run $run: exit code $(cat "$E2E_DIR/rc"), expected 0"
    stop_program
  done
}

# Movement reports that waited in the input before the program asked for a key (here: it was
# stopped before it started) do not count as movement since that request.
case_stale_movement() {
  start_program tmux-256color "bash -c 'echo \$\$ > stopped; kill -STOP \$\$; exec \"\$@\"' stopper"
  wait_for_file stopped
  local pid
  pid=$(cat "$E2E_DIR/stopped")
  wait_for_state "$pid" T
  send_bytes $'\e[<35;50;10M\e[<35;45;10M\e[<35;45;20M'
  # The terminal, not yet raw, echoes what it holds for the program.
  wait_for_text '^[[<35;45;20M'
  kill -CONT "$pid"
  wait_for_text "$Key_Box"
  wait_for_idle "$pid"
  expect_text 19 28 52 "$Key_Box"
  expect_running "stale movement"
  send_keys x
  expect_key_box_gone 3
  leave_program
  expect_exit_code 0
  stop_program
}

for case in flood_then_key random_pastes stale_movement; do
  "case_$case"
done
pass
