/*
 * Supports interface handles: ends the process when an empty one is dereferenced, and compares
 * objects by identity.
 */
#include "ZEPVar.h"

#include "ZEPBaseUnknownAccess.h"

#include <cstdio>
#include <cstdlib>

void ZEPRaiseNullHandleError(char const* interfaceName) {
  std::fprintf(stderr, "ZEPRaiseNullHandleError: an empty %s handle was dereferenced\n",
               interfaceName != nullptr ? interfaceName : "unknown interface");
  std::fflush(stderr);
  std::abort();
}

int ZEPDesignateSameObject(ZEPBaseUnknown const* left, ZEPBaseUnknown const* right) {
  // Two nulls count as the same object.
  if (left == nullptr || right == nullptr) return left == right ? 1 : 0;
  // Different pointers match when they share an implementation.
  return ZEPBaseUnknownAccess::Implementation(left) == ZEPBaseUnknownAccess::Implementation(right) ? 1 : 0;
}
