#ifndef ZEPFuzzKnowledgeInput_h
#define ZEPFuzzKnowledgeInput_h

// The knowledge dispatch target's input, decoded from the fuzzer's bytes: a
// part in some starting state, one operation of the model attributes or the
// application properties with its arguments, and a plan of host faults.

#include "ZEPSandbox.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <optional>
#include <string>
#include <vector>

namespace ZEPFuzz {

using Values = std::vector<ZEPSandbox::AttributeScalar>;

// How a knowledge value is made. Missing is an item that cannot be fetched
// in a list, and a null value anywhere else.
enum class ValueShape { Integer, Real, String, Boolean, Date, OfType, WithoutParm, Untyped, Missing, List };

struct ValueSpec {
  ValueShape shape = ValueShape::Missing;
  int integer = 0;
  double real = 0.0;
  unsigned char boolean = 0;
  std::string text;
  std::string type;  // the knowledge type's name, for Real, String and OfType
  std::vector<ValueSpec> items;
  std::optional<int> count;  // a list's count as it states it, when that is not its items' number
};

enum class Operation {
  InitialSetValue,
  SetBooleanMva,
  SetDoubleMva,
  SetIntegerMva,
  SetStringMva,
  SetDateMva,
  SetNatureValue,
  SetDisciplineValue,
  SetUsageValue,
  SetApplicativeParameters,
};

struct Run {
  Operation operation = Operation::InitialSetValue;
  std::string name;  // bytes, NUL bytes included
  // InitialSetValue: one; the property setters: one; SetApplicativeParameters:
  // discipline, usage and nature.
  std::vector<ValueSpec> values;
  // The multi-valued setters' host list, in the setter's item type.
  Values items;
  long long dateSeconds = 0;  // SetDateMva
  int position = 1;           // SetDateMva
  ZEPSandbox::ComponentOptions faces;
  bool modelAttributes = true;
  std::vector<std::pair<std::string, Values>> start;  // attribute values before the call
  std::vector<ZEPSandbox::Fault> faults;
};

// The late type "Part" that every run uses.
std::vector<ZEPSandbox::AttributeDeclaration> const& PartAttributes();
ZEPSandbox::AttributeDeclaration const* FindDeclaration(std::string const& name);

Run Decode(FuzzedDataProvider& input);

// The value of `recipe`; an empty handle for Missing.
ZEPIValue_var Make(ValueSpec const& recipe);

// The text the knowledge layer reads from a value: up to the first NUL.
std::string ReadText(std::string const& text);

}  // namespace ZEPFuzz

#endif
