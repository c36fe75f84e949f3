# The label form written as a form file (examples/forms/labels.toml) shows, run by tabrino-form,
# the same 25 rows as tabrino's own form with the same values, help line included; F10 gives
# the values the form shows.
source "$(dirname "$0")/lib.sh" "$1"
FORM=$(realpath "$(dirname "$0")/../../examples/forms/labels.toml")
LABEL_PROGRAM=$(dirname "$TABRINO")/tabrino
[[ -x $LABEL_PROGRAM ]] || fail "no tabrino beside $TABRINO"
today=$(date +%m/%d/%y)

form_tool=$TABRINO
TABRINO=$LABEL_PROGRAM
start_program tmux-256color
wait_for_text "PRESS A KEY TO CONTINUE"
send_keys x
wait_for_text "Enter a code to match your filing system."
screen_text >"$E2E_DIR/label_rows"
send_keys Escape
wait_for_exit
stop_program

TABRINO=$form_tool
E2E_ARGS="--set date=$today $FORM" E2E_REDIRECT="> out" start_program tmux-256color
wait_for_text "Enter a code to match your filing system."
screen_text >"$E2E_DIR/tool_rows"
diff "$E2E_DIR/label_rows" "$E2E_DIR/tool_rows" >"$E2E_DIR/diff" ||
  fail "the rows differ from tabrino's: $(cat "$E2E_DIR/diff")"
send_keys F10
expect_exit_code 0
expect_same_stty
grep -qx "date='$today'" "$E2E_DIR/out" && grep -qx "start_num='1'" "$E2E_DIR/out" &&
  grep -qx "end_num='9999'" "$E2E_DIR/out" && grep -qx "column='1'" "$E2E_DIR/out" &&
  grep -qx "code=''" "$E2E_DIR/out" || fail "values: $(cat "$E2E_DIR/out")"
pass
