// Fuzz target of the knowledge dispatch, the multi-valued setters and the
// application properties: each input is a part in some starting state, one
// call with decoded values, names and host faults. After every call:
//   - every reference the call took is given back, and no Release went
//     below zero;
//   - the result is a code the operation can give: one of its own, or one a
//     host operation answered during the call;
//   - nothing but the attributes the operation names changed;
//   - on a failure the named attribute is as it was, save where the
//     behaviour leaves a partial write (a host fault that took effect or
//     failed a removal, the dates of a list set one by one, a property whose
//     later step failed);
//   - with no fault injected, the result and the attribute are what the
//     behaviour gives (ZEPFuzzExpectation).

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPFuzzCheck.h"
#include "ZEPFuzzExpectation.h"
#include "ZEPFuzzJournal.h"
#include "ZEPFuzzKnowledgeInput.h"
#include "ZEPListValZEPBoolean.h"
#include "ZEPListValZEPUnicodeString.h"
#include "ZEPPrdPsiPLMPropertiesForApplicationAdaptor.h"
#include "ZEPRawColldouble.h"
#include "ZEPRawCollint.h"
#include "ZEPSandbox.h"
#include "ZEPString.h"
#include "ZEPTime.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace ZEPFuzz;
using ModelAttributes = ZEPEPsiModelAttributesPsiAdaptor2;
using Properties = ZEPPrdPsiPLMPropertiesForApplicationAdaptor;

char const kModelAttributesName[] = "ZEPEPsiModelAttributesPsiAdaptor2";
char const kPropertiesName[] = "ZEPPrdPsiPLMPropertiesForApplicationAdaptor";

struct State {
  std::map<std::string, Values> attributes;
  std::map<std::string, std::string> instance;
  std::string discipline;
  std::size_t events = 0;
};

State Snapshot(ZEPBaseUnknown const* part) {
  State state;
  for (auto& [name, values] : ZEPSandbox::ReadAttributes(part)) state.attributes[name] = values;
  state.instance = ZEPSandbox::InstanceValues(part);
  state.discipline = ZEPSandbox::DisciplineOf(part);
  state.events = ZEPSandbox::Events().size();
  return state;
}

std::string Describe(Values const& values) {
  std::string text = "[";
  for (ZEPSandbox::AttributeScalar const& value : values) {
    if (text.size() > 1) text += ", ";
    std::visit(
        [&text](auto const& each) {
          using Each = std::decay_t<decltype(each)>;
          if constexpr (std::is_same_v<Each, std::string>) {
            text += "\"" + each + "\"";
          } else if constexpr (std::is_same_v<Each, ZEPSandbox::DateValue>) {
            text += "date " + std::to_string(each.seconds);
          } else {
            text += std::to_string(each);
          }
        },
        value);
  }
  return text + "]";
}

char const* const kOperationNames[] = {
    "InitialSetValue", "SetBooleanMva",  "SetDoubleMva",       "SetIntegerMva", "SetStringMva",
    "SetDateMva",      "SetNatureValue", "SetDisciplineValue", "SetUsageValue", "SetApplicativeParameters"};
char const* const kShapeNames[] = {"Integer", "Real",        "String",  "Boolean", "Date",
                                   "OfType",  "WithoutParm", "Untyped", "Missing", "List"};

std::string DescribeValue(ValueSpec const& recipe) {
  std::string text = kShapeNames[static_cast<int>(recipe.shape)];
  switch (recipe.shape) {
    case ValueShape::Integer:
      return text + " " + std::to_string(recipe.integer);
    case ValueShape::Real:
      return text + " " + recipe.type + " " + std::to_string(recipe.real);
    case ValueShape::Boolean:
      return text + " " + std::to_string(recipe.boolean);
    case ValueShape::List:
      text += " [";
      for (ValueSpec const& item : recipe.items) text += DescribeValue(item) + "; ";
      return text + "]" + (recipe.count ? " stating " + std::to_string(*recipe.count) : std::string());
    case ValueShape::Missing:
      return text;
    default:
      break;
  }
  return text + " " + recipe.type + " \"" + ReadText(recipe.text) + "\"";
}

