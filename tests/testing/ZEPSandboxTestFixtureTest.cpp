// The kit's fixture and result-code assertions: what they report, and that a
// program linking the adaptor library finds it as the host loads it in every
// test.

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPKitFailures.h"
#include "ZEPPsiPrdModelerKeyRegistration.h"
#include "ZEPRawCollint.h"
#include "ZEPSandboxTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using ZEPKitFailures::FixtureRun;
using ZEPKitFailures::MessagesOf;

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Gives up, while it is destroyed, a reference it no longer has.
class ReleasesItselfWhileDestroyed : public ZEPBaseUnknown {
 public:
  ~ReleasesItselfWhileDestroyed() override { Release(); }
};

// An object made and given up with one Release too many; its label.
std::string ReleaseBelowZero() {
  ZEPBaseUnknown* object = new ReleasesItselfWhileDestroyed();
  std::string const label = ZEPSandbox::LabelOf(object);
  object->Release();
  return label;
}

// The fixture fails the test that keeps a reference or gives one back twice,
// naming the object (and the sandbox's reason for a refused Release that has
// one), and passes the one that gives back what it took; a Release below
// zero from before the test is reported as not this test's.
TEST(ZEPSandboxTestFixture, ReportsTheReferencesATestLeftUnbalanced) {
  struct Case {
    char const* name;
    // Runs the test's body in a fixture; answers the failures expected.
    std::function<std::vector<std::string>()> run;
  };
  Case const cases[] = {
      {"balanced",
       [] {
         {
           FixtureRun run;
           ZEPSandbox::DefineLateType("Part", {});
           ZEPBaseUnknown_var part = ZEPSandbox::CreateComponent("Part", {});
           part->AddRef();
           part->Release();
         }
         return std::vector<std::string>{};
       }},
      {"a reference kept",
       [] {
         ZEPBaseUnknown* kept = nullptr;
         {
           FixtureRun run;
           ZEPSandbox::DefineLateType("Part", {});
           kept = ZEPSandbox::CreateComponent("Part", {});
           kept->AddRef();
         }
         std::string const label = ZEPSandbox::LabelOf(kept);
         kept->Release();
         return std::vector<std::string>{"references not given back: " + label + " 1"};
       }},
      {"a Release below zero",
       [] {
         std::string label;
         {
           FixtureRun run;
           label = ReleaseBelowZero();
         }
         return std::vector<std::string>{"Release below zero: " + label};
       }},
      {"a Release after the object was destroyed",
       [] {
         std::string label;
         {
           FixtureRun run;
           ZEPBaseUnknown* object = new ZEPBaseUnknown();
           label = ZEPSandbox::LabelOf(object);
           object->Release();
           object->Release();  // lands on the destroyed object's quarantined memory
         }
         return std::vector<std::string>{"refused Release: " + label + " (released after it was destroyed)"};
       }},
      {"a Release below zero before the test",
       [] {
         std::string const label = ReleaseBelowZero();
         { FixtureRun run; }
         return std::vector<std::string>{"Release below zero before this test began (not checked by a fixture): " +
                                         label};
       }},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> expected;
    std::vector<std::string> const failures = MessagesOf([&] { expected = row.run(); });
    std::vector<::testing::Matcher<std::string const&>> lines;
    for (std::string const& line : expected) lines.push_back(::testing::HasSubstr("\n" + line + "\n"));
    EXPECT_THAT(failures, ::testing::ElementsAreArray(lines));
  }
  ZEPSandbox::Reset();
}

// A host collection's operator[] read outside 1..size fails the test that
// made it, naming the read; positions 1 and size are the collection's own.
// A read from before the test is reported as not this test's.
TEST(ZEPSandboxTestFixture, ReportsReadsOutsideACollection) {
  struct Case {
    int position;
    bool beforeTheTest;
    std::vector<std::string> expected;
  };
  Case const cases[] = {
      {0, false, {"Read out of range: operator[](0) of a collection of 3 items"}},
      {1, false, {}},
      {3, false, {}},
      {4, false, {"Read out of range: operator[](4) of a collection of 3 items"}},
      {4,
       true,
       {"Read out of range before this test began (not checked by a fixture): operator[](4) of a collection of 3 "
        "items"}},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE("operator[](" + std::to_string(row.position) + (row.beforeTheTest ? ") before the test" : ")"));
    ZEPRawCollint collection;
    for (int item : {10, 20, 30}) collection.Append(item);
    int read = -1;
    std::vector<std::string> const failures = MessagesOf([&] {
      if (row.beforeTheTest) read = collection[row.position];
      FixtureRun run;
      if (!row.beforeTheTest) read = collection[row.position];
    });
    EXPECT_EQ(row.position >= 1 && row.position <= 3 ? row.position * 10 : 0, read);
    std::vector<::testing::Matcher<std::string const&>> lines;
    for (std::string const& line : row.expected) lines.push_back(::testing::HasSubstr("\n" + line + "\n"));
    EXPECT_THAT(failures, ::testing::ElementsAreArray(lines));
  }
  ZEPSandbox::Reset();
}

