// Counting from several threads at once: the host may call the library on
// any thread, so one object's references are taken and given back
// concurrently.

#include "ZEPContractTest.h"

#include "ZEPIInstance.h"
#include "ZEPIPLMClientCoreSpecializedEntity.h"

#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace ZEPContract;

constexpr int kThreads = 4;
constexpr int kRounds = 2000;

TEST_F(ObjectModel, CountingHoldsFromFourThreadsAtOnce) {
  ZEPBaseUnknown_var part = MakePart();
  ASSERT_TRUE(part != nullptr);
  ZEPBaseUnknown* extension = Host().FindExtension(part, kInstanceExtension);
  ASSERT_NE(nullptr, extension);
  long const before = Host().HeldReferences();
  // AddRef answers the count after the call, so countBefore is one above the resting count; the
  // closing check repeats the same pair to compare like with like.
  unsigned long const countBefore = part->AddRef();
  part->Release();

  std::atomic<int> failedQueries{0};
  // Holds every thread at its start until all four exist, so that their rounds overlap.
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      // Threads 0 and 2 count through the part, 1 and 3 through its extension.
      ZEPBaseUnknown* from = t % 2 == 0 ? part.Get() : extension;
      for (int round = 0; round < kRounds; ++round) {
        from->AddRef();
        ZEPIPLMClientCoreSpecializedEntity* entity = QueryFace<ZEPIPLMClientCoreSpecializedEntity>(from);
        // The handle gives back its own reference when the round ends; the raw entity needs the
        // explicit Release, so each round nets zero.
        ZEPIInstance_var instance(from);
        if (entity == nullptr || instance == nullptr) failedQueries.fetch_add(1);
        if (entity != nullptr) entity->Release();
        from->Release();
      }
    });
  }
  go.store(true);
  for (std::thread& thread : threads) thread.join();

  EXPECT_EQ(0, failedQueries.load());
  // Read only after the joins; a lost update in any of the 8000 rounds would leave a difference.
  EXPECT_EQ(before, Host().HeldReferences());
  EXPECT_EQ(countBefore, part->AddRef());
  part->Release();
}

}  // namespace
