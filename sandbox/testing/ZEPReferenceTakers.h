#ifndef ZEPReferenceTakers_h
#define ZEPReferenceTakers_h

// The kit's reading of which journal entries took the references that the
// ledger finds not given back. Private to the kit.

#include "ZEPSandbox.h"

#include <optional>
#include <string>
#include <vector>

namespace ZEPSandboxTesting {
namespace internal {

// The journal and the objects alive while the objects a check reads still
// live: read before the sandbox is reset, named once the ledger is read.
struct ReferenceHistory {
  std::vector<ZEPSandbox::JournalEntry> journal;
  std::vector<ZEPSandbox::HeldReference> live;
  // The objects alive once the sandbox was reset after the reading, when it
  // was: what the reset gave back was the sandbox's own.
  std::optional<std::vector<ZEPSandbox::HeldReference>> liveAfterReset;
  std::vector<std::string> labels;  // every label the reading saw
};

ReferenceHistory ReadReferenceHistory();
void NoteReset(ReferenceHistory& history);

// The ledger's line for `held` ("references not given back: Part#3 1"),
// followed by the journal entries that took those references, each with its
// position in the journal:
//   "  taken by journal entry 2: ZEPBaseUnknown::QueryInterface Part#3 ZEPIInstance -> S_OK 0x00000000 success"
// An entry is named when the object's count never fell below its reference
// after it. References are alike, so when more entries than references
// qualify, those that scoped handles would have left open are named, and
// the others listed after "or, as references are alike, by one of these
// journal entries:". References that no entry shows taken are counted as
// such. For references given back too often, the Releases that found none
// of the journal's references to give back.
std::string DescribeUnbalanced(ZEPSandbox::HeldReference const& held, ReferenceHistory const& history);

}  // namespace internal
}  // namespace ZEPSandboxTesting

#endif
