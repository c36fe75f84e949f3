# Terminals that claim more than they do: the program told TERM=xterm-256color inside tmux,
# which does not repeat a box or shade character with REP as xterm does, and TERM=vt100 and
# vt102, whose entries pad their codes with delays ("$<5>") that are never text. The title
# picture shows exactly as drawn under all three.
source "$(dirname "$0")/lib.sh" "$1"

Picture="$(dirname "$0")/../../app/pictures/title.txt"
[[ -r $Picture ]] || fail "no title picture at $Picture"

# picture_rows: the character layer of the title picture, one row a line without its bars.
picture_rows() {
  sed -n '/^characters$/,/^colour$/s/^|\(.*\)|$/\1/p' "$Picture"
}

# expect_title_under_key_box: every row of the screen is the title picture's, but for the key
# box's own cells (rows 18 to 20, columns 27 to 53), which hold the box.
expect_title_under_key_box() {
  local row=0 shown expected
  local -a golden
  mapfile -t golden < <(picture_rows)
  ((${#golden[@]} == 25)) || fail "the title picture has ${#golden[@]} rows"
  while IFS= read -r shown; do
    expected=${golden[$row]}
    shown=${shown%"${shown##*[! ]}"}
    expected=${expected%"${expected##*[! ]}"}
    row=$((row + 1))
    [[ $shown != *'$<'* ]] || fail "row $row shows padding: '$shown'"
    if ((row >= 18 && row <= 20)); then
      shown="${shown:0:26}${shown:53}"
      expected="${expected:0:26}${expected:53}"
    fi
    [[ $shown == "$expected" ]] || fail "row $row is '$shown', expected '$expected'"
  done < <(screen_text)
  ((row == 25)) || fail "the screen has $row rows"
  expect_text 18 27 53 "┌$(printf '─%.0s' {1..25})┐"
  expect_text 19 27 53 "│ PRESS A KEY TO CONTINUE │"
  expect_text 20 27 53 "└$(printf '─%.0s' {1..25})┘"
}

for term in xterm-256color vt100 vt102; do
  start_program "$term"
  wait_for_text "$Key_Box"
  # The whole frame has arrived once the copyright line is there.
  wait_for_text "All rights reserved."
  expect_title_under_key_box
  send_keys x
  wait_for_text "Enter a code to match your filing system."
  [[ $(screen_text) != *'$<'* ]] || fail "$term: the form shows padding"
  send_keys Escape
  expect_exit_code 0
  expect_text 12 38 41 "Bye!"
  expect_blank_except 12 38 41
  expect_stty_unchanged
  stop_program
done
pass
