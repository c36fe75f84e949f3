# The form's pop-ups as a user meets them: a column of 51 is refused with the range message in a
# box from row 10, centred, and Esc there puts the stored value back; Alt-E asks its question
# across the whole of row 24 and "n" leaves everything as it was.
source "$(dirname "$0")/lib.sh" "$1"

start_program tmux-256color
wait_for_text " PRESS A KEY TO CONTINUE "
send_keys x
wait_for_text "Enter a code to match your filing system."

# Column 5 is stored; back in the field, End keeps it for a "1" typed after it.
send_keys Enter Enter Enter Enter
wait_for_text "Enter the column to start printing."
send_bytes 5
send_keys Enter
wait_for_text "Enter any text that you want printed."
send_keys Up End
wait_for_text "Enter the column to start printing."
send_bytes 1
send_keys Enter

message=" Valid range: 0 to 50 - Press any key & correct. "
x=$((39 - ${#message} / 2))
wait_for_text "$message"
expect_text 11 "$x" $((x + ${#message} + 1)) "│$message│"
expect_text 10 "$x" "$x" "┌"
expect_text 12 "$x" "$x" "└"
expect_style 11 $((x + 1)) $((x + ${#message})) "15 1 -"

send_keys Escape
message_closed() { ! screen_shows "$message"; }
wait_until "the message did not close" message_closed
expect_text 8 60 61 "5 "
expect_text 11 10 10 "│"
expect_cursor 61 8

# Alt-E: the question in the message colours over the whole row 24, which comes back after "n".
row_24=$(row_text 24)
send_keys M-e
question="Erase all entries!  Are you sure? (Y/N)"
wait_for_text "$question"
expect_text 24 1 80 "$(printf '%20s%s%21s' '' "$question" '')"
expect_style 24 1 80 "15 1 -"
send_bytes n
row_24_back() { [[ $(row_text 24) == "$row_24" ]]; }
wait_until "row 24 did not come back" row_24_back
expect_text 8 60 61 "5 "

send_keys Escape
expect_exit_code 0
expect_text 12 38 41 "Bye!"
expect_stty_unchanged
pass
