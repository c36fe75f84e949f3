# The program's command line. Without any terminal (a session of its own, input from
# /dev/null) --help and --version answer on standard output with exit 0, the first of them
# wherever it stands, and the form never starts. Any other argument is ignored: in a terminal
# the program then runs as without arguments, from the title to "Bye!".
source "$(dirname "$0")/lib.sh" "$1"

source_dir=$(realpath "$(dirname "$0")/../..")
# The version as the project declares it, and as the built manual page's header names it.
project_version=$(sed -n 's/^project(tabrino VERSION \([0-9.]*\) .*/\1/p' "$source_dir/CMakeLists.txt")
manual_version=$(sed -n 's/^\.TH TABRINO 1 [^ ]* "Tabrino \([0-9.]*\)".*/\1/p' "$(dirname "$TABRINO")/doc/tabrino.1")
[[ -n $project_version ]] || fail "no version in CMakeLists.txt"
[[ $manual_version == "$project_version" ]] ||
  fail "the manual page names version '$manual_version', the project '$project_version'"

Usage_Line="Usage: tabrino [--help | --version]"

# run ARGUMENTS...: the program in a new session, no terminal anywhere; $rc, out and err.
run() {
  rc=0
  (cd "$E2E_DIR" && timeout 10 setsid -w "$TABRINO" "$@" </dev/null >out 2>err) || rc=$?
  out=$(cat "$E2E_DIR/out")
  err=$(cat "$E2E_DIR/err")
}

run --help
[[ $rc == 0 ]] || fail "--help: exit code $rc"
[[ $(head -1 <<<"$out") == "$Usage_Line" ]] || fail "--help: usage starts '$(head -1 <<<"$out")'"
grep -q -- '--version' <<<"$out" || fail "--help does not name --version"
grep -qx "Any other argument is ignored." <<<"$out" || fail "--help does not say other arguments are ignored"
[[ -z $err ]] || fail "--help wrote to standard error: $err"
usage=$out

run --version
[[ $rc == 0 && $out == "tabrino $project_version" && -z $err ]] ||
  fail "--version: exit code $rc, standard output '$out', standard error '$err'"

# The first --help or --version answers; the other arguments are ignored.
version_line="tabrino $project_version"
while IFS='|' read -r arguments answer; do
  read -ra words <<<"$arguments"
  run "${words[@]}"
  expected=$usage
  [[ $answer == version ]] && expected=$version_line
  [[ $rc == 0 && $out == "$expected" && -z $err ]] ||
    fail "'$arguments': exit code $rc, standard output '$(head -1 <<<"$out")', standard error '$err'"
done <<'CASES'
--help extra|help
extra --help|help
-- --help|help
--version --help|version
--help --version|help
LPT2 --version -h|version
CASES

# The answers are written, or the exit code says they were not.
rc=0
timeout 10 "$TABRINO" --help </dev/null >/dev/full 2>"$E2E_DIR/err" || rc=$?
[[ $rc == 1 ]] || fail "--help into a full device: exit code $rc, expected 1"

# No printer file is made by a command that only answers.
[[ ! -e $E2E_DIR/LPT1 ]] || fail "an answering command created LPT1"

# Without a terminal an ignored argument leads to the program's start, which then refuses.
run foo
[[ $rc == 1 && $err == *"standard input is not a terminal"* && -z $out ]] ||
  fail "'foo' without a terminal: exit code $rc, standard error '$err'"

# Other arguments run the program as it runs without any: the title and its key box, the form,
# and Esc leaves it with "Bye!" and exit 0.
while IFS= read -r arguments; do
  E2E_NAME="command_line: tabrino $arguments"
  eval "words=($arguments)"
  E2E_ARGS=$(printf '%q ' "${words[@]}")
  start_program tmux-256color
  wait_for_text "$Key_Box"
  send_keys Escape
  wait_for_text "Enter a code to match your filing system."
  send_keys Escape
  expect_exit_code 0
  expect_text 12 38 41 "Bye!"
  expect_blank_except 12 38 41
  [[ ! -s $E2E_DIR/stderr ]] || fail "it wrote to standard error: $(cat "$E2E_DIR/stderr")"
  stop_program
done <<'CASES'
foo
-h --verbose LPT2 - -- ''
CASES
E2E_NAME=command_line
pass
