#ifndef ZEPConcurrencyTestSupport_h
#define ZEPConcurrencyTestSupport_h

// What the concurrency cases share: threads released at the same moment,
// and product parts whose model attributes and properties the loaded
// library made.

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPIPsiModelAttributes.h"
#include "ZEPLoadedLibrary.h"
#include "ZEPPrdPsiPLMPropertiesForApplicationAdaptor.h"
#include "ZEPSandbox.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace ZEPConcurrency {

constexpr int kThreads = 16;

using ModelAttributes = ZEPEPsiModelAttributesPsiAdaptor2;
using Properties = ZEPPrdPsiPLMPropertiesForApplicationAdaptor;

// Runs `work(index)` on `threads` threads that all wait until every one of
// them has started, so that their first steps meet; returns once all ended.
inline void RunTogether(int threads, std::function<void(int)> const& work) {
  std::atomic<int> waiting(threads);
  std::vector<std::thread> running;
  running.reserve(static_cast<std::size_t>(threads));
  for (int index = 0; index < threads; ++index) {
    running.emplace_back([&waiting, &work, index] {
      waiting.fetch_sub(1);
      while (waiting.load() > 0) std::this_thread::yield();
      work(index);
    });
  }
  for (std::thread& thread : running) thread.join();
}

// A part of the late type "Part" with the library's model attributes and
// properties; the sandbox keeps it until Reset.
struct LoadedPart {
  ZEPBaseUnknown_var part;
  ModelAttributes* attributes = nullptr;
  Properties* properties = nullptr;
};

inline LoadedPart MakeLoadedPart(ZEPLoadedLibrary const& library) {
  LoadedPart made;
  made.part = ZEPSandbox::CreateComponent(
      "Part", {library.MakeExtension<ModelAttributes, ZEPIPsiModelAttributes>(
                   "ZEPEPsiModelAttributesPsiAdaptor2", ZEPLoaderSymbols::kModelAttributesAdaptorConstructor),
               library.MakeExtension<Properties>("ZEPPrdPsiPLMPropertiesForApplicationAdaptor",
                                                 ZEPLoaderSymbols::kPropertiesAdaptorConstructor)});
  made.attributes = ZEPSandbox::FindExtensionAs<ModelAttributes>(made.part, "ZEPEPsiModelAttributesPsiAdaptor2");
  made.properties = ZEPSandbox::FindExtensionAs<Properties>(made.part, "ZEPPrdPsiPLMPropertiesForApplicationAdaptor");
  return made;
}

// The events logged for the part, by any of its members.
inline int EventsOf(ZEPBaseUnknown const* part) {
  std::string const prefix = ZEPSandbox::LabelOf(part) + "/";
  int count = 0;
  for (ZEPSandbox::Event const& event : ZEPSandbox::Events()) count += event.objectId.rfind(prefix, 0) == 0;
  return count;
}

}  // namespace ZEPConcurrency

#endif
