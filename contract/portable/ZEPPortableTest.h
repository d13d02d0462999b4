#ifndef ZEPPortableTest_h
#define ZEPPortableTest_h

// What the portable suite's tests share: a product part carrying the
// library's adaptors, made through ZEPHostSetup.h; the adaptors found on
// it; the host's record of events read back; and the reading of references
// and result codes. Nothing here depends on which host runs it.

#include "ZEPBaseUnknown.h"
#include "ZEPContractResult.h"
#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPHostSetup.h"
#include "ZEPPrdInstanceExtensionAdapter.h"
#include "ZEPPrdPLMClientCoreInformSEOnActionAdaptor.h"
#include "ZEPPrdPsiPLMPropertiesForApplicationAdaptor.h"
#include "ZEPResult.h"
#include "ZEPVar.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace ZEPPortable {

using ZEPHostSetup::Date;
using ZEPHostSetup::Scalar;

// What ReadAttribute answers for these values.
std::optional<std::vector<Scalar>> Values(std::vector<Scalar> values);

ZEPTime TimeAt(long long seconds);

// The extensions' names, as IsA answers them.
constexpr char const kModelAttributes[] = "ZEPEPsiModelAttributesPsiAdaptor2";
constexpr char const kProperties[] = "ZEPPrdPsiPLMPropertiesForApplicationAdaptor";
constexpr char const kInstanceAdapter[] = "ZEPPrdInstanceExtensionAdapter";
constexpr char const kActionAdaptor[] = "ZEPPrdPLMClientCoreInformSEOnActionAdaptor";

// The part's late type; its knowledge type once "PCCMem" is taken out.
constexpr char const kPartType[] = "PCCMemBracket";
constexpr char const kProductType[] = "Bracket";

}  // namespace ZEPPortable

// Every test starts from a host reset with the part's late type declared
// for "PRODUCT", the modeler the loaded library holds the key of.
//
// The part carries the model attributes, the application properties and the
// instance adapter, not the action adaptor: a host may notify an object of
// its attribute writes, which would add the action adaptor's events to
// those of the writes. The action adaptor has a part of its own.
class PortableTest : public ::testing::Test {
 protected:
  void SetUp() override;

  static ZEPHostSetup::Host& Host() { return ZEPHostSetup::TheHost(); }

  // A part of `lateType` (declared like kPartType) with the faces asked for.
  ZEPBaseUnknown_var MakePart(ZEPHostSetup::Faces const& faces = ZEPHostSetup::Faces(),
                              std::string const& lateType = ZEPPortable::kPartType);
  // Declares `lateType` with the part's attributes.
  static bool DefinePartType(std::string const& lateType);
  // A part that carries the action adaptor only.
  ZEPBaseUnknown_var MakeActionPart();

  template <class Adaptor>
  static Adaptor* AdaptorOf(ZEPBaseUnknown const* part, char const* name) {
    return static_cast<Adaptor*>(Host().FindExtension(part, name));
  }

  // The references that `call` took and did not give back.
  template <class Call>
  long ReferencesTakenBy(Call&& call) {
    long const before = Host().HeldReferences();
    call();
    return Host().HeldReferences() - before;
  }

  // The events logged since the reset, from the one at index `from` on, each
  // as "<category> <IsA> <action>", followed by " (another object)" when it
  // does not name `object`.
  static std::vector<std::string> EventsNaming(ZEPBaseUnknown const* object, std::size_t from = 0);
};

#endif
