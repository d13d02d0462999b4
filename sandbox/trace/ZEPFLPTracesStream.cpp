/*
 * Builds trace lines piece by piece and hands each finished one to the sandbox's record. TraError
 * opens a line on the calling thread's stream, operator<< appends to it, and endl records and
 * empties it. Heading "M", then "a" and "b", then endl records heading "M" with text "ab".
 */
#include "ZEPFLPTracesStream.h"

#include "ZEPFLPAbstractTracesServices.h"
#include "ZEPSandboxCall.h"
#include "ZEPSandboxTraces.h"

#include <string>

namespace {

struct OpenLine {
  std::string heading;
  std::string text;
};

void Journal(char const* operation, std::string const& argument) {
  if (ZEPSandboxJournalOn()) ZEPSandboxCall call(operation, std::string(), argument);
}

}  // namespace

struct ZEPFLPTracesStreamAccess {
  // The calling thread's stream, made on its first line.
  static ZEPFLPTracesStream& ThreadStream() {
    // One stream per thread, so lines being built on different threads can't mix; the reference
    // dies with its thread.
    static thread_local ZEPFLPTracesStream stream;
    return stream;
  }
  static OpenLine& Line(ZEPFLPTracesStream& stream) { return *static_cast<OpenLine*>(stream._line); }
};

ZEPFLPTracesStream::ZEPFLPTracesStream() : _line(new OpenLine) {}

ZEPFLPTracesStream::~ZEPFLPTracesStream() {
  // The cast back to OpenLine lets delete run the destructors of both strings.
  delete static_cast<OpenLine*>(_line);
}

// The stream's operations answer no code: out of memory, std::bad_alloc
// passes on, with the journal and the line as they were.
ZEPFLPTracesStream& ZEPFLPTracesStream::operator<<(char const* text) {
  return ZEPSandboxAtomically([&]() -> ZEPFLPTracesStream& {
    Journal("ZEPFLPTracesStream::operator<<", text != nullptr ? text : std::string());
    // Null is journaled as an empty argument but appends nothing, since += on a null pointer is
    // undefined.
    if (text != nullptr) ZEPFLPTracesStreamAccess::Line(*this).text += text;
    return *this;
  });
}

// The manipulator journals itself (endl does).
ZEPFLPTracesStream& ZEPFLPTracesStream::operator<<(Manipulator manipulator) {
  return manipulator != nullptr ? manipulator(*this) : *this;
}

ZEPFLPTracesStream& endl(ZEPFLPTracesStream& stream) {
  return ZEPSandboxAtomically([&]() -> ZEPFLPTracesStream& {
    Journal("ZEPFLPTracesStream::endl", std::string());
    OpenLine& line = ZEPFLPTracesStreamAccess::Line(stream);
    // Recorded before the clears, so a throw here leaves the line intact.
    ZEPSandboxRecordTraceLine(line.heading, line.text);
    line.heading.clear();
    line.text.clear();
    return stream;
  });
}

template <>
ZEPFLPTracesStream& ZEPFLPAbstractTracesServices<ZEPPrdTracesServices>::TraError(ZEPUnicodeString method) {
  return ZEPSandboxAtomically([&]() -> ZEPFLPTracesStream& {
    std::string heading = method.ConvertToChar();
    Journal("ZEPFLPAbstractTracesServices::TraError", heading);
    ZEPFLPTracesStream& stream = ZEPFLPTracesStreamAccess::ThreadStream();
    OpenLine& line = ZEPFLPTracesStreamAccess::Line(stream);
    line.heading = std::move(heading);
    // Text not yet ended by endl is dropped here, unrecorded.
    line.text.clear();
    return stream;
  });
}
