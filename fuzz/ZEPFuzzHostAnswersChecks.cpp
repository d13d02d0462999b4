// What each call of the host-answers target must do with the host's answers,
// read from the journal: the result, the out-value, the writes, the events,
// the trace lines, the host calls in order and the references.

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPFuzzCheck.h"
#include "ZEPFuzzHostAnswers.h"
#include "ZEPGlobalFunctions.h"
#include "ZEPIPLMClientCoreEntity.h"
#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPITypeDictionary.h"
#include "ZEPListValZEPBoolean.h"
#include "ZEPListValZEPIType_var.h"
#include "ZEPListValZEPUnicodeString.h"
#include "ZEPPrdInstanceExtensionAdapter.h"
#include "ZEPPrdPLMClientCoreInformSEOnActionAdaptor.h"
#include "ZEPPsiPCCServices.h"
#include "ZEPRawColldouble.h"
#include "ZEPRawCollint.h"
#include "ZEPString.h"
#include "ZEPTime.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace ZEPFuzz {
namespace {

using Values = std::vector<ZEPSandbox::AttributeScalar>;
using Adaptor = ZEPEPsiModelAttributesPsiAdaptor2;
using Operations = std::vector<std::string>;

// Check registers the three extensions under these names and finds them again by the same names.
// The event of a typed write must also carry the first one, after the part's label and a slash.
char const kModelAttributes[] = "ZEPEPsiModelAttributesPsiAdaptor2";
char const kInstanceExtension[] = "ZEPPrdInstanceExtensionAdapter";
char const kActions[] = "ZEPPrdPLMClientCoreInformSEOnActionAdaptor";
// The operation names must match the journal's spelling. Those that can also be faulted, such as
// this one, must match the spelling the faults are drawn with too, because Done takes a name it
// does not find in the plan as an operation that ran without a fault.
char const kQuery[] = "ZEPBaseUnknown::QueryInterface";
char const kRelease[] = "ZEPBaseUnknown::Release";
char const kManager[] = "ZEPPLMClientCoreAttrMgr::ZEPPLMClientCoreAttrMgr";
char const kManagerGone[] = "ZEPPLMClientCoreAttrMgr::~ZEPPLMClientCoreAttrMgr";
char const kClientCoreBaseEntity[] = "ZEPIPLMClientCoreSpecializedEntity::GetBaseEntity";
char const kEventService[] = "ZEPPLMCommonPrivateEventServices::ZEPPLMCommonPrivateEventServices";
char const kLog[] = "ZEPPLMCommonPrivateEventServices::LogPLMEvent";
char const kEventServiceGone[] = "ZEPPLMCommonPrivateEventServices::~ZEPPLMCommonPrivateEventServices";
char const kFindType[] = "ZEPITypeDictionary::FindTypeByName";
char const kTypeDictionary[] = "ZEPGlobalFunctions::GetTypeDictionary";
char const kGetImpl[] = "ZEPBaseUnknown::GetImpl";
char const kIsA[] = "ZEPBaseUnknown::IsA";
char const kTraError[] = "ZEPFLPAbstractTracesServices::TraError";
char const kBeforeDelete[] = "ZEPPLMClientCoreInformSEOnActionAdaptor::BeforeDelete";
// The heading expected over each trace line of the base-entity service. The two texts below are
// compared whole, so a changed wording in the service has to be changed here too.
char const kMethod[] = "ZEPPsiPCCServices::GetBaseEntity";
char const kQueryFailed[] = "QueryInterface on ZEPIPLMClientCoreSpecializedEntity has Failed";
char const kClientCoreFailed[] = "GetBaseEntity has Failed";

// The handle keeps the object alive. The three pointers are borrowed from its extensions and are
// not released here, so they may be used only while the handle is set; Check clears all of them
// together.
struct Part {
  ZEPBaseUnknown_var object;
  std::string label;
  Adaptor* attributes = nullptr;
  ZEPPrdInstanceExtensionAdapter* instance = nullptr;
  ZEPPrdPLMClientCoreInformSEOnActionAdaptor* actions = nullptr;
};

// What the call did, read after it.
struct Seen {
  HRESULT hr = S_OK;
  // Taken over before any check runs, so that host calls made by the checks themselves do not
  // count as the call's.
  Journal journal;
};

// Answers the first matching entry, or null. The pointer leads into the journal passed in and
// lasts only as long as that, so callers pass the one kept in Seen.
ZEPSandbox::JournalEntry const* Find(Journal const& journal, char const* operation) {
  for (ZEPSandbox::JournalEntry const& entry : journal) {
    if (entry.operation == operation) return &entry;
  }
  return nullptr;
}

// The host calls without references (but the entity's release), strings and
// the trace stream's parts.
Operations OperationsOf(Journal const& journal) {
  Operations operations;
  for (ZEPSandbox::JournalEntry const* step : Steps(journal)) {
    // A search for the last match starting no later than position 0 can only match at the very
    // front, so this is a test for the prefix; a name that merely contains it stays.
    if (step->operation.rfind("ZEPFLPTracesStream::", 0) == 0) continue;
    operations.push_back(step->operation);
  }
  return operations;
}

std::string Shown(Operations const& operations) {
  std::string text;
  for (std::string const& operation : operations) text += operation + "; ";
  return text;
}

// The comparison is exact: one call too many, one missing or two swapped all fail. An empty
// expected list therefore means that the call asked nothing of the host that OperationsOf reports.
void RequireOperations(Seen const& seen, Operations const& expected, char const* rule) {
  Operations const operations = OperationsOf(seen.journal);
  Require(operations == expected, rule, Shown(operations) + " instead of " + Shown(expected));
}

// The code itself is compared, not just its sign, so S_FALSE in place of S_OK fails.
void RequireResult(Seen const& seen, HRESULT expected, char const* rule) {
  Require(seen.hr == expected, rule,
          ZEPSandbox::DescribeResult(seen.hr) + " instead of " + ZEPSandbox::DescribeResult(expected));
}

// Reads the code the host really gave, whether a fault or the host's own work produced it, so
// callers need not tell the two apart. The check must stop the run when there is no such entry,
// since the next statement dereferences it.
HRESULT AnswerOf(Journal const& journal, char const* operation) {
  ZEPSandbox::JournalEntry const* entry = Find(journal, operation);
  Require(entry != nullptr && entry->result.has_value(), "the host was asked", operation);
  return *entry->result;
}

// Runs `call` with the input's faults on and the journal cleared.
template <class Run>
Seen Observe(Input const& input, Run run) {
  // The host calls that built the part and its arguments are dropped here, and the faults go on
  // only now, so both the journal and the faults concern the observed call alone.
  ZEPSandbox::ClearJournal();
  for (ZEPSandbox::Fault const& fault : input.faults) {
    Require(SUCCEEDED(ZEPSandbox::InjectFault(fault)), "the host can answer the drawn code", fault.operation);
  }
  Seen seen;
  seen.hr = run();
  // Faults that have not fired yet must go before the checks read attributes back, or they would
  // answer those reads instead.
  ZEPSandbox::ClearFaults();
  seen.journal = ZEPSandbox::Journal();
  Journal const journal = seen.journal;
  // The function is kept and called later, after this scope has ended, so it holds copies of the
  // input and the journal rather than references. Check takes it away at the end of the run.
  Context() = [input, journal] { return Describe(input, journal); };
  return seen;
}

// Whether the query handed the entity out, and whether the call may use it:
// only a non-negative answer with an entity counts.
struct EntityAnswer {
  bool delivered = false;
  bool usable = false;
};

EntityAnswer AnswerForEntity(Input const& input, Seen const& seen) {
  EntityAnswer answer;
  // Examples for a part with the entity face: E_FAIL with effect gives delivered but not usable;
  // S_FALSE without effect gives neither; code 2 with effect gives both. The journal is consulted
  // only when something was delivered.
  answer.delivered = input.faces.specializedEntity && Done(input, kQuery);
  answer.usable = answer.delivered && SUCCEEDED(AnswerOf(seen.journal, kQuery));
  return answer;
}

// A pointer handed out along with a failure still carries a reference, so exactly one release is
// due; without a pointer there is nothing to release.
Operations WithoutEntity(EntityAnswer const& answer) {
  return answer.delivered ? Operations{kQuery, kRelease} : Operations{kQuery};
}

std::optional<ZEPSandbox::AttributeScalar> Stored(Part const& part, std::string const& name) {
  // Anything but exactly one value answers nullopt: an attribute the sandbox gives no values for,
  // an unset one, or one holding several.
  std::optional<Values> const values = ZEPSandbox::ReadAttribute(part.object, name);
  if (!values || values->size() != 1) return std::nullopt;
  return values->front();
}

// A typed read: `read` fills `value`, which starts as `preset`; `scalar`
// tells the attribute value it stands for.
template <class Value, class Read, class Scalar>
void CheckRead(Input const& input, Part const& part, Value const& preset, Read read, Scalar scalar) {
  // The out-value starts from a known preset, so that a path which should leave it alone can be
  // caught writing to it.
  Value value = preset;
  Seen const seen = Observe(input, [&] { return read(value); });
  Require(ZEPSandbox::Events().empty(), "a read logs no event");
  // The cases follow the order in which a read gives up: first the name, then the entity, then the
  // client core's answer. The empty name must be dealt with before AnswerForEntity, which insists
  // on a recorded query whenever the entity would have been delivered, and here no query is made.
  if (input.name.empty()) {
    RequireResult(seen, E_INVALIDARG, "an empty name is refused");
    RequireOperations(seen, {}, "an empty name is refused before the host is asked");
    Require(scalar(value) == scalar(preset), "a refused read leaves the out-value");
    return;
  }
  EntityAnswer const entity = AnswerForEntity(input, seen);
  if (!entity.usable) {
    RequireResult(seen, E_FAIL, "without the entity a read fails generally");
    RequireOperations(seen, WithoutEntity(entity), "nothing is built without the entity; one handed out is released");
    Require(scalar(value) == scalar(preset), "a read without the entity leaves the out-value");
    return;
  }
  // The call's number indexes the table of manager operations, which ends at SetDate, so this
  // check and CheckWrite may be used only for the typed accessors.
  char const* const get = ManagerOperation(input.call);
  RequireOperations(seen, {kQuery, kManager, get, kManagerGone, kRelease},
                    "entity, manager, the read, the manager gone, then the entity released");
  RequireResult(seen, AnswerOf(seen.journal, get), "a read answers the client core's code unchanged");
  // A fault without effect may still carry a success code such as S_FALSE; the result is then
  // passed on, but the out-value must still be the preset.
  if (!Done(input, get)) Require(scalar(value) == scalar(preset), "a read the host did not do leaves the out-value");
  // An unset attribute reads as a success with nothing read.
  std::optional<ZEPSandbox::AttributeScalar> const stored = Stored(part, input.name);
  // The faults are off by now, so Stored reads the attribute itself. With V_name started as "x",
  // for example, a natural success of GetString must deliver "x".
  if (Fired(input, get) == nullptr && SUCCEEDED(seen.hr) && stored) {
    Require(*stored == scalar(value), "a read gives the stored value");
  }
}

// A typed write of `written`.
template <class Write>
void CheckWrite(Input const& input, Part const& part, ZEPSandbox::AttributeScalar const& written, Write write) {
  // Both snapshots are taken outside the observed call, so reading them neither meets a fault nor
  // adds to the call's journal.
  auto const before = ZEPSandbox::ReadAttributes(part.object);
  Seen const seen = Observe(input, write);
  auto const after = ZEPSandbox::ReadAttributes(part.object);
  std::vector<ZEPSandbox::Event> const events = ZEPSandbox::Events();
  char const* const set = ManagerOperation(input.call);
  // SetString is the one typed write that looks at the name only after it has the entity and the
  // manager, so it passes by the early refusal below and is judged further down.
  bool const text = input.call == Call::SetString;
  bool const unchanged = after == before;
  // This comes first because the drop happens before the entity is asked for: the result is S_OK
  // even on a part without the entity face and whatever faults were drawn. The name must match
  // exactly; V_TreeOrderX, v_treeorder and V_TreeOrde take the ordinary way.
  if (input.call == Call::SetDouble && input.name == "V_TreeOrder") {
    RequireResult(seen, S_OK, "a real for the tree order is taken");
    RequireOperations(seen, {}, "a real for the tree order is dropped before anything is asked");
    Require(unchanged && events.empty(), "a real for the tree order writes nothing and logs nothing");
    return;
  }
  if (input.name.empty() && !text) {
    RequireResult(seen, E_INVALIDARG, "an empty name is refused");
    RequireOperations(seen, {}, "an empty name is refused before the host is asked");
    return;
  }
  EntityAnswer const entity = AnswerForEntity(input, seen);
  Require(entity.usable || (unchanged && events.empty()), "a write without the entity changes nothing");
  if (!entity.usable) {
    RequireResult(seen, E_FAIL, "without the entity a write fails generally");
    RequireOperations(seen, WithoutEntity(entity), "nothing is built without the entity; one handed out is released");
    return;
  }
  // Only a text write gets here with an empty name. The entity is released before the manager
  // goes, the reverse of the order a read must follow, and the exact comparison holds each to its
  // own order.
  if (input.name.empty()) {
    RequireResult(seen, E_FAIL, "a text write with an empty name fails generally, once it had the entity");
    RequireOperations(seen, {kQuery, kManager, kRelease, kManagerGone}, "entity and manager, nothing written");
    Require(unchanged && events.empty(), "a text write with an empty name writes and logs nothing");
    return;
  }
  CheckWrites(seen.journal);
  // Index 2 is the step after the query and the manager; the size test in front keeps the index
  // within the list.
  Require(OperationsOf(seen.journal).size() > 2 && OperationsOf(seen.journal)[2] == set, "the write is the one asked",
          Shown(OperationsOf(seen.journal)));
  HRESULT const answer = AnswerOf(seen.journal, set);
  RequireResult(seen, answer, "a write answers the client core's code unchanged");
  // The event depends on the code of the write, not on its effect. If the setter is answered
  // S_FALSE without effect, nothing is stored, yet one event is due. If only the log fails, the
  // result is still the setter's code, as required just above.
  bool const logged = SUCCEEDED(answer) && Done(input, kLog);
  Require(events.size() == (logged ? 1u : 0u), "one event per write the client core took",
          std::to_string(events.size()));
  if (logged) {
    Require(events.front().objectId == part.label + "/" + kModelAttributes && events.front().category == "Product" &&
                events.front().action == 8,
            "the event names the adaptor, as an attribute modification", events.front().objectId);
  }
  // The two snapshots are compared position by position, which relies on both listing the late
  // type's attributes in the same order.
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i].first == input.name) continue;
    Require(after[i] == before[i], "a write changes only the attribute it names", before[i].first);
  }
  // Natural means that no fault answered the setter, so its code can be trusted to tell whether
  // the value was stored. With a fault, only the effect flag tells.
  bool const natural = Fired(input, set) == nullptr;
  if (!Done(input, set) || (natural && FAILED(answer)))
    Require(unchanged, "a write the host did not do changes nothing");
  // Stored gives an optional, and an empty one never equals a value, so a success that left the
  // attribute unset fails here too.
  if (natural && SUCCEEDED(answer)) Require(Stored(part, input.name) == written, "the write stores the value");
}

