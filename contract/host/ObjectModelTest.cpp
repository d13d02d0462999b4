// The object model: counting, queries, faces of one object, GetImpl and IsA,
// and the counted handles built on them.

#include "ZEPContractTest.h"

#include "ZEPIInstance.h"
#include "ZEPIList.h"
#include "ZEPIPLMClientCoreEntity.h"
#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPIPsiModelAttributes.h"
#include "ZEPVar.h"

#include <string>
#include <vector>

namespace {

using namespace ZEPContract;

// One face of the part: how a test reaches it, by its interface.
struct FaceOf {
  char const* name;
  IID const* iid;
  ZEPBaseUnknown* (*asObject)(void* face);
};

template <class Interface>
ZEPBaseUnknown* AsObject(void* face) {
  return static_cast<Interface*>(face);
}

std::vector<FaceOf> const kPartFaces = {
    {"specialized entity", &IID_ZEPIPLMClientCoreSpecializedEntity, &AsObject<ZEPIPLMClientCoreSpecializedEntity>},
    {"knowledge instance", &IID_ZEPIInstance, &AsObject<ZEPIInstance>},
    {"instance extension", &IID_ZEPKweInstanceExtensionAdapter, &AsObject<ZEPKweInstanceExtensionAdapter>},
    {"action extension", &IID_ZEPPLMClientCoreInformSEOnActionAdaptor,
     &AsObject<ZEPPLMClientCoreInformSEOnActionAdaptor>},
};

// The face, counted; null when the query fails.
ZEPBaseUnknown* Query(ZEPBaseUnknown* from, FaceOf const& face) {
  void* found = nullptr;
  if (FAILED(from->QueryInterface(*face.iid, &found)) || found == nullptr) return nullptr;
  return face.asObject(found);
}

// An object that belongs to no component and says when it is destroyed.
class LooseObject : public ZEPBaseUnknown {
 public:
  explicit LooseObject(bool& destroyed) : _destroyed(destroyed) {}
  ~LooseObject() override { _destroyed = true; }

 private:
  bool& _destroyed;
};

// A successful query hands out exactly one reference, which its Release
// gives back; the face is written, not left as it was.
TEST_F(ObjectModel, SuccessfulQueryHandsOutExactlyOneCountedReference) {
  ZEPBaseUnknown_var part = MakePart();
  ASSERT_TRUE(part != nullptr);
  for (FaceOf const& from : kPartFaces) {
    ZEPBaseUnknown* start = Query(part, from);
    ASSERT_NE(nullptr, start) << from.name;
    for (FaceOf const& wanted : kPartFaces) {
      SCOPED_TRACE(std::string("from the ") + from.name + " for the " + wanted.name);
      long const before = Host().HeldReferences();
      void* face = Poison<void>();
      EXPECT_HR(S_OK, start->QueryInterface(*wanted.iid, &face));
      ASSERT_NE(Poison<void>(), face);
      ASSERT_NE(nullptr, face);
      EXPECT_EQ(before + 1, Host().HeldReferences());
      wanted.asObject(face)->Release();
      EXPECT_EQ(before, Host().HeldReferences());
    }
    start->Release();
  }
}

// AddRef and Release answer the count after the call, on the object and on
// a face a query handed out.
TEST_F(ObjectModel, AddRefAndReleaseAnswerTheCountAfterTheCall) {
  ZEPBaseUnknown_var part = MakePart();
  ASSERT_TRUE(part != nullptr);
  long const before = Host().HeldReferences();
  unsigned long const added = part->AddRef();
  EXPECT_EQ(before + 1, Host().HeldReferences());
  EXPECT_GE(added, 2u);  // the handle's reference and this one
  EXPECT_EQ(added - 1, part->Release());
  EXPECT_EQ(before, Host().HeldReferences());

  for (FaceOf const& wanted : kPartFaces) {
    SCOPED_TRACE(wanted.name);
    ZEPBaseUnknown* face = Query(part, wanted);
    ASSERT_NE(nullptr, face);
    unsigned long const afterAdd = face->AddRef();
    EXPECT_GE(afterAdd, 2u);
    unsigned long const afterRelease = face->Release();
    EXPECT_EQ(afterAdd - 1, afterRelease);
    EXPECT_EQ(afterRelease - 1, face->Release());
    EXPECT_EQ(before, Host().HeldReferences());
  }
}

// A failed query writes null over whatever the pointer held, answers
// E_NOINTERFACE and takes no reference.
TEST_F(ObjectModel, FailedQueryWritesNullWithNoInterface) {
  ZEPBaseUnknown_var bare = MakePart(ZEPHostSetup::Faces{false, false});
  ZEPBaseUnknown_var part = MakePart();
  ZEPIValue_var value = Host().MakeInteger(7);
  ASSERT_TRUE(bare != nullptr && part != nullptr && value != nullptr);
  ZEPBaseUnknown* extension = Host().FindExtension(part, kInstanceExtension);
  ASSERT_NE(nullptr, extension);
  struct Case {
    char const* description;
    ZEPBaseUnknown* object;
    IID const* iid;
  };
  Case const cases[] = {
      {"a part without specialized entity", bare, &IID_ZEPIPLMClientCoreSpecializedEntity},
      {"a part without knowledge instance", bare, &IID_ZEPIInstance},
      {"a part without model attributes", part, &IID_ZEPIPsiModelAttributes},
      {"an extension, for a face its part lacks", extension, &IID_ZEPIPsiModelAttributes},
      {"a value, for a client-core face", value, &IID_ZEPIPLMClientCoreSpecializedEntity},
      {"a value that is no list", value, &IID_ZEPIList},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.description);
    long const before = Host().HeldReferences();
    void* face = Poison<void>();
    EXPECT_HR(E_NOINTERFACE, row.object->QueryInterface(*row.iid, &face));
    EXPECT_EQ(nullptr, face);
    EXPECT_EQ(before, Host().HeldReferences());
  }
}

