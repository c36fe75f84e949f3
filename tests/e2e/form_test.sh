# A user fills in every field of the label form, prints with F10 and leaves with Esc: the
# labels land in the file LPT1 in the working folder byte for byte, the form comes back with
# the values just entered and the help of Code, and the program ends with "Bye!" and exit 0.
source "$(dirname "$0")/lib.sh" "$1"

Code_Help="Enter a code to match your filing system."

# centre TEXT: TEXT centred in 30 columns, the smaller half of the fill on the left.
centre() {
  local left=$(((30 - ${#1}) / 2))
  printf '%*s%s%*s' "$left" '' "$1" $((30 - ${#1} - left)) ''
}
# The labels 7 to 9 of code AB12, 03/15/91, column 3 and four text lines, CR LF line ends.
expected_labels() {
  local n line
  for n in 7 8 9; do
    printf '  %-20s%10s\r\n' "$(printf 'AB12%04d' "$n")" "03/15/91"
    for line in Hello World third fourth; do printf '  %s\r\n' "$(centre "$line")"; done
    printf '\r\n'
  done
}

start_program tmux-256color
wait_for_text " PRESS A KEY TO CONTINUE "
send_keys x
wait_for_text "$Code_Help"

# Code in lower case shows in capitals; the other fields are erased by their first key.
send_bytes ab12
expect_text 6 24 39 "AB12            "
send_keys Enter
wait_for_text "Enter a date in format MM/DD/YY."
send_bytes 031591
send_keys Enter
send_bytes 7
send_keys Enter
send_bytes 9
send_keys Enter
send_bytes 3
send_keys Enter
for line in Hello World third fourth; do
  send_bytes "$line"
  send_keys Enter
done
wait_for_text "$Code_Help"
send_keys Down Down Down Down Down Down Down Down
wait_for_text "Enter any text that you want printed."
expect_text 6 60 67 "03/15/91"
expect_text 8 24 27 "7   "
expect_text 9 24 27 "9   "
expect_text 8 60 61 "3 "
expect_text 14 24 53 "fourth                        "

send_keys F10
wait_for_text "$Code_Help"
labels_printed() { cmp -s "$E2E_DIR/LPT1" <(expected_labels); }
until_within $((E2E_TIMEOUT * 1000)) labels_printed ||
  fail "LPT1 holds $(od -c "$E2E_DIR/LPT1" | head -20)"

# The form is back in Code, with the values just entered.
expect_text 6 24 39 "AB12            "
expect_style 6 24 39 "15 1 -"
expect_text 6 60 67 "03/15/91"
expect_style 6 60 67 "14 4 -"
expect_text 11 24 53 "Hello                         "
expect_text 14 24 53 "fourth                        "
expect_text 17 12 68 "        $Code_Help        "
expect_cursor 28 6

send_keys Escape
expect_exit_code 0
expect_text 12 38 41 "Bye!"
expect_blank_except 12 38 41
expect_stty_unchanged
expect_modes_restored
pass