// The input and the journal of the call, for a broken rule's report.
std::string DescribeRun(Run const& run, std::vector<ZEPSandbox::JournalEntry> const& journal) {
  std::string text = std::string("  operation: ") + kOperationNames[static_cast<int>(run.operation)] + " \"" +
                     ReadText(run.name) + "\" (" + std::to_string(run.name.size()) + " bytes)\n";
  for (ValueSpec const& value : run.values) text += "  value: " + DescribeValue(value) + "\n";
  if (!run.items.empty()) text += "  items: " + Describe(run.items) + "\n";
  text += "  faces: entity " + std::to_string(run.faces.specializedEntity) + ", instance " +
          std::to_string(run.faces.knowledgeInstance) + ", model attributes " + std::to_string(run.modelAttributes) +
          "\n";
  for (auto const& [name, values] : run.start) text += "  start: " + name + " = " + Describe(values) + "\n";
  return text + DescribeFaultsAndJournal(run.faults, journal);
}

bool IsAttributeOperation(Operation operation) {
  return operation != Operation::SetNatureValue && operation != Operation::SetDisciplineValue &&
         operation != Operation::SetUsageValue && operation != Operation::SetApplicativeParameters;
}

template <class List, class Item>
List HostList(Values const& items) {
  List list;
  for (ZEPSandbox::AttributeScalar const& item : items) list.Append(Item(std::get<Item>(item)));
  return list;
}

ZEPListValZEPUnicodeString HostTexts(Values const& items) {
  ZEPListValZEPUnicodeString list;
  for (ZEPSandbox::AttributeScalar const& item : items) list.Append(std::get<std::string>(item).c_str());
  return list;
}

HRESULT Call(Run const& run, ZEPBaseUnknown const* part, std::vector<ZEPIValue_var> const& values) {
  ZEPString const name(run.name.data(), static_cast<int>(run.name.size()));
  ModelAttributes* attributes = ZEPSandbox::FindExtensionAs<ModelAttributes>(part, kModelAttributesName);
  Properties* properties = ZEPSandbox::FindExtensionAs<Properties>(part, kPropertiesName);
  switch (run.operation) {
    case Operation::InitialSetValue:
      return attributes->InitialSetValue(name, values[0]);
    case Operation::SetBooleanMva:
      return attributes->SetBooleanMva(name, HostList<ZEPListValZEPBoolean, unsigned char>(run.items));
    case Operation::SetDoubleMva:
      return attributes->SetDoubleMva(name, HostList<ZEPRawColldouble, double>(run.items));
    case Operation::SetIntegerMva:
      return attributes->SetIntegerMva(name, HostList<ZEPRawCollint, int>(run.items));
    case Operation::SetStringMva:
      return attributes->SetStringMva(name, HostTexts(run.items));
    case Operation::SetDateMva: {
      ZEPTime date;
      Require(date.Settime_t(run.dateSeconds) != 0, "a decoded date is in the host's range");
      return attributes->SetDateMva(name, date, run.position);
    }
    case Operation::SetNatureValue:
      return properties->SetNatureValue(values[0]);
    case Operation::SetDisciplineValue:
      return properties->SetDisciplineValue(values[0]);
    case Operation::SetUsageValue:
      return properties->SetUsageValue(values[0]);
    case Operation::SetApplicativeParameters:
      break;
  }
  return properties->SetApplicativeParameters(values[0], values[1], values[2]);
}

// Codes the operation makes itself; `exclusive` when it passes on no code
// of the host's.
std::set<HRESULT> OwnCodes(Operation operation, bool& exclusive) {
  exclusive = !IsAttributeOperation(operation);
  if (operation == Operation::SetApplicativeParameters) return {S_OK, E_FAIL};
  if (exclusive) return {S_OK, E_FAIL, E_UNEXPECTED};
  return {S_OK, E_INVALIDARG, E_FAIL};
}

