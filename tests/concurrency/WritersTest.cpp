// Many threads writing through the adaptors at once, to parts of their own
// and to one shared part. The library takes no lock: the host serialises
// each of its own operations, and every write, event and reference must
// still be accounted for.

#include "ZEPConcurrencyTestSupport.h"
#include "ZEPListValZEPUnicodeString.h"
#include "ZEPLoadedLibrary.h"
#include "ZEPRawCollint.h"
#include "ZEPSandbox.h"
#include "ZEPSandboxTest.h"
#include "ZEPUnicodeString.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace ZEPConcurrency;
using Kind = ZEPSandbox::AttributeKind;
using Values = std::vector<ZEPSandbox::AttributeScalar>;

constexpr int kWrites = 40;
// Each round of a writer: a single value, a list, a knowledge value through
// the dispatch and a property; each logs one event.
constexpr int kEventsPerRound = 4;

std::string Text(int thread, int round) {
  return "t" + std::to_string(thread) + "r" + std::to_string(round);
}

class Writers : public ZEPLoaderTest {
 protected:
  void SetUp() override { ASSERT_TRUE(library.Load()) << library.Error(); }
};

// Each thread writes its own part: every write lands, and each part holds
// its own thread's last values and exactly its own events.
TEST_F(Writers, SeparatePartsEachKeepTheirOwnWrites) {
  ASSERT_HR(S_OK, ZEPSandbox::DefineLateType("Part", {{"V_count", Kind::Integer, false},
                                                      {"V_names", Kind::String, true},
                                                      {"V_length", Kind::Real, false},
                                                      {"V_nature", Kind::String, false}}));
  std::vector<LoadedPart> parts;
  std::vector<std::vector<ZEPIValue_var>> lengths(kThreads);
  std::vector<std::vector<ZEPIValue_var>> natures(kThreads);
  for (int thread = 0; thread < kThreads; ++thread) {
    parts.push_back(MakeLoadedPart(library));
    for (int round = 0; round < kWrites; ++round) {
      lengths[thread].push_back(ZEPSandbox::MakeReal(thread + round / 100.0, "Length"));
      natures[thread].push_back(ZEPSandbox::MakeString(Text(thread, round)));
    }
  }
  ZEPSandbox::SetJournalEnabled(false);
  std::vector<int> refused(kThreads, 0);

  RunTogether(kThreads, [&](int thread) {
    LoadedPart const& mine = parts[thread];
    for (int round = 0; round < kWrites; ++round) {
      ZEPListValZEPUnicodeString names;
      names.Append(ZEPUnicodeString(Text(thread, round).c_str()));
      names.Append(ZEPUnicodeString("last"));
      refused[thread] += FAILED(mine.attributes->SetIntegerSva("V_count", thread * 1000 + round));
      refused[thread] += FAILED(mine.attributes->SetStringMva("V_names", names));
      refused[thread] += FAILED(mine.attributes->InitialSetValue("V_length", lengths[thread][round]));
      refused[thread] += FAILED(mine.properties->SetNatureValue(natures[thread][round]));
    }
  });
  ZEPSandbox::SetJournalEnabled(true);

  for (int thread = 0; thread < kThreads; ++thread) {
    SCOPED_TRACE("thread " + std::to_string(thread));
    ZEPBaseUnknown const* part = parts[thread].part;
    int const last = kWrites - 1;
    EXPECT_EQ(0, refused[thread]);
    EXPECT_EQ(Values{thread * 1000 + last}, ZEPSandbox::ReadAttribute(part, "V_count"));
    EXPECT_EQ((Values{Text(thread, last), std::string("last")}), ZEPSandbox::ReadAttribute(part, "V_names"));
    EXPECT_EQ(Values{thread + last / 100.0}, ZEPSandbox::ReadAttribute(part, "V_length"));
    EXPECT_EQ(Values{Text(thread, last)}, ZEPSandbox::ReadAttribute(part, "V_nature"));
    EXPECT_EQ(Text(thread, last), ZEPSandbox::InstanceValues(part)["V_nature"]);
    EXPECT_EQ(kWrites * kEventsPerRound, EventsOf(part));
  }
}

// All threads write one part: each its own single and list attributes, and
// all of them one shared attribute and the nature. What each thread owns
// holds its last write; what they share holds the last write of one of them.
TEST_F(Writers, OneSharedPartKeepsEveryThreadsWrites) {
  std::vector<ZEPSandbox::AttributeDeclaration> declarations = {{"V_shared", Kind::Integer, false},
                                                                {"V_nature", Kind::String, false}};
  for (int thread = 0; thread < kThreads; ++thread) {
    declarations.push_back({"V_count" + std::to_string(thread), Kind::Integer, false});
    declarations.push_back({"V_counts" + std::to_string(thread), Kind::Integer, true});
  }
  ASSERT_HR(S_OK, ZEPSandbox::DefineLateType("Part", declarations));
  LoadedPart const shared = MakeLoadedPart(library);
  std::vector<ZEPIValue_var> natures;
  std::set<std::string> lastNatures;
  std::set<int> lastShared;
  for (int thread = 0; thread < kThreads; ++thread) {
    natures.push_back(ZEPSandbox::MakeString(Text(thread, kWrites - 1)));
    lastNatures.insert(Text(thread, kWrites - 1));
    lastShared.insert(thread * 1000 + kWrites - 1);
  }
  ZEPSandbox::SetJournalEnabled(false);
  std::vector<int> refused(kThreads, 0);

  RunTogether(kThreads, [&](int thread) {
    std::string const own = "V_count" + std::to_string(thread);
    std::string const ownList = "V_counts" + std::to_string(thread);
    for (int round = 0; round < kWrites; ++round) {
      ZEPRawCollint counts(0);
      counts.Append(thread);
      counts.Append(round);
      refused[thread] += FAILED(shared.attributes->SetIntegerSva(own.c_str(), round));
      refused[thread] += FAILED(shared.attributes->SetIntegerMva(ownList.c_str(), counts));
      refused[thread] += FAILED(shared.attributes->SetIntegerSva("V_shared", thread * 1000 + round));
      refused[thread] += FAILED(shared.properties->SetNatureValue(natures[thread]));
    }
  });
  ZEPSandbox::SetJournalEnabled(true);

  for (int thread = 0; thread < kThreads; ++thread) {
    SCOPED_TRACE("thread " + std::to_string(thread));
    EXPECT_EQ(0, refused[thread]);
    EXPECT_EQ(Values{kWrites - 1}, ZEPSandbox::ReadAttribute(shared.part, "V_count" + std::to_string(thread)));
    EXPECT_EQ((Values{thread, kWrites - 1}),
              ZEPSandbox::ReadAttribute(shared.part, "V_counts" + std::to_string(thread)));
  }
  Values const sharedValue = ZEPSandbox::ReadAttribute(shared.part, "V_shared").value_or(Values{});
  ASSERT_EQ(1u, sharedValue.size());
  EXPECT_EQ(1u, lastShared.count(std::get<int>(sharedValue.front())));
  Values const nature = ZEPSandbox::ReadAttribute(shared.part, "V_nature").value_or(Values{});
  ASSERT_EQ(1u, nature.size());
  EXPECT_EQ(1u, lastNatures.count(std::get<std::string>(nature.front())));
  EXPECT_EQ(1u, lastNatures.count(ZEPSandbox::InstanceValues(shared.part)["V_nature"]));
  EXPECT_EQ(kThreads * kWrites * kEventsPerRound, EventsOf(shared.part));
}

}  // namespace
