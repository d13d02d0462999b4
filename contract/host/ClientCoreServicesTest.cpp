// The client core's other services: the base entity, the discipline, the
// PLM event log and the base of action notifications.

#include "ZEPContractTest.h"

#include "ZEPCkePLMCoreServices.h"
#include "ZEPIPLMClientCoreEntity.h"
#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPPLMClientCoreInformSEOnActionAdaptor.h"
#include "ZEPPLMClientCoreKeyCreation.h"
#include "ZEPPLMCommonPrivateEventServices.h"
#include "ZEPPLMModelerEventActionType.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace ZEPContract;
using ZEPHostSetup::Scalar;

// The tests work on the part and entity of the inherited fixture and add no state. They check a
// call by its HRESULT and by what Host() shows afterwards, and wrap calls that must leave the
// reference count balanced in ReferencesTakenBy, expecting 0.
class ClientCoreServices : public ClientCorePart {};

// The base entity comes with one reference, which the caller gives back.
TEST_F(ClientCoreServices, GetBaseEntityHandsOutACountedEntity) {
  // The count is compared with its value before the call, since the fixture already holds
  // references of its own.
  long const before = Host().HeldReferences();
  ZEPIPLMClientCoreEntity* baseEntity = nullptr;
  EXPECT_HR(S_OK, entity->GetBaseEntity(Key(), baseEntity));
  ASSERT_NE(nullptr, baseEntity);
  EXPECT_EQ(before + 1, Host().HeldReferences());
  baseEntity->Release();
  EXPECT_EQ(before, Host().HeldReferences());
}

// An out pointer that is not null on entry is refused and left as it was.
TEST_F(ClientCoreServices, GetBaseEntityRefusesAFilledOutPointer) {
  ZEPIPLMClientCoreEntity* baseEntity = nullptr;
  ASSERT_HR(S_OK, entity->GetBaseEntity(Key(), baseEntity));
  ASSERT_NE(nullptr, baseEntity);
  // This copy of the pointer lets the test see that the refused call did not replace it.
  ZEPIPLMClientCoreEntity* const held = baseEntity;
  // Overwriting a filled pointer would lose the only way to release the entity it holds, so the
  // call must refuse and take no reference.
  EXPECT_EQ(0, ReferencesTakenBy([&] { EXPECT_HR(E_INVALIDARG, entity->GetBaseEntity(Key(), baseEntity)); }));
  EXPECT_EQ(held, baseEntity);
  baseEntity->Release();
}

// The key used here is freshly issued but bound to no modeler, so being issued is not enough. The
// out pointer is null, as the call requires, which leaves the key as the reason for the refusal.
TEST_F(ClientCoreServices, GetBaseEntityWithoutTheKeyIsDeniedAndWritesNothing) {
  ZEPIPLMClientCoreEntity* baseEntity = nullptr;
  EXPECT_EQ(0, ReferencesTakenBy([&] {
              EXPECT_HR(E_ACCESSDENIED, entity->GetBaseEntity(ZEPPLMClientCoreKeyCreation(), baseEntity));
            }));
  EXPECT_EQ(nullptr, baseEntity);
}

// A known discipline type goes onto the object, and onto its single text
// "V_discipline".
TEST_F(ClientCoreServices, AddDisciplineOntoObjectPutsTheDisciplineOnTheObject) {
  // The type has to be defined first, because an unknown name is refused. The second name given
  // here is the one that AddDisciplineOntoObject takes and DisciplineOf returns.
  ASSERT_TRUE(Host().DefineDisciplineType("Mechanical", "MechanicalDiscipline"));
  EXPECT_EQ(0, ReferencesTakenBy([&] {
              EXPECT_HR(S_OK, ZEPCkePLMCoreServices::AddDisciplineOntoObject(
                                  entity, Key(), ZEPUnicodeString("MechanicalDiscipline"), 0));
            }));
  EXPECT_EQ("MechanicalDiscipline", Host().DisciplineOf(part));
  EXPECT_EQ(std::optional<std::vector<Scalar>>(std::vector<Scalar>{std::string("MechanicalDiscipline")}),
            Host().ReadAttribute(part, "V_discipline"));
}