void CheckResult(Run const& run, HRESULT hr, std::vector<ZEPSandbox::JournalEntry> const& journal) {
  bool exclusive = false;
  std::set<HRESULT> allowed = OwnCodes(run.operation, exclusive);
  if (!exclusive) {
    for (ZEPSandbox::JournalEntry const& entry : journal) {
      if (entry.result && *entry.result >= INT32_MIN && *entry.result <= INT32_MAX) {
        allowed.insert(static_cast<HRESULT>(*entry.result));
      }
    }
  }
  Require(allowed.count(hr) != 0, "the result is the operation's own code or one a host call answered",
          ZEPSandbox::DescribeResult(hr));
}

// Whether the call sets a list of dates one by one.
bool IsDateList(Run const& run) {
  if (run.operation != Operation::InitialSetValue) return false;
  ValueSpec const& value = run.values.front();
  return value.shape == ValueShape::List && !value.items.empty() &&
         (value.items.front().shape == ValueShape::Date ||
          (value.items.front().shape == ValueShape::OfType && value.items.front().type == "Date"));
}

// Whether a failure may leave the named attribute changed: after a host
// call that did its work and failed, one that said success and did nothing,
// a refused removal or a refused size read (a rollback that cannot see what
// is there leaves it), and on the dates of a list set one by one.
bool PartialWriteAllowed(Run const& run, HRESULT hr) {
  for (ZEPSandbox::Fault const& fault : run.faults) {
    if (fault.takesEffect || fault.code >= 0 || fault.operation == "ZEPPLMClientCoreAttrCollection::Remove" ||
        fault.operation == "ZEPPLMClientCoreAttrCollection::GetSize") {
      return true;
    }
  }
  if (!IsAttributeOperation(run.operation)) return hr != E_UNEXPECTED;
  return IsDateList(run);
}

// The model attributes answer what their setters' host calls gave: the last
// setter's code, or for dates set one by one the first refused one's.
void CheckScopeResults(Run const& run, HRESULT hr, Writes const& writes) {
  if (!IsAttributeOperation(run.operation) || writes.scopes.empty()) return;
  for (ScopeResult const& scope : writes.scopes) {
    if (!scope.known) return;
  }
  HRESULT expected = writes.scopes.back().result;
  if (IsDateList(run)) {
    for (ScopeResult const& scope : writes.scopes) {
      if (FAILED(scope.result)) {
        expected = scope.result;
        break;
      }
    }
  }
  // A date the list could not hand out for want of memory (its fetch or a
  // face query answered E_OUTOFMEMORY) is a refusal of its own, which may
  // come first.
  bool outOfMemoryInTheWalk = false;
  for (ZEPSandbox::Fault const& fault : run.faults) {
    outOfMemoryInTheWalk =
        outOfMemoryInTheWalk || (fault.code == E_OUTOFMEMORY && (fault.operation == "ZEPIList::GetItem" ||
                                                                 fault.operation == "ZEPBaseUnknown::QueryInterface"));
  }
  Require(hr == expected || (IsDateList(run) && outOfMemoryInTheWalk && hr == E_OUTOFMEMORY),
          "the call answers what its setters' host calls gave",
          ZEPSandbox::DescribeResult(hr) + " instead of " + ZEPSandbox::DescribeResult(expected));
  bool const replacement = run.operation == Operation::SetBooleanMva || run.operation == Operation::SetDoubleMva ||
                           run.operation == Operation::SetIntegerMva || run.operation == Operation::SetStringMva;
  if (replacement) {
    Require(writes.scopes.size() == 1, "a replacement asks for the entity once");
    ScopeResult const& scope = writes.scopes.front();
    Require(!scope.allAppended || scope.appends == static_cast<int>(run.items.size()),
            "every value of the list is appended, in one pass", std::to_string(scope.appends));
  }
}

