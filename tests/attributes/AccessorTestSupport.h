#ifndef AccessorTestSupport_h
#define AccessorTestSupport_h

// What the suites of the typed accessors share: a product object with the
// model-attributes adaptor, and the journal read as the order of the calls
// that the accessors fix.

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPSandboxTest.h"

#include <string>
#include <vector>

namespace AccessorTest {

inline char const* const kAdaptorName = "ZEPEPsiModelAttributesPsiAdaptor2";

inline char const* const kEntityQuery = "ZEPBaseUnknown::QueryInterface(ZEPIPLMClientCoreSpecializedEntity)";
inline char const* const kManagerMade = "ZEPPLMClientCoreAttrMgr::ZEPPLMClientCoreAttrMgr";
inline char const* const kManagerGone = "ZEPPLMClientCoreAttrMgr::~ZEPPLMClientCoreAttrMgr";

// The event as LogModifyAttrEvent logs it: the adaptor held, the service
// made and used, the service gone, the adaptor let go.
inline std::vector<std::string> const kEventSteps = {
    "AddRef adaptor",
    "ZEPPLMCommonPrivateEventServices::ZEPPLMCommonPrivateEventServices(Product)",
    "ZEPPLMCommonPrivateEventServices::LogPLMEvent(Product)",
    "ZEPPLMCommonPrivateEventServices::~ZEPPLMCommonPrivateEventServices(Product)",
    "Release adaptor",
};

// A success code other than S_FALSE, which the host may answer as well.
inline constexpr HRESULT kOtherSuccess = 0x00000002;

// The entity query answering `code`; with effect the entity is handed out
// first, so a failure then still delivers a counted pointer.
inline ZEPSandbox::Fault EntityQueryFault(HRESULT code, bool takesEffect) {
  return {"ZEPBaseUnknown::QueryInterface", "ZEPIPLMClientCoreSpecializedEntity", 1, code, takesEffect};
}

// The late type "Part": one attribute of each kind and multiplicity.
// "V_TreeOrder" is an integer, so that a real written to it would be refused;
// the reals "V_TreeOrderX", "v_TreeOrder" and "V_TreeOrde" are names close
// to it that a real write treats like any other. The names of one character
// are the shortest an accessor takes: single-valued in lower case, multi-
// valued in upper case ("b" boolean, "i" integer, "r" real, "s" string, "t"
// date).
inline std::vector<ZEPSandbox::AttributeDeclaration> PartAttributes() {
  using Kind = ZEPSandbox::AttributeKind;
  return {{"V_flag", Kind::Boolean, false},
          {"V_count", Kind::Integer, false},
          {"V_length", Kind::Real, false},
          {"V_name", Kind::String, false},
          {"V_date", Kind::Date, false},
          {"V_TreeOrder", Kind::Integer, false},
          {"V_TreeOrderX", Kind::Real, false},
          {"v_TreeOrder", Kind::Real, false},
          {"V_TreeOrde", Kind::Real, false},
          {"V_flags", Kind::Boolean, true},
          {"V_counts", Kind::Integer, true},
          {"V_lengths", Kind::Real, true},
          {"V_names", Kind::String, true},
          {"V_dates", Kind::Date, true},
          {"b", Kind::Boolean, false},
          {"i", Kind::Integer, false},
          {"r", Kind::Real, false},
          {"s", Kind::String, false},
          {"t", Kind::Date, false},
          {"B", Kind::Boolean, true},
          {"I", Kind::Integer, true},
          {"R", Kind::Real, true},
          {"S", Kind::String, true},
          {"T", Kind::Date, true}};
}

// The calls whose order the accessors fix: every host call except AddRef,
// with the releases of the entity ("Release entity") and of the adaptor
// ("Release adaptor") and the adaptor's AddRef ("AddRef adaptor") kept, as
// "operation" or "operation(argument)" without the class for the client
// core's and the event log's calls ("ZEPPLMClientCoreAttrMgr::SetInteger"
// stays whole, so the steps read as the host names them).
inline std::vector<std::string> Order(std::vector<ZEPSandbox::JournalEntry> const& journal,
                                      std::string const& adaptorLabel, std::string const& entityLabel) {
  std::vector<std::string> steps;
  for (ZEPSandbox::JournalEntry const& entry : journal) {
    bool const addRef = entry.operation == "ZEPBaseUnknown::AddRef";
    bool const release = entry.operation == "ZEPBaseUnknown::Release";
    if (addRef || release) {
      char const* const verb = addRef ? "AddRef" : "Release";
      if (entry.object == adaptorLabel) steps.push_back(std::string(verb) + " adaptor");
      if (entry.object == entityLabel && release) steps.push_back("Release entity");
      continue;
    }
    steps.push_back(entry.argument.empty() ? entry.operation : entry.operation + "(" + entry.argument + ")");
  }
  return steps;
}

// The details of the journal's entries of that operation, in order: the
// positions of the removals, the position and date of an insertion.
inline std::vector<std::string> Details(std::vector<ZEPSandbox::JournalEntry> const& journal,
                                        std::string const& operation) {
  std::vector<std::string> details;
  for (ZEPSandbox::JournalEntry const& entry : journal) {
    if (entry.operation == operation) details.push_back(entry.detail);
  }
  return details;
}

// A product object with the adaptor (or a class derived from it) as its
// model-attributes extension.
class PartTest : public ZEPSandboxTest {
 protected:
  PartTest() { EXPECT_HR(S_OK, ZEPSandbox::DefineLateType("Part", PartAttributes())); }

  template <class Extension = ZEPEPsiModelAttributesPsiAdaptor2>
  Extension* MakePart(ZEPSandbox::ComponentOptions const& options = ZEPSandbox::ComponentOptions()) {
    part = ZEPSandbox::CreateComponent(
        "Part", {ZEPSandbox::MakeExtension<Extension, ZEPIPsiModelAttributes>(kAdaptorName)}, options);
    auto* extension = ZEPSandbox::FindExtensionAs<Extension>(part, kAdaptorName);
    adaptorLabel = ZEPSandbox::LabelOf(extension);
    entityLabel = ZEPSandbox::LabelOf(part) + "/ZEPIPLMClientCoreSpecializedEntity";
    return extension;
  }

  std::vector<std::string> CallOrder() const { return Order(ZEPSandbox::Journal(), adaptorLabel, entityLabel); }

  std::vector<ZEPSandbox::AttributeScalar> Values(std::string const& name) const {
    return ZEPSandbox::ReadAttribute(part, name).value_or(std::vector<ZEPSandbox::AttributeScalar>{});
  }

  // Exactly one attribute-modification event, for the adaptor, among those
  // logged after the first `before`.
  void ExpectOneModifyEvent(std::size_t before = 0) const {
    std::vector<ZEPSandbox::Event> const events = ZEPSandbox::Events();
    ASSERT_EQ(before + 1, events.size());
    EXPECT_EQ("Product", events[before].category);
    EXPECT_EQ(kAdaptorName, events[before].objectType);
    EXPECT_EQ(adaptorLabel, events[before].objectId);
    EXPECT_EQ(8, events[before].action);
  }

  ZEPBaseUnknown_var part;
  std::string adaptorLabel;
  std::string entityLabel;
};

inline ZEPTime Date(long long seconds) {
  ZEPTime date;
  date.Settime_t(seconds);
  return date;
}

}  // namespace AccessorTest

#endif
