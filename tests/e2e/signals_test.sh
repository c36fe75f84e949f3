# Signals from outside: SIGINT reads as Ctrl-Break at the next key read ("^C", exit 255);
# SIGTERM and SIGHUP end the program, and a crash (SIGSEGV, SIGABRT) ends it as the signal
# does. Each time the screen keeps the last picture and the terminal gets every mode back.
source "$(dirname "$0")/lib.sh" "$1"

# signal expected-exit-code
for case in "INT 255" "TERM 143" "HUP 129" "SEGV 139" "ABRT 134"; do
  read -r signal code <<<"$case"
  start_program tmux-256color
  wait_for_text "T a b r i n o"
  sleep 0.2
  kill -"$signal" "$(program_pid)"
  expect_exit_code "$code"
  expect_stty_unchanged
  expect_modes_restored
  if [[ $signal == INT ]]; then
    wait_for_text "^C"
  else
    expect_text 1 12 24 "T a b r i n o"
  fi
  stop_program
done
pass
