/*
 * Builds trace lines piece by piece on a stream of the calling thread. TraError sets the heading,
 * operator<< appends text, and endl hands both to ZEPSandboxRecordTraceLine and empties the line.
 * Until endl, the text exists only in the stream.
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
    // One stream per thread keeps lines written at the same time from mixing. It is destroyed when
    // its thread ends.
    static thread_local ZEPFLPTracesStream stream;
    return stream;
  }
  static OpenLine& Line(ZEPFLPTracesStream& stream) { return *static_cast<OpenLine*>(stream._line); }
};

ZEPFLPTracesStream::ZEPFLPTracesStream() : _line(new OpenLine) {}

ZEPFLPTracesStream::~ZEPFLPTracesStream() {
  // The line is kept as an untyped pointer; the cast is needed for the destructors of its two
  // strings to run.
  delete static_cast<OpenLine*>(_line);
}

ZEPFLPTracesStream& ZEPFLPTracesStream::operator<<(char const* text) {
  // A null text is journaled with an empty argument and adds nothing to the line.
  Journal("ZEPFLPTracesStream::operator<<", text != nullptr ? text : std::string());
  if (text != nullptr) ZEPFLPTracesStreamAccess::Line(*this).text += text;
  return *this;
}

// The manipulator journals itself (endl does).
ZEPFLPTracesStream& ZEPFLPTracesStream::operator<<(Manipulator manipulator) {
  return manipulator != nullptr ? manipulator(*this) : *this;
}

ZEPFLPTracesStream& endl(ZEPFLPTracesStream& stream) {
  Journal("ZEPFLPTracesStream::endl", std::string());
  OpenLine& line = ZEPFLPTracesStreamAccess::Line(stream);
  ZEPSandboxRecordTraceLine(line.heading, line.text);
  // The heading goes too, so text streamed afterwards without a new TraError is recorded under an
  // empty heading.
  line.heading.clear();
  line.text.clear();
  return stream;
}

template <>
ZEPFLPTracesStream& ZEPFLPAbstractTracesServices<ZEPPrdTracesServices>::TraError(ZEPUnicodeString method) {
  std::string heading = method.ConvertToChar();
  Journal("ZEPFLPAbstractTracesServices::TraError", heading);
  ZEPFLPTracesStream& stream = ZEPFLPTracesStreamAccess::ThreadStream();
  OpenLine& line = ZEPFLPTracesStreamAccess::Line(stream);
  line.heading = heading;
  // Opening a line discards text that no endl has recorded yet.
  line.text.clear();
  return stream;
}
