# The README's screen pictures in doc/ are those the program and the loan example show today:
# made afresh, each is well-formed SVG and byte for byte the committed one.
#   bash screen_pictures_test.sh SCREEN_PICTURES_PROGRAM DOC_DIR
set -euo pipefail
program=$1
doc=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tabrino-pictures.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL (screen pictures): $*" >&2
  exit 1
}

"$program" "$scratch" || fail "$program could not make the pictures"
for name in label_form loan_form; do
  made=$scratch/$name.svg
  python3 -c 'import sys, xml.etree.ElementTree as t; t.parse(sys.argv[1])' "$made" ||
    fail "$name.svg is not well-formed XML"
  [[ -f $doc/$name.svg ]] || fail "doc/$name.svg is missing; make it with: $program doc"
  cmp -s "$made" "$doc/$name.svg" ||
    fail "doc/$name.svg is out of date; make it again with: $program doc"
done
echo "PASS (screen pictures)"
