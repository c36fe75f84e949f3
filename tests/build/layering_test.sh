# The build keeps the layers one-way: a library sees only the headers of the libraries it links.
# Each upward probe includes a header of a higher layer into a target that links only a lower
# one and must fail to compile for want of that header; each control includes the same header
# with its own library linked and must compile.
#   bash layering_test.sh BUILD_DIR
set -euo pipefail
build=$1
log=$(mktemp)
trap 'rm -f "$log"' EXIT

fail() {
  echo "FAIL (layering): $*" >&2
  exit 1
}

# target header: what the probe target includes (as in tests/CMakeLists.txt).
while read -r target header; do
  if [[ $target == upward_* ]]; then
    if cmake --build "$build" --target "layering_$target" >"$log" 2>&1; then
      fail "layering_$target compiled: $header is seen from a lower layer"
    fi
    grep -q "$header" "$log" || fail "layering_$target failed for another reason: $(tail -5 "$log")"
  else
    cmake --build "$build" --target "layering_$target" >"$log" 2>&1 ||
      fail "the control layering_$target did not compile: $(tail -5 "$log")"
  fi
done < "$build/layering_probes.txt"
echo "PASS (layering)"
