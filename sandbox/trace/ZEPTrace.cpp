#include "ZEPTrace.h"

#include "ZEPSandboxCall.h"
#include "ZEPSandboxTraces.h"

#include <map>
#include <mutex>
#include <string>

namespace {

// The channels alive, by number: the oldest first. Never destroyed, since a
// module's channel may outlive this file's statics at the process's exit.
struct Channels {
  std::mutex mutex;
  long long last = 0;
  std::map<long long, ZEPSandbox::TraceChannel> alive;
};

Channels& TheChannels() {
  static Channels* channels = new Channels;
  return *channels;
}

std::string Text(char const* text) {
  return text != nullptr ? std::string(text) : std::string();
}

}  // namespace

ZEPTrace::ZEPTrace(char const* name, char const* description, ZEPTraMode mode, char const* output, int bufferSize)
    : _channel(0) {
  ZEPSandbox::TraceChannel channel{Text(name), Text(description), static_cast<int>(mode), Text(output), bufferSize};
  // The journal entry before the channel is kept, and taken back when the
  // channel cannot be: a constructor out of memory leaves nothing.
  ZEPSandboxAtomically([&] {
    if (ZEPSandboxJournalOn()) {
      ZEPSandboxCall call("ZEPTrace::ZEPTrace", std::string(), channel.name,
                          channel.description + "|" + std::to_string(channel.mode) + "|" + channel.output + "|" +
                              std::to_string(channel.bufferSize));
    }
    Channels& channels = TheChannels();
    std::lock_guard<std::mutex> lock(channels.mutex);
    long long const number = channels.last + 1;
    channels.alive.emplace(number, std::move(channel));
    _channel = channels.last = number;
  });
}

ZEPTrace::~ZEPTrace() {
  std::string name;
  {
    Channels& channels = TheChannels();
    std::lock_guard<std::mutex> lock(channels.mutex);
    auto found = channels.alive.find(_channel);
    if (found != channels.alive.end()) {
      name = std::move(found->second.name);
      channels.alive.erase(found);
    }
  }
  if (ZEPSandboxJournalOn())
    ZEPSandboxJournalOrCount([&] { ZEPSandboxCall call("ZEPTrace::~ZEPTrace", std::string(), name); });
}

namespace ZEPSandboxTraces {

std::vector<ZEPSandbox::TraceChannel> Channels() {
  ::Channels& channels = TheChannels();
  std::lock_guard<std::mutex> lock(channels.mutex);
  std::vector<ZEPSandbox::TraceChannel> alive;
  for (auto const& [number, channel] : channels.alive) alive.push_back(channel);
  return alive;
}

}  // namespace ZEPSandboxTraces
