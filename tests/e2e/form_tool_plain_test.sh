# Plain mode: with TERM=dumb (or ACCESSIBLE set) the form is asked line by line, without a
# single escape sequence; a refused answer prints the engine's message and is asked again, an
# empty answer keeps the value, a choice is taken by its number; the values come out as after
# F10. Esc cancels with exit 1 and nothing on standard output.
source "$(dirname "$0")/lib.sh" "$1"
cat >"$E2E_DIR/size.toml" <<'FORM'
title = "Shirt"
[[field]]
name = "count"
label = "How many:"
row = 3
column = 12
type = "byte"
min = 1
max = 9
value = 2
help = "One to nine."
[[field]]
name = "size"
label = "Size:"
row = 4
column = 12
type = "choice"
choices = ["small", "medium", "large"]
FORM

for how in "dumb" "ACCESSIBLE=1"; do
  if [[ $how == dumb ]]; then
    E2E_ARGS="size.toml" E2E_REDIRECT="> out" start_program dumb
  else
    E2E_ARGS="size.toml" E2E_REDIRECT="> out" start_program tmux-256color env ACCESSIBLE=1
  fi
  wait_for_text "How many:"
  wait_for_text "One to nine."
  wait_for_text "now: 2"
  send_keys 12 Enter
  wait_for_text "Valid range: 1 to 9"
  send_keys 7 Enter
  wait_for_text "3. large"
  send_keys 3 Enter
  expect_exit_code 0
  expect_same_stty
  [[ $(cat "$E2E_DIR/out") == $'count=\'7\'\nsize=\'large\'' ]] || fail "$how: $(cat -A "$E2E_DIR/out")"
  stop_program
done

# An empty answer keeps the value; Esc cancels at once, without Enter.
E2E_ARGS="--plain size.toml" E2E_REDIRECT="> out" start_program tmux-256color
wait_for_text "How many:"
send_keys Enter
wait_for_text "1. small"
send_keys Escape
expect_exit_code 1
expect_same_stty
[[ ! -s $E2E_DIR/out ]] || fail "cancelled, yet wrote: $(cat "$E2E_DIR/out")"
stop_program

# No escape sequence reaches a plain terminal: the pane's bytes, logged, hold none.
E2E_ARGS="--plain size.toml" E2E_REDIRECT="> out" start_program tmux-256color
tm pipe-pane -t e2e -o "cat > $E2E_DIR/bytes"
wait_for_text "How many:"
send_keys Enter Enter
expect_exit_code 0
! grep -q $'\e' "$E2E_DIR/bytes" || fail "an escape sequence in plain mode: $(cat -v "$E2E_DIR/bytes")"
pass
