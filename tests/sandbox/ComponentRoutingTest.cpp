// Components: QueryInterface from any face answered by the implementation,
// the reference added to the member that owns the face, identity across
// faces, typed handles built from another face, and destroyed components.

#include "ZEPSandboxTest.h"

#include "ZEPIInstance.h"
#include "ZEPIPLMClientCoreEntity.h"
#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPIValue.h"
#include "ZEPKweInstanceExtensionAdapter.h"
#include "ZEPPLMClientCoreInformSEOnActionAdaptor.h"
#include "ZEPVar.h"

#include <string>
#include <vector>

namespace {

class TestKnowledgeExtension : public ZEPKweInstanceExtensionAdapter {};
class TestActionExtension : public ZEPPLMClientCoreInformSEOnActionAdaptor {};

typedef ZEPVar<ZEPKweInstanceExtensionAdapter> KnowledgeExtension_var;
typedef ZEPVar<ZEPPLMClientCoreInformSEOnActionAdaptor> ActionExtension_var;

char const kSpecializedEntity[] = "ZEPIPLMClientCoreSpecializedEntity";
char const kBaseEntity[] = "ZEPIPLMClientCoreEntity";
char const kInstance[] = "ZEPIInstance";
char const kKnowledgeExtension[] = "TestKnowledgeExtension";
char const kActionExtension[] = "TestActionExtension";

// The face of `Interface` on a member, and the member behind such a face.
template <class Interface>
void* FaceOf(ZEPBaseUnknown* member) {
  return static_cast<Interface*>(member);
}
template <class Interface>
ZEPBaseUnknown* BaseOf(void* face) {
  return static_cast<Interface*>(face);
}

std::vector<ZEPSandbox::ExtensionSpec> TestExtensions() {
  return {ZEPSandbox::MakeExtension<TestKnowledgeExtension, ZEPKweInstanceExtensionAdapter>(kKnowledgeExtension),
          ZEPSandbox::MakeExtension<TestActionExtension, ZEPPLMClientCoreInformSEOnActionAdaptor>(kActionExtension)};
}

// The count the ledger shows for a live object; 0 when it is gone.
long CountOf(std::string const& label) {
  for (ZEPSandbox::HeldReference const& held : ZEPSandbox::LiveObjects()) {
    if (held.object == label) return held.references;
  }
  return 0;
}

class ComponentRoutingTest : public ZEPSandboxTest {
 protected:
  void SetUp() override {
    ASSERT_HR(S_OK, ZEPSandbox::DefineLateType("Part", {}));
    _part = ZEPSandbox::CreateComponent("Part", TestExtensions());
    ASSERT_TRUE(_part != nullptr);
    for (char const* name : {kSpecializedEntity, kBaseEntity, kInstance, kKnowledgeExtension, kActionExtension}) {
      ASSERT_NE(nullptr, Member(name)) << name;
    }
  }

  // The implementation for an empty name.
  ZEPBaseUnknown* Member(std::string const& name) const {
    return name.empty() ? _part.Get() : ZEPSandbox::FindExtension(_part, name);
  }