// This pointer is only compared and never followed. It has to be non-null, so that the service
// sees an out-pointer already set, and the same at each call, so that an untouched one is
// recognised.
ZEPIPLMClientCoreEntity* Poison() {
  return reinterpret_cast<ZEPIPLMClientCoreEntity*>(static_cast<std::uintptr_t>(0xCCCCCCCCCCCCCCCCull));
}

// Each expected line gets the service's heading, so a line traced under another method's name
// would not match.
std::vector<ZEPSandbox::TraceLine> TraceLinesOf(std::vector<char const*> const& texts) {
  std::vector<ZEPSandbox::TraceLine> lines;
  for (char const* text : texts) lines.push_back(ZEPSandbox::TraceLine{kMethod, text});
  return lines;
}

bool SameLines(std::vector<ZEPSandbox::TraceLine> const& left, std::vector<ZEPSandbox::TraceLine> const& right) {
  if (left.size() != right.size()) return false;
  for (std::size_t i = 0; i < left.size(); ++i) {
    if (left[i].heading != right[i].heading || left[i].text != right[i].text) return false;
  }
  return true;
}

// Answers the references the call may keep: none, since what a failing
// query or client core handed out anyway is released.
std::vector<ZEPSandbox::HeldReference> CheckBaseEntity(Input const& input, Part const& part) {
  // This handle lasts only until the function returns, which is before Check looks at the ledger,
  // so a reference it holds is not counted against the service.
  ZEPBaseUnknown_var const object = input.emptyHandle ? ZEPBaseUnknown_var() : part.object;
  ZEPIPLMClientCoreEntity* base = input.presetPointer ? Poison() : nullptr;
  Seen const seen = Observe(input, [&] { return ZEPPsiPCCServices::GetBaseEntity(object, base); });
  std::vector<ZEPSandbox::TraceLine> const lines = ZEPSandbox::TraceLines();
  // Either flag is enough for the refusal, and both may be drawn together. The pointer must end as
  // it began: the preset when there was one, otherwise null.
  if (input.emptyHandle || input.presetPointer) {
    RequireResult(seen, E_INVALIDARG, "an empty handle or a set out-pointer is refused");
    RequireOperations(seen, {}, "a refused argument asks nothing of the object");
    Require(lines.empty() && base == (input.presetPointer ? Poison() : nullptr),
            "a refused argument traces nothing and leaves the pointer");
    return {};
  }
  EntityAnswer const entity = AnswerForEntity(input, seen);
  // Unlike the typed accessors, which answer E_FAIL here, the service answers E_INVALIDARG, also
  // when the query reported success but delivered nothing.
  if (!entity.usable) {
    RequireResult(seen, E_INVALIDARG, "a query without an entity is an invalid argument");
    if (entity.delivered) {
      RequireOperations(seen, {kQuery, kTraError, kRelease},
                        "a failed query is traced, then what it handed out anyway is released");
    } else {
      RequireOperations(seen, {kQuery, kTraError}, "a failed query without a pointer is traced, nothing released");
    }
    Require(SameLines(lines, TraceLinesOf({kQueryFailed})), "one line for the failed query");
    Require(base == nullptr, "the pointer stays null");
    return {};
  }
  HRESULT const answer = AnswerOf(seen.journal, kClientCoreBaseEntity);
  RequireResult(seen, answer, "the client core's code comes back unchanged");
  // Only a negative code counts as failure. A positive one such as S_FALSE takes the other branch,
  // traces nothing and comes back as it is.
  if (FAILED(answer)) {
    // A base entity that the failing client core wrote anyway is released
    // too; the ledger shows that it is, once.
    RequireOperations(seen, {kQuery, kClientCoreBaseEntity, kTraError, kRelease},
                      "query, base entity, the trace line, then the entity released");
    Require(SameLines(lines, TraceLinesOf({kClientCoreFailed})), "one line for the client core's failure");
    Require(base == nullptr, "a failure leaves the caller's pointer null");
  } else {
    RequireOperations(seen, {kQuery, kClientCoreBaseEntity, kRelease}, "query, base entity, the entity released");
    Require(lines.empty(), "a success traces nothing");
  }
  // A success may leave the pointer null, for instance when a positive code was drawn without
  // effect. When there is an entity, its reference belongs to the caller, so it is released here
  // after its label has been read; otherwise the ledger in Check would not balance.
  if (base != nullptr) {
    Require(ZEPSandbox::LabelOf(base) == part.label + "/ZEPIPLMClientCoreEntity", "the base entity reaches the caller",
            ZEPSandbox::LabelOf(base));
    base->Release();
  }
  return {};
}

