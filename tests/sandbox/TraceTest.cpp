// The trace facility: error lines through the calling thread's stream,
// channels by name, and the journal of both.

#include "ZEPSandboxTest.h"

#include "ZEPFLPAbstractTracesServices.h"
#include "ZEPFLPTracesStream.h"
#include "ZEPPrdTracesServices.h"
#include "ZEPTrace.h"
#include "ZEPUnicodeString.h"

#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

typedef ZEPFLPAbstractTracesServices<ZEPPrdTracesServices> PrdTraces;

std::vector<std::pair<std::string, std::string>> Lines() {
  std::vector<std::pair<std::string, std::string>> lines;
  for (ZEPSandbox::TraceLine const& line : ZEPSandbox::TraceLines()) lines.emplace_back(line.heading, line.text);
  return lines;
}

// Keeps the lines a test writes off stderr.
class TraceTest : public ZEPSandboxTest {
 protected:
  TraceTest() { ZEPSandbox::SetTraceEcho(false); }
  ~TraceTest() override { ZEPSandbox::SetTraceEcho(true); }
};

// A line is headed by the method name it was opened with, gathers the texts
// written to it and is recorded at endl; each step is journaled.
TEST_F(TraceTest, ErrorLineIsRecordedAtEndl) {
  ZEPSandbox::ClearJournal();
  PrdTraces::TraError(ZEPUnicodeString("ZEPPsiPCCServices::GetBaseEntity"))
      << "GetBaseEntity " << static_cast<char const*>(nullptr) << "has Failed" << endl;
  EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{
                {"ZEPPsiPCCServices::GetBaseEntity", "GetBaseEntity has Failed"}}),
            Lines());
  std::vector<std::string> steps = {
      "ZEPFLPAbstractTracesServices::TraError(ZEPPsiPCCServices::GetBaseEntity)",
      "ZEPFLPTracesStream::operator<<(GetBaseEntity )",
      "ZEPFLPTracesStream::operator<<",
      "ZEPFLPTracesStream::operator<<(has Failed)",
      "ZEPFLPTracesStream::endl",
  };
  EXPECT_EQ(steps, ZEPJournal::Steps(ZEPSandbox::Journal()));
}

// Nothing is recorded before endl, and a new TraError drops what an
// unfinished line held.
TEST_F(TraceTest, UnfinishedLineIsDroppedByTheNextOne) {
  PrdTraces::TraError("First") << "never ended";
  EXPECT_TRUE(Lines().empty());
  PrdTraces::TraError("Second") << "ended" << endl;
  EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"Second", "ended"}}), Lines());
}

// Each thread writes through its own stream, so lines written at the same
// time never mix.
TEST_F(TraceTest, ThreadsWriteSeparateLines) {
  std::promise<void> firstOpened;
  std::promise<void> secondWritten;
  std::thread first([&] {
    ZEPFLPTracesStream& stream = PrdTraces::TraError("First") << "a";
    firstOpened.set_value();
    secondWritten.get_future().wait();
    stream << "b" << endl;
  });
  firstOpened.get_future().wait();
  std::thread second([&] {
    PrdTraces::TraError("Second") << "x"
                                  << "y" << endl;
    secondWritten.set_value();
  });
  second.join();
  first.join();
  EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"Second", "xy"}, {"First", "ab"}}), Lines());
}

// While echo is on, a completed line also goes to stderr as one line.
TEST_F(TraceTest, EchoWritesTheLineToStderr) {
  ZEPSandbox::SetTraceEcho(true);
  ::testing::internal::CaptureStderr();
  PrdTraces::TraError("Method") << "message" << endl;
  std::string echoed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ("Method: message\n", echoed);
  ZEPSandbox::SetTraceEcho(false);
  ::testing::internal::CaptureStderr();
  PrdTraces::TraError("Method") << "quiet" << endl;
  EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
  EXPECT_EQ(2u, Lines().size());
}

// A channel is known from construction to destruction with its five values,
// oldest first; a second channel of the same name is kept beside the first.
TEST_F(TraceTest, ChannelsAreKeptWhileTheyLive) {
  auto isNamed = [](std::string const& name) {
    std::vector<ZEPSandbox::TraceChannel> named;
    for (ZEPSandbox::TraceChannel const& channel : ZEPSandbox::TraceChannels()) {
      if (channel.name == name) named.push_back(channel);
    }
    return named;
  };
  ZEPSandbox::ClearJournal();
  {
    ZEPTrace channel("TraceTestChannel", "Traces of the trace test", ZEPTraModeOff, "STDERR", 1024);
    ZEPTrace twin("TraceTestChannel", nullptr, ZEPTraModeOn, "twin.log", 0);
    std::vector<ZEPSandbox::TraceChannel> named = isNamed("TraceTestChannel");
    ASSERT_EQ(2u, named.size());
    EXPECT_EQ("Traces of the trace test", named[0].description);
    EXPECT_EQ(0, named[0].mode);
    EXPECT_EQ("STDERR", named[0].output);
    EXPECT_EQ(1024, named[0].bufferSize);
    EXPECT_EQ("", named[1].description);
    EXPECT_EQ(1, named[1].mode);
    EXPECT_EQ("twin.log", named[1].output);
  }
  EXPECT_TRUE(isNamed("TraceTestChannel").empty());
  std::vector<std::string> journal;
  for (auto const& entry : ZEPSandbox::Journal()) journal.push_back(ZEPJournal::Describe(entry));
  std::vector<std::string> expected = {
      "ZEPTrace::ZEPTrace TraceTestChannel=Traces of the trace test|0|STDERR|1024",
      "ZEPTrace::ZEPTrace TraceTestChannel=|1|twin.log|0",
      "ZEPTrace::~ZEPTrace TraceTestChannel",
      "ZEPTrace::~ZEPTrace TraceTestChannel",
  };
  EXPECT_EQ(expected, journal);
}

}  // namespace
