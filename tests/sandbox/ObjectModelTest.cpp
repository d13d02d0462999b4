// The object model on objects outside any component: counting, the refused
// Release, the destructor's hold on the count, the automation operations and
// what an undescribed object answers.

#include "ZEPSandboxTest.h"

#include "ZEPBaseUnknown.h"
#include "ZEPICkeParm.h"
#include "ZEPICkeType.h"
#include "ZEPIInstance.h"
#include "ZEPIList.h"
#include "ZEPIPLMClientCoreEntity.h"
#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPIParmDictionary.h"
#include "ZEPIPsiModelAttributes.h"
#include "ZEPIType.h"
#include "ZEPITypeDictionary.h"
#include "ZEPIValue.h"
#include "ZEPKweInstanceExtensionAdapter.h"
#include "ZEPPLMClientCoreInformSEOnActionAdaptor.h"
#include "ZEPVar.h"

#include <string>
#include <thread>
#include <vector>

namespace {

class ObjectModelTest : public ZEPSandboxTest {};

// Counts its destructions, so that a second one shows.
class Counted : public ZEPBaseUnknown {
 public:
  explicit Counted(int& destroyed) : _destroyed(destroyed) {}
  ~Counted() override { ++_destroyed; }

 private:
  int& _destroyed;
};

// Takes and gives back a reference while it is destroyed, as an object that
// hands itself to a helper in its destructor does.
class BorrowsItselfWhileDestroyed : public Counted {
 public:
  using Counted::Counted;
  ~BorrowsItselfWhileDestroyed() override {
    AddRef();
    Release();
  }
};

// Gives up a reference it does not have while it is destroyed.
class ReleasesItselfWhileDestroyed : public Counted {
 public:
  ReleasesItselfWhileDestroyed(int& destroyed, unsigned long& answered) : Counted(destroyed), _answered(answered) {}
  ~ReleasesItselfWhileDestroyed() override { _answered = Release(); }

 private:
  unsigned long& _answered;
};

// A new object holds its creator's reference; AddRef and Release answer the
// count after the call; the last Release destroys, once.
TEST_F(ObjectModelTest, CountsFromOneAndDestroysOnTheLastRelease) {
  int destroyed = 0;
  ZEPBaseUnknown* object = new Counted(destroyed);
  EXPECT_EQ(2u, object->AddRef());
  EXPECT_EQ(3u, object->AddRef());
  EXPECT_EQ(2u, object->Release());
  EXPECT_EQ(1u, object->Release());
  EXPECT_EQ(0, destroyed);
  EXPECT_EQ(0u, object->Release());
  EXPECT_EQ(1, destroyed);
}

// The count is held while the destructor runs: a reference taken and given
// back there does not destroy the object a second time.
TEST_F(ObjectModelTest, DestructorThatBorrowsItselfRunsOnce) {
  int destroyed = 0;
  ZEPBaseUnknown* object = new BorrowsItselfWhileDestroyed(destroyed);
  EXPECT_EQ(0u, object->Release());
  EXPECT_EQ(1, destroyed);
  EXPECT_TRUE(ZEPSandbox::ReleaseFaults().empty());
}

// A Release below zero is refused: it answers 0, destroys nothing and is
// recorded with the object's label.
TEST_F(ObjectModelTest, ReleaseBelowZeroIsRefusedAndRecorded) {
  int destroyed = 0;
  unsigned long answered = 99;
  ZEPBaseUnknown* object = new ReleasesItselfWhileDestroyed(destroyed, answered);
  std::string label = ZEPSandbox::LabelOf(object);
  EXPECT_EQ(0u, object->Release());
  EXPECT_EQ(1, destroyed);
  EXPECT_EQ(0u, answered);
  EXPECT_EQ(std::vector<std::string>{label}, ZEPSandbox::ReleaseFaults());
  // Reading the refused releases gives them up, so the next reader sees only
  // new ones.
  EXPECT_TRUE(ZEPSandbox::ReleaseFaults().empty());
}

// An object that no sandbox code described answers for ZEPBaseUnknown only,
// as itself, and always writes the out pointer.
TEST_F(ObjectModelTest, UndescribedObjectAnswersOnlyItsBase) {
  ZEPBaseUnknown* object = new ZEPBaseUnknown;
  struct Case {
    char const* what;
    IID const* iid;
    char const* name;
    HRESULT expected;
  };
  Case const cases[] = {
      {"base by identifier", &IID_ZEPBaseUnknown, nullptr, S_OK},
      {"base by name", nullptr, "ZEPBaseUnknown", S_OK},
      {"value by identifier", &IID_ZEPIValue, nullptr, E_NOINTERFACE},
      {"value by name", nullptr, "ZEPIValue", E_NOINTERFACE},
      {"unknown name", nullptr, "ZEPINoSuchInterface", E_NOINTERFACE},
      {"null name", nullptr, nullptr, E_INVALIDARG},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.what);
    void* face = reinterpret_cast<void*>(0xCC);
    HRESULT hr = row.iid != nullptr ? object->QueryInterface(*row.iid, &face) : object->QueryInterface(row.name, &face);
    EXPECT_HR(row.expected, hr);
    if (SUCCEEDED(hr)) {
      EXPECT_EQ(static_cast<void*>(object), face);
      EXPECT_EQ(1u, object->Release());
    } else {
      EXPECT_EQ(nullptr, face);
    }
  }
  EXPECT_HR(E_INVALIDARG, object->QueryInterface(IID_ZEPBaseUnknown, nullptr));
  EXPECT_EQ(0u, object->Release());
}

