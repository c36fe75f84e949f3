# The ways the program ends from the label form by a signal from outside or a printer error,
# in one table: how the case is set up and driven, the exit code the shell sees (128 + N for
# signal N), and a text the screen keeps. SIGINT reads as Ctrl-Break at the next key read
# ("^C"); the other signals end the program as they would, and the screen keeps the form.
# After each the terminal has its modes back: `stty -g` as before, cursor shown, no mouse
# reporting, normal keypad. Esc, Ctrl-C, the fatal engine error, file-size limits, stops and
# the terminal going away have scripts of their own.
source "$(dirname "$0")/lib.sh" "$1"

Code_Help="Enter a code to match your filing system."
Text_Help="Enter any text that you want printed."

# --- Set-ups, run in the working folder before the program starts.
no_setup() { :; }
lpt1_full() { ln -s /dev/full "$E2E_DIR/LPT1"; }
lpt1_folder() { mkdir "$E2E_DIR/LPT1"; }

# --- Ways to the end, from the form.
print_labels() {
  send_keys Down Down Down Down Down
  wait_for_text "$Text_Help"
  send_bytes hello
  send_keys F10
}
signal() { kill -"$1" "$(program_pid)"; }

# run_case NAME SETUP CODE SCREEN ACTION...
run_case() {
  local name=$1 setup=$2 code=$3 screen=$4
  shift 4
  E2E_NAME="exit_paths: $name"
  rm -rf "$E2E_DIR/LPT1"
  "$setup"
  start_program tmux-256color
  wait_for_text "$Key_Box"
  send_keys x
  wait_for_text "$Code_Help"
  "$@"
  expect_exit_code "$code"
  expect_stty_unchanged
  expect_modes_restored
  wait_for_text "$screen"
  stop_program
}

#        name                  set-up       code  screen                    action
run_case "printer write fails" lpt1_full    159   "Runtime error 159 at "   print_labels
run_case "printer open fails"  lpt1_folder  5     "Runtime error 5 at "     print_labels
run_case "SIGINT"              no_setup     255   "^C"                      signal INT
run_case "SIGTERM"             no_setup     143   "$Code_Help"              signal TERM
run_case "SIGHUP"              no_setup     129   "$Code_Help"              signal HUP
run_case "SIGQUIT"             no_setup     131   "$Code_Help"              signal QUIT
run_case "SIGSEGV"             no_setup     139   "$Code_Help"              signal SEGV
run_case "SIGABRT"             no_setup     134   "$Code_Help"              signal ABRT

# Resize while typing: shrunk to 60 x 20, typed into, grown back to 80 x 25, the whole form is
# there again with every key typed, none lost or made up.
E2E_NAME="exit_paths: resize while typing"
start_program tmux-256color
wait_for_text " PRESS A KEY TO CONTINUE "
send_keys x
wait_for_text "$Code_Help"
send_bytes ab
wait_for_text "AB    "
before=$(screen_text)
tm resize-window -t e2e -x 60 -y 20
wait_for_text "Needs a terminal of at least 80x25; this one is 60x20"
send_bytes cd
wait_for_text "ABCD  "
tm resize-window -t e2e -x 80 -y 25
expected=$(sed '6s/AB              /ABCD            /' <<<"$before")
wait_for_screen "$expected" "after growing back the screen differs from the form"
send_keys Escape
expect_exit_code 0
expect_stty_unchanged
expect_modes_restored
stop_program

E2E_NAME=exit_paths
pass
