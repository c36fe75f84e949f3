# What comes right after an Esc: a word typed at 50 ms a key once the Esc at the key box has
# shown the form arrives whole (its O is no piece of a key), and Ctrl-C right after an Esc
# ends the program with 255.
source "$(dirname "$0")/lib.sh" "$1"

Code_Help="Enter a code to match your filing system."

start_program tmux-256color
wait_for_text "$Key_Box"
send_keys Escape
wait_for_text "$Code_Help"
# Only the first read after the Esc may be the rest of a key it began, so the O goes alone and
# is read before the rest follows: on a loaded machine "OF" in one read would be the rest of
# End, however far apart the keys were typed.
send_bytes O
wait_for_idle "$(program_pid)"
for key in F F I C E; do
  sleep 0.05
  send_bytes "$key"
done
wait_for_idle "$(program_pid)"
screen_shows OFFICE || fail "the word typed after the Esc did not arrive whole"

# Esc and Ctrl-C in one write, as a quick hand or Alt-Ctrl-C sends them.
send_bytes $'\e\x03'
expect_exit_code 255
expect_stty_unchanged
pass