void CheckState(Run const& run, HRESULT hr, State const& before, State const& after) {
  std::set<std::string> named = {run.name};
  if (!IsAttributeOperation(run.operation)) named = {"V_nature", "V_usage", "V_discipline"};
  for (auto const& [name, values] : before.attributes) {
    Values const& now = after.attributes.at(name);
    bool const mayChange = named.count(name) != 0 && (SUCCEEDED(hr) || PartialWriteAllowed(run, hr));
    Require(mayChange || now == values, "an attribute changes only when the call writes it",
            name + ": " + Describe(values) + " became " + Describe(now) + ", " + ZEPSandbox::DescribeResult(hr));
  }
  // Only an empty list goes to the knowledge instance, and the properties
  // record their values there.
  ValueSpec const* const list = run.operation == Operation::InitialSetValue ? &run.values.front() : nullptr;
  bool const emptyList = list != nullptr && list->shape == ValueShape::List &&
                         list->count.value_or(static_cast<int>(list->items.size())) == 0;
  bool const touchesInstance = !IsAttributeOperation(run.operation) || emptyList;
  Require(touchesInstance || after.instance == before.instance, "the knowledge instance changes only when recorded");
  bool const setsDiscipline =
      run.operation == Operation::SetDisciplineValue || run.operation == Operation::SetApplicativeParameters;
  Require(setsDiscipline || after.discipline == before.discipline, "only the discipline setters add a discipline");
  // Only the properties make this code themselves, and pass none of the
  // host's on.
  if (hr == E_UNEXPECTED && !IsAttributeOperation(run.operation)) {
    Require(after.instance == before.instance && after.discipline == before.discipline && after.events == before.events,
            "an object without a face it must offer is left as it was");
  }
}

void CheckExpectation(Run const& run, HRESULT hr, State const& before, State const& after) {
  if (!run.faults.empty() || !IsAttributeOperation(run.operation)) return;
  auto const found = before.attributes.find(run.name);
  Values const previous = found != before.attributes.end() ? found->second : Values{};
  Expectation const expected = Expect(run, previous);
  std::string const seen = ZEPSandbox::DescribeResult(hr);
  if (expected.result == Expectation::Result::Succeeds) Require(SUCCEEDED(hr), "the call succeeds", seen);
  if (expected.result == Expectation::Result::Fails) Require(FAILED(hr), "the call fails", seen);
  if (expected.known && found != before.attributes.end()) {
    Values const& now = after.attributes.at(run.name);
    Require(now == expected.values, "the attribute holds what the call writes",
            Describe(now) + " instead of " + Describe(expected.values) + ", " + seen);
  }
}

// A property is written, then recorded on the knowledge instance: the record
// is made exactly when the write succeeded, and its answer decides the
// result (a failure is a general failure, any success is success). Both
// faces are asked for first, the model attributes before the instance; a
// discipline is looked for only when the retrieval answers exactly 0.
void CheckProperty(Run const& run, HRESULT hr, Journal const& journal, Writes const& writes) {
  bool const single = run.operation == Operation::SetNatureValue || run.operation == Operation::SetUsageValue ||
                      run.operation == Operation::SetDisciplineValue;
  if (!single) return;
  if (run.values.front().shape == ValueShape::Missing) {
    Require(hr == E_FAIL && journal.empty(), "a null value is a general failure, before anything is asked");
    return;
  }
  std::vector<ZEPSandbox::JournalEntry const*> const steps = Steps(journal);
  Require(!steps.empty() && steps[0]->argument == "ZEPIPsiModelAttributes" &&
              (steps.size() == 1 || steps[1]->argument == "ZEPIInstance"),
          "the model attributes and then the knowledge instance are asked for first");
  if (steps.size() <= 2) {
    Require(hr == E_UNEXPECTED, "an object without a face it must offer is unexpected", ZEPSandbox::DescribeResult(hr));
    return;
  }
  ZEPSandbox::JournalEntry const* record = nullptr;
  for (ZEPSandbox::JournalEntry const* step : steps) {
    if (step->operation == "ZEPIInstance::SetNamedValue") record = step;
  }
  if (record != nullptr) {
    Require(record == steps.back(), "the value is recorded last");
    HRESULT const recorded = static_cast<HRESULT>(*record->result);
    Require(hr == (FAILED(recorded) ? E_FAIL : S_OK), "the record's answer decides the result",
            ZEPSandbox::DescribeResult(hr) + " after a record answering " + ZEPSandbox::DescribeResult(recorded));
  } else {
    Require(hr == E_FAIL || hr == E_UNEXPECTED, "without a record the property fails", ZEPSandbox::DescribeResult(hr));
  }
  bool known = !writes.scopes.empty();
  for (ScopeResult const& scope : writes.scopes) known = known && scope.known;
  if (run.operation != Operation::SetDisciplineValue && run.values.front().shape != ValueShape::List && known) {
    Require((record != nullptr) == SUCCEEDED(writes.scopes.back().result),
            "the value is recorded exactly when the attribute was written");
  }
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i]->operation != "ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue") continue;
    if (*steps[i]->result == 0) continue;
    Require(i + 1 == steps.size() || steps[i + 1]->argument != "ZEPIPLMClientCoreSpecializedEntity",
            "a discipline is found only when the retrieval answers exactly 0",
            ZEPSandbox::DescribeResult(*steps[i]->result));
    Require(record == nullptr && hr == E_FAIL, "a discipline not found is forced, which the model attributes refuse");
  }
}

