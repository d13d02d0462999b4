#ifndef ZEPExtensionTexts_h
#define ZEPExtensionTexts_h

// How the sandbox's derived extensions write the arguments of a call they
// record.

#include "ZEPCollection.h"
#include "ZEPRealText.h"
#include "ZEPTime.h"
#include "ZEPUnicodeString.h"

#include <string>

namespace ZEPSandboxExtensionsDetail {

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
