// The step guard of ZEPSandboxSteps.h and the callers' images that it and
// the misuse readers tell apart.

#include "ControlGuard.h"
#include "ZEPSandboxSteps.h"

#include <dlfcn.h>
#include <sys/auxv.h>

#include <atomic>
#include <mutex>
#include <new>

namespace ZEPSandboxControl {
namespace {

// Where the sandbox host's own code and data are loaded.
char const hostAnchor = 0;

// The mutex covers refused and unrecorded. The flag is atomic and stays outside it, so that a
// guarded call made while no step runs takes no lock.
struct Guard {
  std::atomic<bool> running{false};
  std::mutex mutex;
  std::vector<std::string> refused;
  long unrecorded = 0;  // refusals that could not be recorded for want of memory
};

Guard& TheGuard() {
  // Never destroyed: a module's static destructor may call at exit.
  static Guard* guard = new Guard();
  return *guard;
}

// The program: its program headers lie in its first loaded segment.
void const* ProgramImage() noexcept {
  static void const* const program = ImageOf(reinterpret_cast<void const*>(getauxval(AT_PHDR)));
  return program;
}

void const* HostImage() noexcept {
  static void const* const host = ImageOf(&hostAnchor);
  return host;
}

bool TrustedCaller(void const* returnAddress) noexcept {
  void const* const image = ImageOf(returnAddress);
  // The null test comes first because two failed lookups would otherwise compare equal and let
  // through code that no loaded object holds. The host's own image counts because Reset, for one,
  // calls other control functions, and those calls return into it.
  return image != nullptr && (image == ProgramImage() || image == HostImage());
}

std::string FileOf(void const* returnAddress) {
  Dl_info info;
  // The fields of info may be read only once dladdr has answered non-zero.
  if (dladdr(returnAddress, &info) == 0 || info.dli_fname == nullptr || *info.dli_fname == '\0') {
    return "code that no loaded object holds";
  }
  return info.dli_fname;
}

void Record(char const* call, void const* returnAddress) noexcept {
  Guard& guard = TheGuard();
  try {
    // Built before the lock is taken, so that the lookup and most of the allocation hold up no
    // other thread.
    std::string refusal =
        std::string("control call refused while a step runs: ") + call + " from " + FileOf(returnAddress);
    std::lock_guard<std::mutex> lock(guard.mutex);
    guard.refused.push_back(std::move(refusal));
  } catch (std::bad_alloc const&) {
    // The lock in the try block was released as the exception left it, so locking the same mutex
    // again cannot deadlock. Counting needs no memory.
    std::lock_guard<std::mutex> lock(guard.mutex);
    ++guard.unrecorded;
  }
}

}  // namespace

// The load address serves as the identity of a loaded object: two addresses in one library give
// the same base. Null means that no object holds the address.
void const* ImageOf(void const* address) noexcept {
  Dl_info info;
  if (address == nullptr || dladdr(address, &info) == 0) return nullptr;
  return info.dli_fbase;
}

bool Refused(char const* call, void const* returnAddress) noexcept {
  // The acquire pairs with the release in BeginStep: a thread that sees the step running also sees
  // the emptied list. Without a step the call ends here, before any address lookup.
  if (!TheGuard().running.load(std::memory_order_acquire)) return false;
  if (TrustedCaller(returnAddress)) return false;
  Record(call, returnAddress);
  return true;
}

bool Refused(std::string const& call, void const* returnAddress) noexcept {
  return Refused(call.c_str(), returnAddress);
}

}  // namespace ZEPSandboxControl

namespace ZEPSandbox {

void BeginStep() {
  using namespace ZEPSandboxControl;
  void const* const caller = __builtin_return_address(0);
  if (ImageOf(caller) != ProgramImage()) {
    // Called for its record alone; with no step running it records nothing, and BeginStep simply
    // has no effect.
    Refused("ZEPSandbox::BeginStep()", caller);
    return;
  }
  Guard& guard = TheGuard();
  {
    // Emptied before the flag goes up, so that no refusal of the new step is wiped.
    std::lock_guard<std::mutex> lock(guard.mutex);
    guard.refused.clear();
    guard.unrecorded = 0;
  }
  guard.running.store(true, std::memory_order_release);
}

std::vector<std::string> EndStep() {
  using namespace ZEPSandboxControl;
  void const* const caller = __builtin_return_address(0);
  if (ImageOf(caller) != ProgramImage()) {
    Refused("ZEPSandbox::EndStep()", caller);
    return {};
  }
  Guard& guard = TheGuard();
  guard.running.store(false, std::memory_order_release);
  std::lock_guard<std::mutex> lock(guard.mutex);
  std::vector<std::string> refused;
  refused.swap(guard.refused);
  // The count becomes one extra line at the end: two lost refusals add a line ending in "memory:
  // 2".
  if (guard.unrecorded != 0) {
    refused.push_back("control calls refused while a step runs and not recorded for want of memory: " +
                      std::to_string(guard.unrecorded));
    guard.unrecorded = 0;
  }
  return refused;
}

}  // namespace ZEPSandbox
