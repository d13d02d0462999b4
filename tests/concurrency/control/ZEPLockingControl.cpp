// The lock check's control: a library that takes a lock of its own, which
// the check must refuse.

#include <mutex>

namespace {

std::mutex counterMutex;
int counter = 0;

}  // namespace

__attribute__((visibility("default"))) int ZEPLockingControlNext() {
  std::lock_guard<std::mutex> lock(counterMutex);
  return ++counter;
}
