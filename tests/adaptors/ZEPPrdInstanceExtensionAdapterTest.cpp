#include "ZEPGlobalFunctions.h"
#include "ZEPPrdInstanceExtensionAdapter.h"
#include "ZEPRefusingAppends.h"
#include "ZEPSandbox.h"
#include "ZEPSandboxTest.h"
#include "ZEPVirtualSlot.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr char const kAdapterName[] = "ZEPPrdInstanceExtensionAdapter";

// An adapter that records the flag its implementation is asked for with
// and, with `noImplementation`, answers none, as an object without one.
class ImplementationRecordingAdapter : public ZEPPrdInstanceExtensionAdapter {
 public:
  mutable std::vector<int> flags;
  bool noImplementation = false;

  ZEPBaseUnknown* GetImpl(int flag) const override {
    flags.push_back(flag);
    return noImplementation ? nullptr : ZEPPrdInstanceExtensionAdapter::GetImpl(flag);
  }
};

class InstanceExtensionTest : public ZEPSandboxTest {
 protected:
  // A component of a new late type with the adapter as its extension.
  template <class Adapter = ZEPPrdInstanceExtensionAdapter>
  Adapter* MakeObject(std::string const& lateType) {
    EXPECT_HR(S_OK, ZEPSandbox::DefineLateType(lateType, {}));
    object = ZEPSandbox::CreateComponent(
        lateType, {ZEPSandbox::MakeExtension<Adapter, ZEPKweInstanceExtensionAdapter>(kAdapterName)});
    return ZEPSandbox::FindExtensionAs<Adapter>(object, kAdapterName);
  }

  // The product type of that name, from the host's type dictionary.
  static ZEPIType_var ProductType(std::string const& name) {
    ZEPIType_var type;
    ZEPITypeDictionary_var dictionary = ZEPGlobalFunctions::GetTypeDictionary();
    if (!!dictionary) dictionary->FindTypeByName(name.c_str(), type);
    return type;
  }

  static std::vector<std::string> TypeNames(ZEPListValZEPIType_var const& types) {
    std::vector<std::string> names;
    for (int position = 1; position <= types.Size(); ++position) {
      names.push_back(!types[position] ? "<empty>" : types[position]->GetTypeName().ConvertToChar());
    }
    return names;
  }

  ZEPBaseUnknown_var object;
};

struct NameCase {
  char const* lateType;
  char const* lookedUp;  // empty: no lookup, E_FAIL
};

// "PCCMem" is removed first, then "OSM_" from what is left, each removal
// taking every occurrence once; what a removal joins is not removed again,
// and a name left empty is never looked up.
NameCase const kNameCases[] = {
    {"PCCMemPart", "Part"},
    {"OSM_Part", "Part"},
    {"OSM_PCCMemPart", "Part"},
    {"PCCOSM_Mem", "PCCMem"},
    {"PCCMem", ""},
    {"OSM_", ""},
    {"PCCMemOSM_", ""},
    {"Part", "Part"},
    {"PCCMemPartPCCMem", "Part"},
    {"OSM_A_OSM_B", "A_B"},
    {"PCCPCCMemMem", "PCCMem"},
    {"PCCMemPCCMemOSM_OSM_", ""},
    {"OSM_X", "X"},
};

void PrintTo(NameCase const& row, std::ostream* out) {
  *out << row.lateType;
}

class SupportedTypeName : public InstanceExtensionTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(SupportedTypeName, IsTheLateTypeWithoutTheTwoParts) {
  NameCase const& row = GetParam();
  std::string const lookedUp = row.lookedUp;
  if (!lookedUp.empty()) {
    ASSERT_HR(S_OK, ZEPSandbox::DefineProductType(lookedUp));
  }
  ZEPPrdInstanceExtensionAdapter* adapter = MakeObject(row.lateType);
  ZEPListValZEPIType_var types;
  ZEPSandbox::ClearJournal();

  HRESULT const hr = adapter->ListSupportedTypes(types);

