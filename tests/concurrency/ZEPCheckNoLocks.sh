#!/bin/sh
# Checks that a library takes no lock of its own: among the functions it
# imports there is no mutex, read-write lock, spin lock, condition variable,
# semaphore, barrier, once-flag or futex call. The one-time creation of its
# function-local statics (__cxa_guard_acquire) is the platform's and allowed.
#
#   ZEPCheckNoLocks.sh <path of a shared library>
set -u

library="${1:?usage: $0 <library>}"
[ -r "$library" ] || { echo "FAIL: cannot read $library" >&2; exit 1; }

imports=$(nm -D --undefined-only "$library") || { echo "FAIL: nm -D failed on $library" >&2; exit 1; }
locks=$(printf '%s\n' "$imports" | awk '{ print $NF }' | sed 's/@.*//' |
  grep -E '^(pthread_(mutex|rwlock|spin|cond|barrier|once)|sem_|mtx_|cnd_|call_once)|__once_proxy|futex|condition_variable|_ZNSt[0-9]+(recursive_|timed_|recursive_timed_|shared_|shared_timed_)?mutex')

if [ -n "$locks" ]; then
  echo "FAIL: $library imports lock functions: $(printf '%s\n' "$locks" | tr '\n' ' ')"
  exit 1
fi
echo "ok: $library imports no lock function"
