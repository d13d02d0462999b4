#ifndef ZEPBenchOperations_h
#define ZEPBenchOperations_h

// The operations that the benchmarks time and the probe counts, each through
// the adaptor and, where the goal compares with it, as the same host calls
// written out here: the least any implementation of the operation must do.
// The written-out forms make the adaptor's host calls in the adaptor's order
// (VerifyDirectForms compares their journals), so what the adaptor costs
// beyond them is its own.

#include "ZEPBenchScene.h"
#include "ZEPResult.h"
#include "ZEPString.h"

#include <string>
#include <vector>

namespace ZEPBench {

using Operation = HRESULT (*)(Scene&);

struct ComparedOperation {
  char const* name;  // "write.integer", "initial.date", ...
  Operation adaptor;
  Operation direct;
};

// The single-valued writes and the knowledge entry with a single value, one
// of each kind.
std::vector<ComparedOperation> const& ComparedOperations();

// The list operations, each timed and counted at several list lengths:
// InitialSetValue with each of the scene's knowledge lists ("list.dispatch.
// integers", ...), and the replacements SetIntegerMva and SetStringMva with
// the scene's collections over as many old values ("list.replace.integers",
// ...), and the sandbox's own collection replacing its dates through its two
// ends, without the adaptor ("list.ends.dates"). `expected` is the result of
// a call on a scene that has already run it once: the list that is not
// uniform is refused, every other one written.
struct ListOperation {
  char const* name;
  Operation operation;
  HRESULT expected;
  ZEPString const* attribute;         // the attribute it writes
  ZEPBaseUnknown_var Scene::*object;  // on this object of the scene
};
std::vector<ListOperation> const& ListOperations();

// SetNatureValue with a string value.
HRESULT SetNature(Scene& scene);
// SetIntegerSva on the scene's part.
HRESULT WriteInteger(Scene& scene);

struct NamedOperation {
  Operation operation = nullptr;
  HRESULT expected = S_OK;
};
// The operation of that name ("write.integer.adaptor", "list.dispatch.
// texts", "nature", ...) with its expected result; a null operation for a
// name it does not know.
NamedOperation FindOperation(std::string const& name);
// Every name FindOperation knows.
std::vector<std::string> OperationNames();

// Runs each compared operation through the adaptor and written out, with the
// journal on, and compares the two journals entry by entry; runs each list
// operation and the nature and compares what they leave in their attribute
// with what they were given. Reports every difference on stderr; true when
// there is none.
bool VerifyDirectForms();

}  // namespace ZEPBench

#endif
