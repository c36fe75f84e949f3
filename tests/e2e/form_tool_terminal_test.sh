# tabrino-form on the terminal as tabrino is there: a bad form file or a refused --set says so
# on standard error with exit 2 and draws nothing; without a controlling terminal it exits 3;
# the form may come from standard input; the mouse's right button cancels, Ctrl-C is 255 and
# SIGTERM ends it as the signal does, each with the terminal's modes given back; a small terminal
# shows the notice and the form comes back whole; a choice steps and jumps, Enter on the last
# field accepts where the file asks; a monochrome terminal gets no colours.
source "$(dirname "$0")/lib.sh" "$1"
FORM=$(realpath "$(dirname "$0")/../../examples/forms/order.toml")
cp "$FORM" "$E2E_DIR/order.toml"
printf '[[field]]\nname = "a"\nrow = 2\ncolumn = 10\ntype = "byte"\nmax = 300\n' >"$E2E_DIR/bad.toml"

# expect_untouched: nothing drawn on the pane, nothing on standard output, one line on standard
# error, the terminal's modes as they were.
expect_untouched() {
  expect_stty_unchanged
  [[ -z $(screen_text | tr -d ' \n') ]] || fail "something was drawn: $(screen_text)"
  [[ ! -s $E2E_DIR/out ]] || fail "wrote to standard output: $(cat -v "$E2E_DIR/out")"
  [[ $(wc -l <"$E2E_DIR/stderr") == 1 ]] || fail "expected one line on stderr: $(cat "$E2E_DIR/stderr")"
}

E2E_ARGS="bad.toml" E2E_REDIRECT="> out" start_program tmux-256color
expect_exit_code 2
expect_untouched
[[ $(cat "$E2E_DIR/stderr") == "tabrino-form: bad.toml:6:7: a byte field holds 0 to 255, not 300" ]] ||
  fail "bad file: $(cat "$E2E_DIR/stderr")"
stop_program

E2E_ARGS="--set quantity=10000 order.toml" E2E_REDIRECT="> out" start_program tmux-256color
expect_exit_code 2
expect_untouched
grep -qF 'field "quantity" refuses it: Valid range: 1 to 9999' "$E2E_DIR/stderr" ||
  fail "refused --set: $(cat "$E2E_DIR/stderr")"
stop_program

rc=0
setsid -w "$TABRINO" "$FORM" </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err" || rc=$?
[[ $rc == 3 ]] || fail "without a controlling terminal: exit $rc, expected 3"
grep -qF "no controlling terminal" "$E2E_DIR/err" || fail "no tty: $(cat "$E2E_DIR/err")"

# The form from standard input; the keys from the terminal.
E2E_ARGS="--output lines -" E2E_REDIRECT="< order.toml > out" start_program tmux-256color
wait_for_text "Customer:"
send_keys Z O E F10
expect_exit_code 0
expect_same_stty
[[ $(cat "$E2E_DIR/out") == $'ZOE\n1\n0.00\n\nN' ]] || fail "lines: $(cat -A "$E2E_DIR/out")"
stop_program

# Values that cannot be written (a full disk, a reader gone) are exit 3 with a message.
# shellcheck disable=SC2016 # the pipeline's status is read where the program runs
for sink in "> /dev/full" '| true; (exit ${PIPESTATUS[0]})'; do
  E2E_ARGS="--set customer=A order.toml" E2E_REDIRECT="$sink" start_program tmux-256color
  wait_for_text "Customer:"
  send_keys F10
  expect_exit_code 3
  expect_same_stty
  grep -qF "cannot write the values to standard output" "$E2E_DIR/stderr" ||
    fail "$sink: $(cat "$E2E_DIR/stderr")"
  stop_program
done

# The right button is Esc.
E2E_ARGS="order.toml" E2E_REDIRECT="> out" start_program tmux-256color
wait_for_text "Customer:"
send_bytes $'\e[<2;40;13M\e[<2;40;13m'
expect_exit_code 1
expect_same_stty
[[ ! -s $E2E_DIR/out ]] || fail "cancelled, yet wrote: $(cat "$E2E_DIR/out")"
stop_program

E2E_ARGS="order.toml" E2E_REDIRECT="> out" start_program tmux-256color
wait_for_text "Customer:"
send_keys C-c
expect_exit_code 255
expect_same_stty
stop_program

E2E_ARGS="order.toml" E2E_REDIRECT="> out" start_program tmux-256color
wait_for_text "Customer:"
kill -TERM "$(program_pid)"
expect_exit_code 143
expect_same_stty
stop_program

# Small, then whole again; then F10 still accepts.
E2E_ARGS="order.toml" E2E_REDIRECT="> out" start_program tmux-256color
wait_for_text "Customer:"
tm resize-window -t e2e -x 40 -y 12
wait_for_text "Needs 80x25, is 40x12"
tm resize-window -t e2e -x 80 -y 25
wait_until "the form never came back whole" screen_shows "Urgent?"
expect_text 1 35 45 " New order "
send_keys A F10
expect_exit_code 0
grep -qx "customer='A'" "$E2E_DIR/out" || fail "after the resize: $(cat "$E2E_DIR/out")"
stop_program

# A choice steps with Space and jumps by its first letter; with enter_accepts, Enter on the last
# field accepts as F10 does.
printf '%s\n' 'enter_accepts = true' '[[field]]' 'name = "size"' 'label = "Size:"' 'row = 3' \
  'column = 10' 'type = "choice"' 'choices = ["small", "medium", "large"]' '[[field]]' \
  'name = "note"' 'row = 4' 'column = 10' 'length = 5' 'may_be_empty = true' >"$E2E_DIR/choice.toml"
E2E_ARGS="choice.toml" E2E_REDIRECT="> out" start_program tmux-256color
wait_for_text "Size:"
send_keys Space
wait_for_text "medium"
send_keys l
wait_for_text "large"
send_keys Enter Enter
expect_exit_code 0
[[ $(cat "$E2E_DIR/out") == $'size=\'large\'\nnote=\'\'' ]] || fail "choice: $(cat -A "$E2E_DIR/out")"
stop_program

# Monochrome: no colour at all on the screen, the fields in reverse video.
E2E_ARGS="order.toml" E2E_REDIRECT="> out" start_program xterm-mono
wait_for_text "Customer:"
coloured=$(for row in $(seq 1 25); do cell_styles "$row"; done | awk -F'\t' '$3 != "default" || $4 != "default"' | head -3)
[[ -z $coloured ]] || fail "colours on a monochrome terminal: $coloured"
# Quantity, not the field being edited, in reverse video.
expect_style 6 16 21 "default default r"
send_keys Escape
expect_exit_code 1
pass