// Two objects are needed: the fixture's part, which has no discipline and must stay without one,
// and a second part, which already has one and must keep it.
TEST_F(ClientCoreServices, AddDisciplineOntoObjectRefusesWithoutChangingTheDiscipline) {
  ASSERT_TRUE(Host().DefineDisciplineType("Mechanical", "MechanicalDiscipline"));
  // This type must be known for the last row: an undefined name would be refused with
  // E_INVALIDARG, and the E_FAIL for a discipline already set would not be reached.
  ASSERT_TRUE(Host().DefineDisciplineType("Electrical", "ElectricalDiscipline"));
  ZEPBaseUnknown_var other = MakePart();
  ASSERT_TRUE(other != nullptr);
  ZEPIPLMClientCoreSpecializedEntity* withDiscipline = QueryFace<ZEPIPLMClientCoreSpecializedEntity>(other);
  ASSERT_NE(nullptr, withDiscipline);
  ASSERT_HR(S_OK, ZEPCkePLMCoreServices::AddDisciplineOntoObject(withDiscipline, Key(),
                                                                 ZEPUnicodeString("MechanicalDiscipline"), 0));
  struct Case {
    char const* description;
    ZEPIPLMClientCoreSpecializedEntity* entity;
    ZEPUnicodeString key;
    char const* typeName;
    HRESULT expected;
    // The object is kept apart from the entity because the row with a null entity still needs a
    // part whose discipline can be checked.
    ZEPBaseUnknown const* object;
    char const* discipline;
  };
  Case const cases[] = {
      {"a name that is no discipline type", entity, Key(), "NoSuchDiscipline", E_INVALIDARG, part, ""},
      {"a null entity", nullptr, Key(), "MechanicalDiscipline", E_INVALIDARG, part, ""},
      {"a key that is not registered", entity, ZEPPLMClientCoreKeyCreation(), "MechanicalDiscipline", E_ACCESSDENIED,
       part, ""},
      {"another discipline already set, flag 0", withDiscipline, Key(), "ElectricalDiscipline", E_FAIL, other,
       "MechanicalDiscipline"},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.description);
    EXPECT_HR(row.expected,
              ZEPCkePLMCoreServices::AddDisciplineOntoObject(row.entity, row.key, ZEPUnicodeString(row.typeName), 0));
    EXPECT_EQ(row.discipline, Host().DisciplineOf(row.object));
  }
  // The queried entity carries a reference that the fixture knows nothing of, so the test gives it
  // back itself.
  withDiscipline->Release();
}

// The log records category, object and action after every earlier event,
// and keeps no reference on the object.
TEST_F(ClientCoreServices, LogPLMEventRecordsCategoryObjectAndActionInOrder) {
  // The extension is logged as an object in its own right, to show that the log does not put the
  // part it belongs to in its place.
  ZEPBaseUnknown* extension = Host().FindExtension(part, kActionExtension);
  ASSERT_NE(nullptr, extension);
  EXPECT_EQ(0, ReferencesTakenBy([&] {
              ZEPPLMCommonPrivateEventServices product("Product");
              EXPECT_HR(S_OK, product.LogPLMEvent(extension, ZEPPLMModelerEventModifyAttribute));
              // A second service object with another category, used between two calls on the
              // first, shows that both write to one log in the order of the calls.
              ZEPPLMCommonPrivateEventServices other("Other");
              EXPECT_HR(S_OK, other.LogPLMEvent(part, ZEPPLMModelerEventCreate));
              EXPECT_HR(S_OK, product.LogPLMEvent(part, ZEPPLMModelerEventModifyAttribute));
            }));
  std::vector<ZEPHostSetup::LoggedEvent> const events = Host().Events();
  // The checks below index up to events[2], so a wrong count has to end the test here.
  ASSERT_EQ(3u, events.size());
  EXPECT_EQ("Product", events[0].category);
  EXPECT_EQ(extension, events[0].object);
  EXPECT_EQ(kActionExtension, events[0].objectType);
  // The log keeps the action as a number: 8 for ZEPPLMModelerEventModifyAttribute and, further
  // down, 1 for ZEPPLMModelerEventCreate.
  EXPECT_EQ(8, events[0].action);
  EXPECT_EQ("Other", events[1].category);
  EXPECT_EQ(part.Get(), events[1].object);
  EXPECT_EQ(kPartType, events[1].objectType);
  EXPECT_EQ(1, events[1].action);
  EXPECT_EQ("Product", events[2].category);
  EXPECT_EQ(part.Get(), events[2].object);
  EXPECT_EQ(8, events[2].action);
}

