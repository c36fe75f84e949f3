# cpack -G DEB builds tabrino-dev, the forms engine's headers, static libraries, CMake package,
# pkg-config files and guide; and a Debian package holding the program and its manual page, each with
# its copyright file where Debian keeps it, made from LICENSE; the program's package's Depends
# names exactly the packages of the shared libraries the program loads: once as dpkg-shlibdeps
# finds them (where it is installed), once with the list the build writes for systems without it.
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

# check_copyright NAME PACKAGE: PACKAGE holds /usr/share/doc/ITS-NAME/copyright, the one LICENSE
# says.
check_copyright() {
  local name=$1 package=$2 own file
  own=$(dpkg-deb -f "$package" Package)
  file=$scratch/$own.copyright
  dpkg-deb --fsys-tarfile "$package" | tar -xO "./usr/share/doc/$own/copyright" >"$file" ||
    fail "$name: no /usr/share/doc/$own/copyright in $own"
  /usr/bin/python3 "$(dirname "$0")/copyright_check.py" "$file" "$(dirname "$0")/../../LICENSE" ||
    fail "$name: $own's copyright file does not match LICENSE"
}

# owners PROGRAM: the packages that hold the shared libraries PROGRAM loads, one a line, sorted.
owners() {
  local needed library path owner
  needed=$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  [[ -n $needed ]] || fail "the packaged program needs no shared library?"
  for library in $needed; do
    # The whole list is read (no early exit, which would break the pipe under pipefail).
    path=$(ldconfig -p | awk -v l="$library" '$1 == l && !p { p = $NF } END { print p }')
    owner=$(dpkg -S "$(realpath "$path")" 2>/dev/null | sed -n '1s/:.*//p') ||
      owner=$(dpkg -S "$path" | sed -n '1s/:.*//p')
    [[ -n $owner ]] || fail "no package owns $library ($path)"
    echo "$owner"
  done | sort -u
}

# check_dev_package NAME OUT: the -dev package in OUT holds the development files, no program.
check_dev_package() {
  local name=$1 package contents path
  package=$(ls "$2"/tabrino-dev_*.deb) || fail "$name: no -dev package in $(ls "$2")"
  contents=$(dpkg-deb -c "$package" | awk '{ print $6 }')
  for path in ./usr/include/tabrino/forms.h ./usr/include/tabrino/terminal_machine.h \
    ./usr/lib/libtabrino-forms.a ./usr/lib/libtabrino-terminal.a \
    ./usr/lib/cmake/Tabrino/TabrinoConfig.cmake ./usr/lib/cmake/Tabrino/TabrinoConfigVersion.cmake \
    ./usr/lib/pkgconfig/tabrino-forms.pc ./usr/lib/pkgconfig/tabrino-driver.pc \
    ./usr/lib/pkgconfig/tabrino-virtual.pc ./usr/share/doc/tabrino-dev/forms.md; do
    grep -qx -- "$path" <<<"$contents" || fail "$name: $path not in the -dev package: $contents"
  done
  ! grep -q '^\./usr/bin/' <<<"$contents" || fail "$name: the -dev package holds a program"
  [[ $(dpkg-deb -f "$package" Depends) == *libncurses-dev* ]] ||
    fail "$name: the -dev package does not depend on the terminfo library's headers"
  check_copyright "$name" "$package"
}

# check_package NAME [CPACK_OPTION...]: builds the package into $scratch/NAME and checks it.
check_package() {
  local name=$1 out=$scratch/$1 package contents path depends expected
  shift
  (cd "$build" && cpack -G DEB -B "$out" "$@" >"$scratch/log" 2>&1) ||
    fail "$name: cpack: $(cat "$scratch/log")"
  package=$(ls "$out"/tabrino_*.deb) || fail "$name: no package in $(ls "$out")"
  [[ $(dpkg-deb -f "$package" Package) == tabrino ]] || fail "$name: wrong package name"
  contents=$(dpkg-deb -c "$package" | awk '{ print $6 }')
  for path in ./usr/bin/tabrino ./usr/share/man/man1/tabrino.1.gz ./usr/bin/tabrino-form \
    ./usr/share/man/man1/tabrino-form.1.gz; do
    grep -qx -- "$path" <<<"$contents" || fail "$name: $path not in the package: $contents"
  done
  check_copyright "$name" "$package"
  check_dev_package "$name" "$out"
  depends=$(dpkg-deb -f "$package" Depends)
  dpkg-deb -x "$package" "$out/root"
  expected=$( (owners "$out/root/usr/bin/tabrino" && owners "$out/root/usr/bin/tabrino-form") | sort -u)
  # Names without their version constraints, one a line, sorted.
  [[ $(tr ',' '\n' <<<"$depends" | awk 'NF { print $1 }' | sort -u) == "$expected" ]] ||
    fail "$name: Depends is \"$depends\"; the program loads libraries of: $(echo $expected)"
}

if command -v dpkg-shlibdeps >/dev/null; then
  check_package shlibdeps
fi
check_package fallback -D CPACK_DEBIAN_PACKAGE_SHLIBDEPS=OFF
echo "PASS (package)"
