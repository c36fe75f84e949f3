# Ctrl-C is the PC's Ctrl-Break: "^C" at the cursor, exit code 255, the terminal as it was;
# so at the start-up key box and so on the label form.
source "$(dirname "$0")/lib.sh" "$1"

start_program tmux-256color
wait_for_text "T a b r i n o"
send_keys C-c
expect_exit_code 255
wait_for_text "^C"
expect_stty_unchanged
expect_modes_restored
stop_program

start_program tmux-256color
wait_for_text " PRESS A KEY TO CONTINUE "
send_keys x
wait_for_text "Enter a code to match your filing system."
send_keys C-c
expect_exit_code 255
wait_for_text "^C"
expect_text 6 18 22 "Code:"
expect_stty_unchanged
expect_modes_restored
pass