TEST_F(ClientCoreServices, LogPLMEventRefusesANullObjectAndRecordsNothing) {
  ZEPPLMCommonPrivateEventServices product("Product");
  EXPECT_HR(E_INVALIDARG, product.LogPLMEvent(nullptr, ZEPPLMModelerEventModifyAttribute));
  // This also requires that the fixture's setup logs no event, since the whole log must be empty.
  EXPECT_TRUE(Host().Events().empty());
}

// The base accepts every notification but the two of deletion in context,
// which it refuses until a modeler says what they mean.
TEST_F(ClientCoreServices, ActionNotificationBaseAcceptsAllButDeletionInContext) {
  // static_cast does no check at run time; it is valid only while the extension named by
  // kActionExtension derives from the adaptor.
  auto* base = static_cast<ZEPPLMClientCoreInformSEOnActionAdaptor*>(Host().FindExtension(part, kActionExtension));
  ASSERT_NE(nullptr, base);
  ZEPUnicodeString const name("V_name");
  struct Case {
    char const* notification;
    // Wrapping each call in a function gives methods with different parameters one signature and
    // delays the call until the loop runs it. The lambdas capture by reference, so base and name
    // must outlive the table.
    std::function<HRESULT()> call;
    HRESULT expected;
  };
  // The refused calls get different arguments, 0 and -1 or 0 and 3, to show that the answer does
  // not depend on the value. BeforeSynchronize and BeforeBreak appear with and without a mode
  // because each form is an overload that must accept.
  Case const cases[] = {
      {"BeforeDelete", [&] { return base->BeforeDelete(); }, S_OK},
      {"BeforeDeleteInContext(0)", [&] { return base->BeforeDeleteInContext(0); }, E_NOTIMPL},
      {"BeforeDeleteInContext(-1)", [&] { return base->BeforeDeleteInContext(-1); }, E_NOTIMPL},
      {"CheckBeforeDeleteInContext(0)", [&] { return base->CheckBeforeDeleteInContext(0); }, E_NOTIMPL},
      {"CheckBeforeDeleteInContext(3)", [&] { return base->CheckBeforeDeleteInContext(3); }, E_NOTIMPL},
      {"BeforeSynchronize(repository, mode)", [&] { return base->BeforeSynchronize(name, 1); }, S_OK},
      {"BeforeSynchronize(repository)", [&] { return base->BeforeSynchronize(name); }, S_OK},
      {"BeforeBreak(link, mode)", [&] { return base->BeforeBreak(name, 1); }, S_OK},
      {"BeforeBreak(link)", [&] { return base->BeforeBreak(name); }, S_OK},
      {"AfterAttributeModification", [&] { return base->AfterAttributeModification(name); }, S_OK},
      {"AfterDuplicate", [&] { return base->AfterDuplicate(entity); }, S_OK},
      {"AfterReplace", [&] { return base->AfterReplace(entity); }, S_OK},
      {"BeforeReplace", [&] { return base->BeforeReplace(); }, S_OK},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.notification);
    // The count matters most for AfterDuplicate and AfterReplace, which are handed an entity and
    // must not keep a reference to it.
    EXPECT_EQ(0, ReferencesTakenBy([&] { EXPECT_HR(row.expected, row.call()); }));
  }
}

}  // namespace
