# cmake --install puts the program and its manual page in place, under a prefix and under a
# DESTDIR, and the installed program runs.
#   bash install_test.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tabrino-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL (install): $*" >&2
  exit 1
}

# expect_installed ROOT: ROOT/bin/tabrino and ROOT/share/man/man1/tabrino.1[.gz] are there.
expect_installed() {
  local root=$1 manual
  [[ -x $root/bin/tabrino ]] || fail "no program at $root/bin/tabrino"
  manual=$(ls "$root"/share/man/man1/tabrino.1* 2>/dev/null) || fail "no manual page under $root"
  [[ $manual == */tabrino.1 || $manual == */tabrino.1.gz ]] || fail "unexpected manual $manual"
  if command -v man >/dev/null; then
    MANWIDTH=80 man -l "$manual" 2>/dev/null | grep "print numbered labels" >/dev/null ||
      fail "the installed manual page does not read as tabrino(1)"
  fi
  # Without a terminal the program says so and stops: it is the program, and it runs.
  local rc=0
  "$root/bin/tabrino" </dev/null >/dev/null 2>"$scratch/err" || rc=$?
  [[ $rc == 1 ]] && grep -q 'not a terminal' "$scratch/err" ||
    fail "the installed program did not run as expected (exit $rc: $(cat "$scratch/err"))"
}

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
expect_installed "$scratch/prefix"

DESTDIR="$scratch/dest" cmake --install "$build" --prefix /usr/local >/dev/null
expect_installed "$scratch/dest/usr/local"
[[ -z $(find "$scratch/dest" -type f ! -path "$scratch/dest/usr/local/*") ]] ||
  fail "files outside the prefix: $(find "$scratch/dest" -type f)"
[[ $(find "$scratch/dest" -type f | wc -l) == 2 ]] ||
  fail "expected two files, got: $(find "$scratch/dest" -type f)"
echo "PASS (install)"
