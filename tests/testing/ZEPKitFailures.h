#ifndef ZEPKitFailures_h
#define ZEPKitFailures_h

// The failures that a stretch of a kit test adds, kept from the running
// test so that a test can check what the kit reports and where.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ZEPKitFailures {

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
