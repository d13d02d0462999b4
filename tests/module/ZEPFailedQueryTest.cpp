// One rule for every query the library makes: a query that fails but hands
// out a pointer anyway is answered as a query for a face the object lacks,
// and what it handed out is released once (the fixture's ledger shows it).

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPPrdPsiPLMPropertiesForApplicationAdaptor.h"
#include "ZEPSandbox.h"
#include "ZEPSandboxTest.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

char const kModelAttributes[] = "ZEPEPsiModelAttributesPsiAdaptor2";
char const kProperties[] = "ZEPPrdPsiPLMPropertiesForApplicationAdaptor";

enum class Call { SetNatureValue, InitialSetInteger, InitialSetList };

struct FailedQueryCase {
  char const* name;
  char const* interfaceName;  // the query that fails
  Call call;
  HRESULT expected;
};

// The answers are those of an object without the face: the properties
// need both faces (E_UNEXPECTED); the dispatch cannot type a value without
// its parameter face or type, nor a list it cannot read as one (E_FAIL).
FailedQueryCase const kCases[] = {
    {"ModelAttributesOfTheProperties", "ZEPIPsiModelAttributes", Call::SetNatureValue, E_UNEXPECTED},
    {"InstanceOfTheProperties", "ZEPIInstance", Call::SetNatureValue, E_UNEXPECTED},
    {"ParameterFaceOfAValue", "ZEPICkeParm", Call::InitialSetInteger, E_FAIL},
    {"TypeOfAValue", "ZEPIType", Call::InitialSetInteger, E_FAIL},
    {"ListFaceOfAList", "ZEPIList", Call::InitialSetList, E_FAIL},
};

void PrintTo(FailedQueryCase const& c, std::ostream* out) {
  *out << c.name;
}

class ZEPFailedQueryTest : public ZEPSandboxTest, public ::testing::WithParamInterface<FailedQueryCase> {
 protected:
  // The call on a fresh part, with the query failing once; the ledger
  // checked around the call alone.
  HRESULT RunWithFailingQuery(bool takesEffect) {
    ZEPSandbox::Reset();
    EXPECT_HR(S_OK, ZEPSandbox::DefineLateType("Part", {{"V_nature", ZEPSandbox::AttributeKind::String, false},
                                                        {"V_count", ZEPSandbox::AttributeKind::Integer, false},
                                                        {"V_counts", ZEPSandbox::AttributeKind::Integer, true}}));
    ZEPBaseUnknown_var const part = ZEPSandbox::CreateComponent(
        "Part", {ZEPSandbox::MakeExtension<ZEPEPsiModelAttributesPsiAdaptor2, ZEPIPsiModelAttributes>(kModelAttributes),
                 ZEPSandbox::MakeExtension<ZEPPrdPsiPLMPropertiesForApplicationAdaptor>(kProperties)});
    ZEPIPsiModelAttributes_var const modelAttributes(part);
    auto* const properties =
        ZEPSandbox::FindExtensionAs<ZEPPrdPsiPLMPropertiesForApplicationAdaptor>(part, kProperties);
    ZEPIValue_var const integer = ZEPSandbox::MakeInteger(7);
    ZEPIValue_var const list = ZEPSandbox::MakeList({ZEPSandbox::MakeInteger(1), ZEPSandbox::MakeInteger(2)});
    ZEPIValue_var const nature = ZEPSandbox::MakeString("Assembly");
    EXPECT_HR(S_OK, ZEPSandbox::InjectFault(
                        {"ZEPBaseUnknown::QueryInterface", GetParam().interfaceName, 1, E_NOINTERFACE, takesEffect}));
    ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();

    HRESULT hr = E_NOTIMPL;
    switch (GetParam().call) {
      case Call::SetNatureValue:
        hr = properties->SetNatureValue(nature);
        break;
      case Call::InitialSetInteger:
        hr = modelAttributes->InitialSetValue("V_count", integer);
        break;
      case Call::InitialSetList:
        hr = modelAttributes->InitialSetValue("V_counts", list);
        break;
    }

    ZEPExpectBalancedSince(mark);
    EXPECT_EQ(std::vector<bool>{true}, ZEPSandbox::TakeFaultsFired()) << "the query never failed";
    EXPECT_EQ(0u, ZEPSandbox::Events().size()) << "a failed query wrote";
    return hr;
  }
};

TEST_P(ZEPFailedQueryTest, AnswersAsWithoutTheFaceAndHoldsNothing) {
  EXPECT_HR(GetParam().expected, RunWithFailingQuery(false));
  EXPECT_HR(GetParam().expected, RunWithFailingQuery(true));
}

INSTANTIATE_TEST_SUITE_P(EachQuery, ZEPFailedQueryTest, ::testing::ValuesIn(kCases),
                         [](::testing::TestParamInfo<FailedQueryCase> const& info) { return info.param.name; });

}  // namespace
