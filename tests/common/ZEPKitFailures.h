#ifndef ZEPKitFailures_h
#define ZEPKitFailures_h

// The failures that a stretch of a kit test adds, kept from the running
// test so that a test can check what the kit reports and where; shared by
// the kit's own tests and the faulty-extension suite.

#include "ZEPSandboxTest.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ZEPKitFailures {

// The fixture on its own, inside a test that is not one: what it checks at
// its start and end is reported into the running test.
class FixtureRun : public ZEPSandboxTest {
 public:
  void TestBody() override {}
};

// The messages of the failures `body` adds, whole ("Failed\n<message>"
// with GoogleTest's traces).
inline std::vector<std::string> MessagesOf(std::function<void()> const& body) {
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    body();
  }
  std::vector<std::string> messages;
  for (int i = 0; i < results.size(); ++i) messages.push_back(results.GetTestPartResult(i).message());
  return messages;
}

struct Failure {
  std::string file;
  int line;
  std::string message;  // without GoogleTest's "Failed" heading and traces
};

inline std::vector<Failure> FailuresOf(std::function<void()> const& body) {
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    body();
  }
  std::vector<Failure> failures;
  for (int i = 0; i < results.size(); ++i) {
    ::testing::TestPartResult const& result = results.GetTestPartResult(i);
    std::string message = result.message();
    message = message.substr(0, message.find("\nGoogle Test trace:"));
    if (message.rfind("Failed\n", 0) == 0) message.erase(0, 7);
    failures.push_back({result.file_name() != nullptr ? result.file_name() : "", result.line_number(), message});
  }
  return failures;
}

}  // namespace ZEPKitFailures

#endif