void CheckAttributeModification(Input const& input, Part const& part) {
  // The drawn text, empty or not, makes no difference to what is required below: the same steps,
  // category and action are due for each one.
  ZEPUnicodeString const attribute(input.text.c_str());
  Seen const seen = Observe(input, [&] { return part.actions->AfterAttributeModification(attribute); });
  RequireOperations(seen, {kGetImpl, kEventService, kLog, kEventServiceGone},
                    "the implementation, the service, the log, the service gone");
  CheckHeldAcrossEvents(seen.journal);
  // Find cannot answer null here, because the list of operations just required contains the log.
  ZEPSandbox::JournalEntry const& log = *Find(seen.journal, kLog);
  Require(log.object == part.label && log.argument == "Product" && log.detail == "8",
          "the event names the object's implementation, as an attribute modification", log.object);
  RequireResult(seen, *log.result, "the notification answers the log's code unchanged");
  std::vector<ZEPSandbox::Event> const events = ZEPSandbox::Events();
  // The count follows the log's effect and not its code: E_FAIL with effect still leaves one
  // event, while the notification answers E_FAIL.
  Require(events.size() == (Done(input, kLog) ? 1u : 0u), "one event per notification the log took");
  if (!events.empty()) Require(events.front().objectId == part.label, "the event names the implementation");
}