  ZEPBaseUnknown_var _part;
};

// Whichever face is asked, the implementation answers with the face of the
// first member that provides the interface, one reference added to that
// member; what no member provides is E_NOINTERFACE with a null pointer.
TEST_F(ComponentRoutingTest, AnyFaceAnswersForTheWholeComponent) {
  struct Route {
    IID const* iid;
    char const* owner;  // empty: the implementation; null: none
    void* (*faceOf)(ZEPBaseUnknown*);
    ZEPBaseUnknown* (*baseOf)(void*);
  };
  Route const routes[] = {
      {&IID_ZEPBaseUnknown, "", &FaceOf<ZEPBaseUnknown>, &BaseOf<ZEPBaseUnknown>},
      {&IID_ZEPIPLMClientCoreSpecializedEntity, kSpecializedEntity, &FaceOf<ZEPIPLMClientCoreSpecializedEntity>,
       &BaseOf<ZEPIPLMClientCoreSpecializedEntity>},
      {&IID_ZEPIPLMClientCoreEntity, kBaseEntity, &FaceOf<ZEPIPLMClientCoreEntity>, &BaseOf<ZEPIPLMClientCoreEntity>},
      {&IID_ZEPIInstance, kInstance, &FaceOf<ZEPIInstance>, &BaseOf<ZEPIInstance>},
      {&IID_ZEPKweInstanceExtensionAdapter, kKnowledgeExtension, &FaceOf<ZEPKweInstanceExtensionAdapter>,
       &BaseOf<ZEPKweInstanceExtensionAdapter>},
      {&IID_ZEPPLMClientCoreInformSEOnActionAdaptor, kActionExtension, &FaceOf<ZEPPLMClientCoreInformSEOnActionAdaptor>,
       &BaseOf<ZEPPLMClientCoreInformSEOnActionAdaptor>},
      {&IID_ZEPIValue, nullptr, nullptr, nullptr},
  };
  for (char const* asked : {"", kSpecializedEntity, kBaseEntity, kInstance, kKnowledgeExtension, kActionExtension}) {
    for (Route const& route : routes) {
      SCOPED_TRACE(std::string("asked ") + (*asked ? asked : "the implementation") + " for " +
                   ZEPInterfaceName(*route.iid));
      void* face = reinterpret_cast<void*>(0xCC);
      HRESULT hr = Member(asked)->QueryInterface(*route.iid, &face);
      if (route.owner == nullptr) {
        EXPECT_HR(E_NOINTERFACE, hr);
        EXPECT_EQ(nullptr, face);
        continue;
      }
      ZEPBaseUnknown* owner = Member(route.owner);
      std::string label = ZEPSandbox::LabelOf(owner);
      long before = CountOf(label) - 1;  // less the reference the query took
      ASSERT_HR(S_OK, hr);
      EXPECT_EQ(route.faceOf(owner), face);
      EXPECT_EQ(before + 1, CountOf(label));
      route.baseOf(face)->Release();
      EXPECT_EQ(before, CountOf(label));
    }
  }
}

// Asked by name, the component answers as for the identifier.
TEST_F(ComponentRoutingTest, QueryByNameAnswersAsByIdentifier) {
  void* face = nullptr;
  ASSERT_HR(S_OK, Member(kActionExtension)->QueryInterface("ZEPKweInstanceExtensionAdapter", &face));
  EXPECT_EQ(FaceOf<ZEPKweInstanceExtensionAdapter>(Member(kKnowledgeExtension)), face);
  BaseOf<ZEPKweInstanceExtensionAdapter>(face)->Release();
  face = reinterpret_cast<void*>(0xCC);
  EXPECT_HR(E_NOINTERFACE, Member(kActionExtension)->QueryInterface("ZEPIList", &face));
  EXPECT_EQ(nullptr, face);
}

// Every member knows the implementation and its own name; all are faces of
// one object.
TEST_F(ComponentRoutingTest, MembersShareTheImplementationAndNameThemselves) {
  for (char const* name : {"", kSpecializedEntity, kBaseEntity, kInstance, kKnowledgeExtension, kActionExtension}) {
    SCOPED_TRACE(*name ? name : "the implementation");
    ZEPBaseUnknown* member = Member(name);
    EXPECT_EQ(_part.Get(), member->GetImpl(0));
    EXPECT_STREQ(*name ? name : "Part", member->IsA());
    EXPECT_EQ(1, member->IsAKindOf(*name ? name : "Part"));
    EXPECT_EQ(1, member->IsEqual(_part));
    EXPECT_EQ(1, ZEPDesignateSameObject(member, Member(kActionExtension)));
    EXPECT_EQ(0, member->IsNull());
  }
  EXPECT_EQ(std::string(ZEPSandbox::LabelOf(_part)) + "/" + kKnowledgeExtension,
            ZEPSandbox::LabelOf(Member(kKnowledgeExtension)));
  EXPECT_EQ(nullptr, ZEPSandbox::FindExtension(_part, "NoSuchExtension"));
}

// A typed handle built from another face of the component holds the face
// that the component answers; handles compare by the object they designate,
// whichever faces they hold.
TEST_F(ComponentRoutingTest, TypedHandlesBuildFromAnotherFace) {
  ZEPBaseUnknown_var other = ZEPSandbox::CreateComponent("Part", TestExtensions());
  ASSERT_TRUE(other != nullptr);
  std::string label = ZEPSandbox::LabelOf(Member(kKnowledgeExtension));
  long registryOnly = CountOf(label);

  ActionExtension_var action(_part);
  KnowledgeExtension_var knowledge(action);
  ASSERT_TRUE(knowledge != nullptr);
  EXPECT_EQ(FaceOf<ZEPKweInstanceExtensionAdapter>(Member(kKnowledgeExtension)), knowledge.Get());
  EXPECT_EQ(registryOnly + 1, CountOf(label));

  KnowledgeExtension_var copy(knowledge);
  EXPECT_EQ(registryOnly + 2, CountOf(label));
  KnowledgeExtension_var moved(static_cast<KnowledgeExtension_var&&>(copy));
  EXPECT_TRUE(copy == nullptr);
  EXPECT_EQ(registryOnly + 2, CountOf(label));

  ZEPIValue_var none(action);
  KnowledgeExtension_var otherKnowledge(other);
  struct Comparison {
    char const* what;
    bool equal;
    bool expected;
  };
  Comparison const comparisons[] = {
      {"two faces of one component", knowledge == action, true},
      {"a face and the implementation", knowledge == _part, true},
      {"a moved handle and its source's copy", moved == knowledge, true},
      {"the same face of two components", knowledge == otherKnowledge, false},
      {"a face and an empty handle", knowledge == none, false},
      {"an empty handle and null", none == nullptr, true},
      {"inequality of two faces of one component", action != knowledge, false},
  };
  for (Comparison const& row : comparisons) EXPECT_EQ(row.expected, row.equal) << row.what;
}

// A destroyed component whose members are still held is detached: they
// answer IsNull and refuse every query, and the ledger still lists them
// until the last reference goes.
TEST_F(ComponentRoutingTest, DestroyedComponentDetachesItsHeldMembers) {
  KnowledgeExtension_var knowledge(_part);
  ASSERT_TRUE(knowledge != nullptr);
  std::string label = ZEPSandbox::LabelOf(knowledge);
  std::string specializedLabel = ZEPSandbox::LabelOf(Member(kSpecializedEntity));
  ZEPSandbox::DestroyComponent(_part);

  EXPECT_NE(0, knowledge->IsNull());
  EXPECT_NE(0, _part->IsNull());
  void* face = reinterpret_cast<void*>(0xCC);
  EXPECT_HR(E_NOINTERFACE, knowledge->QueryInterface(IID_ZEPBaseUnknown, &face));
  EXPECT_EQ(nullptr, face);
  EXPECT_EQ(nullptr, ZEPSandbox::FindExtension(_part, kSpecializedEntity));
  EXPECT_EQ(1, CountOf(label));
  EXPECT_EQ(0, CountOf(specializedLabel));
  EXPECT_EQ(_part.Get(), knowledge->GetImpl(0));

  // Once the implementation is gone, a held member is its own.
  _part = nullptr;
  EXPECT_EQ(static_cast<ZEPBaseUnknown*>(knowledge.Get()), knowledge->GetImpl(0));
  knowledge = nullptr;
  EXPECT_EQ(0, CountOf(label));
}

// A component of an undeclared late type is not made.
TEST_F(ComponentRoutingTest, UndeclaredLateTypeMakesNoComponent) {
  EXPECT_TRUE(ZEPSandbox::CreateComponent("Undeclared", TestExtensions()) == nullptr);
}

}  // namespace
