/*
 * Turns a fuzzer's byte stream into a complete run description, then builds host values from the
 * recipes in it. Decode fixes the operation and attribute name first, because the values drawn
 * next depend on the operation and the faults may be bound to the name. Starting attribute values
 * come from the table of declared attributes, which also supplies the known names. Recipes are
 * plain data until Make turns them, recursively, into sandbox values. Every draw takes from the
 * same provider, so adding, removing or reordering one changes what an existing input decodes to.
 */
#include "ZEPFuzzKnowledgeInput.h"

#include "ZEPFuzzSeconds.h"

#include <climits>
#include <iterator>

namespace ZEPFuzz {
namespace {

using Kind = ZEPSandbox::AttributeKind;

// Lists can open at depths 0, 1 and 2 but not at 3, so at six items each the innermost level holds
// at most 6 * 6 * 6 = 216 values.
constexpr int kDeepestList = 3;
// Bounds the items of a list recipe and of a multi-valued write, and is also the highest position
// drawn for a date insertion.
constexpr int kMostItems = 6;
constexpr std::size_t kLongestText = 48;

// Texts the dispatch treats specially, so that the fuzzer meets them often:
// a known discipline, dates in seconds at and beyond the host's range, a
// boolean's text, an empty text.
char const* const kWords[] = {"Mechanical", "1700000000", "-62135596800", "253402300800", " +42 ", "true", "", "x"};

char const* const kRealTypes[] = {"Real", "Length", "Angle"};
char const* const kStringTypes[] = {"String", "Identifier"};
char const* const kAnyTypes[] = {"Feature", "Integer", "Real", "Length", "String", "Identifier", "Boolean", "Date"};

// Host operations that answer a result code on the paths driven here, with
// the argument a fault may be bound to: "name" for the attribute name.
struct Faultable {
  char const* operation;
  char const* argument;
};
Faultable const kFaultable[] = {
    {"ZEPBaseUnknown::QueryInterface", "ZEPIPLMClientCoreSpecializedEntity"},
    {"ZEPBaseUnknown::QueryInterface", "ZEPIInstance"},
    {"ZEPBaseUnknown::QueryInterface", "ZEPIPsiModelAttributes"},
    {"ZEPBaseUnknown::QueryInterface", "ZEPICkeParm"},
    {"ZEPPLMClientCoreAttrMgr::SetBoolean", "name"},
    {"ZEPPLMClientCoreAttrMgr::SetInteger", "name"},
    {"ZEPPLMClientCoreAttrMgr::SetDouble", "name"},
    {"ZEPPLMClientCoreAttrMgr::SetString", "name"},
    {"ZEPPLMClientCoreAttrMgr::SetDate", "name"},
    {"ZEPPLMClientCoreAttrCollection::GetSize", "name"},
    {"ZEPPLMClientCoreAttrCollection::AppendBoolean", "name"},
    {"ZEPPLMClientCoreAttrCollection::AppendDouble", "name"},
    {"ZEPPLMClientCoreAttrCollection::AppendInteger", "name"},
    {"ZEPPLMClientCoreAttrCollection::AppendString", "name"},
    {"ZEPPLMClientCoreAttrCollection::InsertDate", "name"},
    {"ZEPPLMClientCoreAttrCollection::Remove", "name"},
    {"ZEPPLMCommonPrivateEventServices::LogPLMEvent", ""},
    {"ZEPIList::GetItem", ""},
    {"ZEPIInstance::SetNamedValue", ""},
    {"ZEPIInstance::SetNamedListValue", ""},
    {"ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue", ""},
    {"ZEPCkePLMCoreServices::AddDisciplineOntoObject", ""},
};

// S_OK, S_FALSE and 2 all pass SUCCEEDED, but only S_OK passes a comparison with S_OK, so the two
// styles of check part ways here.
HRESULT const kCodes[] = {E_FAIL, E_INVALIDARG, E_ACCESSDENIED, E_UNEXPECTED, E_OUTOFMEMORY, S_OK, S_FALSE, 2};
// The discipline retrieval answers a long: codes whose low 32 bits read as
// success, as 0 or as a failure, and a negative one.
long const kWideCodes[] = {0x100000000L, 0x180070057L, 0x80070057L, -0x100000000L, 0x7FFFFFFF00000000L};
// Must spell the same text as its entry in kFaultable: DecodeFaults compares the two to decide
// when a wide code may be used.
char const kRetrieval[] = "ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue";

// N is deduced from the array, so a table can grow without touching its callers. The result refers
// into the array, so a pick from a local table must be copied before that table goes out of scope.
template <class Item, std::size_t N>
Item const& Pick(FuzzedDataProvider& input, Item const (&choices)[N]) {
  return choices[input.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
}

std::string DecodeText(FuzzedDataProvider& input) {
  if (input.ConsumeBool()) return Pick(input, kWords);
  // The random text may hold any byte, NUL included. Callers that need text ending at the first
  // NUL pass it through ReadText.
  return input.ConsumeRandomLengthString(kLongestText);
}

ValueSpec DecodeValue(FuzzedDataProvider& input, int depth) {
  ValueSpec recipe;
  // At the depth limit the draw stops at Missing, which ends the recursion. This relies on List
  // being the last shape and Missing coming just before it.
  int const last = static_cast<int>(depth < kDeepestList ? ValueShape::List : ValueShape::Missing);
  recipe.shape = static_cast<ValueShape>(input.ConsumeIntegralInRange<int>(0, last));
  switch (recipe.shape) {
    case ValueShape::Integer:
      recipe.integer = input.ConsumeIntegral<int>();
      break;
    case ValueShape::Real:
      // The provider draws between the lowest and the largest finite double, so NaN and infinity
      // do not occur.
      recipe.real = input.ConsumeFloatingPoint<double>();
      recipe.type = Pick(input, kRealTypes);
      break;
    case ValueShape::String:
      recipe.text = DecodeText(input);
      recipe.type = Pick(input, kStringTypes);
      break;
    case ValueShape::Boolean:
      recipe.boolean = input.ConsumeIntegral<unsigned char>();
      break;
    case ValueShape::Date:
      // The numeric range goes one second past each limit, so both the last accepted and the first
      // refused value can turn up. The other branch gives text that need not be a number at all.
      recipe.text =
          input.ConsumeBool()
              ? std::to_string(input.ConsumeIntegralInRange<long long>(kEarliestSeconds - 1, kLatestSeconds + 1))
              : DecodeText(input);
      break;
    case ValueShape::OfType:
      // Type and text are drawn independently, so they may disagree, such as an Integer that reads
      // "Mechanical".
      recipe.type = Pick(input, kAnyTypes);
      recipe.text = DecodeText(input);
      break;
    case ValueShape::WithoutParm:
    case ValueShape::Untyped:
      recipe.text = DecodeText(input);
      break;
    case ValueShape::Missing:
      break;
    case ValueShape::List: {
      int const count = input.ConsumeIntegralInRange<int>(0, kMostItems);
      for (int i = 0; i < count; ++i) recipe.items.push_back(DecodeValue(input, depth + 1));
      // A count that lies: above or below the items, none, negative. The
      // journal records every fetch, so the counts stay small.
      if (input.ConsumeIntegralInRange<int>(0, 3) == 0) {
        // With two items the first entry lies between -1 and 10, and an offset of 0 gives the true
        // count. The offset is drawn even when another entry is picked.
        int const lies[] = {count + input.ConsumeIntegralInRange<int>(-3, 8), 0, -1, INT_MIN};
        recipe.count = Pick(input, lies);
      }
      break;
    }
  }
  return recipe;
}

// Mostly a declared name, so that writes land; else an empty, non-ASCII or
// random name, a declared one with a NUL and more behind it, or a very long
// one.
std::string DecodeName(FuzzedDataProvider& input) {
  std::vector<ZEPSandbox::AttributeDeclaration> const& declared = PartAttributes();
  // The subtraction needs a table that is not empty, since size() - 1 would wrap around on zero.
  std::string const& known = declared[input.ConsumeIntegralInRange<std::size_t>(0, declared.size() - 1)].name;
  // Draws 0 to 6 reach the default, so about seven names in ten are declared ones.
  switch (input.ConsumeIntegralInRange<int>(0, 9)) {
    case 7:
      return input.ConsumeRandomLengthString(kLongestText);
    case 8:
      return known + std::string(1, '\0') + input.ConsumeRandomLengthString(8);
    case 9:
      return std::string(input.ConsumeIntegralInRange<std::size_t>(256, 4096), 'V');
    default:
      return known;
  }
}

// The alternative stored in the result must match the kind: Decode reads a date back with
// std::get, which throws on any other alternative. Booleans take the whole range 0 to 255, not
// just 0 and 1.
ZEPSandbox::AttributeScalar DecodeScalar(FuzzedDataProvider& input, Kind kind) {
  switch (kind) {
    case Kind::Boolean:
      return input.ConsumeIntegral<unsigned char>();
    case Kind::Integer:
      return input.ConsumeIntegral<int>();
    case Kind::Real:
      return input.ConsumeFloatingPoint<double>();
    case Kind::String:
      return ReadText(DecodeText(input));
    case Kind::Date:
      break;
  }
  // Unlike the date texts of DecodeValue, these seconds stay within the limits.
  return ZEPSandbox::DateValue{input.ConsumeIntegralInRange<long long>(kEarliestSeconds, kLatestSeconds)};
}

Values DecodeScalars(FuzzedDataProvider& input, Kind kind, int most) {
  Values values;
  int const count = input.ConsumeIntegralInRange<int>(0, most);
  for (int i = 0; i < count; ++i) values.push_back(DecodeScalar(input, kind));
  return values;
}

std::vector<ZEPSandbox::Fault> DecodeFaults(FuzzedDataProvider& input, std::string const& name) {
  std::vector<ZEPSandbox::Fault> faults;
  int const count = input.ConsumeIntegralInRange<int>(0, 3);
  for (int i = 0; i < count; ++i) {
    Faultable const& faultable = Pick(input, kFaultable);
    ZEPSandbox::Fault fault;
    fault.operation = faultable.operation;
    // The table's "name" stands for this run's attribute name, exactly as decoded, with any
    // embedded NUL kept. Comparing through std::string compares the characters, not the pointers.
    if (input.ConsumeBool()) fault.argument = faultable.argument == std::string("name") ? name : faultable.argument;
    fault.nth = input.ConsumeIntegralInRange<int>(0, 3);
    fault.code = input.ConsumeBool() ? Pick(input, kCodes) : input.ConsumeIntegral<HRESULT>();
    if (fault.operation == kRetrieval && input.ConsumeBool()) {
      // Replaces the code drawn above with one that may not fit 32 bits. For example, 0x180070057
      // is positive as a 64-bit long, but its low half is 0x80070057, the value of E_INVALIDARG.
      fault.code = input.ConsumeBool() ? Pick(input, kWideCodes) : input.ConsumeIntegral<long>();
    }
    // Any answer may come with or without effect: a success that did nothing
    // (a query or an item fetch that delivers nothing, a size read that gives
    // no size) as well as a failure that did its work, a query's included,
    // whose pointer the library releases whichever face was asked for.
    fault.takesEffect = input.ConsumeBool();
    faults.push_back(fault);
  }
  return faults;
}

}  // namespace

std::vector<ZEPSandbox::AttributeDeclaration> const& PartAttributes() {
  // Built once on first use and constant afterwards, so references and pointers into it stay valid
  // between calls.
  static std::vector<ZEPSandbox::AttributeDeclaration> const declared = {
      {"V_flag", Kind::Boolean, false},  {"V_count", Kind::Integer, false}, {"V_length", Kind::Real, false},
      {"V_name", Kind::String, false},   {"V_date", Kind::Date, false},     {"V_TreeOrder", Kind::Real, false},
      {"V_nature", Kind::String, false}, {"V_usage", Kind::String, false},  {"V_discipline", Kind::String, false},
      {"V_flags", Kind::Boolean, true},  {"V_counts", Kind::Integer, true}, {"V_lengths", Kind::Real, true},
      {"V_names", Kind::String, true},   {"V_dates", Kind::Date, true}};
  return declared;
}

// Compares whole strings, so a declared name followed by a NUL and more text is not found unless
// the caller cuts it first. Returns null for an unknown name.
ZEPSandbox::AttributeDeclaration const* FindDeclaration(std::string const& name) {
  for (ZEPSandbox::AttributeDeclaration const& declaration : PartAttributes()) {
    if (declaration.name == name) return &declaration;
  }
  return nullptr;
}

Run Decode(FuzzedDataProvider& input) {
  Run run;
  // Only operations from InitialSetValue to SetApplicativeParameters are drawn; one declared
  // outside that span would not be reached.
  run.operation = static_cast<Operation>(input.ConsumeIntegralInRange<int>(
      static_cast<int>(Operation::InitialSetValue), static_cast<int>(Operation::SetApplicativeParameters)));
  // The knowledge entry takes the most varied input: it gets a second chance.
  if (run.operation != Operation::InitialSetValue && input.ConsumeBool()) run.operation = Operation::InitialSetValue;
  run.name = DecodeName(input);
  switch (run.operation) {
    case Operation::SetBooleanMva:
      run.items = DecodeScalars(input, Kind::Boolean, kMostItems);
      break;
    case Operation::SetDoubleMva:
      run.items = DecodeScalars(input, Kind::Real, kMostItems);
      break;
    case Operation::SetIntegerMva:
      run.items = DecodeScalars(input, Kind::Integer, kMostItems);
      break;
    case Operation::SetStringMva:
      run.items = DecodeScalars(input, Kind::String, kMostItems);
      break;
    case Operation::SetDateMva:
      run.dateSeconds = std::get<ZEPSandbox::DateValue>(DecodeScalar(input, Kind::Date)).seconds;
      run.position = input.ConsumeIntegralInRange<int>(-1, kMostItems);
      break;
    case Operation::SetApplicativeParameters:
      // This operation takes three values where the default case takes one, and the multi-valued
      // writes leave the list empty.
      for (int i = 0; i < 3; ++i) run.values.push_back(DecodeValue(input, 0));
      break;
    default:
      run.values.push_back(DecodeValue(input, 0));
      break;
  }
  // Each of these three is absent in about one run in sixteen. The provider also answers 0 once
  // its bytes are spent, so a very short input runs without them.
  run.faces.specializedEntity = input.ConsumeIntegralInRange<int>(0, 15) != 0;
  run.faces.knowledgeInstance = input.ConsumeIntegralInRange<int>(0, 15) != 0;
  run.modelAttributes = input.ConsumeIntegralInRange<int>(0, 15) != 0;
  for (ZEPSandbox::AttributeDeclaration const& declaration : PartAttributes()) {
    if (!input.ConsumeBool()) continue;
    // A multi-valued attribute may start with zero to three values, a single-valued one with
    // exactly one. Attributes skipped above get no entry in run.start.
    Values start = declaration.multiValued ? DecodeScalars(input, declaration.kind, 3)
                                           : Values{DecodeScalar(input, declaration.kind)};
    run.start.emplace_back(declaration.name, std::move(start));
  }
  run.faults = DecodeFaults(input, run.name);
  // The discipline path is narrow: a known discipline and the retrieval's
  // own answer, often.
  bool const discipline =
      run.operation == Operation::SetDisciplineValue || run.operation == Operation::SetApplicativeParameters;
  if (discipline && input.ConsumeBool()) {
    // Both discipline operations have stored at least one value by now, so front() is valid. The
    // initializer is positional and must follow the field order of ValueSpec; the closing nullopt
    // means the list count is not overridden.
    run.values.front() = ValueSpec{ValueShape::String, 0, 0.0, 0, "Mechanical", "String", {}, std::nullopt};
    ZEPSandbox::Fault retrieval;
    retrieval.operation = kRetrieval;
    retrieval.nth = 0;
    retrieval.code = input.ConsumeBool() ? Pick(input, kWideCodes) : input.ConsumeIntegral<long>();
    retrieval.takesEffect = input.ConsumeBool();
    // Added behind the faults already drawn, so a run carries at most four, and the retrieval may
    // appear among them more than once.
    run.faults.push_back(retrieval);
  }
  return run;
}

// Recurses through list items, so its depth is that of the recipe. A Missing recipe yields a
// default-constructed handle, which still takes up its place when it is a list item.
ZEPIValue_var Make(ValueSpec const& recipe) {
  switch (recipe.shape) {
    case ValueShape::Integer:
      return ZEPSandbox::MakeInteger(recipe.integer);
    case ValueShape::Real:
      return ZEPSandbox::MakeReal(recipe.real, recipe.type);
    case ValueShape::String:
      return ZEPSandbox::MakeString(recipe.text, recipe.type);
    case ValueShape::Boolean:
      return ZEPSandbox::MakeBoolean(recipe.boolean);
    case ValueShape::Date:
      return ZEPSandbox::MakeDate(recipe.text);
    case ValueShape::OfType:
      return ZEPSandbox::MakeValueOfType(recipe.type, recipe.text);
    case ValueShape::WithoutParm:
      return ZEPSandbox::MakeValueWithoutParm(recipe.text);
    case ValueShape::Untyped:
      return ZEPSandbox::MakeUntypedValue(recipe.text);
    case ValueShape::Missing:
      break;
    case ValueShape::List: {
      std::vector<ZEPIValue_var> items;
      for (ValueSpec const& item : recipe.items) items.push_back(Make(item));
      // The real items and the optional count travel separately, so a list of two items can claim
      // to hold five.
      return ZEPSandbox::MakeList(items, recipe.count);
    }
  }
  return ZEPIValue_var();
}

std::string ReadText(std::string const& text) {
  // Without a NUL, find answers npos and substr keeps the whole text; "ab", NUL, "cd" gives "ab".
  return text.substr(0, text.find('\0'));
}

}  // namespace ZEPFuzz