  std::vector<ZEPSandbox::JournalEntry> const journal = ZEPJournal::Calls(ZEPSandbox::Journal());
  std::vector<std::string> expected = {"ZEPGlobalFunctions::GetTypeDictionary", "ZEPBaseUnknown::GetImpl",
                                       "ZEPBaseUnknown::IsA"};
  if (lookedUp.empty()) {
    EXPECT_HR(E_FAIL, hr);
    EXPECT_EQ(0, types.Size());
  } else {
    EXPECT_HR(S_OK, hr);
    EXPECT_EQ(std::vector<std::string>{lookedUp}, TypeNames(types));
    expected.push_back("ZEPITypeDictionary::FindTypeByName(" + lookedUp + ")");
  }
  EXPECT_EQ(expected, ZEPJournal::Steps(journal)) << ZEPJournal::Describe(journal);
}

INSTANTIATE_TEST_SUITE_P(NameStripping, SupportedTypeName, ::testing::ValuesIn(kNameCases),
                         [](::testing::TestParamInfo<NameCase> const& info) {
                           std::string name = info.param.lateType;
                           for (char& c : name) {
                             if (c == '_') c = 'U';
                           }
                           return name;
                         });

// The lookup's own answer is the result; only a type it gives is appended,
// behind what the caller's list already held. The implementation is asked
// for with the flag 0; without one no lookup can be made.
TEST_F(InstanceExtensionTest, LookupOutcomes) {
  char const kLookup[] = "ZEPITypeDictionary::FindTypeByName";
  struct Case {
    char const* description;
    bool productTypeDefined;
    std::vector<ZEPSandbox::Fault> faults;
    HRESULT expected;
    bool appended;
    bool noImplementation;
  };
  Case const cases[] = {
      {"found", true, {}, S_OK, true, false},
      {"found with a positive code", true, {{kLookup, "", 1, 2, true}}, 2, true, false},
      {"found with S_FALSE", true, {{kLookup, "", 1, S_FALSE, true}}, S_FALSE, true, false},
      {"not found", false, {}, S_FALSE, false, false},
      {"success without a type", true, {{kLookup, "", 1, S_OK, false}}, S_OK, false, false},
      {"a positive code without a type", true, {{kLookup, "", 1, 2, false}}, 2, false, false},
      {"the lookup fails", true, {{kLookup, "", 1, E_ACCESSDENIED, false}}, E_ACCESSDENIED, false, false},
      {"the lookup fails after delivering the type", true, {{kLookup, "", 1, E_FAIL, true}}, E_FAIL, false, false},
      {"the object has no implementation", true, {}, E_FAIL, false, true},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.description);
    object = nullptr;
    ZEPSandbox::Reset();
    ASSERT_HR(S_OK, ZEPSandbox::DefineProductType("Bolt"));
    if (row.productTypeDefined) {
      ASSERT_HR(S_OK, ZEPSandbox::DefineProductType("Part"));
    }
    ImplementationRecordingAdapter* adapter = MakeObject<ImplementationRecordingAdapter>("PCCMemPart");
    adapter->noImplementation = row.noImplementation;
    ZEPListValZEPIType_var types;
    types.Append(ProductType("Bolt"));
    for (ZEPSandbox::Fault const& fault : row.faults) ASSERT_HR(S_OK, ZEPSandbox::InjectFault(fault));
    ZEPSandbox::ClearJournal();

    EXPECT_HR(row.expected, adapter->ListSupportedTypes(types));

    std::vector<ZEPSandbox::JournalEntry> const journal = ZEPJournal::Calls(ZEPSandbox::Journal());
    std::vector<std::string> expected = {"Bolt"};
    if (row.appended) expected.push_back("Part");
    EXPECT_EQ(expected, TypeNames(types));
    std::vector<std::string> steps = {"ZEPGlobalFunctions::GetTypeDictionary"};
    if (!row.noImplementation) {
      steps.insert(steps.end(), {"ZEPBaseUnknown::GetImpl", "ZEPBaseUnknown::IsA", std::string(kLookup) + "(Part)"});
    }
    EXPECT_EQ(steps, ZEPJournal::Steps(journal)) << ZEPJournal::Describe(journal);
    EXPECT_EQ(std::vector<int>{0}, adapter->flags);
  }
}