// A list's walk fetches the positions its count states, once each and in
// order from 1: none for an empty list, item 1 alone when it decides that
// nothing is set, else every position up to the count, past the items too,
// unless it ends early at an item left out, and then it sets nothing.
void CheckWalk(Run const& run, Journal const& journal, Writes const& writes) {
  bool const entry = run.operation == Operation::InitialSetValue || run.operation == Operation::SetNatureValue ||
                     run.operation == Operation::SetUsageValue;
  if (!entry || run.values.front().shape != ValueShape::List) return;
  ValueSpec const& list = run.values.front();
  int const stated = list.count.value_or(static_cast<int>(list.items.size()));
  int fetched = 0;
  for (ZEPSandbox::JournalEntry const& step : journal) {
    if (step.operation != "ZEPIList::GetItem") continue;
    ++fetched;
    Require(step.argument == std::to_string(fetched), "the items are fetched once each, in order from position 1",
            step.argument);
  }
  int const whole = std::max(stated, 1);
  Require(fetched <= whole, "the walk fetches no position past the count states",
          std::to_string(fetched) + " of " + std::to_string(stated));
  if (IsDateList(run) && fetched > 1) {
    Require(fetched == whole, "the dates of a list are walked to the count, past every date left out",
            std::to_string(fetched) + " of " + std::to_string(stated));
  }
  if (!writes.scopes.empty()) {
    Require(fetched == whole, "a list is set only once every position it states was fetched",
            std::to_string(fetched) + " of " + std::to_string(stated));
  }
}

// The event log holds exactly the events the journal logged and the host
// took, each an attribute modification of the product modeler.
void CheckEvents(int logged, State const& before) {
  std::vector<ZEPSandbox::Event> const events = ZEPSandbox::Events();
  Require(events.size() - before.events <= static_cast<std::size_t>(logged), "the event log holds no other event",
          std::to_string(events.size() - before.events) + " events for " + std::to_string(logged) + " logged");
  for (std::size_t i = before.events; i < events.size(); ++i) {
    Require(events[i].category == "Product" && events[i].action == 8, "an event is an attribute modification",
            events[i].category + " " + std::to_string(events[i].action));
  }
}

// How often the dispatch fetched the parameter dictionary in this process.
int dictionaryFetches = 0;

// The dictionary is fetched (once, by the first call of each dispatch in a
// process) before the value's parameter face or reads and before a list's
// count are asked for.
void CheckDictionaryFirst(Journal const& journal) {
  bool fetched = false;
  bool looked = false;
  for (ZEPSandbox::JournalEntry const& entry : journal) {
    if (entry.operation == "ZEPCkeGlobalFunctions::GetParmDictionary") {
      Require(!fetched && !looked, "the dictionary is fetched before the value is looked at, once");
      fetched = true;
      ++dictionaryFetches;
    }
    looked = looked || entry.operation.rfind("ZEPIValue::", 0) == 0 || entry.operation == "ZEPIList::GetItemCount" ||
             (entry.operation == "ZEPBaseUnknown::QueryInterface" && entry.argument == "ZEPICkeParm");
  }
}

