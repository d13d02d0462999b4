// Components as the client core makes them: the host's faces the options ask
// for, ahead of the extensions; the base entity through the specialized
// entity; late types and the control surface's attribute access.

#include "ClientCoreTestSupport.h"

#include "ZEPIInstance.h"
#include "ZEPIPLMClientCoreEntity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace ClientCoreTest;

// An extension that offers a knowledge instance of its own.
class OwnInstance : public ZEPIInstance {
 public:
  HRESULT SetNamedValue(ZEPUnicodeString const&, ZEPIValue_var const&) override { return E_NOTIMPL; }
  HRESULT SetNamedListValue(ZEPUnicodeString const&, ZEPIValue_var const&) override { return E_NOTIMPL; }
  ZEPIValue* GetNamedValue(ZEPUnicodeString const&) const override { return nullptr; }
};

class Marker : public ZEPBaseUnknown {};

// The label of the member answering `iid`, asked from `face`; empty when
// none answers (and then the pointer must be null).
std::string AnswerOf(ZEPBaseUnknown* face, IID const& iid) {
  void* answer = reinterpret_cast<void*>(0x1);
  HRESULT hr = face->QueryInterface(iid, &answer);
  if (FAILED(hr)) {
    EXPECT_HR(E_NOINTERFACE, hr);
    EXPECT_EQ(nullptr, answer);
    return std::string();
  }
  auto* member = static_cast<ZEPBaseUnknown*>(answer);  // each face here is a direct ZEPBaseUnknown
  std::string label = ZEPSandbox::LabelOf(member);
  member->Release();
  return label;
}

using ComponentTest = Fixture;

// Each host face is there exactly when the options ask for it, whichever face
// is asked; the host's faces come before the extensions, so an extension's
// knowledge instance answers only when the host's is left out.
TEST_F(ComponentTest, HostFacesFollowTheOptionsAheadOfTheExtensions) {
  struct Case {
    ZEPSandbox::ComponentOptions options;
  };
  Case const cases[] = {
      {{true, true, true}},  {{false, true, true}},   {{true, false, true}},
      {{true, true, false}}, {{false, false, false}},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(::testing::Message() << "specialized " << row.options.specializedEntity << ", base "
                                      << row.options.baseEntity << ", instance " << row.options.knowledgeInstance);
    ZEPBaseUnknown_var object = ZEPSandbox::CreateComponent(
        "Part",
        {ZEPSandbox::MakeExtension<Marker>("Marker"), ZEPSandbox::MakeExtension<OwnInstance, ZEPIInstance>("Own")},
        row.options);
    ASSERT_TRUE(object != nullptr);
    std::string const label = ZEPSandbox::LabelOf(object);
    ZEPBaseUnknown* marker = ZEPSandbox::FindExtension(object, "Marker");
    for (ZEPBaseUnknown* face : {object.Get(), marker}) {
      EXPECT_EQ(row.options.specializedEntity ? label + "/ZEPIPLMClientCoreSpecializedEntity" : "",
                AnswerOf(face, IID_ZEPIPLMClientCoreSpecializedEntity));
      EXPECT_EQ(row.options.baseEntity ? label + "/ZEPIPLMClientCoreEntity" : "",
                AnswerOf(face, IID_ZEPIPLMClientCoreEntity));
      EXPECT_EQ(label + (row.options.knowledgeInstance ? "/ZEPIInstance" : "/Own"), AnswerOf(face, IID_ZEPIInstance));
    }
  }
}

