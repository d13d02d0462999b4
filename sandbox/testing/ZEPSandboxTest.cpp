#include "ZEPSandboxTest.h"

#include "ZEPReferenceTakers.h"

#include <dlfcn.h>

#include <cstdint>
#include <sstream>

namespace {

// Where the fixture's findings are reported: the running test's own source
// and line, so that a failure points at the test and not at the kit.
struct Place {
  char const* file;
  int line;
};

Place RunningTest() {
  ::testing::TestInfo const* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (test == nullptr || test->file() == nullptr) return {__FILE__, __LINE__};
  return {test->file(), test->line()};
}

// Misuse is the caller's fault: a Release refused, a collection read
// outside its positions. A refused Release is the object's label alone when
// its count was zero, and the label and the sandbox's reason otherwise
// ("Part#1/ZEPIInstance (released once too often: ...)").
void ExpectNoMisuse(char const* when, Place const& place) {
  for (std::string const& fault : ZEPSandbox::ReleaseFaults()) {
    bool const withReason = !fault.empty() && fault.back() == ')' && fault.find(" (") != std::string::npos;
    ADD_FAILURE_AT(place.file, place.line)
        << (withReason ? "refused Release" : "Release below zero") << when << ": " << fault;
  }
  for (std::string const& read : ZEPSandbox::OutOfRangeReads()) {
    ADD_FAILURE_AT(place.file, place.line) << "Read out of range" << when << ": " << read;
  }
  // A record lost for want of memory leaves the journal, the misuse or the
  // quarantine incomplete: what was checked from them may not hold.
  ZEPSandbox::LostRecords const lost = ZEPSandbox::TakeLostRecords();
  if (lost.Any()) {
    ADD_FAILURE_AT(place.file, place.line)
        << "Records lost for want of memory" << when
        << " (the journal, the misuse and the quarantine are incomplete): " << lost.journalEntries
        << " journal entries, " << lost.releaseFaults << " refused Releases, " << lost.outOfRangeReads
        << " reads out of range, " << lost.tombs << " tombs, " << lost.notifications << " notifications";
  }
}

void ExpectBalanced(ZEPSandbox::LedgerMark const& mark, ZEPSandboxTesting::internal::ReferenceHistory const& history,
                    Place const& place) {
  for (ZEPSandbox::HeldReference const& held : ZEPSandbox::UnbalancedSince(mark)) {
    ADD_FAILURE_AT(place.file, place.line) << ZEPSandboxTesting::internal::DescribeUnbalanced(held, history);
  }
}

}  // namespace

// Found by its exported name, so that the kit serves test programs that do
// not link the library too.
ZEPUnicodeString const* ZEPSandboxTesting::LoadedLibraryKey() {
  // The mangled name has to follow the variable's declaration. If its name or namespace changes,
  // dlsym gives null and the fixture skips its key check; the cast does not verify the type
  // either.
  return static_cast<ZEPUnicodeString const*>(
      dlsym(RTLD_DEFAULT, "_ZN31ZEPPsiPrdModelerKeyRegistration13PrdModelerKeyE"));
}

ZEPSandboxTest::ZEPSandboxTest() {
  ExpectNoMisuse(" before this test began (not checked by a fixture)", RunningTest());
  ZEPSandbox::Reset();
  if (ZEPUnicodeString const* key = ZEPSandboxTesting::LoadedLibraryKey()) {
    std::string const modeler = ZEPSandbox::KeyModeler(*key);
    EXPECT_EQ("PRODUCT", modeler) << "the adaptor library's product modeler key (" << ZEPSandbox::KeyLabel(*key)
                                  << ") is not registered for PRODUCT: the library is not as the host loads it";
  }
  _start = ZEPSandbox::MarkLedger();
}

ZEPSandboxTest::~ZEPSandboxTest() {
  // Read before Reset clears the journal and ends the components, and named
  // once the sandbox has given back its own references on them.
  ZEPSandboxTesting::internal::ReferenceHistory history = ZEPSandboxTesting::internal::ReadReferenceHistory();
  ZEPSandbox::Reset();
  ZEPSandboxTesting::internal::NoteReset(history);
  Place const test = RunningTest();
  ExpectBalanced(_start, history, test);
  ExpectNoMisuse("", test);
}

