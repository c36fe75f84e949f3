# The programs carry what they use and no more: the C++ run time and the terminfo reader linked
# in (no shared library beyond the C library), no demangler, and an exception nobody catches
# still reported with its message before the program aborts.
#   bash lean_programs_test.sh PROBE PROGRAM...
set -euo pipefail
probe=$1
shift
status=0
fail() {
  echo "FAIL (lean programs): $*" >&2
  status=1
}
for program in "$@"; do
  name=$(basename "$program")
  loaded=$(ldd "$program" | awk '{ print $1 }' |
    grep -v -E '^(linux-vdso|/lib64/ld-linux|ld-linux|libc\.so|libm\.so)' || true)
  [[ -z $loaded ]] || fail "$name loads $(echo $loaded)"
  if nm "$program" | grep -q -E ' (__cxa_demangle|d_demangle)'; then
    fail "$name carries the demangler"
  fi
done
set +e
report=$("$probe" 2>&1)
code=$?
set -e
((code == 134)) || fail "the probe ended with $code, not by abort (134)"
grep -q -F "what():  the probe's own words" <<<"$report" || fail "the probe said: $report"
((status == 0)) && echo "PASS (lean programs): $# programs and the probe"
exit $status
