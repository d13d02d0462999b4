#ifndef ZEPAllocationFailure_h
#define ZEPAllocationFailure_h

#include <cstddef>

// Fails one allocation of the whole process on purpose: the test program
// that links ZEPAllocationFailure replaces every form of operator new, so
// the library's allocations, the host's and the test's own all count.
//
// Armed with k, the k-th operator new from then on (counted on every thread)
// fails as the standard says it must: std::bad_alloc from the throwing
// forms, null from the nothrow forms. Only that one fails; the count goes on,
// so a sweep tells from AllocationsSinceArmed() whether the k-th was ever
// reached.
namespace ZEPAllocationFailure {

// Arms the failure of the `k`-th allocation from now (k >= 1) and restarts
// the count.
void FailAllocation(long k);

// Fails every allocation of at least `bytes` from now on, until Disarm: a
// way to reach one large allocation (a collection grown past a size) without
// counting the small ones before it.
void FailAllocationsOfAtLeast(std::size_t bytes);

// No allocation fails from now on; the count goes on.
void Disarm();

// Allocations made since the last FailAllocation, the failed one included.
long AllocationsSinceArmed();

// Whether the armed allocation was reached and failed.
bool Fired();

// Whether the program's allocations go through this replacement at all.
// Under valgrind they do not (its memcheck puts an operator new of its own
// in front of the program's), so nothing fails and a sweep would check
// nothing: a test that needs a failure skips then, saying kNotInEffect.
bool InEffect();
constexpr char kNotInEffect[] =
    "allocations do not go through the test program's operator new here (valgrind replaces it): no allocation "
    "can be made to fail";

// Arms on construction, disarms when it goes, whatever the test does between.
class Scope {
 public:
  explicit Scope(long k) { FailAllocation(k); }
  ~Scope() { Disarm(); }
  Scope(Scope const&) = delete;
  Scope& operator=(Scope const&) = delete;
};

}  // namespace ZEPAllocationFailure

#endif
