#ifndef ZEPSandboxCall_h
#define ZEPSandboxCall_h

// How a host operation is journaled and faulted, for every part of the
// sandbox host. Private to the sandbox.

#include "ZEPResult.h"

#include <string>

// Journals one host operation and applies any injected fault to it:
//
//   ZEPSandboxCall call("ZEPPLMClientCoreAttrMgr::SetString", entityLabel, name, valueText);
//   if (call.Refused()) return call.Result();  // a fault without effect
//   HRESULT hr = ...the operation's work...;
//   return call.Finish(hr);                     // a fault with effect replaces hr
//
// For an operation without a result code, construct it and let it go (the
// entry is recorded at construction). Costs two relaxed loads when the journal
// is off and no fault is injected.
class ZEPSandboxCall {
 public:
  ZEPSandboxCall(char const* operation, std::string const& object, std::string const& argument = std::string(),
                 std::string const& detail = std::string());
  ~ZEPSandboxCall();

  ZEPSandboxCall(ZEPSandboxCall const&) = delete;
  ZEPSandboxCall& operator=(ZEPSandboxCall const&) = delete;

  bool Refused() const;
  HRESULT Result() const;
  HRESULT Finish(HRESULT result);
  // The same for an operation that answers a long.
  long WideResult() const;
  long FinishWide(long result);
  // Replaces the detail recorded (for a read: the value read).
  void SetDetail(std::string const& detail);

 private:
  long _entry;
  bool _faulted;
  bool _takesEffect;
  long _code;
};

// Whether the journal is recording, for callers that would build costly
// argument texts.
bool ZEPSandboxJournalOn();
// Whether a call is journaled or matched against faults at all: when not, a
// call's argument is never looked at.
bool ZEPSandboxCallsObserved();

#endif
