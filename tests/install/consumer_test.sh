# A program outside the tree builds against the installed forms engine: the tree installed into
# a scratch prefix, a copy of examples/ configured on its own with only CMAKE_PREFIX_PATH
# pointing there (find_package(Tabrino 0.2)), built, and its headless test run; then the loan
# program built from its sources with the pkg-config flags alone, and the guide's code blocks
# compiled (and its tests run) against the install. The same for a build of the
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
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release
  run_logged "$kind-build" cmake --build "$copy/build" -j "$jobs"
  run_logged "$kind-test" ctest --test-dir "$copy/build" --output-on-failure -L unit
  grep -q "tests passed" "$scratch/$kind-test.log" || fail "$kind: no test ran"
  expect_not_a_terminal "$copy/build/loan/tabrino-loan"

  local flags
  flags=$(PKG_CONFIG_PATH=$(echo "$prefix"/lib*/pkgconfig) pkg-config --cflags --libs tabrino-forms) ||
    fail "$kind: pkg-config does not know tabrino-forms"
  run_logged "$kind-pkg-config" c++ -std=c++20 -o "$scratch/$kind-loan" \
    "$copy/loan/main.cpp" "$copy/loan/loan_form.cpp" $flags
  expect_not_a_terminal "$scratch/$kind-loan"

  # The guide's programs and tests, from the installed headers and libraries alone.
  run_logged "$kind-guide" bash "$source/tests/guide_snippets_test.sh" c++ \
    -L"$(echo "$prefix"/lib*)" -ltabrino-driver -ltabrino-virtual $flags
}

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
