/*
 * Brackets each test between two resets of the sandbox and reports what the test left behind. The
 * constructor checks the library's key and marks the reference ledger; the destructor compares the
 * ledger with that mark and looks for misuse. Beside the fixture stand the comparison of result
 * codes and the ZEPJournal helpers, which work on a journal passed in and leave it unchanged.
 */
#include "ZEPSandboxTest.h"

#include <dlfcn.h>

#include <sstream>

namespace {

// Misuse is the caller's fault: a Release below zero, a collection read
// outside its positions.
void ExpectNoMisuse(char const* when) {
  // `when` follows the fixed words directly, so a text that is not empty must bring its own
  // leading space.
  for (std::string const& fault : ZEPSandbox::ReleaseFaults()) {
    ADD_FAILURE() << "Release below zero" << when << ": " << fault;
  }
  for (std::string const& read : ZEPSandbox::OutOfRangeReads()) {
    ADD_FAILURE() << "Read out of range" << when << ": " << read;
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
  ExpectNoMisuse(" before this test began (not checked by a fixture)");
  ZEPSandbox::Reset();
  // A null key means that the library is not in the process, and the test then runs without this
  // check.
  if (ZEPUnicodeString const* key = ZEPSandboxTesting::LoadedLibraryKey()) {
    std::string const modeler = ZEPSandbox::KeyModeler(*key);
    EXPECT_EQ("PRODUCT", modeler) << "the adaptor library's product modeler key (" << ZEPSandbox::KeyLabel(*key)
                                  << ") is not registered for PRODUCT: the library is not as the host loads it";
  }
  // Marked last, so that references taken or given back by the reset and the key check do not
  // count toward the test.
  _start = ZEPSandbox::MarkLedger();
}

// A base destructor runs after the derived fixture's members are destroyed, so the references they
// held are already given back. In TearDown those members would still be alive and could be
// reported as leaks. The reset precedes the balance for a like reason: what the sandbox drops
// while emptying itself is counted.
ZEPSandboxTest::~ZEPSandboxTest() {
  ZEPSandbox::Reset();
  ZEPExpectBalancedSince(_start);
  ExpectNoMisuse("");
}

::testing::AssertionResult ZEPSameResult(char const* expectedText, char const* actualText, long expected, long actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  // The expected code's text once when it was written by its name.
  std::string const expectedResult = ZEPSandboxTesting::ResultText(expected);
  // Tests whether the text begins with the name. EXPECT_HR(E_FAIL, hr) prints the name once, while
  // a variable `wanted` prints as "wanted = E_FAIL ...". The added space keeps a name from
  // matching a longer one that starts alike.
  bool const named = expectedResult.rfind(std::string(expectedText) + " ", 0) == 0;
  return ::testing::AssertionFailure() << actualText << " is " << ZEPSandboxTesting::ResultText(actual) << ", expected "
                                       << (named ? "" : std::string(expectedText) + " = ") << expectedResult;
}

void ZEPExpectBalancedSince(ZEPSandbox::LedgerMark const& mark) {
  // The counts are signed: a negative one is an object released more often than it was taken since
  // the mark.
  for (ZEPSandbox::HeldReference const& held : ZEPSandbox::UnbalancedSince(mark)) {
    ADD_FAILURE() << "references not given back: " << held.object << " " << held.references;
  }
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
