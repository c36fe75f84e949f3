# The README's steps on a fresh copy of the tree: `scripts/run` builds (the program then stops,
# as it has no terminal here) and `cmake --install build` right after it installs the program
# and the forms engine, whose CMake package and pkg-config files a program then builds with;
# and a plain `cmake -S . -B build` writes compile_commands.json.
#   bash readme_build_test.sh SOURCE_DIR
set -euo pipefail
source=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tabrino-readme.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export CMAKE_BUILD_PARALLEL_LEVEL=4

fail() {
  echo "FAIL (readme build): $*" >&2
  exit 1
}

# The tree's sources, without build folders or anything else a developer keeps beside them.
copy=$scratch/tabrino
mkdir "$copy"
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # Files deleted but not yet committed are left out.
  (cd "$source" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [[ ! -e $file ]] || cp --parents "$file" "$copy"; done)
else
  cp -r "$source/." "$copy"
  rm -rf "$copy"/build "$copy"/build-*
fi
[[ -x $copy/scripts/run ]] || fail "the copy of the tree has no scripts/run"

rc=0
(cd "$copy" && scripts/run </dev/null >"$scratch/run.log" 2>&1) || rc=$?
[[ $rc == 1 ]] && grep -q 'not a terminal' "$scratch/run.log" ||
  fail "scripts/run did not build and start the program (exit $rc): $(tail -30 "$scratch/run.log")"
(cd "$copy" && cmake --install build --prefix "$scratch/prefix" >"$scratch/install.log" 2>&1) ||
  fail "cmake --install after scripts/run: $(tail -30 "$scratch/install.log")"
[[ -x $scratch/prefix/bin/tabrino ]] || fail "no program installed"
for library in forms console dates text platform terminal virtual driver; do
  ls "$scratch"/prefix/lib*/libtabrino-$library.* >/dev/null 2>&1 ||
    fail "libtabrino-$library is not installed"
done
ls "$scratch"/prefix/share/man/man1/tabrino.1* >/dev/null 2>&1 || fail "no manual page installed"

# What was installed is whole: a program finds the package and builds with it.
mkdir "$scratch/user"
cat >"$scratch/user/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(user LANGUAGES CXX)
find_package(Tabrino 0.2 CONFIG REQUIRED)
add_executable(user user.cpp)
target_link_libraries(user PRIVATE Tabrino::driver)
CMAKE
cat >"$scratch/user/user.cpp" <<'CPP'
#include <tabrino/test_driver.h>

int main() {
  tabrino::Test_Driver driver;
  return driver.Cursor().Column == 1 ? 0 : 1;
}
CPP
cmake -S "$scratch/user" -B "$scratch/user/build" -G Ninja -DCMAKE_PREFIX_PATH="$scratch/prefix" \
  >"$scratch/user.log" 2>&1 && cmake --build "$scratch/user/build" >>"$scratch/user.log" 2>&1 ||
  fail "a program on the installed package: $(tail -30 "$scratch/user.log")"
"$scratch/user/build/user" || fail "the program on the installed package did not run"

# A plain configure, no preset and no options, exports the compile commands.
env -u CMAKE_EXPORT_COMPILE_COMMANDS cmake -S "$copy" -B "$scratch/plain" >"$scratch/plain.log" 2>&1 ||
  fail "plain configure: $(tail -30 "$scratch/plain.log")"
[[ -s $scratch/plain/compile_commands.json ]] ||
  fail "no compile_commands.json after a plain configure: $(grep EXPORT_COMPILE "$scratch/plain/CMakeCache.txt")"
echo "PASS (readme build)"