void CheckSupportedTypes(Input const& input, Part const& part) {
  ZEPListValZEPIType_var types;
  // The dictionary is fetched and the list filled beforehand, while the dictionary is still
  // available and no fault is on; Observe then clears these lookups from the journal.
  ZEPITypeDictionary_var const dictionary = ZEPGlobalFunctions::GetTypeDictionary();
  // At most two entries are preset, "Part" and then "Bolt", well within the product types' list.
  for (int i = 0; i < input.presetTypes; ++i) {
    ZEPIType_var type;
    dictionary->FindTypeByName(ZEPUnicodeString(ProductTypes()[static_cast<std::size_t>(i)].c_str()), type);
    types.Append(type);
  }
  ZEPSandbox::SetTypeDictionaryAvailable(input.typeDictionary);
  Seen const seen = Observe(input, [&] { return part.instance->ListSupportedTypes(types); });
  // The setting is not part of the fault plan, so ClearFaults is not relied on to restore it; it
  // is put back before anything is checked.
  ZEPSandbox::SetTypeDictionaryAvailable(true);
  std::string name = input.lateType;
  // The order of the two passes matters. "OSM" + "PCCMem" + "_" becomes "OSM_" in the first pass
  // and empty in the second, while "PCC" + "OSM_" + "Mem" becomes "PCCMem" only in the second pass
  // and stays so.
  for (std::string const removed : {"PCCMem", "OSM_"}) {
    // The search goes on from where the part was cut out, so a match formed across the cut is
    // kept: "PCCPCCMemMem" loses the six characters at 3, becomes "PCCMem", and nothing is found
    // from 3 on.
    for (std::size_t at = name.find(removed); at != std::string::npos; at = name.find(removed, at))
      name.erase(at, removed.size());
  }
  bool appended = false;
  if (!input.typeDictionary) {
    RequireResult(seen, E_FAIL, "without a type dictionary the listing fails generally");
    RequireOperations(seen, {kTypeDictionary}, "without a type dictionary nothing else is asked");
  } else if (name.empty()) {
    // For example, "OSM_PCCMem" leaves nothing to look up, so the call ends after the late type
    // has been read.
    RequireResult(seen, E_FAIL, "a late type of nothing but the removed parts fails generally");
    RequireOperations(seen, {kTypeDictionary, kGetImpl, kIsA}, "an empty name is not looked up");
  } else {
    RequireOperations(seen, {kTypeDictionary, kGetImpl, kIsA, kFindType},
                      "dictionary, implementation, late type, lookup");
    ZEPSandbox::JournalEntry const& lookup = *Find(seen.journal, kFindType);
    Require(lookup.argument == name, "every removed part is gone from the name looked up", lookup.argument);
    RequireResult(seen, *lookup.result, "the lookup's code comes back unchanged");
    std::vector<std::string> const& known = ProductTypes();
    // Three things must hold: a non-negative code, a lookup that did its work, and a name among
    // the product types. "PCCMemBolt" is looked up as "Bolt" and qualifies; "OSM" is looked up but
    // is not a product type.
    appended = SUCCEEDED(seen.hr) && Done(input, kFindType) && std::count(known.begin(), known.end(), name) != 0;
  }
  // Entries are counted, not compared, so a type already in the list is appended again: with
  // "Part" and "Bolt" preset and "Bolt" found, the size must be 3.
  Require(types.Size() == input.presetTypes + (appended ? 1 : 0), "a found type is appended, nothing else",
          std::to_string(types.Size()));
  if (appended) {
    // The list counts from 1, so its size is the index of the last entry. The handle is tested
    // before its name is asked for.
    Require(!!types[types.Size()] && types[types.Size()]->GetTypeName().ConvertToChar() == name,
            "the type appended is the one found");
  }
}

