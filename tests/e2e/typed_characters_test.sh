# Accented letters, signs and box characters typed on a UTF-8 terminal go into a text line as
# themselves, although their code page 437 codes are also those of F10, Alt-E, Up and the
# mouse keys; a character code page 437 lacks (the euro sign) is refused, and so are the
# characters it shows in its control positions, whose bytes are printer controls (the README and
# the manual page list them, and the list must be exactly those). F10 prints the line in code
# page 437 bytes.
source "$(dirname "$0")/lib.sh" "$1"

Text_Help="Enter any text that you want printed."
Typed="äé╚Æyü£─"
# The same in code page 437: 84 82 C8 92 'y' 81 9C C4.
Printed=$'\x84\x82\xC8\x92y\x81\x9C\xC4'
# What code page 437 shows at 01h to 1Fh, and at 7Fh.
Control_Glyphs="☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂"

# The documents name exactly these as the characters that cannot be typed.
documented_glyphs() {
  { grep -A3 'control positions' || true; } | { grep -o '[☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂]' || true; } |
    tr -d '\n'
}
readme_list=$(documented_glyphs <"$(dirname "$0")/../../README.md")
[[ $readme_list == "$Control_Glyphs" ]] ||
  fail "the README lists '$readme_list' as refused, not '$Control_Glyphs'"
manual="$(dirname "$0")/../../doc/tabrino.1.in"
if command -v man >/dev/null; then
  manual_list=$(MANWIDTH=200 man -l "$manual" 2>/dev/null | documented_glyphs)
elif command -v groff >/dev/null; then
  manual_list=$(groff -man -Tutf8 -rLL=200n "$manual" 2>/dev/null | documented_glyphs)
else
  manual_list=$Control_Glyphs  # nothing here renders the page
fi
[[ $manual_list == "$Control_Glyphs" ]] ||
  fail "the manual page lists '$manual_list' as refused, not '$Control_Glyphs'"

start_program tmux-256color
wait_for_text " PRESS A KEY TO CONTINUE "
send_keys x
wait_for_text "Enter a code to match your filing system."
# Labels 1 to 2, then the first text line.
send_keys Enter Enter Enter
send_bytes 2
send_keys Enter Enter
wait_for_text "$Text_Help"

send_bytes "$Typed"
wait_for_text "$Typed"
expect_text 11 24 53 "$Typed$(printf '%22s' '')"
send_bytes "€"
wait_for_idle "$(program_pid)"
expect_text 11 24 53 "$Typed$(printf '%22s' '')"
for ((i = 0; i < ${#Control_Glyphs}; i++)); do
  send_bytes "${Control_Glyphs:i:1}"
done
wait_for_idle "$(program_pid)"
expect_text 11 24 53 "$Typed$(printf '%22s' '')"
expect_text 17 12 68 "$(printf '%10s' '')$Text_Help$(printf '%10s' '')"
screen_text | grep -qF "Erase all entries" && fail "Æ asked the erase question"
[[ -s $E2E_DIR/LPT1 ]] && fail "a typed character printed labels"
[[ -e $E2E_DIR/rc ]] && fail "a typed character ended the program"

send_keys F10
wait_for_text "Enter a code to match your filing system."
printed_twice() { [[ $(LC_ALL=C grep -caF "$Printed" "$E2E_DIR/LPT1" 2>/dev/null) == 2 ]]; }
until_within $((E2E_TIMEOUT * 1000)) printed_twice ||
  fail "LPT1 holds $(od -c "$E2E_DIR/LPT1" 2>&1 | head -20)"

send_keys Escape
expect_exit_code 0
pass
