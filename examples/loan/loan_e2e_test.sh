# The loan example on a real terminal: the amount and the rate typed from the right, the help
# line of each field, the payment worked out when the term is left, a date out of range, a
# yes/no answer that changes the payment, a name in UTF-8, and F10: the values come out on standard output
# once the terminal has its modes back.
source "$(dirname "$0")/../../tests/e2e/lib.sh" "$1"

# centre TEXT: TEXT centred in 80 columns, the smaller half of the fill on the left.
centre() {
  local left=$(((80 - ${#1}) / 2))
  printf '%*s%s%*s' "$left" '' "$1" $((80 - ${#1} - left)) ''
}

# wait_for_gone TEXT: until the screen no longer shows TEXT.
wait_for_gone() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  while screen_text | grep -qF -- "$1"; do
    ((SECONDS < deadline)) || fail "the screen still shows '$1'"
    sleep 0.1
  done
}

# wait_for_cells ROW FIRST LAST TEXT: until those cells of the row read TEXT.
wait_for_cells() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until [[ $(row_text "$1" "$2" "$3") == "$4" ]]; do
    ((SECONDS < deadline)) || expect_text "$@"
    sleep 0.1
  done
}

start_program tmux-256color
wait_for_text "Loan calculator"
Amount_Help="The sum borrowed, 500 to 1000000; it fills from the right."
wait_for_text "$Amount_Help"
wait_for_cells 17 1 80 "$(centre "$Amount_Help")"

# The amount fills from the right, its point typed.
send_bytes 10000.00
wait_for_cells 4 27 36 "  10000.00"
send_keys Enter
wait_for_text "The yearly rate"
# The rate fills from the right too; its mask holds the point.
send_bytes 6
wait_for_cells 5 27 32 "  .  6"
send_bytes 000
wait_for_cells 5 27 32 " 6.000"
send_keys Enter Enter
wait_for_text "1 to 40 years."
send_bytes 5
send_keys Enter
# 10000 at 6% over 5 years monthly: r = 0.005, n = 60, 1.005^60 = 1.3488502, 193.33.
wait_for_text "193.33"
wait_for_cells 14 27 36 "    193.33"
wait_for_cells 4 27 36 "     10000"

# Monthly, then the application date: six digits fill it and move on by themselves.
send_keys Enter
wait_for_text "The day of the application"
send_bytes 121526
wait_for_text "The day the money is paid out."
wait_for_cells 10 27 34 "12/15/26"
# A start before 2000 is out of the date's range.
send_bytes 12311999
wait_for_text " Valid range: 01/01/2000 to 12/31/2077 - Press any key & correct. "
# Esc closes the message and gives the field back its variable's value, no date: the digits
# typed next fill it again.
send_keys Escape
wait_for_gone "Valid range"
send_bytes 01152027
wait_for_text "The month of the first payment."
wait_for_cells 11 27 36 "01/15/2027"

# Back up to Monthly: N gives four payments a year. 10000 at 6% over 5 years quarterly:
# r = 0.015, n = 20, 1.015^20 = 1.3468550, 582.46.
send_keys Up Up Up
wait_for_text "Y: twelve payments a year"
send_bytes x
send_bytes n
wait_for_cells 8 27 27 "N"
send_keys Enter
wait_for_text "582.46"
wait_for_cells 14 27 36 "    582.46"

# The borrower's name in UTF-8, beyond code page 437 (ł, ř): up from the date to the amount, and
# up once more.
send_keys Up Up Up Up Up Up
wait_for_text "The borrower's name as written"
send_bytes "Łódź Dvořák"
wait_for_cells 7 67 80 "Łódź Dvořák   "

send_keys F10
expect_exit_code 0
expected="ended=F10
amount=10000.00
rate=6.000
rate_change=0
years=5
monthly=N
account=0
branch=0
applied=12/15/26
starts=01/15/2027
first_payment=  /
offer_ends=  /  /
born=  /  /
fixed_until=  /
payment=582.46
name=Łódź Dvořák"
got=$(screen_text | sed 's/ *$//' | sed -n '1,16p')
expected=$(printf '%s\n' "$expected" | sed 's/ *$//')
[[ $got == "$expected" ]] || fail "the values printed: $got"
expect_stty_unchanged
expect_modes_restored
pass