// The base entity comes through the specialized entity with the key: counted
// for the caller, the very face the component answers, naming the object.
// The reference handed out is the sandbox's doing: the journal counts only
// the AddRefs the caller makes.
TEST_F(ComponentTest, BaseEntityThroughTheSpecializedEntity) {
  ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();
  ZEPSandbox::ClearJournal();
  ZEPIPLMClientCoreEntity* base = nullptr;
  ASSERT_HR(S_OK, entity->GetBaseEntity(productKey, base));
  ASSERT_NE(nullptr, base);
  EXPECT_EQ(3ul, base->AddRef());  // the component's, the one handed out, the caller's own
  std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
  ASSERT_EQ(2u, journal.size()) << ZEPJournal::Describe(journal);
  EXPECT_EQ("ZEPIPLMClientCoreSpecializedEntity::GetBaseEntity", journal[0].operation);
  EXPECT_EQ(ZEPSandbox::LabelOf(entity), journal[0].object);
  EXPECT_EQ(ZEPSandbox::KeyLabel(productKey), journal[0].detail);
  EXPECT_EQ(
      1, ZEPJournal::Count(journal, "ZEPBaseUnknown::AddRef", ZEPSandbox::LabelOf(part) + "/ZEPIPLMClientCoreEntity"))
      << ZEPJournal::Describe(journal);
  EXPECT_EQ("3", journal[1].detail);
  base->Release();

  std::vector<ZEPSandbox::HeldReference> const held = ZEPSandbox::UnbalancedSince(mark);
  ASSERT_EQ(1u, held.size());
  EXPECT_EQ(ZEPSandbox::LabelOf(part) + "/ZEPIPLMClientCoreEntity", held[0].object);
  EXPECT_EQ(1, held[0].references);

  ZEPVar<ZEPIPLMClientCoreEntity> const asked(part);
  EXPECT_EQ(asked.Get(), base);
  ZEPUnicodeString identifier;
  EXPECT_HR(S_OK, base->GetIdentifier(identifier));
  EXPECT_EQ(ZEPSandbox::LabelOf(part), identifier.ConvertToChar());
  ZEPUnicodeString modeler;
  EXPECT_HR(S_OK, entity->GetModelerName(modeler));
  EXPECT_STREQ("PRODUCT", modeler.ConvertToChar());
  base->Release();
}

// GetBaseEntity refuses a key that does not open the object and a filled
// out-pointer, leaving the pointer as it came; without a base entity it
// fails.
TEST_F(ComponentTest, BaseEntityRefusals) {
  ZEPSandbox::ModelerKey const tooling("TOOLING");
  ZEPUnicodeString const& toolingKey = tooling.Key();
  ZEPBaseUnknown_var bare = ZEPSandbox::CreateComponent("Part", {}, {true, false, true});
  ZEPIPLMClientCoreSpecializedEntity* bareEntity = SpecializedEntityOf(bare);
  ASSERT_NE(nullptr, bareEntity);
  auto* const filled = reinterpret_cast<ZEPIPLMClientCoreEntity*>(0x10);
  struct Case {
    char const* what;
    ZEPIPLMClientCoreSpecializedEntity* on;
    ZEPUnicodeString key;
    ZEPIPLMClientCoreEntity* given;
    HRESULT expected;
  };
  Case const cases[] = {
      {"unknown key", entity, ZEPUnicodeString("0123456789abcdef0123456789abcdef"), nullptr, E_ACCESSDENIED},
      {"key of another modeler", entity, toolingKey, nullptr, E_ACCESSDENIED},
      {"filled out-pointer", entity, productKey, filled, E_INVALIDARG},
      {"no base entity", bareEntity, productKey, nullptr, E_FAIL},
  };
  ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();
  for (Case const& row : cases) {
    SCOPED_TRACE(row.what);
    ZEPIPLMClientCoreEntity* out = row.given;
    EXPECT_HR(row.expected, row.on->GetBaseEntity(row.key, out));
    EXPECT_EQ(row.given, out);
  }
  EXPECT_TRUE(ZEPSandbox::UnbalancedSince(mark).empty());
  bareEntity->Release();
}

// Faces held past their component's destruction answer E_FAIL.
TEST_F(ComponentTest, FacesOfADestroyedComponentFail) {
  ZEPIPLMClientCoreEntity* base = nullptr;
  ASSERT_HR(S_OK, entity->GetBaseEntity(productKey, base));
  ZEPSandbox::DestroyComponent(part);
  ZEPIPLMClientCoreEntity* again = nullptr;
  EXPECT_HR(E_FAIL, entity->GetBaseEntity(productKey, again));
  EXPECT_EQ(nullptr, again);
  ZEPUnicodeString text = "untouched";
  EXPECT_HR(E_FAIL, entity->GetModelerName(text));
  EXPECT_HR(E_FAIL, base->GetIdentifier(text));
  EXPECT_STREQ("untouched", text.ConvertToChar());
  base->Release();
}

