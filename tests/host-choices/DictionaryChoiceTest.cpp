// The library on a knowledge layer whose dictionaries start answering empty
// while the library is loaded.

#include "HostChoicesTestSupport.h"

#include "ZEPCkeGlobalFunctions.h"
#include "ZEPGlobalFunctions.h"
#include "ZEPIParmDictionary.h"
#include "ZEPITypeDictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace HostChoicesTest;

char const kParmDictionary[] = "ZEPCkeGlobalFunctions::GetParmDictionary";
char const kTypeDictionary[] = "ZEPGlobalFunctions::GetTypeDictionary";

class DictionaryGoneTest : public Fixture {};

// The parameter dictionary is fetched once per load, on the first dispatch
// of each kind (a single value, a list), and kept: once it is held, a
// knowledge layer that answers empty is never asked again, and single values
// and lists go on reaching their setters.
TEST_F(DictionaryGoneTest, DispatchKeepsTheParameterDictionaryItTook) {
  DefinePart();
  ZEPBaseUnknown_var part = MakePart("Part", false);
  auto* attributes = Find<ZEPEPsiModelAttributesPsiAdaptor2>(part, kModelAttributes);
  ASSERT_NE(nullptr, attributes);
  // The first dispatches of this load, if they are: each takes the dictionary.
  ASSERT_HR(S_OK, attributes->InitialSetValue("V_count", ZEPSandbox::MakeInteger(1)));
  ASSERT_HR(S_OK, attributes->InitialSetValue("V_counts", ZEPSandbox::MakeList({ZEPSandbox::MakeInteger(1)})));

  ZEPSandbox::SetParmDictionaryAvailable(false);
  ASSERT_TRUE(!ZEPCkeGlobalFunctions::GetParmDictionary()) << "the knowledge layer answers empty now";
  ZEPSandbox::ClearJournal();

  EXPECT_HR(S_OK, attributes->InitialSetValue("V_count", ZEPSandbox::MakeInteger(2)));
  EXPECT_HR(S_OK, attributes->InitialSetValue(
                      "V_counts", ZEPSandbox::MakeList({ZEPSandbox::MakeInteger(3), ZEPSandbox::MakeInteger(4)})));

  EXPECT_THAT(part, ZEPSandboxTesting::HoldsAttribute("V_count", 2));
  EXPECT_THAT(part, ZEPSandboxTesting::HoldsAttribute("V_counts", 3, 4));
  std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
  EXPECT_EQ(0, ZEPJournal::Count(journal, kParmDictionary)) << ZEPJournal::Describe(journal);
  // The dictionary held still answers the type tests, for the value and for
  // each item.
  EXPECT_GE(ZEPJournal::Count(journal, "ZEPIParmDictionary::GetIntegerType", "ParmDictionary"), 3)
      << ZEPJournal::Describe(journal);
}

// The type dictionary is asked for on every call of ListSupportedTypes:
// once it answers empty the call answers E_FAIL, asks the object nothing and
// leaves the list as it was; once it answers again, so does the adapter.
TEST_F(DictionaryGoneTest, SupportedTypeAsksForTheTypeDictionaryEachTime) {
  ASSERT_HR(S_OK, ZEPSandbox::DefineProductType("Bracket"));
  ASSERT_HR(S_OK, ZEPSandbox::DefineProductType("Bolt"));
  DefinePart("PCCMemBracket");
  ZEPBaseUnknown_var part = MakePart("PCCMemBracket", false, true);
  auto* adapter = Find<ZEPPrdInstanceExtensionAdapter>(part, kInstanceExtension);
  ASSERT_NE(nullptr, adapter);
  ZEPIType_var bolt;
  ZEPGlobalFunctions::GetTypeDictionary()->FindTypeByName("Bolt", bolt);
  ASSERT_TRUE(!!bolt);

  struct Case {
    bool available;
    HRESULT expected;
    int listed;  // the list's entries after the call, "Bolt" first
  };
  Case const cases[] = {{true, S_OK, 2}, {false, E_FAIL, 1}, {false, E_FAIL, 1}, {true, S_OK, 2}};
  int call = 0;
  for (Case const& row : cases) {
    SCOPED_TRACE("call " + std::to_string(++call));
    ZEPSandbox::SetTypeDictionaryAvailable(row.available);
    ZEPListValZEPIType_var types;
    types.Append(bolt);
    ZEPSandbox::ClearJournal();

    EXPECT_HR(row.expected, adapter->ListSupportedTypes(types));

    ASSERT_EQ(row.listed, types.Size());
    EXPECT_TRUE(types[1] == bolt);
    std::vector<std::string> steps = {kTypeDictionary};
    if (row.available) {
      steps.insert(steps.end(),
                   {"ZEPBaseUnknown::GetImpl", "ZEPBaseUnknown::IsA", "ZEPITypeDictionary::FindTypeByName(Bracket)"});
    }
    EXPECT_EQ(steps, ZEPSandboxTesting::JournalSteps());
  }
}

}  // namespace
