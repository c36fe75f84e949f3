# The house's naming check, readability-identifier-naming in .clang-tidy, refuses the names of
# the probe that break the house's style and takes all the others: each line of the probe that
# ends in "refused" gets a finding, and no other line does.
#   bash naming_test.sh SOURCE_DIR
set -euo pipefail
probe=$1/tests/build/naming_probe.cpp
command -v clang-tidy >/dev/null || { echo "SKIP (naming): no clang-tidy"; exit 77; }

fail() {
  echo "FAIL (naming): $*" >&2
  exit 1
}

expected=$(grep -n 'refused$' "$probe" | cut -d: -f1)
[[ -n $expected ]] || fail "the probe marks no line as refused"
# clang-tidy reads the tree's .clang-tidy, above the probe; its exit code says only that it ran.
output=$(clang-tidy --quiet --checks='-*,readability-identifier-naming' "$probe" -- -std=c++20 2>&1 || true)
found=$({ grep -o "naming_probe\.cpp:[0-9]*:[0-9]*: warning: invalid case style" <<<"$output" ||
  true; } | cut -d: -f2 | sort -nu)
[[ $found == "$(sort -nu <<<"$expected")" ]] ||
  fail "findings on lines $(echo $found) instead of $(echo $expected):"$'\n'"$output"
echo "PASS (naming)"
