# With BUILD_TESTING off the program configures and builds where neither GoogleTest nor
# libvterm nor Google Benchmark can be found, and the build folder holds no test. With the C++
# run time as shared libraries its Debian package still names what it loads.
#   bash program_only_test.sh SOURCE_DIR
set -euo pipefail
source=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tabrino-program-only.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL (program only): $*" >&2
  exit 1
}

# pkg-config finds ncursesw alone; CMake finds no GoogleTest or Google Benchmark.
mkdir "$scratch/pkgconfig"
ln -s "$(pkg-config --variable=pcfiledir ncursesw)/ncursesw.pc" "$scratch/pkgconfig/"
configure() {
  PKG_CONFIG_LIBDIR=$scratch/pkgconfig PKG_CONFIG_PATH= cmake -S "$source" -B "$scratch/$1" \
    -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON "${@:2}" >"$scratch/$1.log" 2>&1
}

# The control: with the tests on, the same configuration must fail for want of them.
if configure with_tests -DBUILD_TESTING=ON; then
  fail "configured with the tests on, although GoogleTest and libvterm were hidden"
fi
grep -q "The tests need GoogleTest and libvterm" "$scratch/with_tests.log" ||
  fail "the tests' missing dependencies were not named: $(cat "$scratch/with_tests.log")"

configure program -DBUILD_TESTING=OFF -DTABRINO_STATIC_CXX_RUNTIME=OFF ||
  fail "configure: $(cat "$scratch/program.log")"
cmake --build "$scratch/program" -j 4 >"$scratch/build.log" 2>&1 ||
  fail "build: $(tail -20 "$scratch/build.log")"
rc=0
"$scratch/program/tabrino" </dev/null >/dev/null 2>"$scratch/err" || rc=$?
[[ $rc == 1 ]] && grep -q 'not a terminal' "$scratch/err" ||
  fail "the program did not run as expected (exit $rc: $(cat "$scratch/err"))"
[[ -z $(ctest --test-dir "$scratch/program" -N | grep 'Test *#') ]] ||
  fail "tests in a build without them: $(ctest --test-dir "$scratch/program" -N)"

rc=0
bash "$(dirname "$0")/../install/package_test.sh" "$scratch/program" >/dev/null || rc=$?
((rc == 0 || rc == 77)) || fail "the package of the program without its tests"
echo "PASS (program only)"
