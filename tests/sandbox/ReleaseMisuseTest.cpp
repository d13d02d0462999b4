// Releases that give up a reference their caller never took: refused,
// recorded with the object, and never a destruction too early or twice; and
// the quarantine that keeps a destroyed object's memory for the Release that
// comes too late.

#include "ZEPSandboxTest.h"

#include "ZEPBaseUnknown.h"
#include "ZEPCkeGlobalFunctions.h"
#include "ZEPGlobalFunctions.h"
#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPIParmDictionary.h"
#include "ZEPITypeDictionary.h"
#include "ZEPVar.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ZEP_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEP_TEST_ASAN 1
#endif
#endif
#ifdef ZEP_TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Counts its destructions, so that one too early or a second one shows.
class Counted : public ZEPBaseUnknown {
 public:
  Counted() = default;
  explicit Counted(int* destroyed) : _destroyed(destroyed) {}
  ~Counted() override {
    if (_destroyed != nullptr) ++*_destroyed;
  }
  void Watch(int* destroyed) { _destroyed = destroyed; }

 private:
  int* _destroyed = nullptr;
};

// Data behind its ZEPBaseUnknown part, which the quarantine poisons.
class WithPayload : public ZEPBaseUnknown {
 public:
  std::uint64_t payload[8] = {1, 2, 3, 4, 5, 6, 7, 8};
};

constexpr char kComponentHolds[] = " (released once too often: the reference left is its component's)";
constexpr char kHostHolds[] =
    " (released once too often: the references left are the sandbox's own and those the loaded library keeps)";
constexpr char kDestroyed[] = " (released after it was destroyed)";

class ReleaseMisuseTest : public ZEPSandboxTest {
 protected:
  ReleaseMisuseTest() { ZEPSandbox::DefineLateType("Part", {}); }
};