TEST_F(ObjectModel, QueryWithoutOutPointerIsInvalidArgument) {
  ZEPBaseUnknown_var part = MakePart();
  ASSERT_TRUE(part != nullptr);
  for (FaceOf const& wanted : kPartFaces) {
    SCOPED_TRACE(wanted.name);
    EXPECT_EQ(0, ReferencesTakenBy([&] { EXPECT_HR(E_INVALIDARG, part->QueryInterface(*wanted.iid, nullptr)); }));
  }
}

// Every face answers for the whole object: a face found from any face is
// the object's own, the extension's face is the one its cast makes, and all
// of them designate the same object.
TEST_F(ObjectModel, AnyFaceAnswersForTheWholeObject) {
  ZEPBaseUnknown_var part = MakePart();
  ASSERT_TRUE(part != nullptr);
  ZEPBaseUnknown* instanceExtension = Host().FindExtension(part, kInstanceExtension);
  ZEPBaseUnknown* actionExtension = Host().FindExtension(part, kActionExtension);
  ASSERT_NE(nullptr, instanceExtension);
  ASSERT_NE(nullptr, actionExtension);
  for (FaceOf const& from : kPartFaces) {
    ZEPBaseUnknown* start = Query(part, from);
    ASSERT_NE(nullptr, start) << from.name;
    for (FaceOf const& wanted : kPartFaces) {
      SCOPED_TRACE(std::string("from the ") + from.name + " for the " + wanted.name);
      ZEPBaseUnknown* face = Query(start, wanted);
      ASSERT_NE(nullptr, face);
      EXPECT_NE(0, ZEPDesignateSameObject(face, part));
      EXPECT_NE(0, ZEPDesignateSameObject(face, start));
      EXPECT_NE(0, face->IsEqual(part));
      EXPECT_NE(0, part->IsEqual(face));
      face->Release();
    }
    // The faces found this way work: the entity hands out its base entity, the
    // instance records a value.
    ZEPIPLMClientCoreSpecializedEntity* entity = QueryFace<ZEPIPLMClientCoreSpecializedEntity>(start);
    ASSERT_NE(nullptr, entity) << from.name;
    ZEPIPLMClientCoreEntity* baseEntity = nullptr;
    EXPECT_HR(S_OK, entity->GetBaseEntity(Key(), baseEntity)) << from.name;
    if (baseEntity != nullptr) baseEntity->Release();
    entity->Release();
    ZEPIInstance_var instance(start);
    ASSERT_TRUE(instance != nullptr) << from.name;
    EXPECT_HR(S_OK, instance->SetNamedValue("V_name", Host().MakeString(from.name))) << from.name;
    start->Release();
  }
  void* face = nullptr;
  ASSERT_HR(S_OK, part->QueryInterface(IID_ZEPKweInstanceExtensionAdapter, &face));
  EXPECT_EQ(instanceExtension, static_cast<ZEPBaseUnknown*>(static_cast<ZEPKweInstanceExtensionAdapter*>(face)));
  static_cast<ZEPKweInstanceExtensionAdapter*>(face)->Release();
  ASSERT_HR(S_OK, instanceExtension->QueryInterface(IID_ZEPPLMClientCoreInformSEOnActionAdaptor, &face));
  EXPECT_EQ(actionExtension, static_cast<ZEPBaseUnknown*>(static_cast<ZEPPLMClientCoreInformSEOnActionAdaptor*>(face)));
  static_cast<ZEPPLMClientCoreInformSEOnActionAdaptor*>(face)->Release();
}

