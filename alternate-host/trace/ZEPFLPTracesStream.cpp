/*
 * Collects error lines, one stream per thread, and keeps the finished ones in a list shared by all
 * threads. TraError starts a line with its heading, the text operator adds to it, and endl prints
 * it to stderr, stores a copy under the host lock and empties the stream for the next line.
 */
#include "ZEPFLPTracesStream.h"

#include "../object/ZEPAltHostControl.h"
#include "../object/ZEPAltObject.h"
#include "ZEPAltTrace.h"
#include "ZEPFLPAbstractTracesServices.h"

#include <cstdio>
#include <string>
#include <vector>

namespace ZEPAlternateHostInternal {

namespace {

// Under the host lock.
std::vector<TraceRecord>& Lines() {
  // Never deleted, so it can still be used while other statics are being destroyed.
  static auto* lines = new std::vector<TraceRecord>();
  return *lines;
}

}  // namespace

std::vector<TraceRecord> TraceLines() {
  std::lock_guard<std::mutex> guard(HostLock());
  // The copy is made before the guard lets go, so the caller can read it without the lock.
  return Lines();
}

void ForgetTraceLines() {
  std::lock_guard<std::mutex> guard(HostLock());
  Lines().clear();
}

}  // namespace ZEPAlternateHostInternal

// The stream's line: its heading and what was written after it.
struct ZEPFLPTracesStreamAccess {
  static ZEPFLPTracesStream& OfThisThread() {
    thread_local ZEPFLPTracesStream stream;
    return stream;
  }
  static ZEPAlternateHostInternal::TraceRecord& Line(ZEPFLPTracesStream& stream) {
    return *static_cast<ZEPAlternateHostInternal::TraceRecord*>(stream._line);
  }
};

ZEPFLPTracesStream::ZEPFLPTracesStream() : _line(new ZEPAlternateHostInternal::TraceRecord()) {}

ZEPFLPTracesStream::~ZEPFLPTracesStream() {
  delete static_cast<ZEPAlternateHostInternal::TraceRecord*>(_line);
}

ZEPFLPTracesStream& ZEPFLPTracesStream::operator<<(char const* text) {
  // Appending a null pointer to a std::string is undefined, so null adds nothing.
  if (text != nullptr) ZEPFLPTracesStreamAccess::Line(*this).text += text;
  return *this;
}

ZEPFLPTracesStream& ZEPFLPTracesStream::operator<<(Manipulator manipulator) {
  return manipulator != nullptr ? manipulator(*this) : *this;
}

ZEPFLPTracesStream& endl(ZEPFLPTracesStream& stream) {
  ZEPAlternateHostInternal::TraceRecord& line = ZEPFLPTracesStreamAccess::Line(stream);
  std::fprintf(stderr, "[%s] %s\n", line.heading.c_str(), line.text.c_str());
  {
    std::lock_guard<std::mutex> guard(ZEPAlternateHostInternal::HostLock());
    ZEPAlternateHostInternal::Lines().push_back(line);
  }
  // The heading goes too: text written next without TraError has none.
  line = ZEPAlternateHostInternal::TraceRecord();
  return stream;
}

template <>
ZEPFLPTracesStream& ZEPFLPAbstractTracesServices<ZEPPrdTracesServices>::TraError(ZEPUnicodeString method) {
  ZEPFLPTracesStream& stream = ZEPFLPTracesStreamAccess::OfThisThread();
  ZEPAlternateHostInternal::TraceRecord& line = ZEPFLPTracesStreamAccess::Line(stream);
  line.heading = method.ConvertToChar();
  // Text on this thread that endl never finished is dropped here.
  line.text.clear();
  return stream;
}
