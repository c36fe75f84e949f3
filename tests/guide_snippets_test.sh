#!/usr/bin/env bash
# Compiles every ```cpp block of doc/forms.md, so that the guide's code stays true to the library.
#
# Usage: guide_snippets_test.sh COMPILER [FLAGS AND LIBRARIES...]
#   The flags (-I..., -D...) and the library files or -l options are passed to every compile and
#   link, in the order given, after the snippet's source file.
#
# A block's first line says how it is built:
#   // fragment      statements: placed in a function body after the public includes and
#                    `using namespace tabrino;`, then compiled and linked
#   // declarations  file-scope code: placed after the same includes, then compiled and linked
#   // test: ...     a whole program that is compiled, linked and run; it must exit with 0
#   // file: NAME    a file that the blocks after it include as "NAME"; built with them
#   anything else    a whole program, compiled and linked as it stands
# GUIDE=FILE reads another file in place of doc/forms.md.
set -euo pipefail

if [[ $# -lt 1 ]]; then
  echo "usage: $0 COMPILER [FLAGS AND LIBRARIES...]" >&2
  exit 2
fi
compiler=$1
shift
build_args=("$@")

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
guide=${GUIDE:-$here/../doc/forms.md}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

warnings=(-std=c++20 -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Werror)

# The includes a fragment or a declarations block starts from.
prelude() {
  cat <<'EOF'
#include <cstdint>
#include <cstdio>
#include <string>

#include <tabrino/form_object.h>
#include <tabrino/forms.h>
#include <tabrino/keys.h>
#include <tabrino/pc.h>
#include <tabrino/screen.h>
#include <tabrino/windows.h>
#include <tabrino/cp437.h>
#include <tabrino/terminal_machine.h>
#include <tabrino/virtual_machine.h>

using namespace tabrino;
EOF
}

# Splits the guide into block_N.txt files and prints how many there are.
extract_blocks() {
  awk -v dir="$work" '
    /^```cpp[[:space:]]*$/ { inside = 1; n++; file = sprintf("%s/block_%02d.txt", dir, n); next }
    /^```/ && inside { inside = 0; close(file); next }
    inside { print > file }
    END { print n + 0 }
  ' "$guide"
}

# Writes the source of one block to stdout, by the kind its first line names.
source_of() {
  local block=$1 first
  first=$(head -n 1 "$block")
  case $first in
    "// fragment"*)
      prelude
      echo "void Guide_Snippet() {"
      cat "$block"
      echo "}"
      echo "int main() { return 0; }"
      ;;
    "// declarations"*)
      prelude
      cat "$block"
      echo "int main() { return 0; }"
      ;;
    *) cat "$block" ;;
  esac
}

count=$(extract_blocks)
if [[ $count -eq 0 ]]; then
  echo "FAIL: no cpp blocks in $guide" >&2
  exit 1
fi

failed=0
for ((n = 1; n <= count; n++)); do
  block=$(printf '%s/block_%02d.txt' "$work" "$n")
  name=$(printf 'snippet_%02d' "$n")
  if [[ $(head -n 1 "$block") == "// file: "* ]]; then
    file=$(head -n 1 "$block")
    cp "$block" "$work/${file#// file: }"
    echo "ok: block $n ($file) kept for the blocks after it"
    continue
  fi
  source_of "$block" >"$work/$name.cpp"
  if ! "$compiler" "${warnings[@]}" "$work/$name.cpp" -o "$work/$name" "${build_args[@]}" \
    2>"$work/$name.log"; then
    echo "FAIL: block $n ($(head -n 1 "$block")) does not build:" >&2
    cat "$work/$name.log" >&2
    failed=1
    continue
  fi
  if [[ $(head -n 1 "$block") == "// test:"* ]] && ! "$work/$name" >"$work/$name.out" 2>&1; then
    echo "FAIL: block $n ($(head -n 1 "$block")) exits with an error:" >&2
    cat "$work/$name.out" >&2
    failed=1
    continue
  fi
  echo "ok: block $n ($(head -n 1 "$block"))"
done

if [[ $failed -ne 0 ]]; then exit 1; fi
echo "all $count blocks of $(basename "$guide") build"
