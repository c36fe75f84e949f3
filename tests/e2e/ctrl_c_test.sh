# Ctrl-C is the PC's Ctrl-Break: "^C" at the cursor, exit code 255, the terminal as it was.
source "$(dirname "$0")/lib.sh" "$1"

start_program tmux-256color
wait_for_text "T a b r i n o"
send_keys C-c
expect_exit_code 255
wait_for_text "^C"
expect_stty_unchanged
expect_modes_restored
pass
