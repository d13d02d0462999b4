// The model-attributes adaptor's binary shape: its virtual operations in
// the declared slots, no data of its own, destruction through the virtual
// destructor.

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPSandboxTest.h"
#include "ZEPVirtualSlot.h"

#include <cstddef>
#include <string>
#include <vector>

namespace {

using Adaptor = ZEPEPsiModelAttributesPsiAdaptor2;

struct Slot {
  char const* operation;
  std::ptrdiff_t index;
};

// Extensions built against the interface call by slot: the order below is
// the interface's, from the first slot after ZEPBaseUnknown's.
TEST(ModelAttributesVirtualTable, OperationsSitInDeclaredOrder) {
  // The base's table as counted: GetMetaObject follows the two destructor
  // slots, ChangeComponentState is the last of the eighteen.
  ASSERT_EQ(10, ZEPVirtualSlot::Of(&ZEPBaseUnknown::GetMetaObject));
  ASSERT_EQ(ZEPVirtualSlot::kBaseUnknownSlots - 1, ZEPVirtualSlot::Of(&ZEPBaseUnknown::ChangeComponentState));

  Slot const slots[] = {
      {"SetStringSva", ZEPVirtualSlot::Of(&Adaptor::SetStringSva)},
      {"SetStringMva", ZEPVirtualSlot::Of(&Adaptor::SetStringMva)},
      {"GetStringSva", ZEPVirtualSlot::Of(&Adaptor::GetStringSva)},
      {"GetStringMva", ZEPVirtualSlot::Of(&Adaptor::GetStringMva)},
      {"SetBooleanSva", ZEPVirtualSlot::Of(&Adaptor::SetBooleanSva)},
      {"SetBooleanMva", ZEPVirtualSlot::Of(&Adaptor::SetBooleanMva)},
      {"GetBooleanSva", ZEPVirtualSlot::Of(&Adaptor::GetBooleanSva)},
      {"GetBooleanMva", ZEPVirtualSlot::Of(&Adaptor::GetBooleanMva)},
      {"SetDoubleSva", ZEPVirtualSlot::Of(&Adaptor::SetDoubleSva)},
      {"SetDoubleMva", ZEPVirtualSlot::Of(&Adaptor::SetDoubleMva)},
      {"GetDoubleSva", ZEPVirtualSlot::Of(&Adaptor::GetDoubleSva)},
      {"GetDoubleMva", ZEPVirtualSlot::Of(&Adaptor::GetDoubleMva)},
      {"SetIntegerSva", ZEPVirtualSlot::Of(&Adaptor::SetIntegerSva)},
      {"SetIntegerMva", ZEPVirtualSlot::Of(&Adaptor::SetIntegerMva)},
      {"GetIntegerSva", ZEPVirtualSlot::Of(&Adaptor::GetIntegerSva)},
      {"GetIntegerMva", ZEPVirtualSlot::Of(&Adaptor::GetIntegerMva)},
      {"SetBinary", ZEPVirtualSlot::Of(&Adaptor::SetBinary)},
      {"GetBinary", ZEPVirtualSlot::Of(&Adaptor::GetBinary)},
      {"SetDateSva", ZEPVirtualSlot::Of(&Adaptor::SetDateSva)},
      {"SetDateMva", ZEPVirtualSlot::Of(&Adaptor::SetDateMva)},
      {"GetDateSva", ZEPVirtualSlot::Of(&Adaptor::GetDateSva)},
      {"GetDateMva", ZEPVirtualSlot::Of(&Adaptor::GetDateMva)},
      {"InitialSetValue", ZEPVirtualSlot::Of(&Adaptor::InitialSetValue)},
      {"SetNature", ZEPVirtualSlot::Of(&Adaptor::SetNature)},
      {"SetUsage", ZEPVirtualSlot::Of(&Adaptor::SetUsage)},
      {"SetCustoDiscipline", ZEPVirtualSlot::Of(&Adaptor::SetCustoDiscipline)},
      // The discipline setter that the application-properties adaptor calls.
      {"SetDiscipline", ZEPVirtualSlot::Of(&Adaptor::SetDiscipline)},
      {"GetisUptodateProperty", ZEPVirtualSlot::Of(&Adaptor::GetisUptodateProperty)},
      {"SetTerminalProperty", ZEPVirtualSlot::Of(&Adaptor::SetTerminalProperty)},
      {"GetTerminalProperty", ZEPVirtualSlot::Of(&Adaptor::GetTerminalProperty)},
      {"SetOnceInstanciableProperty", ZEPVirtualSlot::Of(&Adaptor::SetOnceInstanciableProperty)},
      {"GetOnceInstanciableProperty", ZEPVirtualSlot::Of(&Adaptor::GetOnceInstanciableProperty)},
  };
  std::ptrdiff_t expected = ZEPVirtualSlot::kBaseUnknownSlots;
  for (Slot const& slot : slots) {
    SCOPED_TRACE(slot.operation);
    EXPECT_EQ(expected, slot.index);
    ++expected;
  }
  EXPECT_EQ(ZEPVirtualSlot::Of(&ZEPIPsiModelAttributes::SetDiscipline), ZEPVirtualSlot::Of(&Adaptor::SetDiscipline));
}

// An object of the class is exactly its ZEPBaseUnknown part.
static_assert(sizeof(Adaptor) == sizeof(ZEPBaseUnknown), "the adaptor declares no data");

class DestructionWatch : public Adaptor {
 public:
  explicit DestructionWatch(bool& destroyed) : _destroyed(destroyed) {}
  ~DestructionWatch() override { _destroyed = true; }

 private:
  bool& _destroyed;
};

using ModelAttributesLifetime = ZEPSandboxTest;

// The last Release destroys a derived extension through the virtual
// destructor that the adaptor declares.
TEST_F(ModelAttributesLifetime, LastReleaseRunsTheDerivedDestructor) {
  bool destroyed = false;
  ZEPIPsiModelAttributes* attributes = new DestructionWatch(destroyed);
  EXPECT_EQ(2ul, attributes->AddRef());
  EXPECT_EQ(1ul, attributes->Release());
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(0ul, attributes->Release());
  EXPECT_TRUE(destroyed);
}

}  // namespace