// The operations answered at once, without the host.
HRESULT CallRefusedAtOnce(Adaptor& adaptor, int which) {
  // The name is that of a declared attribute, so a refusal cannot be put down to an empty or
  // unknown name.
  ZEPString const name("V_count");
  ZEPUnicodeString text("x");
  unsigned char byte = 0;
  ZEPListValZEPUnicodeString texts;
  ZEPListValZEPBoolean booleans;
  ZEPRawColldouble reals(0);
  ZEPRawCollint integers(0);
  ZEPBinary binary;
  ZEPTime date;
  // The numbering is shared: Decode draws 0 to 16, and CheckCall expects E_INVALIDARG below 8 and
  // E_FAIL from 8 on. An operation added or moved here has to keep to that split. Number 16 goes
  // through the default to the last return.
  switch (which) {
    case 0:
      return adaptor.GetStringMva(name, texts);
    case 1:
      return adaptor.GetBooleanMva(name, booleans);
    case 2:
      return adaptor.GetDoubleMva(name, reals);
    case 3:
      return adaptor.GetIntegerMva(name, integers);
    case 4:
      return adaptor.SetBinary(name, binary);
    case 5:
      return adaptor.GetBinary(name, binary);
    case 6:
      return adaptor.GetDateSva(name, date);
    case 7:
      return adaptor.GetDateMva(name, date, 1);
    case 8:
      return adaptor.SetNature(text);
    case 9:
      return adaptor.SetUsage(text);
    case 10:
      return adaptor.SetCustoDiscipline(text);
    case 11:
      return adaptor.SetDiscipline(text);
    case 12:
      return adaptor.GetisUptodateProperty(text);
    case 13:
      return adaptor.SetTerminalProperty(byte);
    case 14:
      return adaptor.GetTerminalProperty(byte);
    case 15:
      return adaptor.SetOnceInstanciableProperty(byte);
    default:
      break;
  }
  return adaptor.GetOnceInstanciableProperty(byte);
}