// The identity of an object outside any component is the object itself.
TEST_F(ObjectModelTest, UndescribedObjectIsItsOwnImplementation) {
  ZEPBaseUnknown* object = new ZEPBaseUnknown;
  ZEPBaseUnknown* other = new ZEPBaseUnknown;
  EXPECT_EQ(object, object->GetImpl(0));
  EXPECT_STREQ("ZEPBaseUnknown", object->IsA());
  EXPECT_EQ(1, object->IsAKindOf("ZEPBaseUnknown"));
  EXPECT_EQ(0, object->IsAKindOf("Part"));
  EXPECT_EQ(0, object->IsAKindOf(nullptr));
  EXPECT_EQ(0, object->IsNull());
  EXPECT_EQ(1, object->IsEqual(object));
  EXPECT_EQ(0, object->IsEqual(other));
  EXPECT_EQ(0, object->IsEqual(nullptr));
  EXPECT_EQ(nullptr, object->GetMetaObject());
  EXPECT_EQ(1, ZEPDesignateSameObject(nullptr, nullptr));
  EXPECT_EQ(0, ZEPDesignateSameObject(object, nullptr));
  EXPECT_EQ(0, ZEPDesignateSameObject(object, other));
  EXPECT_EQ(1, ZEPDesignateSameObject(object, object));
  other->Release();
  object->Release();
}

// The automation operations offer nothing and null or zero their
// out-values; the host-internal ones refuse or ignore a module's call.
TEST_F(ObjectModelTest, AutomationOperationsAreNotImplemented) {
  ZEPBaseUnknown* object = new ZEPBaseUnknown;
  unsigned int count = 0xCCCCu;
  EXPECT_HR(E_NOTIMPL, object->GetTypeInfoCount(&count));
  EXPECT_EQ(0u, count);
  void* typeInfo = reinterpret_cast<void*>(0xCC);
  EXPECT_HR(E_NOTIMPL, object->GetTypeInfo(0, 0, &typeInfo));
  EXPECT_EQ(nullptr, typeInfo);
  char name[] = "Name";
  char* names[] = {name, name};
  long ids[] = {0xCC, 0xCC};
  EXPECT_HR(E_NOTIMPL, object->GetIDsOfNames(IID_ZEPBaseUnknown, names, 2, 0, ids));
  EXPECT_EQ(0, ids[0]);
  EXPECT_EQ(0, ids[1]);
  unsigned int argumentError = 0xCCCCu;
  EXPECT_HR(E_NOTIMPL, object->Invoke(1, IID_ZEPBaseUnknown, 0, 0, nullptr, nullptr, nullptr, &argumentError));
  EXPECT_EQ(0u, argumentError);
  EXPECT_HR(E_NOTIMPL, object->GetTypeInfoCount(nullptr));
  EXPECT_HR(E_NOTIMPL, object->ChangeComponentState(0, 1, 0));
  object->SetImpl(nullptr);
  EXPECT_EQ(object, object->GetImpl());
  object->Release();
}