// Each Release that would give up a reference its caller does not have is
// refused: it answers 0, destroys nothing, leaves the count as it was and is
// recorded once, naming the object and why; the releases before it, which
// gave up references someone had taken, go through.
TEST_F(ReleaseMisuseTest, ReleasesOfReferencesNeverTakenAreRefusedAndRecorded) {
  struct Case {
    char const* what;
    // Makes the object, gives up what the caller may and answers the object,
    // which then holds only references its caller does not have, and the
    // record its next Release must leave.
    std::function<ZEPBaseUnknown*(std::string& oRecord)> make;
    unsigned long countLeft;  // 0: destroyed, not to be counted
  };
  int destroyed = 0;
  int extensionDestroyed = 0;
  Case const cases[] = {
      {"an extension released once more than taken, through its face",
       [&](std::string& record) {
         ZEPBaseUnknown_var part = ZEPSandbox::CreateComponent("Part", {ZEPSandbox::MakeExtension<Counted>("Probe")});
         auto* probe = static_cast<Counted*>(ZEPSandbox::FindExtension(part, "Probe"));
         probe->Watch(&extensionDestroyed);
         probe->AddRef();
         EXPECT_EQ(1u, probe->Release());
         record = ZEPSandbox::LabelOf(probe) + kComponentHolds;
         return probe;
       },
       1},
      {"a host face of the component, asked for and released twice",
       [&](std::string& record) {
         ZEPBaseUnknown_var part = ZEPSandbox::CreateComponent("Part", {});
         void* face = nullptr;
         EXPECT_HR(S_OK, part->QueryInterface(IID_ZEPIPLMClientCoreSpecializedEntity, &face));
         auto* entity = static_cast<ZEPIPLMClientCoreSpecializedEntity*>(face);
         EXPECT_EQ(1u, entity->Release());
         record = ZEPSandbox::LabelOf(entity) + kComponentHolds;
         return entity;
       },
       1},
      {"the implementation, once its handle's reference was taken away",
       [&](std::string& record) {
         ZEPBaseUnknown_var part = ZEPSandbox::CreateComponent("Part", {});
         ZEPBaseUnknown* implementation = part.Get();
         EXPECT_EQ(1u, implementation->Release());  // the handle's, given up by another
         part.Detach();
         record = ZEPSandbox::LabelOf(implementation) + kComponentHolds;
         return implementation;
       },
       1},
      {"a dictionary, below the sandbox's own reference",
       [&](std::string& record) {
         ZEPIParmDictionary_var dictionary = ZEPCkeGlobalFunctions::GetParmDictionary();
         ZEPIParmDictionary* held = dictionary.Detach();
         held->Release();
         record = ZEPSandbox::LabelOf(held) + kHostHolds;
         return held;
       },
       1},
      {"the type dictionary, likewise",
       [&](std::string& record) {
         ZEPITypeDictionary* held = ZEPGlobalFunctions::GetTypeDictionary().Detach();
         held->Release();
         record = ZEPSandbox::LabelOf(held) + kHostHolds;
         return held;
       },
       1},
      {"an object whose last reference went",
       [&](std::string& record) {
         ZEPBaseUnknown* object = new Counted(&destroyed);
         record = ZEPSandbox::LabelOf(object) + kDestroyed;
         EXPECT_EQ(0u, object->Release());
         EXPECT_EQ(1, destroyed);
         return object;
       },
       0},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.what);
    destroyed = 0;
    std::string record;
    ZEPBaseUnknown* object = row.make(record);
    ASSERT_TRUE(ZEPSandbox::ReleaseFaults().empty());
    int const destroyedBefore = destroyed;

    EXPECT_EQ(0u, object->Release());

    EXPECT_EQ(std::vector<std::string>{record}, ZEPSandbox::ReleaseFaults());
    EXPECT_EQ(destroyedBefore, destroyed);
    if (row.countLeft != 0) {
      EXPECT_EQ(row.countLeft + 1, object->AddRef());
      EXPECT_EQ(row.countLeft, object->Release());
    }
  }
  // The components' members kept their registry's reference throughout:
  // each goes once, with its component, and no Release of it is refused.
  EXPECT_EQ(0, extensionDestroyed);
  ZEPSandbox::Reset();
  EXPECT_EQ(1, extensionDestroyed);
  EXPECT_TRUE(ZEPSandbox::ReleaseFaults().empty());
}

}  // namespace

namespace {

// A destroyed object's memory stays the sandbox's until the next Reset: its
// ZEPBaseUnknown part, label included, answers a Release that comes too
// late, and the rest is poisoned (filled with 0xDD where no address
// sanitizer poisons it), so that a module reading it is caught rather than
// handed what the object held.
TEST_F(ReleaseMisuseTest, DestroyedObjectsStayPoisonedInQuarantine) {
  auto* object = new WithPayload;
  std::string const label = ZEPSandbox::LabelOf(object);
  unsigned char const* payload = reinterpret_cast<unsigned char const*>(object->payload);
  std::size_t const payloadSize = sizeof object->payload;
  ZEPBaseUnknown* base = object;

  EXPECT_EQ(0u, base->Release());

#ifdef ZEP_TEST_ASAN
  EXPECT_EQ(0, __asan_address_is_poisoned(base));
  EXPECT_NE(0, __asan_address_is_poisoned(payload));
  EXPECT_NE(0, __asan_address_is_poisoned(payload + payloadSize - 1));
#else
  for (std::size_t i = 0; i < payloadSize; ++i) EXPECT_EQ(0xDD, payload[i]) << "byte " << i;
#endif
  EXPECT_EQ(label, ZEPSandbox::LabelOf(base));
  EXPECT_EQ(0u, base->Release());
  EXPECT_EQ(0u, base->Release());
  EXPECT_EQ((std::vector<std::string>{label + kDestroyed, label + kDestroyed}), ZEPSandbox::ReleaseFaults());
}

}  // namespace
