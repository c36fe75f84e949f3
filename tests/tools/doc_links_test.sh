# The README and doc/performance.md hold up: every link and picture of theirs names a file of the
# tree or a heading of the same page, the README's first two commands are the newcomer's two
# (scripts/run, then scripts/test), and every table of figures says in the paragraph before it
# on which day it was taken.
#   bash doc_links_test.sh SOURCE_DIR
set -euo pipefail
source=$1
failures=0

fail() {
  echo "FAIL (doc links): $*" >&2
  failures=$((failures + 1))
}

# anchor HEADING: the anchor a Markdown renderer gives a heading (lower case, blanks as -).
anchor() {
  tr '[:upper:]' '[:lower:]' <<<"$1" | sed -e 's/[^a-z0-9 _-]//g' -e 's/ /-/g'
}

# check_links PAGE: the page's relative links and pictures lead somewhere.
check_links() {
  local page=$1 target anchors
  [[ -f $source/$page ]] || {
    fail "there is no $page"
    return
  }
  anchors=$(sed -n 's/^#\{1,6\} //p' "$source/$page" | while IFS= read -r heading; do
    anchor "$heading"
  done)
  while IFS= read -r target; do
    case $target in
      http://* | https://*) ;;
      '#'*) grep -qx -- "${target#\#}" <<<"$anchors" || fail "$page: no heading for $target" ;;
      *) [[ -e $source/$(dirname "$page")/${target%%#*} ]] || fail "$page: $target is missing" ;;
    esac
  done < <(grep -o '](\([^)]*\))' "$source/$page" | sed 's/^](\(.*\))$/\1/')
}

check_links README.md
check_links doc/performance.md

first_commands=$(grep -E '^    [^ ]' "$source/README.md" | head -2 | sed 's/^ *//' | paste -sd ' ')
[[ $first_commands == "scripts/run scripts/test" ]] ||
  fail "the README's first two commands are not scripts/run and scripts/test: $first_commands"

# The paragraph before each table names a day.
[[ -f $source/doc/performance.md ]] || exit 1
undated=$(awk '
  /^\|/ { if (!in_table && before !~ /[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]/) print FNR ": " $0; in_table = 1; next }
  /^$/ { if (text != "") before = text; text = ""; in_table = 0; next }
  { in_table = 0; text = text " " $0 }
' "$source/doc/performance.md")
[[ -z $undated ]] || fail "doc/performance.md has tables without the day they were taken: $undated"
grep -q '^| ' "$source/doc/performance.md" || fail "doc/performance.md has no table of figures"
! grep -qE '^\|.*\| *[0-9.,]+ (ms|ns|µs) *\|' "$source/README.md" ||
  fail "the README holds a table of timings; they belong in doc/performance.md"

((failures == 0)) || exit 1
echo "PASS (doc links)"
