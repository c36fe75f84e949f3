# The manual page renders without a warning.
#   bash manual_test.sh path/to/tabrino.1
set -euo pipefail
page=$1
export LC_ALL=C.UTF-8 MANWIDTH=80
if command -v man >/dev/null; then
  warnings=$(man --warnings -l "$page" 2>&1 >/dev/null)
elif command -v groff >/dev/null; then
  warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
else
  echo "SKIP (manual): neither man nor groff is installed"
  exit 77
fi
if [[ -n $warnings ]]; then
  echo "FAIL (manual): $warnings" >&2
  exit 1
fi
echo "PASS (manual)"