// Reset keeps what the loaded library holds: its key stays registered for
// the product modeler and opens the client core, and its trace channel
// stays, in this test as in the first.
TEST_F(FixtureRun, KeepsTheLibraryAsTheHostLoadsIt) {
  // The key the fixture checks is the library's.
  EXPECT_EQ(&ZEPPsiPrdModelerKeyRegistration::PrdModelerKey, ZEPSandboxTesting::LoadedLibraryKey());
  ZEPSandbox::Reset();
  EXPECT_EQ("PRODUCT", ZEPSandbox::KeyModeler(ZEPPsiPrdModelerKeyRegistration::PrdModelerKey));
  std::vector<std::string> channels;
  for (ZEPSandbox::TraceChannel const& channel : ZEPSandbox::TraceChannels()) channels.push_back(channel.name);
  EXPECT_THAT(channels, ::testing::Contains("ZEPPsiOnPCCTrace"));

  ASSERT_HR(S_OK, ZEPSandbox::DefineLateType("Part", {{"V_count", ZEPSandbox::AttributeKind::Integer, false}}));
  ZEPBaseUnknown_var part = ZEPSandbox::CreateComponent(
      "Part", {ZEPSandbox::MakeExtension<ZEPEPsiModelAttributesPsiAdaptor2, ZEPIPsiModelAttributes>(
                  "ZEPEPsiModelAttributesPsiAdaptor2")});
  auto* attributes =
      ZEPSandbox::FindExtensionAs<ZEPEPsiModelAttributesPsiAdaptor2>(part, "ZEPEPsiModelAttributesPsiAdaptor2");
  ASSERT_NE(nullptr, attributes);
  EXPECT_HR(S_OK, attributes->SetIntegerSva("V_count", 3));
  EXPECT_THAT(part, ZEPSandboxTesting::HoldsAttribute("V_count", 3));
}

// A code is compared whole, a wide one too, and printed with its host name;
// the expected code's text is not repeated when it was its name.
TEST(ZEPSandboxResultAssertions, CompareWholeCodesAndNameThem) {
  struct Case {
    char const* expectedText;
    long expected;
    long actual;
    char const* message;  // empty: the codes are the same
  };
  Case const cases[] = {
      {"E_ACCESSDENIED", E_ACCESSDENIED, E_ACCESSDENIED, ""},
      {"S_OK", S_OK, S_FALSE, "hr is S_FALSE 0x00000001 success (S_FALSE), expected S_OK 0x00000000 success"},
      {"row.code", E_FAIL, 2, "hr is 0x00000002 success, expected row.code = E_FAIL 0x80004005 general failure"},
      {"S_OK", S_OK, 0x100000000L,
       "hr is 0x0000000100000000 success (wide code), expected S_OK 0x00000000 success; a wide code is compared "
       "whole, and this one only ends in the 32 bits of S_OK 0x00000000 success"},
      {"E_INVALIDARG", E_INVALIDARG, 0x80070057L,
       "hr is 0x0000000080070057 success (wide code), expected E_INVALIDARG 0x80070057 invalid argument; a wide "
       "code is compared whole, and this one only ends in the 32 bits of E_INVALIDARG 0x80070057 invalid argument"},
      {"kWide", 0x100000000L, 0x200000000L,
       "hr is 0x0000000200000000 success (wide code), expected kWide = 0x0000000100000000 success (wide code)"},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.message);
    ::testing::AssertionResult const result = ZEPSameResult(row.expectedText, "hr", row.expected, row.actual);
    EXPECT_EQ(*row.message == '\0', static_cast<bool>(result));
    EXPECT_EQ(row.message, std::string(result.message()));
  }
  EXPECT_NONFATAL_FAILURE(EXPECT_HR(E_INVALIDARG, E_FAIL),
                          "E_FAIL is E_FAIL 0x80004005 general failure, expected E_INVALIDARG 0x80070057");
  EXPECT_FATAL_FAILURE(ASSERT_HR(S_OK, E_NOINTERFACE), "E_NOINTERFACE is E_NOINTERFACE 0x80004002 no such interface");
}

