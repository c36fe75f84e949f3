# cpack -G DEB builds a Debian package holding the program and its manual page, with the
# shared libraries it needs declared as dependencies.
#   bash package_test.sh BUILD_DIR
set -euo pipefail
build=$1
if ! command -v dpkg-deb >/dev/null; then
  echo "SKIP (package): dpkg-deb is not installed"
  exit 77
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tabrino-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL (package): $*" >&2
  exit 1
}

(cd "$build" && cpack -G DEB -B "$scratch" >"$scratch/log" 2>&1) || fail "cpack: $(cat "$scratch/log")"
package=$(ls "$scratch"/tabrino_*.deb) || fail "no package in $(ls "$scratch")"
contents=$(dpkg-deb -c "$package" | awk '{ print $6 }')
for path in ./usr/bin/tabrino ./usr/share/man/man1/tabrino.1.gz; do
  grep -qx -- "$path" <<<"$contents" || fail "$path not in the package: $contents"
done
# Every shared library the program loads comes from a package that Depends names.
depends=$(dpkg-deb -f "$package" Depends)
dpkg-deb -x "$package" "$scratch/root"
needed=$(readelf -d "$scratch/root/usr/bin/tabrino" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[[ -n $needed ]] || fail "the packaged program needs no shared library?"
for library in $needed; do
  # The whole list is read (no early exit, which would break the pipe under pipefail).
  path=$(ldconfig -p | awk -v l="$library" '$1 == l && !p { p = $NF } END { print p }')
  owner=$(dpkg -S "$(realpath "$path")" 2>/dev/null | sed -n '1s/:.*//p') ||
    owner=$(dpkg -S "$path" | sed -n '1s/:.*//p')
  [[ -n $owner ]] || fail "no package owns $library ($path)"
  tr ',' '\n' <<<"$depends" | awk '{ print $1 }' | grep -xF -- "$owner" >/dev/null || fail "$owner ($library) missing from Depends: $depends"
done
[[ $(dpkg-deb -f "$package" Package) == tabrino ]] || fail "wrong package name"
echo "PASS (package)"
