// Fuzz target of the date text conversion: the input is the text of a date.
// The conversion must take exactly the texts that hold a count of seconds the
// host's time accepts (ZEPFuzzSeconds.h), give those seconds, and leave its
// date untouched otherwise; and the knowledge dispatch, which converts the
// text of a date value, or of a text that a date attribute refuses as text,
// must write that date or refuse and change nothing.

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPFuzzCheck.h"
#include "ZEPFuzzSeconds.h"
#include "ZEPSandbox.h"
#include "ZEPTime.h"
#include "ZEPUnicodeString.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The conversion is private to the adaptor; this target reaches it as the
// adaptor's tests do.
struct ZEPEPsiModelAttributesPsiAdaptor2Access {
  static HRESULT ConvertStringToDate(ZEPEPsiModelAttributesPsiAdaptor2& adaptor, ZEPUnicodeString const& text,
                                     ZEPTime& date) {
    return adaptor.ConvertStringToDate(text, date);
  }
};

namespace {

using namespace ZEPFuzz;
using Adaptor = ZEPEPsiModelAttributesPsiAdaptor2;
using Values = std::vector<ZEPSandbox::AttributeScalar>;

constexpr long long kPoison = 123456789;  // what a date holds before a conversion
ZEPSandbox::DateValue const kOldDate{7};
ZEPSandbox::DateValue const kOtherOldDate{11};

std::string Shown(std::string const& text) {
  return "\"" + text.substr(0, text.find('\0')) + "\"" + (text.find('\0') != std::string::npos ? " + NUL..." : "");
}

struct Part {
  ZEPBaseUnknown_var part;
  Adaptor* adaptor = nullptr;
};

Part MakePart() {
  using Kind = ZEPSandbox::AttributeKind;
  ZEPSandbox::Reset();
  Require(SUCCEEDED(ZEPSandbox::DefineLateType(
              "Part", {{"V_date", Kind::Date, false}, {"V_dates", Kind::Date, true}, {"V_name", Kind::String, false}})),
          "the part's late type is declared");
  Part made;
  made.part = ZEPSandbox::CreateComponent(
      "Part", {ZEPSandbox::MakeExtension<Adaptor, ZEPIPsiModelAttributes>("ZEPEPsiModelAttributesPsiAdaptor2")});
  made.adaptor = ZEPSandbox::FindExtensionAs<Adaptor>(made.part, "ZEPEPsiModelAttributesPsiAdaptor2");
  Require(made.adaptor != nullptr, "the part has its model attributes");
  Require(SUCCEEDED(ZEPSandbox::WriteAttribute(made.part, "V_date", {kOldDate})), "V_date starts set");
  Require(SUCCEEDED(ZEPSandbox::WriteAttribute(made.part, "V_dates", {kOldDate, kOtherOldDate})), "V_dates starts set");
  return made;
}

void CheckConversion(Adaptor& adaptor, std::string const& text, bool isDate, long long seconds) {
  ZEPTime date;
  Require(date.Settime_t(kPoison) != 0, "the poison is a time");
  HRESULT const hr =
      ZEPEPsiModelAttributesPsiAdaptor2Access::ConvertStringToDate(adaptor, ZEPUnicodeString(text.c_str()), date);
  if (isDate) {
    Require(hr == S_OK && date.Gettime_t() == seconds, "a date text converts to its seconds",
            Shown(text) + " gave " + ZEPSandbox::DescribeResult(hr) + ", " + std::to_string(date.Gettime_t()));
  } else {
    Require(hr == E_FAIL && date.Gettime_t() == kPoison, "any other text fails and leaves the date",
            Shown(text) + " gave " + ZEPSandbox::DescribeResult(hr) + ", " + std::to_string(date.Gettime_t()));
  }
}

// One dispatch of a value made from the text; the attribute must end as
// `written` on success, or as `before` with E_INVALIDARG.
void CheckDispatch(char const* attribute, ZEPIValue_var const& value, std::string const& text, bool isDate,
                   Values const& written) {
  Part const part = MakePart();
  Values const before = ZEPSandbox::ReadAttribute(part.part, attribute).value_or(Values{});
  std::size_t const events = ZEPSandbox::Events().size();
  ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();
  HRESULT const hr = part.adaptor->InitialSetValue(attribute, value);
  Require(ZEPSandbox::UnbalancedSince(mark).empty(), "the dispatch gives back every reference");
  Values const after = ZEPSandbox::ReadAttribute(part.part, attribute).value_or(Values{});
  std::string const seen = std::string(attribute) + " from " + Shown(text) + ": " + ZEPSandbox::DescribeResult(hr);
  if (isDate) {
    Require(hr == S_OK && after == written, "a date text is written as its date", seen);
    Require(ZEPSandbox::Events().size() > events, "a write logs its event", seen);
  } else {
    Require(hr == E_INVALIDARG && after == before, "any other text is refused and changes nothing", seen);
    Require(ZEPSandbox::Events().size() == events, "a refusal logs nothing", seen);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ZEPSandbox::SetTraceEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  std::string const text(reinterpret_cast<char const*>(data), size);
  long long seconds = 0;
  bool const isDate = ReadSeconds(text, seconds);
  ZEPSandbox::DateValue const date{seconds};

  {
    Part const part = MakePart();
    CheckConversion(*part.adaptor, text, isDate, seconds);
  }
  CheckDispatch("V_date", ZEPSandbox::MakeDate(text), text, isDate, {date});
  // A text that the date attribute refuses as text is tried as a date.
  CheckDispatch("V_date", ZEPSandbox::MakeString(text), text, isDate, {date});
  // Two dates of a list, each at its own position over the two old ones.
  CheckDispatch("V_dates", ZEPSandbox::MakeList({ZEPSandbox::MakeDate(text), ZEPSandbox::MakeDate(text)}), text, isDate,
                {date, date});

  // A text attribute takes the text as it is, whatever it reads as.
  Part const part = MakePart();
  HRESULT const hr = part.adaptor->InitialSetValue("V_name", ZEPSandbox::MakeString(text));
  Require(hr == S_OK, "a text attribute takes any text", Shown(text));
  Require(ZEPSandbox::ReadAttribute(part.part, "V_name") == Values{text.substr(0, text.find('\0'))},
          "the text is written up to its first NUL", Shown(text));
  return 0;
}
