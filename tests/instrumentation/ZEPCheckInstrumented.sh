#!/bin/sh
# Checks that a shared library was compiled with the given instrumentation,
# from the runtime calls it imports: a sanitizer build whose library lacks
# them would run the suites over code that no check sees.
#
#   ZEPCheckInstrumented.sh <path of a shared library> <kind>...
#
# Kinds: address (AddressSanitizer's access checks and UndefinedBehavior-
# Sanitizer's checks of the kind that stop the program), thread
# (ThreadSanitizer's access checks), fuzzer (libFuzzer's coverage counters).
set -u

library="${1:?usage: $0 <library> <kind>...}"
shift
[ $# -gt 0 ] || { echo "usage: $0 <library> <kind>..." >&2; exit 2; }
[ -r "$library" ] || { echo "FAIL: cannot read $library" >&2; exit 1; }

imports=$(nm -D --undefined-only "$library" | awk '{ print $NF }' | sed 's/@.*//') ||
  { echo "FAIL: nm -D failed on $library" >&2; exit 1; }

failed=0
# needs KIND WHAT PATTERN: some import matches PATTERN.
needs() {
  if printf '%s\n' "$imports" | grep -qE "$3"; then
    echo "ok: $library has $2 ($(printf '%s\n' "$imports" | grep -cE "$3") imports)"
  else
    echo "FAIL: $library lacks the $1 instrumentation: no $2 (no import matches $3)"
    failed=1
  fi
}

for kind in "$@"; do
  case "$kind" in
    address)
      # Not the access reports: clang links a part of the runtime that
      # imports them into every shared library. The set-up of an
      # instrumented file's checks is made by the compiler alone.
      needs address "AddressSanitizer's set-up of instrumented code" '^__asan_version_mismatch_check_v[0-9]+$'
      needs address "UndefinedBehaviorSanitizer checks that stop the program" '^__ubsan_handle_[a-z_]+_abort$'
      ;;
    thread)
      needs thread "ThreadSanitizer access checks" '^__tsan_(unaligned_)?(read|write)[0-9]+$'
      needs thread "ThreadSanitizer function entries" '^__tsan_func_entry$'
      ;;
    fuzzer)
      needs fuzzer "libFuzzer coverage counters" '^__sanitizer_cov_(8bit_counters|pcs|trace_pc_guard)_init$'
      ;;
    *)
      echo "usage: unknown kind $kind (address, thread or fuzzer)" >&2
      exit 2
      ;;
  esac
done
exit "$failed"
