# Terminals that claim more than they do: the program told TERM=xterm-256color inside tmux,
# which does not repeat a box or shade character with REP as xterm does, and TERM=vt100 and
# vt102, whose entries pad their codes with delays ("$<5>") that are never text. The title
# picture shows exactly as drawn under all three. Inside GNU screen told xterm-256color (by -T
# or by TERM set in its window), which has no REP at all and holds a lone Esc back while the
# mouse reports, the form shows as in tmux and one Esc ends the program.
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
Form_Help="Enter a code to match your filing system."

# The screen without blanks at the ends of its rows: screen erases them where tmux writes them.
trimmed_screen() { screen_text | sed 's/ *$//'; }
shows_form() { [[ $(trimmed_screen) == "$form" ]]; }

# The form as tmux shows it, to hold the form inside screen against.
start_program tmux-256color
wait_for_text "$Key_Box"
send_keys x
wait_for_text "$Form_Help"
wait_for_idle "$(program_pid)"
form=$(trimmed_screen)
send_keys Escape
expect_exit_code 0
stop_program

if command -v screen >/dev/null; then
  # Without autodetach, screen ends with its pane, and the program with it, should a check fail.
  echo "autodetach off" >"$E2E_DIR/screenrc"
  for inside in "-T xterm-256color" "-T screen env TERM=xterm-256color"; do
    start_program tmux-256color "env SCREENRC=$E2E_DIR/screenrc screen -q $inside"
    wait_for_text "$Key_Box"
    wait_for_text "All rights reserved."
    wait_for_idle "$(program_pid)"
    send_keys x
    until_within $((E2E_TIMEOUT * 1000)) shows_form || {
      diff <(echo "$form") <(trimmed_screen) >&2 || true
      fail "inside screen $inside the form is not drawn whole over the title"
    }
    wait_for_idle "$(program_pid)"
    # One Esc, and nothing after it that would let screen hand on a held key.
    send_keys Escape
    expect_exit_code 0
    stop_program
  done
fi
pass