// A type found that the list cannot take (its append answers E_OUTOFMEMORY,
// nothing stored) is no success: the append's code is the answer, the list
// keeps what it held, and the type found is not held on.
TEST_F(InstanceExtensionTest, ATypeTheListCannotTakeAnswersTheAppendsCode) {
  ASSERT_HR(S_OK, ZEPSandbox::DefineProductType("Part"));
  ASSERT_HR(S_OK, ZEPSandbox::DefineProductType("Bolt"));
  ZEPPrdInstanceExtensionAdapter* adapter = MakeObject("Part");
  ZEPListValZEPIType_var types;
  ASSERT_HR(S_OK, types.Append(ProductType("Bolt")));
  ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();

  ZEPRefusingAppends::RefuseAppendNumber(1);
  HRESULT const hr = adapter->ListSupportedTypes(types);
  ZEPRefusingAppends::Disarm();

  EXPECT_HR(E_OUTOFMEMORY, hr);
  EXPECT_EQ(1, ZEPRefusingAppends::AppendsSinceArmed());
  EXPECT_EQ(std::vector<std::string>{"Bolt"}, TypeNames(types));
  ZEPExpectBalancedSince(mark);
}

// Without a type dictionary nothing is asked of the object.
TEST_F(InstanceExtensionTest, NoTypeDictionary) {
  ASSERT_HR(S_OK, ZEPSandbox::DefineProductType("Part"));
  ZEPPrdInstanceExtensionAdapter* adapter = MakeObject("Part");
  ZEPListValZEPIType_var types;
  ZEPSandbox::SetTypeDictionaryAvailable(false);
  ZEPSandbox::ClearJournal();

  EXPECT_HR(E_FAIL, adapter->ListSupportedTypes(types));

  EXPECT_EQ(0, types.Size());
  EXPECT_THAT(ZEPSandboxTesting::JournalSteps(), ::testing::ElementsAre("ZEPGlobalFunctions::GetTypeDictionary"));
}

// Values are never set by name through the adapter, whatever the name and
// value, and nothing reaches the host; reading is the base's.
TEST_F(InstanceExtensionTest, SetValueRefusesAndGetValueIsTheBases) {
  ZEPPrdInstanceExtensionAdapter* adapter = MakeObject("Part");
  ZEPIValue_var value = ZEPSandbox::MakeString("Steel");
  ZEPSandbox::ClearJournal();

  EXPECT_HR(E_FAIL, adapter->SetValue("V_name", value));
  EXPECT_HR(E_FAIL, adapter->SetValue("", value));
  EXPECT_HR(E_FAIL, adapter->SetValue("V_name", ZEPIValue_var()));
  ZEPKweInstanceExtensionAdapter* base = adapter;
  EXPECT_HR(E_FAIL, base->SetValue("V_name", value));
  EXPECT_TRUE(ZEPSandbox::Journal().empty()) << ZEPJournal::Describe(ZEPSandbox::Journal());

  ZEPIValue* read = base->GetValue("V_name");
  EXPECT_EQ(nullptr, read);
  if (read != nullptr) read->Release();
  EXPECT_EQ(1, ZEPJournal::Count(ZEPSandbox::Journal(), "ZEPKweInstanceExtensionAdapter::GetValue"));
}

// The base's three operations, in its order, after ZEPBaseUnknown's slots;
// the adapter's own two replace the base's in place.
TEST(InstanceExtensionVirtualTable, DeclaredOrder) {
  using ZEPVirtualSlot::Of;
  HRESULT (ZEPBaseUnknown::*queryById)(IID const&, void**) = &ZEPBaseUnknown::QueryInterface;
  ASSERT_EQ(0, Of(queryById));
  ASSERT_EQ(10, Of(&ZEPBaseUnknown::GetMetaObject));
  ASSERT_EQ(ZEPVirtualSlot::kBaseUnknownSlots - 1, Of(&ZEPBaseUnknown::ChangeComponentState));

  std::ptrdiff_t const first = ZEPVirtualSlot::kBaseUnknownSlots;
  EXPECT_EQ(first + 0, Of(&ZEPPrdInstanceExtensionAdapter::ListSupportedTypes));
  EXPECT_EQ(first + 1, Of(&ZEPPrdInstanceExtensionAdapter::SetValue));
  EXPECT_EQ(first + 2, Of(&ZEPPrdInstanceExtensionAdapter::GetValue));
  EXPECT_EQ(Of(&ZEPKweInstanceExtensionAdapter::ListSupportedTypes),
            Of(&ZEPPrdInstanceExtensionAdapter::ListSupportedTypes));
  EXPECT_EQ(Of(&ZEPKweInstanceExtensionAdapter::SetValue), Of(&ZEPPrdInstanceExtensionAdapter::SetValue));
}

}  // namespace
