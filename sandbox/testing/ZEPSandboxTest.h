#ifndef ZEPSandboxTest_h
#define ZEPSandboxTest_h

// The GoogleTest kit's fixture, result-code assertions and journal helpers.
// The matchers and printers come with it (ZEPSandboxMatchers.h).

#include "ZEPSandbox.h"
#include "ZEPSandboxMatchers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The fixture of a test that runs against the sandbox host. What it
// guarantees:
//  - Every test starts from an empty sandbox (ZEPSandbox::Reset): no late
//    types, components, values, faults, journal, events or trace lines, the
//    journal on, every service available.
//  - The adaptor library stays loaded as the host loads it. A test program
//    that links it has it loaded before main, with its load-time objects made
//    and its product modeler key registered for "PRODUCT"; Reset keeps what a
//    loaded module holds (keys and their registrations, the dictionaries, the
//    trace channels), so every test finds the library as the first one did.
//    The fixture checks the key at the start of each test and fails it, with
//    the reason, when the library is in the process and its key is not
//    registered for "PRODUCT".
//  - Labels go on counting from test to test: an object's label is unique
//    in the process, since the reference ledger tells objects apart by it.
//    Compare the labels a test reads (ZEPSandbox::LabelOf), not numbers it
//    assumes ("Part#1" is that only in the program's first test).
//  - Once the test and the members of the derived fixture are gone, the
//    sandbox is reset again and the test fails, naming the objects, when a
//    reference taken during it was not given back, a Release was refused
//    (below zero, or with the sandbox's reason) or a host collection's
//    operator[] was read outside its positions (ZEPSandbox::ReleaseFaults,
//    OutOfRangeReads), or the sandbox lost a record for want of memory
//    (ZEPSandbox::TakeLostRecords; a test that makes memory run out on
//    purpose takes them itself). Each failure is reported
//    at the test's own source and line; under a reference not given back
//    are the journal entries that took it, when the journal has them. Such
//    misuse from before the test (outside any fixture) is reported at its
//    start, as not this test's.
class ZEPSandboxTest : public ::testing::Test {
 protected:
  ZEPSandboxTest();
  ~ZEPSandboxTest() override;

 private:
  ZEPSandbox::LedgerMark _start;
};

namespace ZEPSandboxTesting {

// The adaptor library's product modeler key, the one the fixture checks,
// when the library is in the process's global scope (linked, or loaded with
// RTLD_GLOBAL); null otherwise.
ZEPUnicodeString const* LoadedLibraryKey();

// The comparison of two codes read by ResultCodeOf (ZEPSandboxMatchers.h),
// named as ZEPSameResult names them.
::testing::AssertionResult SameResultCode(char const* expectedText, char const* actualText, long expected, long actual);

}  // namespace ZEPSandboxTesting

// Result codes compared and printed by name ("E_INVALIDARG 0x80070057 invalid
// argument"), each read by ZEPSandboxTesting::ResultCodeOf from its own type:
// a 32-bit code by its 32 bits, a wide code whole and printed as one.
template <class Expected, class Actual>
::testing::AssertionResult ZEPSameResult(char const* expectedText, char const* actualText, Expected expected,
                                         Actual actual) {
  return ZEPSandboxTesting::SameResultCode(expectedText, actualText, ZEPSandboxTesting::ResultCodeOf(expected),
                                           ZEPSandboxTesting::ResultCodeOf(actual));
}
#define EXPECT_HR(expected, actual) EXPECT_PRED_FORMAT2(ZEPSameResult, expected, actual)
#define ASSERT_HR(expected, actual) ASSERT_PRED_FORMAT2(ZEPSameResult, expected, actual)

// Fails the test at the line of the call, naming the objects, when
// references were taken since `mark` and not given back (or given back more
// than taken), and under each the journal entries that took them.
void ZEPExpectBalancedSince(ZEPSandbox::LedgerMark const& mark, char const* file = __builtin_FILE(),
                            int line = __builtin_LINE());

// Journal reading.
namespace ZEPJournal {

// "operation object argument=detail -> result", for failure messages.
std::string Describe(ZEPSandbox::JournalEntry const& entry);
std::string Describe(std::vector<ZEPSandbox::JournalEntry> const& journal);

// The entries without AddRef and Release: the calls whose order an
// operation's contract fixes.
std::vector<ZEPSandbox::JournalEntry> Calls(std::vector<ZEPSandbox::JournalEntry> const& journal);

// "operation(argument)" per entry, e.g. "ZEPPLMClientCoreAttrMgr::SetString(V_name)";
// just "operation" when the argument is empty.
std::vector<std::string> Steps(std::vector<ZEPSandbox::JournalEntry> const& journal);

// Entries of that operation, and on that object when `object` is not empty.
int Count(std::vector<ZEPSandbox::JournalEntry> const& journal, std::string const& operation,
          std::string const& object = std::string());
// Position of the first such entry, or -1.
int IndexOf(std::vector<ZEPSandbox::JournalEntry> const& journal, std::string const& operation,
            std::string const& object = std::string());

}  // namespace ZEPJournal

#endif
