# On a terminal without colours the program is on a monochrome display: the monochrome title,
# the key box in reverse video, the form's monochrome colours, and "Bye!" in bold at the end.
source "$(dirname "$0")/lib.sh" "$1"

Title="T a b r i n o   V e r s i o n   O n e   P o i n t   O h !"

start_program xterm-mono
wait_for_text "$Title"

# 70h (light grey background) is reverse video across the whole title bar.
expect_text 1 12 68 "$Title"
expect_style 1 1 80 "default default r"
# The pattern and the banner's blocks are 0Fh: bold.
expect_text 2 1 1 "░"
expect_style 2 1 80 "default default b"
block_styles=$(for row in {7..13}; do cell_styles "$row"; done |
  awk -F'\t' '$2 == "█" { print $3, $4, $5 }' | sort -u)
[[ $block_styles == "default default b" ]] || fail "banner blocks not (only) bold: $block_styles"
# The notice row is 70h too, with 7Fh (bold reverse) in column 1.
expect_style 25 2 80 "default default r"
expect_style 25 1 1 "default default br"

# The key box in the monochrome help colours, black on light grey: reverse video.
wait_for_text " PRESS A KEY TO CONTINUE "
expect_text 19 27 53 "│ PRESS A KEY TO CONTINUE │"
for row in 18 19 20; do expect_style "$row" 27 53 "default default r"; done
expect_style 21 28 54 "default default -"

# A lone Esc, told from the start of a key sequence by its short delay.
send_keys Escape
wait_for_text "Enter a code to match your filing system."
# The field being edited in bright white on black (bold), the others and the help line in
# black on light grey (reverse video).
expect_style 6 24 39 "default default b"
expect_text 8 24 27 "1   "
expect_style 8 24 27 "default default r"
expect_style 6 60 67 "default default r"
expect_style 17 12 68 "default default r"
send_keys Escape
expect_exit_code 0
expect_text 12 38 41 "Bye!"
expect_style 12 38 41 "default default b"
expect_blank_except 12 38 41
expect_cursor 1 24
expect_stty_unchanged
expect_modes_restored
pass
