# tabrino-form in the shell script it is made for: eval "$(tabrino-form FORM)" gets exactly the
# values filled in, whatever they hold; Esc leaves the script exit 1 and no variable; a refused
# value shows the engine's message on the form and the script gets only the mended value; the
# JSON output parses. The form is drawn on the terminal, never on standard output.
source "$(dirname "$0")/lib.sh" "$1"
FORM=$(realpath "$(dirname "$0")/../../examples/forms/order.toml")

# run_script SCRIPT-BODY: runs a bash script in a fresh 80 x 25 pane; the script's own output
# goes to $E2E_DIR/result, its exit code to $E2E_DIR/rc.
run_script() {
  cat >"$E2E_DIR/script.sh" <<SCRIPT
cd "$E2E_DIR"
exec 2> stderr
form() { "$TABRINO" "\$@"; }
{
$1
} > result.part
echo \$? > rc.part
mv result.part result
mv rc.part rc
while :; do sleep 3600; done
SCRIPT
  tm new-session -d -x 80 -y 25 -s e2e "env TERM=tmux-256color bash --norc --noprofile $E2E_DIR/script.sh"
}

expect_result() {
  local want
  want=$(printf '%s\n' "$@")
  [[ $(cat "$E2E_DIR/result") == "$want" ]] ||
    fail "the script printed $(cat -A "$E2E_DIR/result"), expected $(printf '%s' "$want" | cat -A)"
}

# Filled in with a quote, a command substitution and a backquote in the text; the quantity at
# first refused by its range, then mended.
run_script "
if values=\$(form '$FORM'); then
  eval \"\$values\"
  printf '%s\n' \"customer=\$customer\" \"quantity=\$quantity\" \"price=\$price\" \
    \"delivery=\$delivery\" \"urgent=\$urgent\"
else
  echo \"cancelled \$?\"
fi"
wait_for_text 'New order'
wait_for_text 'Customer:'
send_bytes "O'B \$(>x) \`>y\`"
send_keys Enter M-d 0 Enter
wait_for_text 'Valid range: 1 to 9999'
send_keys Space
wait_until "the message stayed" bash -c "! tmux -u -L $E2E_SOCKET capture-pane -p -t e2e | grep -qF 'Valid range'"
send_keys BSpace 12 Enter 12.50 Enter 12311999 Enter Y F10
wait_for_exit
[[ $(cat "$E2E_DIR/rc") == 0 ]] || fail "exit code $(cat "$E2E_DIR/rc"): $(cat "$E2E_DIR/stderr")"
expect_result "customer=O'B \$(>X) \`>Y\`" quantity=12 price=12.50 \
  delivery=12/31/1999 urgent=Y
[[ ! -e $E2E_DIR/X && ! -e $E2E_DIR/Y ]] || fail "eval ran a value"
tm kill-session -t e2e
rm -f "$E2E_DIR"/{rc,result}

# Esc: exit 1, nothing on standard output, no variable set.
run_script "
values=\$(form '$FORM'); rc=\$?
eval \"\$values\"
printf '%s\n' \"rc=\$rc\" \"out=[\$values]\" \"customer=\${customer-unset}\""
wait_for_text 'Customer:'
send_keys A C M E Escape
wait_for_exit
expect_result rc=1 'out=[]' customer=unset
tm kill-session -t e2e
rm -f "$E2E_DIR"/{rc,result}

# JSON: numbers as numbers, yes/no as a boolean, the empty date as null.
run_script "
form --output json --set customer=ACME --set quantity=3 '$FORM' > values.json || exit 9
python3 -m json.tool --sort-keys values.json"
wait_for_text 'Customer:'
send_keys F10
wait_for_exit
[[ $(cat "$E2E_DIR/rc") == 0 ]] || fail "json: exit code $(cat "$E2E_DIR/rc"): $(cat "$E2E_DIR/stderr")"
expect_result '{' '    "customer": "ACME",' '    "delivery": null,' '    "delivery_iso": null,' \
  '    "price": 0.0,' '    "quantity": 3,' '    "urgent": false' '}'
pass
