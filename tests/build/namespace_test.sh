# Every symbol that the libraries define is in namespace tabrino (or is the compiler's or the
# standard library's): a library can be linked into any program without a clash of names.
#   bash namespace_test.sh LIBRARY.a...
set -euo pipefail
status=0
for library in "$@"; do
  # Mangled names: ours carry the namespace as "7tabrino"; what the standard library's
  # templates put here names std (St, Sa, Ss) or __gnu_cxx first, after the prefix of a type's
  # tables (TI, TS, TV), a guard (GV) or a local static (Z), and the qualifiers of a member (K
  # const, R and O the reference kinds); type tables of pointer and function types (TIP, TSP,
  # TIF, TSF) are the compiler's; the rest are local labels and compiler tables.
  outside=$(nm --defined-only "$library" | awk 'NF == 3 { print $3 }' |
    grep -v -E -e 7tabrino -e '^_Z(TI|TS|TV|GV|Z)?N?[KRO]*(St|Sa|Ss|9__gnu_cxx)' -e '^_ZT[IS][PF]' \
      -e '^\.L' -e '^CSWTCH\.' -e '^DW\.ref\.' -e '^_GLOBAL__sub_I_' -e '^__clang_call_terminate$' |
    sort -u || true)
  if [[ -n $outside ]]; then
    echo "FAIL (namespace): $(basename "$library") defines symbols outside namespace tabrino:" >&2
    c++filt <<<"$outside" | sed 's/^/  /' >&2
    status=1
  fi
done
((status == 0)) && echo "PASS (namespace): $# libraries"
exit $status
