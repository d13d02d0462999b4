#ifndef ZEPFuzzHostAnswers_h
#define ZEPFuzzHostAnswers_h

// The host-answers target's input: one call on a part of a drawn late type,
// its arguments, and the host's answers as a plan of faults.

#include "ZEPFuzzJournal.h"
#include "ZEPSandbox.h"

#include <string>
#include <utility>
#include <vector>

namespace ZEPFuzz {

enum class Call {
  GetBoolean,
  GetInteger,
  GetDouble,
  GetString,
  SetBoolean,
  SetInteger,
  SetDouble,
  SetString,
  SetDate,
  GetBaseEntity,
  AfterAttributeModification,
  BeforeDeleteInContext,
  CheckBeforeDeleteInContext,
  BeforeDelete,
  ListSupportedTypes,
  SetValue,
  RefusedAtOnce,
};

struct Input {
  Call call = Call::GetBoolean;
  std::string lateType;
  std::string name;
  ZEPSandbox::ComponentOptions faces;
  bool typeDictionary = true;
  bool emptyHandle = false;    // GetBaseEntity: an empty object handle
  bool presetPointer = false;  // GetBaseEntity: an out-pointer not null on entry
  int presetTypes = 0;         // ListSupportedTypes: entries already in the list
  short context = 0;
  int refusedAtOnce = 0;  // which of the operations answered at once
  unsigned char boolean = 0;
  int integer = 0;
  double real = 0.0;
  std::string text;
  long long seconds = 0;
  std::vector<std::pair<std::string, std::vector<ZEPSandbox::AttributeScalar>>> start;
  std::vector<ZEPSandbox::Fault> faults;
};

// The late type's attributes and the product types the dictionary knows.
std::vector<ZEPSandbox::AttributeDeclaration> const& HostAnswersAttributes();
std::vector<std::string> const& ProductTypes();

// The manager operation of a typed accessor (GetBoolean to SetDate).
char const* ManagerOperation(Call call);

// The fault that answers the call's one call of `operation`, if any: each
// faultable operation is called at most once per call of this target, and
// every fault fires on its first match, so the first matching fault does.
ZEPSandbox::Fault const* Fired(Input const& input, char const* operation);
// Whether the host did the work of `operation`: no fault, or one with effect.
bool Done(Input const& input, char const* operation);

std::string Describe(Input const& input, Journal const& journal);

// Runs the call and checks what it did.
void Check(Input const& input);

}  // namespace ZEPFuzz

#endif