std::vector<ZEPSandbox::HeldReference> CheckCall(Input const& input, Part const& part) {
  ZEPString const name(input.name.c_str());
  Adaptor& adaptor = *part.attributes;
  switch (input.call) {
    case Call::GetBoolean:
      // The starting values of V_flag are 0 or 1, so this preset cannot be mistaken for one that
      // was read.
      CheckRead(
          input, part, static_cast<unsigned char>(0xA5),
          [&](unsigned char& value) { return adaptor.GetBooleanSva(name, value); },
          [](unsigned char value) { return ZEPSandbox::AttributeScalar(value); });
      break;
    case Call::GetInteger:
      CheckRead(
          input, part, 0x5A5A5A5A, [&](int& value) { return adaptor.GetIntegerSva(name, value); },
          [](int value) { return ZEPSandbox::AttributeScalar(value); });
      break;
    case Call::GetDouble:
      CheckRead(
          input, part, -1.25e300, [&](double& value) { return adaptor.GetDoubleSva(name, value); },
          [](double value) { return ZEPSandbox::AttributeScalar(value); });
      break;
    case Call::GetString:
      // The preset is not one of the drawn texts. The value is turned into a standard string
      // because that is the form the sandbox stores and compares.
      CheckRead(
          input, part, ZEPUnicodeString("preset"),
          [&](ZEPUnicodeString& value) { return adaptor.GetStringSva(name, value); },
          [](ZEPUnicodeString const& value) {
            return ZEPSandbox::AttributeScalar(std::string(value.ConvertToChar()));
          });
      break;
    case Call::SetBoolean:
      // The drawn byte can be anything from 0 to 255, and the stored value is compared with that
      // very byte, so a write that reduced it to 0 or 1 would fail.
      CheckWrite(input, part, input.boolean, [&] { return adaptor.SetBooleanSva(name, input.boolean); });
      break;
    case Call::SetInteger:
      CheckWrite(input, part, input.integer, [&] { return adaptor.SetIntegerSva(name, input.integer); });
      break;
    case Call::SetDouble:
      // The data provider draws finite numbers only, so comparing the stored value by equality
      // works; a NaN would not equal itself.
      CheckWrite(input, part, input.real, [&] { return adaptor.SetDoubleSva(name, input.real); });
      break;
    case Call::SetString:
      CheckWrite(input, part, input.text,
                 [&] { return adaptor.SetStringSva(name, ZEPUnicodeString(input.text.c_str())); });
      break;
    case Call::SetDate: {
      ZEPTime date;
      // The date is built before the call is observed, and a result of 0 would mean that the host
      // refused the seconds. The comparison afterwards is made in seconds, not on the date object.
      Require(date.Settime_t(input.seconds) != 0, "a drawn date is in the host's range");
      CheckWrite(input, part, ZEPSandbox::DateValue{input.seconds}, [&] { return adaptor.SetDateSva(name, date); });
      break;
    }
    case Call::GetBaseEntity:
      return CheckBaseEntity(input, part);
    case Call::AfterAttributeModification:
      CheckAttributeModification(input, part);
      break;
    case Call::BeforeDeleteInContext:
    case Call::CheckBeforeDeleteInContext: {
      // Both notifications must accept any drawn context, negative ones included, without a single
      // host call.
      Seen const seen = Observe(input, [&] {
        return input.call == Call::BeforeDeleteInContext ? part.actions->BeforeDeleteInContext(input.context)
                                                         : part.actions->CheckBeforeDeleteInContext(input.context);
      });
      RequireResult(seen, S_OK, "a deletion in context is accepted");
      RequireOperations(seen, {}, "a deletion in context asks nothing");
      break;
    }
    case Call::BeforeDelete: {
      Seen const seen = Observe(input, [&] { return part.actions->BeforeDelete(); });
      RequireOperations(seen, {kBeforeDelete}, "an inherited notification is the client core's");
      RequireResult(seen, AnswerOf(seen.journal, kBeforeDelete), "an inherited notification answers as the base");
      break;
    }
    case Call::ListSupportedTypes:
      CheckSupportedTypes(input, part);
      break;
    case Call::SetValue: {
      // The value is made outside the observed call, so its making does not show in the journal
      // that must stay empty.
      ZEPIValue_var const value = ZEPSandbox::MakeString(input.text);
      Seen const seen =
          Observe(input, [&] { return part.instance->SetValue(ZEPUnicodeString(input.name.c_str()), value); });
      RequireResult(seen, E_FAIL, "values are not set by name");
      RequireOperations(seen, {}, "a value set by name asks nothing");
      break;
    }
    case Call::RefusedAtOnce: {
      Seen const seen = Observe(input, [&] { return CallRefusedAtOnce(adaptor, input.refusedAtOnce); });
      // Numbers 0 to 7 are the multi-valued getters, the binary accessors and the date getters; 8
      // to 16 are the property operations.
      RequireResult(seen, input.refusedAtOnce < 8 ? E_INVALIDARG : E_FAIL,
                    "an operation not supported answers at once");
      RequireOperations(seen, {}, "an operation not supported asks nothing");
      break;
    }
  }
  return {};
}

}  // namespace

