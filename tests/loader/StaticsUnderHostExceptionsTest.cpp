// The library's function-local statics (the two dictionary handles of the
// knowledge dispatch and the three property names) when the host call that
// makes one throws, as a host out of memory there does: the host's
// std::bad_alloc passes on, the static is left unmade, and the next call, on
// the same thread or another, makes it and answers as a first call does.
// Nothing waits for ever and nothing reports a recursive initialisation.

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPIPsiModelAttributes.h"
#include "ZEPLoadedLibrary.h"
#include "ZEPPrdPsiPLMPropertiesForApplicationAdaptor.h"
#include "ZEPSandbox.h"
#include "ZEPSandboxTest.h"
#include "ZEPThrowingHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// The first calls of a load that make a static, each on an object the
// loaded library made outside any component: the dispatch answers
// E_INVALIDARG for a value of a type it does not handle, and the properties
// E_UNEXPECTED without the model attributes beside them.
struct FirstCall {
  char const* name;
  std::function<ZEPIValue_var()> value;
  std::function<HRESULT(ZEPLoadedLibrary const&, ZEPIValue*)> call;
  std::function<void()> throwInTheStatic;
};

using Properties = ZEPPrdPsiPLMPropertiesForApplicationAdaptor;
using PropertySetter = HRESULT (Properties::*)(ZEPIValue*);

__attribute__((no_sanitize("vptr"))) HRESULT OnProperties(ZEPLoadedLibrary const& library, PropertySetter setter,
                                                          ZEPIValue* value) {
  auto* properties = library.Create<Properties>(ZEPLoaderSymbols::kPropertiesAdaptorConstructor);
  ZEPBaseUnknown_var const held(properties, ZEPAdoptReference());
  return (properties->*setter)(value);
}

HRESULT OnModelAttributes(ZEPLoadedLibrary const& library, ZEPIValue* value) {
  ZEPIPsiModelAttributes_var const adaptor(
      library.Create<ZEPEPsiModelAttributesPsiAdaptor2>(ZEPLoaderSymbols::kModelAttributesAdaptorConstructor),
      ZEPAdoptReference());
  return adaptor->InitialSetValue("V_name", value);
}

ZEPIValue_var Unhandled() {
  return ZEPSandbox::MakeValueOfType("Feature", "x");
}

ZEPIValue_var Nature() {
  return ZEPSandbox::MakeString("Assembly");
}

template <PropertySetter setter>
HRESULT Property(ZEPLoadedLibrary const& library, ZEPIValue* value) {
  return OnProperties(library, setter, value);
}

void ThrowInTheDictionary() {
  ZEPThrowingHost::ThrowAtNextDictionaryFetch();
}

template <char const* name>
void ThrowInTheName() {
  ZEPThrowingHost::ThrowAtNextStringOf(name);
}

constexpr char kNature[] = "V_nature";
constexpr char kDiscipline[] = "V_discipline";
constexpr char kUsage[] = "V_usage";

FirstCall const kFirstCalls[] = {
    {"SingleValueDictionary", Unhandled, OnModelAttributes, ThrowInTheDictionary},
    {"ListDictionary", [] { return ZEPSandbox::MakeList({Unhandled()}); }, OnModelAttributes, ThrowInTheDictionary},
    {"NatureName", Nature, Property<&Properties::SetNatureValue>, ThrowInTheName<kNature>},
    {"DisciplineName", Nature, Property<&Properties::SetDisciplineValue>, ThrowInTheName<kDiscipline>},
    {"UsageName", Nature, Property<&Properties::SetUsageValue>, ThrowInTheName<kUsage>},
};

void PrintTo(FirstCall const& call, std::ostream* out) {
  *out << call.name;
}

// The call's answer, or what came out of it instead.
struct Answer {
  HRESULT hr = S_OK;
  std::string exception;
};

Answer Call(FirstCall const& first, ZEPLoadedLibrary const& library, ZEPIValue* value) {
  Answer answer;
  try {
    answer.hr = first.call(library, value);
  } catch (std::bad_alloc const&) {
    answer.exception = "std::bad_alloc";
  } catch (std::exception const& other) {
    answer.exception = other.what();
  }
  return answer;
}

class StaticsUnderHostExceptions : public ZEPLoaderTest, public ::testing::WithParamInterface<FirstCall> {};

// Runs `work` on a thread of its own and waits for it a minute at most: a
// static whose guard a failed build left taken blocks every later call for
// ever, and the test must say so rather than hang. A blocked thread is left
// behind.
std::optional<std::vector<Answer>> Within(std::function<std::vector<Answer>()> work) {
  auto done = std::make_shared<std::promise<std::vector<Answer>>>();
  std::future<std::vector<Answer>> answers = done->get_future();
  std::thread([done, work] { done->set_value(work()); }).detach();
  if (answers.wait_for(std::chrono::seconds(60)) != std::future_status::ready) return std::nullopt;
  return answers.get();
}

TEST_P(StaticsUnderHostExceptions, AThrowInTheFirstBuildLeavesItToTheNextCall) {
  FirstCall const& first = GetParam();
  ZEPIValue_var const value = first.value();
  ASSERT_TRUE(library.Load()) << library.Error();
  Answer const undisturbed = Call(first, library, value);
  ASSERT_EQ("", undisturbed.exception);
  ASSERT_TRUE(library.Unload());

  // The failed first build and the next call on the same thread; then,
  // after another failed build, the next call on another thread.
  ASSERT_TRUE(library.Load()) << library.Error();
  std::optional<std::vector<Answer>> const sameThread = Within([&] {
    first.throwInTheStatic();
    Answer failed = Call(first, library, value);
    ZEPThrowingHost::Disarm();
    return std::vector<Answer>{failed, Call(first, library, value)};
  });
  ASSERT_TRUE(sameThread.has_value()) << "the call after a failed build waits for ever on the same thread";
  EXPECT_EQ("std::bad_alloc", (*sameThread)[0].exception) << "the host's exception passes on";
  EXPECT_EQ("", (*sameThread)[1].exception) << "the same thread";
  EXPECT_HR(undisturbed.hr, (*sameThread)[1].hr) << "the same thread";
  ASSERT_TRUE(library.Unload());

  ASSERT_TRUE(library.Load()) << library.Error();
  first.throwInTheStatic();
  EXPECT_EQ("std::bad_alloc", Call(first, library, value).exception);
  ZEPThrowingHost::Disarm();
  std::optional<std::vector<Answer>> const otherThread =
      Within([&] { return std::vector<Answer>{Call(first, library, value)}; });
  ASSERT_TRUE(otherThread.has_value()) << "the call after a failed build waits for ever on another thread";
  EXPECT_EQ("", (*otherThread)[0].exception) << "another thread";
  EXPECT_HR(undisturbed.hr, (*otherThread)[0].hr) << "another thread";
}

INSTANTIATE_TEST_SUITE_P(EachStatic, StaticsUnderHostExceptions, ::testing::ValuesIn(kFirstCalls),
                         [](::testing::TestParamInfo<FirstCall> const& info) { return std::string(info.param.name); });

}  // namespace
