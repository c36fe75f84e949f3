# The peer of the loan example starts, draws its form, works out a payment and ends with F10 or
# Esc on a real terminal, so that it keeps building and running for bench/loan_side_by_side.
#   bash loan_ncurses_form_test.sh build/bench/loan_ncurses_form
source "$(dirname "$0")/../tests/e2e/lib.sh" "$1"

# expect_ended KEY: the program has ended with exit code 0 and says that KEY ended the form.
expect_ended() {
  wait_for_exit
  [[ $(cat "$E2E_DIR/rc") == 0 ]] || fail "exit code $(cat "$E2E_DIR/rc"): $(cat "$E2E_DIR/stderr")"
  grep -qx "ended=$1" "$E2E_DIR/out" || fail "no ended=$1 in: $(cat "$E2E_DIR/out")"
}

# Standard output is a file: the screen still goes to the terminal, the values to the file.
E2E_REDIRECT='> out'
start_program xterm-256color
wait_for_text "Loan calculator"
wait_for_text "The sum borrowed, 500 to 1000000"
send_bytes 10000
send_keys Enter
wait_for_text "The yearly rate"
send_bytes 6
send_keys Enter Enter
wait_for_text "1 to 40 years."
send_bytes 5
send_keys Enter
# 10,000 over five years at 6%, monthly.
wait_for_text "193.33"
send_keys F10
expect_ended F10
grep -qx "payment=193.33" "$E2E_DIR/out" || fail "no payment=193.33 in: $(cat "$E2E_DIR/out")"
grep -qx "amount=10000.00" "$E2E_DIR/out" || fail "no amount=10000.00 in: $(cat "$E2E_DIR/out")"

stop_program
start_program tmux-256color
wait_for_text "Loan calculator"
send_keys Escape
expect_ended Esc
pass
