# The title picture in colour with the start-up key box; any key closes it and brings the
# label form; Esc there ends the program on a cleared screen with "Bye!", exit code 0 and the
# terminal as it was.
source "$(dirname "$0")/lib.sh" "$1"

Title="T a b r i n o   V e r s i o n   O n e   P o i n t   O h !"
Shade_Row=$(printf '░%.0s' {1..80})

start_program tmux-256color
wait_for_text "$Title"

# Title bar: black on blue in columns 1 to 11, bright white on blue from column 12.
expect_text 1 1 11 "           "
expect_text 1 12 68 "$Title"
expect_text 1 69 80 "            "
expect_style 1 1 11 "0 4 -"
expect_style 1 12 80 "15 4 -"

# The light-shade pattern in bright white on black: rows 2 to 6 whole, the edges below.
for row in 2 3 4 5 6; do
  expect_text "$row" 1 80 "$Shade_Row"
  expect_style "$row" 1 80 "15 0 -"
done
for row in {7..24}; do
  expect_text "$row" 1 15 "${Shade_Row:0:15}"
  expect_text "$row" 66 80 "${Shade_Row:0:15}"
done

# The banner: block cells in light green on blue within rows 7 to 13, columns 16 to 64.
block_styles=$(for row in {7..13}; do cell_styles "$row"; done |
  awk -F'\t' '$2 == "█" { print $3, $4, $5 }' | sort -u)
[[ $block_styles == "10 4 -" ]] || fail "banner blocks not (only) light green on blue: $block_styles"

# The key box in light cyan on blue, its shadow light grey on black over the pattern, which
# keeps its characters: grey and black themselves, not the terminal's own colours, so that the
# shadow is dark on a light terminal too.
wait_for_text " PRESS A KEY TO CONTINUE "
expect_text 18 27 53 "┌$(printf '─%.0s' {1..25})┐"
expect_text 19 27 53 "│ PRESS A KEY TO CONTINUE │"
expect_text 20 27 53 "└$(printf '─%.0s' {1..25})┘"
for row in 18 19 20; do expect_style "$row" 27 53 "14 4 -"; done
expect_text 21 28 54 "${Shade_Row:0:27}"
expect_style 21 28 54 "7 0 -"
for row in 19 20; do expect_style "$row" 54 54 "7 0 -"; done
expect_style 21 27 27 "15 0 -"
expect_style 18 54 54 "15 0 -"

send_keys x
wait_for_text "Enter a code to match your filing system."
expect_text 6 18 22 "Code:"
send_keys Escape
expect_exit_code 0
expect_text 12 38 41 "Bye!"
expect_style 12 38 41 "15 0 -"
expect_blank_except 12 38 41
# The screen left for the shell is in the terminal's own colours.
for row in 1 11 24 25; do expect_style "$row" 1 80 "default default -"; done
expect_style 12 1 37 "default default -"
expect_style 12 42 80 "default default -"
expect_cursor 1 24
expect_stty_unchanged
expect_modes_restored
pass
