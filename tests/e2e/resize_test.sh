# A terminal smaller than 80 x 25 shows the part of the screen that fits, with a notice in
# reverse video on its last row of the size needed and the size it has; keys keep working, and
# back at 80 x 25 the whole screen is drawn again. A resize is not a key.
source "$(dirname "$0")/lib.sh" "$1"

Title="T a b r i n o   V e r s i o n   O n e   P o i n t   O h !"
Notice_Start="   Copyright"
Shade=$(printf '░%.0s' {1..80})

start_program tmux-256color
wait_for_text "$Title"
tm resize-window -t e2e -x 40 -y 12
wait_for_text "Needs 80x25, is 40x12"
[[ $(tm display -p -t e2e '#{pane_width}x#{pane_height}') == 40x12 ]] || fail "no resize"
expect_text 1 12 40 "${Title:0:29}"
expect_text 11 1 15 "${Shade:0:15}"
expect_text 12 1 40 "$(printf '%-40s' 'Needs 80x25, is 40x12')"
expect_style 12 1 40 "default default r"
[[ ! -f $E2E_DIR/rc ]] || fail "the program ended on a resize"

tm resize-window -t e2e -x 80 -y 25
wait_for_text "$Notice_Start"
expect_text 1 12 68 "$Title"
expect_text 25 1 12 "$Notice_Start"
expect_text 24 1 80 "$Shade"
expect_text 16 1 80 "$Shade"
expect_style 16 1 80 "15 0 -"
[[ ! -f $E2E_DIR/rc ]] || fail "the program ended on a resize"

send_keys x
wait_for_text "Enter a code to match your filing system."
send_keys Escape
expect_exit_code 0
expect_text 12 38 41 "Bye!"
expect_stty_unchanged

# On a small terminal keys keep working: a key closes the key box, the form comes, Esc ends
# the program, and the screen left at exit has no notice.
stop_program
start_program tmux-256color
wait_for_text "PRESS A KEY"
tm resize-window -t e2e -x 60 -y 20
wait_for_text "Needs a terminal of at least 80x25; this one is 60x20"
send_keys x
wait_for_text "Code:"
expect_style 20 1 60 "default default r"
send_keys Escape
expect_exit_code 0
expect_text 12 38 41 "Bye!"
expect_blank_except 12 38 41
expect_stty_unchanged
pass