// Two objects are never one: a host that answers "same" for any two faces
// would let an adaptor take another object's entity for its own.
TEST_F(ObjectModel, FacesOfTwoObjectsAreNotTheSameObject) {
  ZEPBaseUnknown_var first = MakePart();
  ZEPBaseUnknown_var second = MakePart();
  ASSERT_TRUE(first != nullptr && second != nullptr);
  for (FaceOf const& wanted : kPartFaces) {
    SCOPED_TRACE(wanted.name);
    ZEPBaseUnknown* mine = Query(first, wanted);
    ZEPBaseUnknown* other = Query(second, wanted);
    ASSERT_NE(nullptr, mine);
    ASSERT_NE(nullptr, other);
    EXPECT_EQ(0, ZEPDesignateSameObject(mine, other));
    EXPECT_EQ(0, ZEPDesignateSameObject(mine, second));
    EXPECT_EQ(0, mine->IsEqual(other));
    EXPECT_EQ(0, ZEPDesignateSameObject(mine, nullptr));
    EXPECT_EQ(0, ZEPDesignateSameObject(nullptr, mine));
    mine->Release();
    other->Release();
  }
  EXPECT_NE(0, ZEPDesignateSameObject(nullptr, nullptr));
}

// GetImpl answers the implementation from every face, without a reference;
// IsA answers the late type there and the extension's name on an extension.
TEST_F(ObjectModel, GetImplAnswersTheImplementationWhoseIsAIsTheLateType) {
  ZEPBaseUnknown_var part = MakePart();
  ASSERT_TRUE(part != nullptr);
  ASSERT_NE(nullptr, part->IsA());
  EXPECT_STREQ(kPartType, part->IsA());
  EXPECT_EQ(part.Get(), part->GetImpl(0));
  for (FaceOf const& from : kPartFaces) {
    SCOPED_TRACE(from.name);
    ZEPBaseUnknown* face = Query(part, from);
    ASSERT_NE(nullptr, face);
    long const before = Host().HeldReferences();
    ZEPBaseUnknown* implementation = face->GetImpl(0);
    EXPECT_EQ(before, Host().HeldReferences());
    ASSERT_NE(nullptr, implementation);
    EXPECT_EQ(part.Get(), implementation);
    ASSERT_NE(nullptr, implementation->IsA());
    EXPECT_STREQ(kPartType, implementation->IsA());
    ASSERT_NE(nullptr, face->IsA());
    face->Release();
  }
  ZEPBaseUnknown* instanceExtension = Host().FindExtension(part, kInstanceExtension);
  ZEPBaseUnknown* actionExtension = Host().FindExtension(part, kActionExtension);
  ASSERT_NE(nullptr, instanceExtension);
  ASSERT_NE(nullptr, actionExtension);
  EXPECT_STREQ(kInstanceExtension, instanceExtension->IsA());
  EXPECT_STREQ(kActionExtension, actionExtension->IsA());
}

// An object of no component starts with the one reference of its maker, is
// its own implementation, and its last Release destroys it through the
// virtual destructor.
TEST_F(ObjectModel, LooseObjectIsItsOwnImplementationAndItsLastReleaseDestroysIt) {
  bool destroyed = false;
  ZEPBaseUnknown* object = new LooseObject(destroyed);
  EXPECT_EQ(object, object->GetImpl(0));
  EXPECT_NE(nullptr, object->IsA());
  EXPECT_EQ(2u, object->AddRef());
  EXPECT_EQ(1u, object->Release());
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(0u, object->Release());
  EXPECT_TRUE(destroyed);
}

// A handle built from an object without the face is empty and holds
// nothing; with the face it holds one reference, given back when it goes.
TEST_F(ObjectModel, HandleOfAFaceTheObjectLacksIsEmpty) {
  ZEPBaseUnknown_var bare = MakePart(ZEPHostSetup::Faces{false, false});
  ZEPBaseUnknown_var part = MakePart();
  ZEPIValue_var value = Host().MakeInteger(7);
  ASSERT_TRUE(bare != nullptr && part != nullptr && value != nullptr);
  EXPECT_EQ(0, ReferencesTakenBy([&] {
              ZEPIInstance_var instance(bare.Get());
              EXPECT_TRUE(instance == nullptr);
              ZEPIList_var list(value.Get());
              EXPECT_TRUE(list == nullptr);
              ZEPIPsiModelAttributes_var attributes(part);
              EXPECT_TRUE(attributes == nullptr);
              ZEPIInstance_var none(static_cast<ZEPBaseUnknown const*>(nullptr));
              EXPECT_TRUE(none == nullptr);
            }));
  long const before = Host().HeldReferences();
  {
    ZEPIInstance_var instance(part);
    ASSERT_TRUE(instance != nullptr);
    EXPECT_EQ(before + 1, Host().HeldReferences());
    ZEPIInstance_var copy(instance);
    EXPECT_EQ(before + 2, Host().HeldReferences());
    EXPECT_TRUE(copy == part);
    ZEPVar<ZEPKweInstanceExtensionAdapter> extension(instance);
    ASSERT_TRUE(extension != nullptr);
    EXPECT_EQ(before + 3, Host().HeldReferences());
    EXPECT_TRUE(extension == instance);
  }
  EXPECT_EQ(before, Host().HeldReferences());
}

}  // namespace
