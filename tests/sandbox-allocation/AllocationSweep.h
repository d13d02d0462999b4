#ifndef AllocationSweep_h
#define AllocationSweep_h

// The sweep of one host entry point under allocation failure: for k = 1, 2,
// ... the k-th allocation of the whole process from the call on fails, until
// the call completes with none failing. At each k the call must answer as
// its kind says, leave what the control surface shows as it was, and hold no
// reference; the last, undisturbed call must succeed.

#include "ZEPAllocationFailure.h"
#include "ZEPSandboxTest.h"

#include "ZEPCkeGlobalFunctions.h"
#include "ZEPFLPTracesStream.h"
#include "ZEPGlobalFunctions.h"
#include "ZEPICkeParm.h"
#include "ZEPIInstance.h"
#include "ZEPIList.h"
#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPIParmDictionary.h"
#include "ZEPITypeDictionary.h"
#include "ZEPKweInstanceExtensionAdapter.h"
#include "ZEPListValZEPIType_var.h"
#include "ZEPPLMClientCoreAttrCollection.h"
#include "ZEPPLMClientCoreAttrMgr.h"
#include "ZEPPLMClientCoreInformSEOnActionAdaptor.h"
#include "ZEPPLMClientCoreKeyRegistration.h"
#include "ZEPPLMCommonPrivateEventServices.h"
#include "ZEPString.h"
#include "ZEPTime.h"
#include "ZEPTrace.h"
#include "ZEPUnicodeString.h"

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace AllocationSweep {

// How an entry point answers when its own allocation fails.
enum class Answer {
  Code,         // E_OUTOFMEMORY, nothing changed
  Throws,       // no code to answer: std::bad_alloc passes on, nothing changed
  Bookkeeping,  // never throws and always takes effect: only its journal entry is lost, and counted
};

// What a row's call prepares, makes and hands back; fresh for every k.
struct Scratch {
  ZEPBaseUnknown* object = nullptr;  // counted when a row says so
  void* face = nullptr;
  ZEPIPLMClientCoreEntity* base = nullptr;
  std::unique_ptr<ZEPPLMClientCoreAttrMgr> manager;
  std::unique_ptr<ZEPPLMClientCoreAttrCollection> collection;
  std::unique_ptr<ZEPPLMCommonPrivateEventServices> events;
  std::unique_ptr<ZEPPLMClientCoreKeyRegistration> registration;
  std::unique_ptr<ZEPTrace> trace;
  ZEPIValue_var value;
  ZEPIList_var list;
  ZEPIInstance_var instance;
  ZEPICkeParm_var parm;
  ZEPIType_var type;
  ZEPIType_var found;
  ZEPICkeType_var answeredType;
  ZEPIParmDictionary_var parmDictionary;
  ZEPITypeDictionary_var typeDictionary;
  ZEPIValue_var item;
  ZEPIValue_var listValue;
  ZEPFLPTracesStream* stream = nullptr;
  // The arguments, made before the call: the sweep fails the host's
  // allocations, not its caller's.
  std::optional<ZEPString> name;
  ZEPUnicodeString text;
  ZEPUnicodeString key;
  ZEPUnicodeString replacement;
  std::optional<ZEPUnicodeString> copy;
  ZEPTime date;
  int size = -1;
};

struct Outcome {
  bool threw = false;
  long code = S_OK;
};

class Fixture;

struct EntryPoint {
  std::string name;
  Answer answer;
  long success;  // what the undisturbed call answers
  std::function<void(Fixture&, Scratch&)> prepare;
  // Runs while an allocation is armed to fail: it builds no text and makes
  // no assertion, only the call.
  std::function<long(Fixture&, Scratch&)> call;
  // Gives back what prepare and the call took; `tookEffect` tells whether
  // the call did its work.
  std::function<void(Fixture&, Scratch&, bool tookEffect)> cleanup;
  // What the control surface shows that this row alone changes (a key's
  // binding); empty for none.
  std::function<std::string(Fixture&, Scratch&)> observe = nullptr;
  // The preparation or the undisturbed call leaves a reference with the
  // sandbox (a value kept by the knowledge instance), which no cleanup can
  // give back: only what the failed call itself took is checked.
  bool keepsReference = false;
};

// A row shows as its name in the test's messages.
inline void PrintTo(EntryPoint const& row, std::ostream* out) {
  *out << row.name;
}

// A product object "Part" with attributes of each kind, its specialized
// entity and knowledge instance, a product key of the test's own, a
// discipline and a product type; trace lines are not echoed.
class Fixture : public ZEPSandboxTest {
 protected:
  Fixture();
  ~Fixture() override;

  // Everything the control surface shows, as text, one line per record.
  std::vector<std::string> Observe(EntryPoint const& row, Scratch& scratch) const;
  void Sweep(EntryPoint const& row);

 public:
  ZEPSandbox::ModelerKey product;
  ZEPBaseUnknown_var part;
  ZEPIPLMClientCoreSpecializedEntity* entity = nullptr;  // counted
  ZEPIInstance_var instance;
  ZEPKweInstanceExtensionAdapter* adapter = nullptr;          // an extension of `part`, not counted
  ZEPPLMClientCoreInformSEOnActionAdaptor* action = nullptr;  // likewise
};

}  // namespace AllocationSweep

#endif