// Counts its destructions, so that a made and refused extension shows gone.
class Counted : public ZEPBaseUnknown {
 public:
  explicit Counted(int& destroyed) : _destroyed(destroyed) {}
  ~Counted() override { ++_destroyed; }

 private:
  int& _destroyed;
};

// A component that cannot be made as asked leaves nothing behind, and says
// why: an undeclared late type, an extension whose create function answers
// null, or one whose object is of a class that is not the base the extension names or an
// interface it answers for, nor derived from them (what a hand-written
// registration making another class gives); an object of a class derived
// from both is made.
TEST_F(ComponentTest, ComponentsThatCannotBeMadeAreRefusedWithTheReason) {
  int destroyed = 0;
  auto counted = [&destroyed] { return static_cast<ZEPBaseUnknown*>(new Counted(destroyed)); };
  ZEPSandbox::ExtensionInterface const asValue{&IID_ZEPIValue, [](ZEPBaseUnknown* made) -> void* { return made; }};
  ZEPSandbox::ExtensionInterface const asInstance{&IID_ZEPIInstance,
                                                  &ZEPSandbox::CastExtensionTo<OwnInstance, ZEPIInstance>};
  struct Case {
    char const* what;
    std::string lateType;
    ZEPSandbox::ExtensionSpec recipe;
    std::string refusal;  // empty: made
    int destroyedAfter;
  };
  Case const cases[] = {
      {"an undeclared late type", "Undeclared", ZEPSandbox::MakeExtension<Marker>("Marker"),
       "the late type \"Undeclared\" is not declared", 0},
      {"a create function answering null", "Part",
       ZEPSandbox::ExtensionSpec{"Failing", [] { return static_cast<ZEPBaseUnknown*>(nullptr); }, {}},
       "the extension \"Failing\" was not made: its create function answered null", 0},
      {"another class than the interface's", "Part", ZEPSandbox::ExtensionSpec{"Bogus", counted, {asValue}},
       "the extension \"Bogus\" is made as a (anonymous namespace)::Counted, which is not a ZEPIValue (an interface it "
       "answers for)",
       1},
      {"another class than the base", "Part", ZEPSandbox::ExtensionSpec{"Bogus", counted, {}, "ZEPIInstance"},
       "the extension \"Bogus\" is made as a (anonymous namespace)::Counted, which is not a ZEPIInstance (its base)",
       1},
      {"a class derived from the base and the interface", "Part",
       ZEPSandbox::ExtensionSpec{
           "Own", [] { return static_cast<ZEPBaseUnknown*>(new OwnInstance); }, {asInstance}, "ZEPBaseUnknown"},
       "", 0},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.what);
    destroyed = 0;
    std::size_t const live = ZEPSandbox::LiveObjects().size();
    std::string refusal = "not written";

    ZEPBaseUnknown_var object =
        ZEPSandbox::CreateComponent(row.lateType, {ZEPSandbox::MakeExtension<Marker>("Marker"), row.recipe},
                                    ZEPSandbox::ComponentOptions(), refusal);

    EXPECT_EQ(row.refusal, refusal);
    EXPECT_EQ(row.refusal.empty(), object != nullptr);
    EXPECT_EQ(row.destroyedAfter, destroyed);
    if (!row.refusal.empty()) {
      EXPECT_EQ(live, ZEPSandbox::LiveObjects().size());
    }
  }
  EXPECT_TRUE(ZEPSandbox::ReleaseFaults().empty());
}

