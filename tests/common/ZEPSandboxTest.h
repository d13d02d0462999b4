#ifndef ZEPSandboxTest_h
#define ZEPSandboxTest_h

#include "ZEPSandbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The fixture of every suite: starts from an empty sandbox and, once the
// test and its members are gone, checks that every reference taken during
// the test was given back and no Release went below zero.
class ZEPSandboxTest : public ::testing::Test {
 protected:
  ZEPSandboxTest();
  ~ZEPSandboxTest() override;

 private:
  ZEPSandbox::LedgerMark _start;
};

// Result codes compared and printed by name ("0x80070057 invalid argument").
// Taken as long: a wide code (the discipline retrieval's) is compared whole.
::testing::AssertionResult ZEPSameResult(char const* expectedText, char const* actualText, long expected, long actual);
#define EXPECT_HR(expected, actual) EXPECT_PRED_FORMAT2(ZEPSameResult, expected, actual)
#define ASSERT_HR(expected, actual) ASSERT_PRED_FORMAT2(ZEPSameResult, expected, actual)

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
