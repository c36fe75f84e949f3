# Without a terminal the program says so in one line on standard error and ends with a
# non-zero exit code, at once; so it does for a terminal type terminfo does not know.
source "$(dirname "$0")/lib.sh" "$1"

# expect_refusal RC STDERR_FILE TEXT
expect_refusal() {
  [[ $1 != 0 && $1 != 124 ]] || fail "exit code $1: expected a non-zero exit without a hang"
  [[ $(wc -l <"$2") == 1 ]] || fail "expected one line on standard error, got: $(cat "$2")"
  grep -qF -- "$3" "$2" || fail "expected '$3' on standard error, got: $(cat "$2")"
}

rc=0
timeout 10 "$TABRINO" </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err" || rc=$?
expect_refusal "$rc" "$E2E_DIR/err" "standard input is not a terminal"
[[ ! -s $E2E_DIR/out ]] || fail "wrote to standard output: $(cat -v "$E2E_DIR/out")"

rc=0
TERM=tmux-256color timeout 10 "$TABRINO" </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err" || rc=$?
expect_refusal "$rc" "$E2E_DIR/err" "not a terminal"

# Standard output into a file, standard input still the terminal.
E2E_REDIRECT="> $E2E_DIR/out" start_program tmux-256color
wait_for_exit
expect_refusal "$(cat "$E2E_DIR/rc")" "$E2E_DIR/stderr" "standard output is not a terminal"
expect_stty_unchanged
stop_program

start_program no-such-terminal
wait_for_exit
expect_refusal "$(cat "$E2E_DIR/rc")" "$E2E_DIR/stderr" 'unknown terminal type "no-such-terminal"'
expect_stty_unchanged
stop_program

start_program dumb
wait_for_exit
expect_refusal "$(cat "$E2E_DIR/rc")" "$E2E_DIR/stderr" 'cannot place the cursor'
expect_stty_unchanged
pass
