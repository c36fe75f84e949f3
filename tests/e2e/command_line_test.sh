# The program as a Unix command, without any terminal (a session of its own, input from
# /dev/null): --help and --version answer on standard output with exit 0, anything else is a
# one-line complaint and the usage on standard error with exit 2; the form never starts.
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
[[ -z $err ]] || fail "--help wrote to standard error: $err"
usage=$out

run --version
[[ $rc == 0 && $out == "tabrino $project_version" && -z $err ]] ||
  fail "--version: exit code $rc, standard output '$out', standard error '$err'"

# Each of these is refused, naming the argument that is wrong.
while IFS='|' read -r arguments culprit; do
  read -ra words <<<"$arguments"
  run "${words[@]}"
  [[ $rc == 2 ]] || fail "'$arguments': exit code $rc, expected 2"
  [[ -z $out ]] || fail "'$arguments' wrote to standard output: $out"
  [[ $(head -1 <<<"$err") == "tabrino: unexpected argument '$culprit'" ]] ||
    fail "'$arguments': the complaint is '$(head -1 <<<"$err")'"
  [[ $(tail -n +2 <<<"$err") == "$usage" ]] || fail "'$arguments': the usage does not follow"
done <<'CASES'
-h|-h
--verbose|--verbose
LPT2|LPT2
--|--
--help extra|extra
--version --help|--help
-|-
CASES

# An empty argument is an argument too.
run ""
[[ $rc == 2 && $(head -1 <<<"$err") == "tabrino: unexpected argument ''" ]] ||
  fail "an empty argument: exit code $rc, '$(head -1 <<<"$err")'"

# The answers are written, or the exit code says they were not.
rc=0
timeout 10 "$TABRINO" --help </dev/null >/dev/full 2>"$E2E_DIR/err" || rc=$?
[[ $rc == 1 ]] || fail "--help into a full device: exit code $rc, expected 1"

# No printer file is made by a command that only answers.
[[ ! -e $E2E_DIR/LPT1 ]] || fail "an answering command created LPT1"
pass
