# A program outside the tree builds against the installed forms engine: the tree installed into
# a scratch prefix, a copy of examples/ configured on its own with only CMAKE_PREFIX_PATH
# pointing there (find_package(Tabrino 0.2)) and on a compiler told to default to C++17, built
# as C++20 all the same, and its headless test run; then the loan program built from its
# sources with the pkg-config flags alone, a program on the in-memory back end with
# tabrino-virtual's, and the guide's code blocks compiled (and its tests run) with those of
# tabrino-driver and tabrino-forms. The same for a build of the
# tree with shared libraries, whose program runs with them.
#   bash consumer_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source=$1
build=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tabrino-consumer.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
jobs=4

fail() {
  echo "FAIL (consumer): $*" >&2
  exit 1
}

# run_logged NAME COMMAND...: the command's output goes to a log, shown when it fails.
run_logged() {
  local name=$1
  shift
  "$@" >"$scratch/$name.log" 2>&1 || fail "$name: $(tail -30 "$scratch/$name.log")"
}

# expect_not_a_terminal PROGRAM: without a terminal the loan program says so and ends with 1.
expect_not_a_terminal() {
  local rc=0
  "$1" </dev/null >/dev/null 2>"$scratch/err" || rc=$?
  [[ $rc == 1 ]] && grep -q 'not a terminal' "$scratch/err" ||
    fail "$1 did not run as expected (exit $rc: $(cat "$scratch/err"))"
}

# consume KIND PREFIX: the examples against the engine installed in PREFIX.
consume() {
  local kind=$1 prefix=$2 copy=$scratch/$1-examples
  cp -r "$source/examples" "$copy"
  run_logged "$kind-configure" cmake -S "$copy" -B "$copy/build" -G Ninja \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-std=gnu++17 \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
  run_logged "$kind-build" cmake --build "$copy/build" -j "$jobs"
  expect_cxx20 "$copy/build/compile_commands.json" loan/main.cpp
  run_logged "$kind-test" ctest --test-dir "$copy/build" --output-on-failure -L unit
  grep -q "tests passed" "$scratch/$kind-test.log" || fail "$kind: no test ran"
  expect_not_a_terminal "$copy/build/loan/tabrino-loan"

  local flags virtual_flags driver_flags
  export PKG_CONFIG_PATH
  PKG_CONFIG_PATH=$(echo "$prefix"/lib*/pkgconfig)
  flags=$(pkg-config --cflags --libs tabrino-forms) || fail "$kind: pkg-config does not know tabrino-forms"
  virtual_flags=$(pkg-config --cflags --libs tabrino-virtual) ||
    fail "$kind: pkg-config does not know tabrino-virtual"
  driver_flags=$(pkg-config --cflags --libs tabrino-driver) ||
    fail "$kind: pkg-config does not know tabrino-driver"
  unset PKG_CONFIG_PATH
  run_logged "$kind-pkg-config" c++ -std=c++20 -o "$scratch/$kind-loan" \
    "$copy/loan/main.cpp" "$copy/loan/loan_form.cpp" $flags
  expect_not_a_terminal "$scratch/$kind-loan"

  run_logged "$kind-virtual" c++ -std=c++20 -o "$scratch/$kind-virtual" "$scratch/virtual.cpp" \
    $virtual_flags
  "$scratch/$kind-virtual" || fail "$kind: the program on the in-memory back end failed"

  # The guide's programs and tests, from the installed headers and libraries alone.
  run_logged "$kind-guide" bash "$source/tests/guide_snippets_test.sh" c++ $driver_flags $flags
}

# expect_cxx20 COMPILE_COMMANDS FILE: FILE's compile line asks for C++20 (or later).
expect_cxx20() {
  local line
  line=$(python3 -c '
import json, sys
for entry in json.load(open(sys.argv[1])):
    if entry["file"].endswith(sys.argv[2]):
        print(entry["command"])
' "$1" "$2")
  [[ -n $line ]] || fail "$2 is not in $1"
  [[ $line =~ -std=(gnu|c)\+\+(2a|20|23|2b) ]] || fail "$2 is not compiled as C++20: $line"
}

# A program on the in-memory back end alone: text memory written and read back, a key pushed
# and read.
cat >"$scratch/virtual.cpp" <<'CPP'
#include <tabrino/pc.h>
#include <tabrino/virtual_machine.h>

int main() {
  tabrino::pc::Virtual_Machine machine;
  tabrino::pc::Install(machine);
  machine.Visible_Memory()[0] = {'A', 0x1E};
  machine.Push_Key('x');
  const bool read = tabrino::pc::The_Machine().Read_Key() == 'x';
  return read && machine.Cell_At(1, 1) == tabrino::pc::Cell{'A', 0x1E} ? 0 : 1;
}
CPP

run_logged install-static cmake --install "$build" --prefix "$scratch/static"
consume static "$scratch/static"

run_logged shared-configure cmake -S "$source" -B "$scratch/shared-build" -G Ninja \
  -DBUILD_SHARED_LIBS=ON -DBUILD_TESTING=OFF -DTABRINO_EXAMPLES=OFF -DCMAKE_BUILD_TYPE=Release
run_logged shared-build cmake --build "$scratch/shared-build" -j "$jobs"
run_logged install-shared cmake --install "$scratch/shared-build" --prefix "$scratch/shared"
ls "$scratch"/shared/lib*/libtabrino-forms.so.0 >/dev/null 2>&1 ||
  fail "no libtabrino-forms.so.0 in the shared install: $(ls "$scratch"/shared/lib*)"
# Only what the public headers declare is exported: no name of a library's inside.
if nm -DC --defined-only "$scratch"/shared/lib*/libtabrino-terminal.so.0 | grep -q 'Key_Decoder'; then
  fail "libtabrino-terminal.so exports its key decoder"
fi
export LD_LIBRARY_PATH
LD_LIBRARY_PATH=$(echo "$scratch"/shared/lib*)
consume shared "$scratch/shared"
echo "PASS (consumer)"