namespace {

bool IsWide(long code) {
  return code < INT32_MIN || code > INT32_MAX;
}

}  // namespace

::testing::AssertionResult ZEPSandboxTesting::SameResultCode(char const* expectedText, char const* actualText,
                                                             long expected, long actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  // The expected code's text once when it was written by its name.
  std::string const expectedResult = ResultText(expected);
  bool const named = expectedResult.rfind(std::string(expectedText) + " ", 0) == 0;
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << actualText << " is " << ResultText(actual) << ", expected "
          << (named ? "" : std::string(expectedText) + " = ") << expectedResult;
  // A wide code that ends in the other code's 32 bits reads like it at a
  // glance.
  long const wide = IsWide(expected) ? expected : actual;
  long const narrow = IsWide(expected) ? actual : expected;
  if (IsWide(wide) && !IsWide(narrow) &&
      static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<unsigned long>(wide))) == narrow) {
    failure << "; a wide code is compared whole, and this one only ends in the 32 bits of " << ResultText(narrow);
  }
  return failure;
}

void ZEPExpectBalancedSince(ZEPSandbox::LedgerMark const& mark, char const* file, int line) {
  ExpectBalanced(mark, ZEPSandboxTesting::internal::ReadReferenceHistory(), {file, line});
}

namespace ZEPJournal {

// Empty parts are left out together with their separators. A detail without an argument therefore
// follows the object directly, as in "operation object=detail".
std::string Describe(ZEPSandbox::JournalEntry const& entry) {
  std::ostringstream text;
  text << entry.operation;
  if (!entry.object.empty()) text << " " << entry.object;
  if (!entry.argument.empty()) text << " " << entry.argument;
  if (!entry.detail.empty()) text << "=" << entry.detail;
  if (entry.result) text << " -> " << ZEPSandbox::DescribeResult(*entry.result);
  return text.str();
}

std::string Describe(std::vector<ZEPSandbox::JournalEntry> const& journal) {
  std::string text;
  for (ZEPSandbox::JournalEntry const& entry : journal) text += "  " + Describe(entry) + "\n";
  return text;
}

std::vector<ZEPSandbox::JournalEntry> Calls(std::vector<ZEPSandbox::JournalEntry> const& journal) {
  std::vector<ZEPSandbox::JournalEntry> calls;
  for (ZEPSandbox::JournalEntry const& entry : journal) {
    // Whole names are compared, so only these two operations are dropped, and the other entries
    // keep their order.
    if (entry.operation != "ZEPBaseUnknown::AddRef" && entry.operation != "ZEPBaseUnknown::Release") {
      calls.push_back(entry);
    }
  }
  return calls;
}

std::vector<std::string> Steps(std::vector<ZEPSandbox::JournalEntry> const& journal) {
  std::vector<std::string> steps;
  for (ZEPSandbox::JournalEntry const& entry : journal) {
    steps.push_back(entry.argument.empty() ? entry.operation : entry.operation + "(" + entry.argument + ")");
  }
  return steps;
}

int Count(std::vector<ZEPSandbox::JournalEntry> const& journal, std::string const& operation,
          std::string const& object) {
  int count = 0;
  for (ZEPSandbox::JournalEntry const& entry : journal) {
    if (entry.operation == operation && (object.empty() || entry.object == object)) ++count;
  }
  return count;
}

// The position counts within the journal passed in. Compare positions only when they come from the
// same vector: Calls drops entries, so its positions differ from those of the full journal.
int IndexOf(std::vector<ZEPSandbox::JournalEntry> const& journal, std::string const& operation,
            std::string const& object) {
  for (std::size_t i = 0; i < journal.size(); ++i) {
    if (journal[i].operation == operation && (object.empty() || journal[i].object == object)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace ZEPJournal