// DefineLateType refuses what would make an ambiguous data model, and
// changes nothing then.
TEST_F(ComponentTest, LateTypeRefusals) {
  struct Case {
    char const* what;
    std::string lateType;
    std::vector<ZEPSandbox::AttributeDeclaration> attributes;
    std::string modeler;
  };
  Case const cases[] = {
      {"empty late type", "", {}, "PRODUCT"},
      {"late type declared already", "Part", {}, "PRODUCT"},
      {"empty attribute name", "Bolt", {{"", AttributeKind::Integer, false}}, "PRODUCT"},
      {"repeated attribute",
       "Bolt",
       {{"V_a", AttributeKind::Integer, false}, {"V_a", AttributeKind::String, true}},
       "PRODUCT"},
      {"unknown kind", "Bolt", {{"V_a", static_cast<AttributeKind>(17), false}}, "PRODUCT"},
      {"empty modeler", "Bolt", {}, ""},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.what);
    EXPECT_HR(E_INVALIDARG, ZEPSandbox::DefineLateType(row.lateType, row.attributes, row.modeler));
    EXPECT_TRUE(ZEPSandbox::CreateComponent("Bolt", {}) == nullptr);
  }
  ZEPBaseUnknown_var stillPart = ZEPSandbox::CreateComponent("Part", {});
  EXPECT_EQ(PartAttributes().size(), ZEPSandbox::ReadAttributes(stillPart).size());
}

// Late types go at Reset and may be declared anew, differently.
TEST_F(ComponentTest, LateTypesGoAtReset) {
  ZEPSandbox::Reset();
  EXPECT_TRUE(ZEPSandbox::CreateComponent("Part", {}) == nullptr);
  ASSERT_HR(S_OK, ZEPSandbox::DefineLateType("Part", {{"V_only", AttributeKind::Real, true}}));
  ZEPBaseUnknown_var redeclared = ZEPSandbox::CreateComponent("Part", {});
  auto const attributes = ZEPSandbox::ReadAttributes(redeclared);
  ASSERT_EQ(1u, attributes.size());
  EXPECT_EQ("V_only", attributes[0].first);
  entity->Release();  // of the component Reset destroyed
  entity = nullptr;
}

// The control surface writes a test's starting state by the data model's
// rules too, all or nothing; reads give values in position order.
TEST_F(ComponentTest, ControlSurfaceWritesByTheDataModelsRules) {
  ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_counts", {3, 1, 2}));
  ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_name", {std::string("pin")}));
  ZEPBaseUnknown* const loose = new Marker;
  struct Case {
    char const* what;
    ZEPBaseUnknown const* object;
    char const* name;
    Scalars values;
  };
  Case const cases[] = {
      {"object outside any component", loose, "V_name", {std::string("x")}},
      {"undeclared name", part.Get(), "V_none", {1}},
      {"value of another kind", part.Get(), "V_name", {1}},
      {"one wrong value among right ones", part.Get(), "V_counts", {4, 5.0, 6}},
      {"no value for a single-valued", part.Get(), "V_name", {}},
      {"two values for a single-valued", part.Get(), "V_name", {std::string("a"), std::string("b")}},
  };
  auto const before = ZEPSandbox::ReadAttributes(part);
  for (Case const& row : cases) {
    SCOPED_TRACE(row.what);
    EXPECT_HR(E_INVALIDARG, ZEPSandbox::WriteAttribute(row.object, row.name, row.values));
    EXPECT_EQ(before, ZEPSandbox::ReadAttributes(part));
  }
  EXPECT_EQ((Scalars{3, 1, 2}), Values("V_counts"));
  EXPECT_FALSE(ZEPSandbox::ReadAttribute(part, "V_none").has_value());
  EXPECT_FALSE(ZEPSandbox::ReadAttribute(loose, "V_name").has_value());
  EXPECT_TRUE(ZEPSandbox::ReadAttributes(loose).empty());

  // Every declared attribute, in declaration order, from any member.
  std::vector<std::string> names;
  for (auto const& attribute : ZEPSandbox::ReadAttributes(entity)) names.push_back(attribute.first);
  std::vector<std::string> declared;
  for (ZEPSandbox::AttributeDeclaration const& declaration : PartAttributes()) declared.push_back(declaration.name);
  EXPECT_EQ(declared, names);
  loose->Release();
}

}  // namespace
