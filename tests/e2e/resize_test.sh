# A smaller terminal shows the part of the screen that fits and the program keeps running;
# back at 80 x 25 the whole screen is shown again. A resize is not a key.
source "$(dirname "$0")/lib.sh" "$1"

Title="T a b r i n o   V e r s i o n   O n e   P o i n t   O h !"
Notice_Start="   Copyright"

start_program tmux-256color
wait_for_text "$Title"
tm resize-window -t e2e -x 40 -y 12
sleep 0.5
[[ $(tm display -p -t e2e '#{pane_width}x#{pane_height}') == 40x12 ]] || fail "no resize"
expect_text 1 12 40 "${Title:0:29}"
expect_text 12 1 40 "$(printf '░%.0s' {1..15})$(row_text 12 16 40)"
[[ ! -f $E2E_DIR/rc ]] || fail "the program ended on a resize"

tm resize-window -t e2e -x 80 -y 25
sleep 0.5
expect_text 1 12 68 "$Title"
expect_text 25 1 12 "$Notice_Start"
expect_text 24 1 80 "$(printf '░%.0s' {1..80})"
[[ ! -f $E2E_DIR/rc ]] || fail "the program ended on a resize"

send_keys x
wait_for_text "Enter a code to match your filing system."
send_keys Escape
expect_exit_code 0
expect_text 12 38 41 "Bye!"
expect_stty_unchanged
pass