void Check(Run const& run) {
  ZEPSandbox::Reset();
  // Before anything of the run is made: once the part and the values are
  // gone, every reference of the run must have been given back, those the
  // part's knowledge instance kept included.
  ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();
  Require(SUCCEEDED(ZEPSandbox::DefineLateType("Part", PartAttributes())), "the part's late type is declared");
  Require(SUCCEEDED(ZEPSandbox::DefineDisciplineType("Mechanical", "MechanicalDiscipline")),
          "the discipline type is declared");
  std::vector<ZEPSandbox::ExtensionSpec> extensions;
  if (run.modelAttributes || IsAttributeOperation(run.operation)) {
    extensions.push_back(ZEPSandbox::MakeExtension<ModelAttributes, ZEPIPsiModelAttributes>(kModelAttributesName));
  }
  extensions.push_back(ZEPSandbox::MakeExtension<Properties>(kPropertiesName));
  ZEPBaseUnknown_var part = ZEPSandbox::CreateComponent("Part", extensions, run.faces);
  Require(!!part, "the part is made");
  for (auto const& [name, values] : run.start) {
    Require(SUCCEEDED(ZEPSandbox::WriteAttribute(part, name, values)), "the starting values are written", name);
  }
  std::vector<ZEPIValue_var> values;
  for (ValueSpec const& recipe : run.values) values.push_back(Make(recipe));
  State const before = Snapshot(part);

  ZEPSandbox::ClearJournal();
  for (ZEPSandbox::Fault const& fault : run.faults) {
    Require(SUCCEEDED(ZEPSandbox::InjectFault(fault)), "the host can answer the drawn code", fault.operation);
  }
  HRESULT const hr = Call(run, part, values);
  ZEPSandbox::ClearFaults();
  std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
  Context() = [&run, &journal] { return DescribeRun(run, journal); };

  Require(ZEPSandbox::ReleaseFaults().empty(), "no Release below zero");
  Require(ZEPSandbox::OutOfRangeReads().empty(), "no collection read out of range");
  CheckResult(run, hr, journal);
  State const after = Snapshot(part);
  CheckState(run, hr, before, after);
  CheckExpectation(run, hr, before, after);
  Writes const writes = CheckWrites(journal);
  CheckEvents(writes.events, before);
  CheckScopeResults(run, hr, writes);
  CheckProperty(run, hr, journal, writes);
  CheckWalk(run, journal, writes);
  CheckDictionaryFirst(journal);

  values.clear();
  part = nullptr;
  ZEPSandbox::Reset();
  std::vector<ZEPSandbox::HeldReference> const unbalanced = ZEPSandbox::UnbalancedSince(mark);
  Require(unbalanced.empty(), "every reference the call took is given back",
          unbalanced.empty() ? std::string()
                             : unbalanced.front().object + " " + std::to_string(unbalanced.front().references));
  Require(ZEPSandbox::ReleaseFaults().empty(), "no Release below zero");
  Require(ZEPSandbox::OutOfRangeReads().empty(), "no collection read out of range");
  Context() = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ZEPSandbox::SetTraceEcho(false);
  // The dispatch's dictionary handles are made by their first calls and kept
  // for the whole process: make them here, with the dictionary there.
  Run warmUp;
  warmUp.name = "V_count";
  warmUp.values = {ValueSpec{ValueShape::Integer, 1, 0.0, 0, "", "", {}, std::nullopt}};
  Check(warmUp);
  warmUp.values.front() = ValueSpec{ValueShape::List, 0, 0.0, 0, "", "", {warmUp.values.front()}, std::nullopt};
  warmUp.name = "V_counts";
  Check(warmUp);
  Require(dictionaryFetches == 2, "each dispatch fetches a dictionary of its own on its first call",
          std::to_string(dictionaryFetches) + " fetches");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  Check(Decode(input));
  return 0;
}
