# A fatal forms engine error on the real terminal: the error line stays on row 25 in black on
# light grey after the program has ended, the key that ended the wait is not echoed, the exit
# code is 10 and the terminal is as it was. Run with the form_misuse program.
source "$(dirname "$0")/lib.sh" "$1"

Line="Error 6 : Invalid X or Y value defined in Add_Field ID: 3"

start_program tmux-256color
wait_for_text "$Line"
expect_text 25 1 57 "$Line"
expect_style 25 1 57 "0 7 -"
expect_text 12 22 57 "A form with a field beyond column 80"
[[ ! -f $E2E_DIR/rc ]] || fail "the program ended before a key"

send_keys x
expect_exit_code 10
expect_stty_unchanged
expect_modes_restored
expect_text 25 1 57 "$Line"
expect_style 25 1 57 "0 7 -"
expect_text 25 58 80 "$(printf '%23s' '')"
expect_text 12 22 57 "A form with a field beyond column 80"
pass
