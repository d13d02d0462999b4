#ifndef ZEPExtensionRecorder_h
#define ZEPExtensionRecorder_h

// What the sandbox's derived extensions share: where their records go and
// how they write the arguments of a call.

#include "ZEPCollection.h"
#include "ZEPRealText.h"
#include "ZEPSandboxExtensions.h"
#include "ZEPTime.h"
#include "ZEPUnicodeString.h"

#include <string>

namespace ZEPSandboxExtensionsDetail {

struct Recorder {
  ZEPSandboxExtensionRecorder sink = nullptr;
  void* context = nullptr;

  void Record(ZEPBaseUnknown const* extension, std::string const& call) const {
    if (sink != nullptr) sink(context, extension, call.c_str());
  }
};

// The shortest decimal text that reads back to the same double.
using ZEPSandboxTexts::RealText;
std::string QuotedText(ZEPUnicodeString const& text);
std::string DateText(ZEPTime const& date);

template <class Item, class Render>
std::string ListText(ZEPCollection<Item> const& items, Render render) {
  std::string text = "[";
  for (int position = 1; position <= items.Size(); ++position) {
    if (position > 1) text += ", ";
    text += render(items[position]);
  }
  return text + "]";
}

}  // namespace ZEPSandboxExtensionsDetail

#endif
