# The program turns on any-event mouse reporting with SGR coordinates; moving the pointer two
# cells left between two reports, as the terminal sends them, closes the start-up key box. On
# the form, a click of the left button is Tab and one of the right button is Esc.
source "$(dirname "$0")/lib.sh" "$1"

# click BUTTON: press and release at column 40, row 13, in one write, so that no scheduling gap
# between them can reach the 200 ms after which a held button repeats.
click() { send_bytes $'\e[<'"$1"$';40;13M\e[<'"$1"$';40;13m'; }

start_program tmux-256color
wait_for_text " PRESS A KEY TO CONTINUE "
wait_until "mouse reporting never went on" mouse_reporting_on

# Motion with no button held (32 + 3): one cell right is inside the dead zone and gives no
# key; then two cells left closes the box.
send_bytes $'\e[<35;40;13M'
send_bytes $'\e[<35;41;13M'
wait_for_idle "$(program_pid)"
expect_running "one cell to the right"
expect_text 19 28 52 " PRESS A KEY TO CONTINUE "
send_bytes $'\e[<35;39;13M'
wait_for_text "Enter a code to match your filing system."

# Left button: Tab, once, from Code to Date.
send_keys a
click 0
wait_for_text "Enter a date in format MM/DD/YY."
wait_for_idle "$(program_pid)"
expect_text 17 12 68 "$(printf '%12s%s%13s' '' 'Enter a date in format MM/DD/YY.' '')"
expect_text 6 24 25 "A "
# Right button: Esc.
click 2
expect_exit_code 0
expect_text 12 38 41 "Bye!"
expect_stty_unchanged
expect_modes_restored
pass
