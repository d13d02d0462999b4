#!/bin/sh
# Checks the adaptor library's dynamic symbols: nothing pins it in the process
# after dlclose (no STB_GNU_UNIQUE symbol, no nodelete flag, no thread_local
# with a destructor), the marker and the product modeler key are exported
# under their names, and the module-internal objects are not.
#
#   ZEPCheckLibraryExports.sh <path of libZEPPrdPccAdaptors.so>
set -u

library="${1:?usage: $0 <library>}"
status=0

fail() {
  echo "FAIL: $*" >&2
  status=1
}

[ -r "$library" ] || { echo "FAIL: cannot read $library" >&2; exit 1; }

symbols=$(readelf --dyn-syms -W "$library") || { echo "FAIL: readelf --dyn-syms failed" >&2; exit 1; }
unique=$(printf '%s\n' "$symbols" | awk '$5 == "UNIQUE"')
[ -z "$unique" ] || fail "STB_GNU_UNIQUE symbols pin the library at dlclose:
$unique"

dynamic=$(readelf -d -W "$library") || { echo "FAIL: readelf -d failed" >&2; exit 1; }
printf '%s\n' "$dynamic" | grep -q 'NODELETE' && fail "the library is marked nodelete"

defined=$(nm -D --defined-only "$library") || { echo "FAIL: nm -D failed" >&2; exit 1; }
undefined=$(nm -D --undefined-only "$library")

printf '%s\n' "$undefined" | grep -q '__cxa_thread_atexit' &&
  fail "a thread_local with a destructor registers with the thread's exit list"

expect_exported() {  # kind letters, symbol
  printf '%s\n' "$defined" | awk -v kinds="$1" -v name="$2" \
    '$3 == name && index(kinds, $2) { found = 1 } END { exit !found }' ||
    fail "$2 is not exported as one of [$1]"
}
expect_exported T TARVEK_MOZ2_INTERNAL_ZEPPrdPccAdaptors
expect_exported BD _ZN31ZEPPsiPrdModelerKeyRegistration13PrdModelerKeyE
expect_exported T _ZN17ZEPPsiPCCServices13GetBaseEntityERK6ZEPVarI14ZEPBaseUnknownERP23ZEPIPLMClientCoreEntity

printf '%s\n' "$defined" | grep -q 'ZEPPsiPCCServicesGetBaseEntityName' &&
  fail "the method-name string is module-internal but exported"

[ "$status" -eq 0 ] && echo "ok: $library"
exit "$status"
