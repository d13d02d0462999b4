/*
 * Keeps a table of the trace channels now open: constructing a ZEPTrace adds an entry and
 * destroying it removes that entry, both under the host lock.
 */
#include "ZEPTrace.h"

#include "../object/ZEPAltObject.h"

#include <map>
#include <string>

namespace {

struct Channel {
  std::string name;
  std::string description;
  ZEPTraMode mode;
  std::string output;
  int bufferSize;
};

// Under the host lock, by channel number; two channels may share a name.
struct Channels {
  std::map<long long, Channel> open;
  long long last = 0;
};

Channels& TheChannels() {
  static auto* channels = new Channels();
  return *channels;
}

// Constructing a std::string from null is undefined, so null becomes empty text.
std::string TextOf(char const* text) {
  return text != nullptr ? text : "";
}

}  // namespace

ZEPTrace::ZEPTrace(char const* name, char const* description, ZEPTraMode mode, char const* output, int bufferSize) {
  std::lock_guard<std::mutex> guard(ZEPAlternateHostInternal::HostLock());
  Channels& channels = TheChannels();
  // Numbers start at 1 and are not reused after a channel closes.
  _channel = ++channels.last;
  channels.open[_channel] = Channel{TextOf(name), TextOf(description), mode, TextOf(output), bufferSize};
}

ZEPTrace::~ZEPTrace() {
  std::lock_guard<std::mutex> guard(ZEPAlternateHostInternal::HostLock());
  TheChannels().open.erase(_channel);
}
