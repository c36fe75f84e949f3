# Every way the program ends, in one table: how the case is set up and driven, the exit code
# the shell sees (128 + N for signal N), and a text the screen keeps. After each the terminal
# has its modes back: `stty -g` as before, cursor shown, no mouse reporting, normal keypad.
# The fatal engine error runs the form_misuse program ($TABRINO_FORM_MISUSE).
source "$(dirname "$0")/lib.sh" "$1"

Code_Help="Enter a code to match your filing system."
Text_Help="Enter any text that you want printed."

# --- Set-ups, run in the working folder before the program starts.
no_setup() { :; }
lpt1_full() { ln -s /dev/full "$E2E_DIR/LPT1"; }
lpt1_folder() { mkdir "$E2E_DIR/LPT1"; }

# --- Ways to the end, from the form.
press() { send_keys "$@"; }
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
  start_program tmux-256color "${run_prefix:-}"
  if [[ $name != "fatal engine error" ]]; then
    wait_for_text " PRESS A KEY TO CONTINUE "
    send_keys x
    wait_for_text "$Code_Help"
  else
    wait_for_text "Error 6 :"
  fi
  "$@"
  expect_exit_code "$code"
  expect_stty_unchanged
  expect_modes_restored
  wait_for_text "$screen"
  stop_program
}

#        name                  set-up       code  screen                    action
run_case "Esc"                 no_setup     0     "Bye!"                    press Escape
run_case "Ctrl-C"              no_setup     255   "^C"                      press C-c
run_case "printer write fails" lpt1_full    159   "Runtime error 159 at "   print_labels
run_case "printer open fails"  lpt1_folder  5     "Runtime error 5 at "     print_labels
run_case "SIGINT"              no_setup     255   "^C"                      signal INT
run_case "SIGTERM"             no_setup     143   "$Code_Help"              signal TERM
run_case "SIGHUP"              no_setup     129   "$Code_Help"              signal HUP
run_case "SIGQUIT"             no_setup     131   "$Code_Help"              signal QUIT
run_case "SIGSEGV"             no_setup     139   "$Code_Help"              signal SEGV
if [[ -x ${TABRINO_FORM_MISUSE:-} ]]; then
  real_program=$TABRINO
  TABRINO=$(realpath "$TABRINO_FORM_MISUSE")
  run_case "fatal engine error" no_setup    10    "Error 6 :"               press x
  TABRINO=$real_program
else
  echo "exit_paths: TABRINO_FORM_MISUSE not set, so the fatal engine error is left out" >&2
fi

# The terminal going away while the form waits: the pane killed, and the same with SIGHUP
# ignored from the start (as under nohup), where only the dead input can tell. Either way the
# program ends promptly instead of spinning on a dead input.
ignore_hup="perl -e '\$SIG{HUP} = \"IGNORE\"; exec @ARGV or die' --"
for prefix in "" "$ignore_hup"; do
  E2E_NAME="exit_paths: terminal gone${prefix:+, SIGHUP ignored}"
  start_program tmux-256color "$prefix"
  wait_for_text " PRESS A KEY TO CONTINUE "
  send_keys x
  wait_for_text "$Code_Help"
  pid=$(program_pid)
  tm kill-pane -t e2e
  deadline=$((SECONDS + 5))
  while kill -0 "$pid" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the program went on after its terminal was gone"
    sleep 0.1
  done
  stop_program
done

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
sleep 0.3
send_bytes cd
sleep 0.3
tm resize-window -t e2e -x 80 -y 25
wait_for_text "ABCD"
sleep 0.3
expected=$(sed '6s/AB              /ABCD            /' <<<"$before")
[[ $(screen_text) == "$expected" ]] || fail "after growing back the screen differs from the form"
send_keys Escape
expect_exit_code 0
expect_stty_unchanged
expect_modes_restored
stop_program

E2E_NAME=exit_paths
pass
