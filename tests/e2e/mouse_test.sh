# The program turns on any-event mouse reporting with SGR coordinates; moving the pointer two
# cells left between two reports, as the terminal sends them, closes the start-up key box. On
# the form, a click of the left button is Tab and one of the right button is Esc.
source "$(dirname "$0")/lib.sh" "$1"

start_program tmux-256color
wait_for_text " PRESS A KEY TO CONTINUE "
sleep 0.2
modes=$(pane_modes)
read -r _ _ _ _ any sgr _ <<<"$modes"
[[ $any == 1 && $sgr == 1 ]] || fail "mouse reporting not on (modes $modes)"

# Motion with no button held (32 + 3): one cell right is inside the dead zone and gives no
# key; then two cells left closes the box.
send_bytes $'\e[<35;40;13M'
send_bytes $'\e[<35;41;13M'
sleep 0.3
[[ ! -f $E2E_DIR/rc ]] || fail "one cell to the right closed the box"
expect_text 19 28 52 " PRESS A KEY TO CONTINUE "
send_bytes $'\e[<35;39;13M'
wait_for_text "Enter a code to match your filing system."

# Left button: press, and release a moment later, before the 200 ms after which a held
# button repeats; Code to Date.
send_keys a
send_bytes $'\e[<0;40;13M'
sleep 0.1
send_bytes $'\e[<0;40;13m'
wait_for_text "Enter a date in format MM/DD/YY."
sleep 0.3
expect_text 17 12 68 "$(printf '%12s%s%13s' '' 'Enter a date in format MM/DD/YY.' '')"
expect_text 6 24 25 "A "
# Right button: Esc.
send_bytes $'\e[<2;40;13M'
sleep 0.1
send_bytes $'\e[<2;40;13m'
expect_exit_code 0
expect_text 12 38 41 "Bye!"
expect_stty_unchanged
expect_modes_restored
pass