// Every interface the host declares has its own identifier, found again
// by its name.
TEST_F(ObjectModelTest, InterfaceIdentifiersAreDistinctAndNamed) {
  struct Known {
    IID const* iid;
    char const* name;
  };
  Known const known[] = {
      {&IID_ZEPBaseUnknown, "ZEPBaseUnknown"},
      {&IID_ZEPICkeParm, "ZEPICkeParm"},
      {&IID_ZEPICkeType, "ZEPICkeType"},
      {&IID_ZEPIInstance, "ZEPIInstance"},
      {&IID_ZEPIList, "ZEPIList"},
      {&IID_ZEPIPLMClientCoreEntity, "ZEPIPLMClientCoreEntity"},
      {&IID_ZEPIPLMClientCoreSpecializedEntity, "ZEPIPLMClientCoreSpecializedEntity"},
      {&IID_ZEPIParmDictionary, "ZEPIParmDictionary"},
      {&IID_ZEPIPsiModelAttributes, "ZEPIPsiModelAttributes"},
      {&IID_ZEPIType, "ZEPIType"},
      {&IID_ZEPITypeDictionary, "ZEPITypeDictionary"},
      {&IID_ZEPIValue, "ZEPIValue"},
      {&IID_ZEPKweInstanceExtensionAdapter, "ZEPKweInstanceExtensionAdapter"},
      {&IID_ZEPPLMClientCoreInformSEOnActionAdaptor, "ZEPPLMClientCoreInformSEOnActionAdaptor"},
  };
  for (Known const& row : known) {
    SCOPED_TRACE(row.name);
    EXPECT_STREQ(row.name, ZEPInterfaceName(*row.iid));
    for (Known const& other : known) EXPECT_EQ(row.iid == other.iid, *row.iid == *other.iid) << other.name;
  }
  IID unknown = IID_ZEPIValue;
  unknown.Data4[7] ^= 0xFFu;
  EXPECT_TRUE(unknown != IID_ZEPIValue);
  EXPECT_STREQ("unknown interface", ZEPInterfaceName(unknown));
}

// A counted handle built from an object without the face is empty and
// takes no reference; one built from null is empty.
TEST_F(ObjectModelTest, HandleOfAMissingFaceIsEmpty) {
  ZEPBaseUnknown* object = new ZEPBaseUnknown;
  {
    ZEPIValue_var value(object);
    EXPECT_TRUE(!value);
    EXPECT_TRUE(value == nullptr);
    ZEPBaseUnknown_var base(object);
    EXPECT_EQ(object, base.Get());
    ZEPIValue_var fromNull(static_cast<ZEPBaseUnknown const*>(nullptr));
    EXPECT_TRUE(fromNull == nullptr);
    EXPECT_TRUE(fromNull == value);
    EXPECT_FALSE(base == value);
  }
  EXPECT_EQ(0u, object->Release());
}

// Counts are exact under concurrent AddRef, Release and QueryInterface from
// many threads on one object.
TEST_F(ObjectModelTest, ConcurrentCountingLosesNothing) {
  ZEPBaseUnknown* object = new ZEPBaseUnknown;
  ZEPSandbox::SetJournalEnabled(false);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([object] {
      for (int i = 0; i < 2000; ++i) {
        object->AddRef();
        void* face = nullptr;
        if (SUCCEEDED(object->QueryInterface(IID_ZEPBaseUnknown, &face))) static_cast<ZEPBaseUnknown*>(face)->Release();
        object->Release();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  ZEPSandbox::SetJournalEnabled(true);
  EXPECT_EQ(2u, object->AddRef());
  object->Release();
  EXPECT_EQ(0u, object->Release());
}

using ObjectModelDeathTest = ObjectModelTest;

// Dereferencing an empty handle is the host's null-handle error: it names
// the interface and ends the process.
TEST_F(ObjectModelDeathTest, DereferencedEmptyHandleNamesTheInterface) {
  ZEPIValue_var empty;
  EXPECT_DEATH(empty->GetIntegerValue(), "ZEPIValue");
}

}  // namespace