// Each side of a comparison is read from its own type: a code written by its
// hex digits is a 32-bit code whatever type the literal has (0x80070057 is an
// unsigned int), while a signed long beyond the 32-bit range, as the
// discipline retrieval may answer, stays a wide code and is told apart.
TEST(ZEPSandboxResultAssertions, ReadEachCodeFromItsOwnType) {
  long const retrievedWide = 0x80070057L;  // the retrieval's positive answer ending in E_INVALIDARG's digits
  long const retrievedNarrow = E_INVALIDARG;
  struct Case {
    char const* name;
    ::testing::AssertionResult result;
    char const* message;  // empty: the same code
  } const cases[] = {
      {"an HRESULT constant", ZEPSameResult("E_INVALIDARG", "hr", E_INVALIDARG, E_INVALIDARG), ""},
      {"an int", ZEPSameResult("1", "hr", 1, S_FALSE), ""},
      {"a negative int", ZEPSameResult("-2147024809", "hr", -2147024809, E_INVALIDARG), ""},
      {"an unsigned literal", ZEPSameResult("0x80070057", "hr", 0x80070057, E_INVALIDARG), ""},
      {"an unsigned literal of another code", ZEPSameResult("0x80004005u", "hr", 0x80004005u, E_INVALIDARG),
       "hr is E_INVALIDARG 0x80070057 invalid argument, expected 0x80004005u = E_FAIL 0x80004005 general failure"},
      {"an unsigned long", ZEPSameResult("0x80070057ul", "hr", 0x80070057ul, E_INVALIDARG), ""},
      {"an unsigned long long", ZEPSameResult("0x80070057ull", "hr", 0x80070057ull, E_INVALIDARG), ""},
      {"an unsigned short", ZEPSameResult("one", "hr", static_cast<unsigned short>(1), S_FALSE), ""},
      {"a long in range", ZEPSameResult("-2147024809L", "hr", -2147024809L, E_INVALIDARG), ""},
      {"the code of a long answer", ZEPSameResult("E_INVALIDARG", "hr", E_INVALIDARG, retrievedNarrow), ""},
      {"an actual unsigned", ZEPSameResult("E_INVALIDARG", "hr", E_INVALIDARG, 0x80070057u), ""},
      {"an unsigned long of 64 bits", ZEPSameResult("E_INVALIDARG", "hr", E_INVALIDARG, 0xFFFFFFFF80070057ul), ""},
      {"a wide unsigned long", ZEPSameResult("0x100000000ul", "hr", 0x100000000ul, S_OK),
       "hr is S_OK 0x00000000 success, expected 0x100000000ul = 0x0000000100000000 success (wide code); a wide code "
       "is compared whole, and this one only ends in the 32 bits of S_OK 0x00000000 success"},
      {"a wide long answer", ZEPSameResult("E_INVALIDARG", "hr", E_INVALIDARG, retrievedWide),
       "hr is 0x0000000080070057 success (wide code), expected E_INVALIDARG 0x80070057 invalid argument; a wide "
       "code is compared whole, and this one only ends in the 32 bits of E_INVALIDARG 0x80070057 invalid argument"},
      {"a wide long expected", ZEPSameResult("0x80070057L", "hr", 0x80070057L, E_INVALIDARG),
       "hr is E_INVALIDARG 0x80070057 invalid argument, expected 0x80070057L = 0x0000000080070057 success (wide "
       "code); a wide code is compared whole, and this one only ends in the 32 bits of E_INVALIDARG 0x80070057 "
       "invalid argument"},
      {"the same wide code", ZEPSameResult("0x80070057L", "hr", 0x80070057L, retrievedWide), ""},
  };
  for (auto const& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(*row.message == '\0', static_cast<bool>(row.result));
    EXPECT_EQ(row.message, std::string(row.result.message()));
  }
  // The assertions themselves, with the literal as written.
  EXPECT_HR(0x80070057, E_INVALIDARG);
  EXPECT_HR(E_INVALIDARG, 0x80070057);
  EXPECT_NONFATAL_FAILURE(EXPECT_HR(E_INVALIDARG, retrievedWide), "(wide code), expected E_INVALIDARG");
}

}  // namespace
