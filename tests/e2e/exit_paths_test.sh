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
# A file size limit (1 KiB here) is a write error like a full disk, not the end by SIGXFSZ.
run_prefix="bash -c 'ulimit -f 1; exec \"\$@\"' --"
run_case "file size limit"     no_setup     159   "Runtime error 159 at "   print_labels
run_prefix=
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
expected=$(sed '6s/AB              /ABCD            /' <<<"$before")
wait_for_screen "$expected" "after growing back the screen differs from the form"
send_keys Escape
expect_exit_code 0
expect_stty_unchanged
expect_modes_restored
stop_program

# SIGTSTP from outside under an interactive shell: the job stops with the terminal given back
# to the shell as it was; "fg" continues it with the whole form drawn again.
E2E_NAME="exit_paths: SIGTSTP, then fg"
tm new-session -d -x 80 -y 25 -s e2e "env TERM=tmux-256color PS1='$ ' bash --norc --noprofile -i"
# Each command line on its own, so that the shell runs the program as a job of its own.
send_bytes "cd $E2E_DIR; stty -g > before; clear"
send_keys Enter
send_bytes "sh -c 'echo \$\$ > pid; exec \"\$0\"' $TABRINO 2> stderr"
send_keys Enter
wait_for_text " PRESS A KEY TO CONTINUE "
send_keys x
wait_for_text "$Code_Help"
send_bytes ab
wait_for_text "AB    "
form=$(screen_text)
kill -TSTP "$(program_pid)"
wait_for_text "Stopped"
[[ $(pane_modes) == "$Fresh_Pane_Modes" ]] || fail "stopped, the pane's modes are '$(pane_modes)'"
send_bytes "stty -g > stopped; clear"
send_keys Enter
deadline=$((SECONDS + E2E_TIMEOUT))
until [[ -s $E2E_DIR/stopped ]]; do
  ((SECONDS < deadline)) || fail "the shell did not answer while the program was stopped"
  sleep 0.1
done
cmp -s "$E2E_DIR/before" "$E2E_DIR/stopped" || fail "stopped, the terminal modes are not the shell's"
send_bytes fg
send_keys Enter
wait_for_screen "$form" "after fg the form is not drawn again whole"
send_bytes cd
wait_for_text "ABCD"
pid=$(program_pid)
send_keys Escape
deadline=$((SECONDS + E2E_TIMEOUT))
while kill -0 "$pid" 2>/dev/null; do
  ((SECONDS < deadline)) || fail "the program did not end on Esc after fg"
  sleep 0.1
done
send_bytes 'echo $? > rc.part; stty -g > after; mv rc.part rc'
send_keys Enter
expect_exit_code 0
expect_stty_unchanged
expect_modes_restored
wait_for_text "Bye!"
stop_program

E2E_NAME=exit_paths
pass
