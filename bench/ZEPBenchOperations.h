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

// InitialSetValue with the scene's knowledge list of integers.
HRESULT DispatchList(Scene& scene);
// SetIntegerMva with the scene's collection over the attribute's old values.
HRESULT ReplaceList(Scene& scene);
// SetNatureValue with a string value.
HRESULT SetNature(Scene& scene);
// SetIntegerSva on the scene's part.
HRESULT WriteInteger(Scene& scene);

// The operation of that name ("write.integer.adaptor", "list.dispatch", ...),
// or null.
Operation FindOperation(std::string const& name);
// Every name FindOperation knows.
std::vector<std::string> OperationNames();

// Runs each compared operation through the adaptor and written out, with the
// journal on, and compares the two journals entry by entry. Reports every
// difference on stderr; true when there is none.
bool VerifyDirectForms();

}  // namespace ZEPBench

#endif