void Check(Input const& input) {
  // The sandbox's state is shared by all runs in the process, so each starts from a reset. The
  // mark follows it, and the late type must be declared before a part of it can be made.
  ZEPSandbox::Reset();
  ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();
  Require(SUCCEEDED(ZEPSandbox::DefineLateType(input.lateType, HostAnswersAttributes())), "the late type is declared",
          input.lateType);
  for (std::string const& type : ProductTypes()) {
    Require(SUCCEEDED(ZEPSandbox::DefineProductType(type)), "the product type is declared", type);
  }
  Part part;
  part.object = ZEPSandbox::CreateComponent(
      input.lateType,
      {ZEPSandbox::MakeExtension<Adaptor, ZEPIPsiModelAttributes>(kModelAttributes),
       ZEPSandbox::MakeExtension<ZEPPrdInstanceExtensionAdapter, ZEPKweInstanceExtensionAdapter>(kInstanceExtension),
       ZEPSandbox::MakeExtension<ZEPPrdPLMClientCoreInformSEOnActionAdaptor, ZEPPLMClientCoreInformSEOnActionAdaptor>(
           kActions)},
      input.faces);
  Require(!!part.object, "the part is made");
  // The label is kept as text, so the checks can compare against it without asking the object
  // again.
  part.label = ZEPSandbox::LabelOf(part.object);
  part.attributes = ZEPSandbox::FindExtensionAs<Adaptor>(part.object, kModelAttributes);
  part.instance = ZEPSandbox::FindExtensionAs<ZEPPrdInstanceExtensionAdapter>(part.object, kInstanceExtension);
  part.actions = ZEPSandbox::FindExtensionAs<ZEPPrdPLMClientCoreInformSEOnActionAdaptor>(part.object, kActions);
  // These writes come before the second mark and before any fault is on, so they always get the
  // host's own answer and stay out of the call's ledger.
  for (auto const& [name, values] : input.start) {
    Require(SUCCEEDED(ZEPSandbox::WriteAttribute(part.object, name, values)), "the starting values are written", name);
  }

  // There are two marks: this one covers the call alone, so that an imbalance can be laid to it,
  // while the first covers the whole run, with the making and ending of the part.
  ZEPSandbox::LedgerMark const callMark = ZEPSandbox::MarkLedger();
  std::vector<ZEPSandbox::HeldReference> const kept = CheckCall(input, part);
  Require(ZEPSandbox::ReleaseFaults().empty(), "no Release below zero");
  Require(ZEPSandbox::OutOfRangeReads().empty(), "no collection read out of range");
  std::vector<ZEPSandbox::HeldReference> const unbalanced = ZEPSandbox::UnbalancedSince(callMark);
  // Sizes are compared first, and the loop stops at the first difference, so neither list is read
  // past its end. Entries must agree in order, object and count.
  bool same = unbalanced.size() == kept.size();
  for (std::size_t i = 0; same && i < kept.size(); ++i) {
    same = unbalanced[i].object == kept[i].object && unbalanced[i].references == kept[i].references;
  }
  Require(same, "every reference the call took is given back, but what the behaviour leaves",
          unbalanced.empty() ? std::string("none kept")
                             : unbalanced.front().object + " " + std::to_string(unbalanced.front().references));
  // What the behaviour left is given back here, so that no part outlives its
  // run: the entity face is one object however often it is asked for.
  if (!kept.empty()) {
    ZEPIPLMClientCoreSpecializedEntity* entity = nullptr;
    part.object->QueryInterface(IID_ZEPIPLMClientCoreSpecializedEntity, reinterpret_cast<void**>(&entity));
    Require(entity != nullptr, "the kept entity can be given back");
    entity->Release();
    entity->Release();
  }

  // The handle must let go of the object before the final ledger check, or its own reference would
  // be reported as left behind. The borrowed pointers are cleared with it.
  part = Part();
  ZEPSandbox::Reset();
  Require(ZEPSandbox::UnbalancedSince(mark).empty(), "the run leaves no reference behind");
  Require(ZEPSandbox::ReleaseFaults().empty(), "no Release below zero");
  Require(ZEPSandbox::OutOfRangeReads().empty(), "no collection read out of range");
  // Drops the copied input and journal, so that a failure in a later run is not described with
  // this run's data.
  Context() = nullptr;
}

}  // namespace ZEPFuzz
