# The README and the pages it leads to (CONTRIBUTING.md, doc/terminals.md, doc/forms.md,
# doc/performance.md) hold up: every link and picture of theirs names a file of the tree or a
# heading of the same page, the README's first two commands are the newcomer's two (scripts/run,
# then scripts/test), no row of its tables is there twice, and every table of figures says in the
# paragraph before it on which day it was taken.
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

# prose FILE: the page without its code blocks and code spans, where "](" is C++, not a link.
prose() {
  awk '/^ *```/ { inside = !inside; next } !inside' "$1" | sed 's/`[^`]*`//g'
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
  done < <(prose "$source/$page" | grep -o '](\([^)]*\))' | sed 's/^](\(.*\))$/\1/')
}

for page in README.md CONTRIBUTING.md doc/terminals.md doc/forms.md doc/performance.md; do
  check_links "$page"
done

# The body rows of its tables (a header is the row above |---|, and two tables may share one).
repeated=$(awk '/^\|/ { if (row != "" && $0 !~ /^\|-/) print row; row = ($0 ~ /^\|-/) ? "" : $0; next }
  { if (row != "") print row; row = "" } END { if (row != "") print row }' "$source/README.md" |
  sort | uniq -d)
[[ -z $repeated ]] || fail "the README has a table row twice: $repeated"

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
! grep -qE '^\|.*\| *[0-9.,]+ (ms|ns|µs|kB|MB) *\|' "$source/README.md" ||
  fail "the README holds a table of measured figures; they belong in doc/performance.md"

((failures == 0)) || exit 1
echo "PASS (doc links)"
