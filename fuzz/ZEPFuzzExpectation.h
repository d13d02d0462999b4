#ifndef ZEPFuzzExpectation_h
#define ZEPFuzzExpectation_h

// What a run of the model attributes must end in when no fault is injected,
// worked out from the behaviour of the knowledge dispatch and the setters
// rather than from their code: whether it succeeds, and the values the
// attribute it names holds afterwards.

#include "ZEPFuzzKnowledgeInput.h"

#include <optional>

namespace ZEPFuzz {

struct Expectation {
  enum class Result { Unknown, Fails, Succeeds };
  Result result = Result::Unknown;
  bool known = false;  // whether `values` says what the attribute holds
  Values values;       // when known
};

// The attribute's values before the call, when it is declared.
Expectation Expect(Run const& run, Values const& before);

}  // namespace ZEPFuzz

#endif
