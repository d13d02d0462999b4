// The error stream: a line opened with its heading, written piece by piece
// and ended by endl, each thread on its own line.

#include "ZEPContractTest.h"

#include "ZEPFLPAbstractTracesServices.h"
#include "ZEPFLPTracesStream.h"
#include "ZEPPrdTracesServices.h"

#include <string>
#include <thread>
#include <vector>

namespace {

using Errors = ZEPFLPAbstractTracesServices<ZEPPrdTracesServices>;

TEST_F(Traces, ErrorLineHasItsHeadingAndItsPiecesUpToEndl) {
  Errors::TraError("ContractSuite::Method")
      << "GetBaseEntity" << static_cast<char const*>(nullptr) << " has Failed" << endl;
  Errors::TraError("ContractSuite::Other") << "second" << endl;
  std::vector<ZEPHostSetup::TraceLine> const lines = Host().TraceLines();
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ("ContractSuite::Method", lines[0].heading);
  EXPECT_EQ("GetBaseEntity has Failed", lines[0].text);
  EXPECT_EQ("ContractSuite::Other", lines[1].heading);
  EXPECT_EQ("second", lines[1].text);
}

// Lines written on several threads at once come out whole.
TEST_F(Traces, LinesOfDifferentThreadsNeverMix) {
  constexpr int kThreads = 4;
  constexpr int kLines = 50;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      std::string const mark = std::to_string(t);
      for (int line = 0; line < kLines; ++line) {
        Errors::TraError(ZEPUnicodeString(("Thread" + mark).c_str())) << mark.c_str() << "-" << mark.c_str() << endl;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::vector<ZEPHostSetup::TraceLine> const lines = Host().TraceLines();
  ASSERT_EQ(static_cast<std::size_t>(kThreads * kLines), lines.size());
  for (ZEPHostSetup::TraceLine const& line : lines) {
    ASSERT_EQ(7u, line.heading.size()) << line.heading;
    std::string const mark = line.heading.substr(6);
    EXPECT_EQ(mark + "-" + mark, line.text) << line.heading;
  }
}

}  // namespace
