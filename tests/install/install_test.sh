# cmake --install puts the program, its manual page and its copyright file in place (component
# program), and the forms engine's headers, libraries, CMake package, pkg-config file, its guide
# with the screen pictures and its own copyright file (component development), under a prefix and under a DESTDIR, and the installed
# program runs. The copyright files are the Debian packages' own, made from LICENSE.
#   bash install_test.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tabrino-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL (install): $*" >&2
  exit 1
}

# expect_copyright FILE: FILE is the copyright file that LICENSE says.
expect_copyright() {
  [[ -f $1 ]] || fail "no copyright file at $1"
  /usr/bin/python3 "$(dirname "$0")/copyright_check.py" "$1" "$(dirname "$0")/../../LICENSE" ||
    fail "the copyright file does not match LICENSE"
}

# expect_installed ROOT: ROOT/bin/tabrino, ROOT/share/man/man1/tabrino.1[.gz] and
# ROOT/share/doc/tabrino/copyright are there, and tabrino-form with its manual page.
expect_installed() {
  local root=$1 manual
  [[ -x $root/bin/tabrino ]] || fail "no program at $root/bin/tabrino"
  expect_copyright "$root/share/doc/tabrino/copyright"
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
  [[ -x $root/bin/tabrino-form ]] || fail "no program at $root/bin/tabrino-form"
  ls "$root"/share/man/man1/tabrino-form.1* >/dev/null 2>&1 || fail "no tabrino-form(1) under $root"
  [[ $("$root/bin/tabrino-form" --version) == "tabrino-form "[0-9]* ]] ||
    fail "the installed tabrino-form does not run"
}

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
expect_installed "$scratch/prefix"

DESTDIR="$scratch/dest" cmake --install "$build" --prefix /usr/local --component program >/dev/null
expect_installed "$scratch/dest/usr/local"
[[ -z $(find "$scratch/dest" -type f ! -path "$scratch/dest/usr/local/*") ]] ||
  fail "files outside the prefix: $(find "$scratch/dest" -type f)"
[[ $(find "$scratch/dest" -type f | wc -l) == 5 ]] ||
  fail "expected five files of the programs, got: $(find "$scratch/dest" -type f)"

# The whole install: the programs' five files and the development files, nothing else.
unexpected=$(cd "$scratch/prefix" && find . -type f | grep -v -x -E \
  -e '\./bin/tabrino(-form)?' -e '\./share/man/man1/tabrino(-form)?\.1(\.gz)?' \
  -e '\./share/doc/tabrino(-dev)?/copyright' \
  -e '\./share/doc/tabrino-dev/forms\.md' -e '\./share/doc/tabrino-dev/[a-z_0-9]+\.svg' \
  -e '\./include/tabrino/[a-z_0-9]+\.h' -e '\./lib[^/]*/libtabrino-[a-z]+\.(a|so[.0-9]*)' \
  -e '\./lib[^/]*/cmake/Tabrino/Tabrino(Config|ConfigVersion|Targets(-[a-z]+)?)\.cmake' \
  -e '\./lib[^/]*/pkgconfig/tabrino-(forms|driver|virtual)\.pc' || true)
[[ -z $unexpected ]] || fail "unexpected installed files: $unexpected"
expect_copyright "$scratch/prefix/share/doc/tabrino-dev/copyright"
# The guide, the same text as the tree's, and every picture the README shows beside it.
cmp -s "$scratch/prefix/share/doc/tabrino-dev/forms.md" "$(dirname "$0")/../../doc/forms.md" ||
  fail "the guide is not installed as share/doc/tabrino-dev/forms.md"
for picture in $(sed -n 's/.*](doc\/\([a-z_0-9]*\.svg\)).*/\1/p' "$(dirname "$0")/../../README.md"); do
  cmp -s "$scratch/prefix/share/doc/tabrino-dev/$picture" "$(dirname "$0")/../../doc/$picture" ||
    fail "$picture is not installed beside the guide"
done
[[ -z $(find "$scratch/dest" -name forms.md) ]] || fail "the program's component holds the guide"
for file in include/tabrino/forms.h include/tabrino/screen.h include/tabrino/windows.h \
  include/tabrino/keys.h include/tabrino/pc.h include/tabrino/terminal_machine.h; do
  [[ -f $scratch/prefix/$file ]] || fail "$file is not installed"
done
ls "$scratch"/prefix/lib*/libtabrino-forms.* >/dev/null 2>&1 || fail "libtabrino-forms not installed"
ls "$scratch"/prefix/lib*/cmake/Tabrino/TabrinoConfig.cmake >/dev/null 2>&1 ||
  fail "the CMake package is not installed"

# The pkg-config files: the test driver's takes the engine without the terminal back end, and
# the in-memory back end's the platform library under it, each library before those it uses.
export PKG_CONFIG_PATH
PKG_CONFIG_PATH=$(echo "$scratch"/prefix/lib*/pkgconfig)
for name in forms driver virtual; do
  [[ $(pkg-config --modversion tabrino-$name) == [0-9]*.[0-9]*.[0-9]* ]] ||
    fail "pkg-config does not know tabrino-$name"
  include=$(pkg-config --cflags-only-I tabrino-$name | xargs)
  [[ $include == -I* && $(realpath "${include#-I}") == $(realpath "$scratch/prefix/include") ]] ||
    fail "tabrino-$name's include folder: $include"
done
libraries() { pkg-config --libs-only-l "tabrino-$1" | xargs; }
[[ $(libraries virtual) == "-ltabrino-virtual -ltabrino-platform" ]] ||
  fail "tabrino-virtual links: $(libraries virtual)"
[[ $(libraries driver) == "-ltabrino-driver -ltabrino-forms -ltabrino-console -ltabrino-dates -ltabrino-text -ltabrino-virtual -ltabrino-platform" ]] ||
  fail "tabrino-driver links: $(libraries driver)"
echo "PASS (install)"
