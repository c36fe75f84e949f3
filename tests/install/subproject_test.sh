# The tree used inside another project (add_subdirectory, as FetchContent does it): the host's
# own target links Tabrino::forms and Tabrino::driver and nothing else, on a compiler told to
# default to C++17, without a language standard of its own; it builds and its test passes. The
# tree adds no tests, no test targets and no packaging to the host, leaves the host's build type
# and compile_commands.json as the host chose, and puts no warning flags on the host's target.
#   bash subproject_test.sh SOURCE_DIR
set -euo pipefail
source=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tabrino-subproject.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL (subproject): $*" >&2
  exit 1
}

mkdir "$scratch/host"
cat >"$scratch/host/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(host LANGUAGES CXX)
include(CTest)
add_subdirectory("$source" tabrino)
add_executable(host host.cpp)
target_link_libraries(host PRIVATE Tabrino::forms Tabrino::driver)
add_test(NAME host.form COMMAND host)
CMAKE
cat >"$scratch/host/host.cpp" <<'CPP'
#include <tabrino/forms.h>
#include <tabrino/test_driver.h>

using namespace tabrino;

std::int16_t Copies = 1;

void Copies_Form() {
  Create_Fields(1);
  Add_Field(1, 0, 0, 0, 0, 10, 5);
  Bind_Int_Field(1, Copies, "", 1, 99);
  Run_Form(1);
  Dispose_fields();
}

int main() {
  Test_Driver driver;
  driver.Press("Backspace").Type("12").Press("F10");
  const Run_Outcome end = driver.Run(Copies_Form);
  return end.How == Run_Outcome::Returned && Copies == 12 ? 0 : 1;
}
CPP

build=$scratch/build
cmake -S "$scratch/host" -B "$build" -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  -DCMAKE_CXX_FLAGS=-std=gnu++17 >"$scratch/configure.log" 2>&1 ||
  fail "configure: $(tail -30 "$scratch/configure.log")"
cmake --build "$build" -j 4 >"$scratch/build.log" 2>&1 || fail "build: $(tail -30 "$scratch/build.log")"
ctest --test-dir "$build" --output-on-failure >"$scratch/test.log" 2>&1 ||
  fail "the host's test: $(cat "$scratch/test.log")"

# Only the host's own test, and no test program of the tree's among the targets.
listed=$(ctest --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: *//p')
[[ $listed == host.form ]] || fail "tests other than the host's: $listed"
targets=$(cmake --build "$build" --target help)
for target in text_tests forms_tests app_tests loan_test loan_driver_test form_misuse; do
  ! grep -q "^$target:" <<<"$targets" || fail "the tree added its test target $target"
done
[[ ! -e $build/CPackConfig.cmake ]] || fail "the tree set up packaging for the host"
grep -q '^CMAKE_BUILD_TYPE:STRING=$' "$build/CMakeCache.txt" ||
  fail "the host's build type was changed: $(grep '^CMAKE_BUILD_TYPE' "$build/CMakeCache.txt")"

# The host's compile line: raised to C++20 by the package, with the host's flags alone.
line=$(python3 -c '
import json, sys
for entry in json.load(open(sys.argv[1])):
    if entry["file"].endswith("host/host.cpp"):
        print(entry["command"])
' "$build/compile_commands.json")
[[ -n $line ]] || fail "host.cpp is not in compile_commands.json"
[[ $line =~ -std=(gnu|c)\+\+(2a|20|23|2b) ]] || fail "the host is not compiled as C++20: $line"
for flag in -Wall -Wextra -Wconversion -Werror -O2 -g; do
  [[ " $line " != *" $flag "* ]] || fail "the host's compile line carries $flag: $line"
done
echo "PASS (subproject)"
