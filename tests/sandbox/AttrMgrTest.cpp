// The attribute manager: typed single-valued reads and writes, the refusals
// that change nothing, the key checked at construction, injected faults, the
// journal, and the object's data outliving the caller's entity pointer.

#include "ClientCoreTestSupport.h"

#include "ZEPPLMClientCoreAttrMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

using namespace ClientCoreTest;

class AttrMgrTest : public Fixture {
 protected:
  // A starting value on every single-valued attribute, so that a refused
  // write that changed something shows.
  void WriteStartingValues() {
    ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_flag", {Flag(1)}));
    ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_count", {41}));
    ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_mass", {2.5}));
    ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_name", {std::string("bolt")}));
    ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_created", {DateValue{86400}}));
    ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_counts", {1, 2}));
  }
};

// Out-values filled with a value no read answers, to show which are written.
struct Poisoned {
  unsigned char flag = 0xCC;
  int integer = -777;
  double real = -7.75;
  ZEPUnicodeString text = "poison";

  bool Untouched() const { return flag == 0xCC && integer == -777 && real == -7.75 && text == "poison"; }
};

// A value written through the manager reads back through it and through the
// control surface, for every kind.
TEST_F(AttrMgrTest, WrittenValuesReadBack) {
  ZEPPLMClientCoreAttrMgr manager(entity, productKey);
  ASSERT_HR(S_OK, manager.SetBoolean("V_flag", 1));
  ASSERT_HR(S_OK, manager.SetInteger("V_count", -12));
  ASSERT_HR(S_OK, manager.SetDouble("V_mass", 0.1));
  ASSERT_HR(S_OK, manager.SetString("V_name", "washer, ø 8"));
  ASSERT_HR(S_OK, manager.SetDate("V_created", TimeAt(1700000000)));

  Poisoned out;
  EXPECT_HR(S_OK, manager.GetBoolean("V_flag", out.flag));
  EXPECT_HR(S_OK, manager.GetInteger("V_count", out.integer));
  EXPECT_HR(S_OK, manager.GetDouble("V_mass", out.real));
  EXPECT_HR(S_OK, manager.GetString("V_name", out.text));
  EXPECT_EQ(1, out.flag);
  EXPECT_EQ(-12, out.integer);
  EXPECT_EQ(0.1, out.real);
  EXPECT_STREQ("washer, ø 8", out.text.ConvertToChar());

  EXPECT_EQ(Scalars{Flag(1)}, Values("V_flag"));
  EXPECT_EQ(Scalars{-12}, Values("V_count"));
  EXPECT_EQ(Scalars{0.1}, Values("V_mass"));
  EXPECT_EQ(Scalars{std::string("washer, ø 8")}, Values("V_name"));
  EXPECT_EQ(Scalars{DateValue{1700000000}}, Values("V_created"));
}

// A single-valued attribute never written reads as its kind's zero with
// S_FALSE; the control surface shows it without values.
TEST_F(AttrMgrTest, UnsetAttributeReadsAsZeroWithFalse) {
  ZEPPLMClientCoreAttrMgr manager(entity, productKey);
  Poisoned out;
  EXPECT_HR(S_FALSE, manager.GetBoolean("V_flag", out.flag));
  EXPECT_HR(S_FALSE, manager.GetInteger("V_count", out.integer));
  EXPECT_HR(S_FALSE, manager.GetDouble("V_mass", out.real));
  EXPECT_HR(S_FALSE, manager.GetString("V_name", out.text));
  EXPECT_EQ(0, out.flag);
  EXPECT_EQ(0, out.integer);
  EXPECT_EQ(0.0, out.real);
  EXPECT_STREQ("", out.text.ConvertToChar());
  EXPECT_EQ(Scalars{}, Values("V_name"));
}

// Every refusal answers its code, leaves the object as it was and the
// caller's out-value as the caller set it: wrong kind, wrong multiplicity,
// empty or undeclared name, a key that opens nothing, no entity.
TEST_F(AttrMgrTest, RefusalsChangeNothing) {
  WriteStartingValues();
  ZEPUnicodeString const unknownKey = "0123456789abcdef0123456789abcdef";
  ZEPSandbox::ModelerKey const tooling("TOOLING");
  ZEPUnicodeString const& otherModelerKey = tooling.Key();
  ZEPSandbox::ModelerKey revoked("PRODUCT", ZEPSandbox::ModelerKey::TakeOver);
  revoked.Revoke();  // gives the fixture's binding back
  ZEPUnicodeString const& revokedKey = revoked.Key();

  enum class Key { Product, Unknown, OtherModeler, Revoked, Empty };
  struct Case {
    char const* what;
    Key key;
    bool nullEntity;
    std::function<HRESULT(ZEPPLMClientCoreAttrMgr&, Poisoned&)> call;
    HRESULT expected;
  };
  using Manager = ZEPPLMClientCoreAttrMgr;
  Case const cases[] = {
      {"empty name", Key::Product, false, [](Manager& m, Poisoned&) { return m.SetString("", "x"); }, E_INVALIDARG},
      {"undeclared name", Key::Product, false, [](Manager& m, Poisoned&) { return m.SetInteger("V_none", 1); },
       E_INVALIDARG},
      {"name differing in case", Key::Product, false, [](Manager& m, Poisoned&) { return m.SetInteger("v_count", 1); },
       E_INVALIDARG},
      {"string on a date", Key::Product, false,
       [](Manager& m, Poisoned&) { return m.SetString("V_created", "1700000000"); }, E_INVALIDARG},
      {"integer on a real", Key::Product, false, [](Manager& m, Poisoned&) { return m.SetInteger("V_mass", 3); },
       E_INVALIDARG},
      {"real on an integer", Key::Product, false, [](Manager& m, Poisoned&) { return m.SetDouble("V_count", 3.0); },
       E_INVALIDARG},
      {"boolean on a string", Key::Product, false, [](Manager& m, Poisoned&) { return m.SetBoolean("V_name", 1); },
       E_INVALIDARG},
      {"date on a string", Key::Product, false, [](Manager& m, Poisoned&) { return m.SetDate("V_name", TimeAt(5)); },
       E_INVALIDARG},
      {"single write to a multi-valued", Key::Product, false,
       [](Manager& m, Poisoned&) { return m.SetInteger("V_counts", 9); }, E_INVALIDARG},
      {"read of another kind", Key::Product, false,
       [](Manager& m, Poisoned& out) { return m.GetDouble("V_count", out.real); }, E_INVALIDARG},
      {"read of a date as text", Key::Product, false,
       [](Manager& m, Poisoned& out) { return m.GetString("V_created", out.text); }, E_INVALIDARG},
      {"read of a multi-valued", Key::Product, false,
       [](Manager& m, Poisoned& out) { return m.GetInteger("V_counts", out.integer); }, E_INVALIDARG},
      {"read of an undeclared name", Key::Product, false,
       [](Manager& m, Poisoned& out) { return m.GetBoolean("V_none", out.flag); }, E_INVALIDARG},
      {"read with an empty name", Key::Product, false,
       [](Manager& m, Poisoned& out) { return m.GetInteger("", out.integer); }, E_INVALIDARG},
      {"unknown key, write", Key::Unknown, false, [](Manager& m, Poisoned&) { return m.SetString("V_name", "x"); },
       E_ACCESSDENIED},
      {"unknown key, read", Key::Unknown, false,
       [](Manager& m, Poisoned& out) { return m.GetString("V_name", out.text); }, E_ACCESSDENIED},
      {"empty key", Key::Empty, false, [](Manager& m, Poisoned&) { return m.SetInteger("V_count", 1); },
       E_ACCESSDENIED},
      {"key of another modeler, write", Key::OtherModeler, false,
       [](Manager& m, Poisoned&) { return m.SetInteger("V_count", 1); }, E_ACCESSDENIED},
      {"key of another modeler, read", Key::OtherModeler, false,
       [](Manager& m, Poisoned& out) { return m.GetInteger("V_count", out.integer); }, E_ACCESSDENIED},
      {"revoked key, write", Key::Revoked, false, [](Manager& m, Poisoned&) { return m.SetDouble("V_mass", 1.0); },
       E_ACCESSDENIED},
      {"revoked key, read", Key::Revoked, false,
       [](Manager& m, Poisoned& out) { return m.GetBoolean("V_flag", out.flag); }, E_ACCESSDENIED},
      {"refused key and wrong kind: the key first", Key::Unknown, false,
       [](Manager& m, Poisoned&) { return m.SetInteger("V_mass", 1); }, E_ACCESSDENIED},
      {"null entity, write", Key::Product, true, [](Manager& m, Poisoned&) { return m.SetString("V_name", "x"); },
       E_INVALIDARG},
      {"null entity, read", Key::Product, true,
       [](Manager& m, Poisoned& out) { return m.GetInteger("V_count", out.integer); }, E_INVALIDARG},
  };

  auto const before = ZEPSandbox::ReadAttributes(part);
  for (Case const& row : cases) {
    SCOPED_TRACE(row.what);
    ZEPUnicodeString const empty;
    ZEPUnicodeString const& key = row.key == Key::Product        ? productKey
                                  : row.key == Key::Unknown      ? unknownKey
                                  : row.key == Key::OtherModeler ? otherModelerKey
                                  : row.key == Key::Revoked      ? revokedKey
                                                                 : empty;
    ZEPPLMClientCoreAttrMgr manager(row.nullEntity ? nullptr : entity, key);
    Poisoned out;
    EXPECT_HR(row.expected, row.call(manager, out));
    EXPECT_TRUE(out.Untouched());
    EXPECT_EQ(before, ZEPSandbox::ReadAttributes(part));
  }
}

// A key registered for another modeler opens that modeler's objects only.
TEST_F(AttrMgrTest, KeyOpensTheObjectsOfItsOwnModeler) {
  ASSERT_HR(S_OK, ZEPSandbox::DefineLateType("Fixture", {{"V_count", AttributeKind::Integer, false}}, "TOOLING"));
  ZEPBaseUnknown_var tool = ZEPSandbox::CreateComponent("Fixture", {});
  ZEPIPLMClientCoreSpecializedEntity* toolEntity = SpecializedEntityOf(tool);
  ASSERT_NE(nullptr, toolEntity);
  ZEPSandbox::ModelerKey const toolingRegistration("TOOLING");
  ZEPUnicodeString const& toolingKey = toolingRegistration.Key();
  {
    ZEPPLMClientCoreAttrMgr tooling(toolEntity, toolingKey);
    EXPECT_HR(S_OK, tooling.SetInteger("V_count", 3));
    ZEPPLMClientCoreAttrMgr product(toolEntity, productKey);
    EXPECT_HR(E_ACCESSDENIED, product.SetInteger("V_count", 4));
  }
  toolEntity->Release();
  EXPECT_EQ(Scalars{3}, *ZEPSandbox::ReadAttribute(tool, "V_count"));
}

// An injected fault without effect answers its code and does nothing; with
// effect the operation does its work and then answers the code, a success
// code included. Only the matching call is faulted.
TEST_F(AttrMgrTest, FaultsWithAndWithoutEffect) {
  struct Case {
    char const* what;
    HRESULT code;
    bool takesEffect;
    bool written;
  };
  Case const cases[] = {
      {"failure without effect", E_FAIL, false, false},
      {"failure with effect", E_FAIL, true, true},
      {"success code with effect", 2, true, true},
      {"access denied without effect", E_ACCESSDENIED, false, false},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.what);
    ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_name", {std::string("old")}));
    ZEPSandbox::ClearFaults();
    ZEPSandbox::InjectFault({"ZEPPLMClientCoreAttrMgr::SetString", "V_name", 1, row.code, row.takesEffect});
    ZEPPLMClientCoreAttrMgr manager(entity, productKey);
    EXPECT_HR(E_INVALIDARG, manager.SetString("V_none", "x"));  // another attribute: not the fault's call
    EXPECT_HR(row.code, manager.SetString("V_name", "new"));
    EXPECT_EQ(Scalars{std::string(row.written ? "new" : "old")}, Values("V_name"));
    // The fault fired once: the next call is the manager's own.
    EXPECT_HR(S_OK, manager.SetString("V_name", "again"));
  }
}

// A faulted read with effect delivers the value and answers the code; without
// effect it leaves the out-value alone.
TEST_F(AttrMgrTest, FaultedReadDeliversOnlyWithEffect) {
  ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_count", {5}));
  for (bool takesEffect : {false, true}) {
    SCOPED_TRACE(takesEffect ? "with effect" : "without effect");
    ZEPSandbox::ClearFaults();
    ZEPSandbox::InjectFault({"ZEPPLMClientCoreAttrMgr::GetInteger", "", 1, E_UNEXPECTED, takesEffect});
    ZEPPLMClientCoreAttrMgr manager(entity, productKey);
    Poisoned out;
    EXPECT_HR(E_UNEXPECTED, manager.GetInteger("V_count", out.integer));
    EXPECT_EQ(takesEffect ? 5 : -777, out.integer);
  }
}

// The journal names the object by its identity, the attribute as argument
// and the value as detail; the construction shows the key by label only.
TEST_F(AttrMgrTest, JournalNamesObjectAttributeValueAndKeyLabel) {
  std::string const label = ZEPSandbox::LabelOf(part);
  std::string const keyLabel = ZEPSandbox::KeyLabel(productKey);
  ZEPSandbox::ClearJournal();
  {
    ZEPPLMClientCoreAttrMgr manager(entity, productKey);
    manager.SetString("V_name", "nut");
    manager.SetDouble("V_mass", 0.25);
    ZEPUnicodeString text;
    manager.GetString("V_name", text);
    manager.SetInteger("V_none", 1);
  }
  std::vector<ZEPSandbox::JournalEntry> const journal = ZEPJournal::Calls(ZEPSandbox::Journal());
  struct Expected {
    char const* operation;
    char const* argument;
    std::string detail;
    std::optional<HRESULT> result;
  };
  std::vector<Expected> const expected = {
      {"ZEPPLMClientCoreAttrMgr::ZEPPLMClientCoreAttrMgr", "", keyLabel, std::nullopt},
      {"ZEPPLMClientCoreAttrMgr::SetString", "V_name", "nut", S_OK},
      {"ZEPPLMClientCoreAttrMgr::SetDouble", "V_mass", "0.25", S_OK},
      {"ZEPPLMClientCoreAttrMgr::GetString", "V_name", "nut", S_OK},
      {"ZEPPLMClientCoreAttrMgr::SetInteger", "V_none", "1", E_INVALIDARG},
      {"ZEPPLMClientCoreAttrMgr::~ZEPPLMClientCoreAttrMgr", "", "", std::nullopt},
  };
  ASSERT_EQ(expected.size(), journal.size()) << ZEPJournal::Describe(journal);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(ZEPJournal::Describe(journal[i]));
    EXPECT_EQ(expected[i].operation, journal[i].operation);
    EXPECT_EQ(label, journal[i].object);
    EXPECT_EQ(expected[i].argument, journal[i].argument);
    EXPECT_EQ(expected[i].detail, journal[i].detail);
    EXPECT_EQ(expected[i].result, journal[i].result);
  }
  for (ZEPSandbox::JournalEntry const& entry : ZEPSandbox::Journal()) {
    EXPECT_EQ(std::string::npos, ZEPJournal::Describe(entry).find(productKey.ConvertToChar()));
  }
}

// A key that a module writes as a value stays secret: the journal shows its
// label there too.
TEST_F(AttrMgrTest, KeyWrittenAsAValueIsJournaledByLabel) {
  ZEPSandbox::ClearJournal();
  ZEPPLMClientCoreAttrMgr manager(entity, productKey);
  ASSERT_HR(S_OK, manager.SetString("V_name", productKey));
  std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
  ASSERT_EQ(1, ZEPJournal::Count(journal, "ZEPPLMClientCoreAttrMgr::SetString"));
  EXPECT_EQ(
      ZEPSandbox::KeyLabel(productKey),
      journal[static_cast<std::size_t>(ZEPJournal::IndexOf(journal, "ZEPPLMClientCoreAttrMgr::SetString"))].detail);
}

// The manager keeps the object's data itself: it works on after the caller
// has released its entity, and takes no counted reference for it.
TEST_F(AttrMgrTest, ManagerOutlivesTheCallersEntity) {
  ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();
  ZEPSandbox::ClearJournal();
  ZEPPLMClientCoreAttrMgr manager(entity, productKey);
  EXPECT_EQ(0, ZEPJournal::Count(ZEPSandbox::Journal(), "ZEPBaseUnknown::AddRef"));
  entity->Release();
  entity = nullptr;
  EXPECT_HR(S_OK, manager.SetInteger("V_count", 8));
  EXPECT_EQ(Scalars{8}, Values("V_count"));
  // The only change in the ledger: the caller's reference, given back.
  std::vector<ZEPSandbox::HeldReference> const unbalanced = ZEPSandbox::UnbalancedSince(mark);
  ASSERT_EQ(1u, unbalanced.size());
  EXPECT_EQ(ZEPSandbox::LabelOf(part) + "/ZEPIPLMClientCoreSpecializedEntity", unbalanced[0].object);
  EXPECT_EQ(-1, unbalanced[0].references);
}

// Once its component is destroyed, a manager still held answers E_FAIL and
// reads nothing.
TEST_F(AttrMgrTest, ManagerOfADestroyedComponentFails) {
  ZEPPLMClientCoreAttrMgr manager(entity, productKey);
  entity->Release();
  entity = nullptr;
  ZEPSandbox::DestroyComponent(part);
  part = nullptr;
  Poisoned out;
  EXPECT_HR(E_FAIL, manager.SetInteger("V_count", 1));
  EXPECT_HR(E_FAIL, manager.GetInteger("V_count", out.integer));
  EXPECT_TRUE(out.Untouched());
}

// Writers on separate objects and on one object at once: each object's
// accesses are serialised, none is lost.
TEST_F(AttrMgrTest, ConcurrentWritersLoseNothing) {
  constexpr int kThreads = 4;
  constexpr int kWrites = 200;
  std::vector<ZEPBaseUnknown_var> parts;
  for (int i = 0; i < kThreads; ++i) parts.push_back(ZEPSandbox::CreateComponent("Part", {}));
  ZEPSandbox::SetJournalEnabled(false);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ZEPIPLMClientCoreSpecializedEntity* own = SpecializedEntityOf(parts[static_cast<std::size_t>(t)]);
      ZEPPLMClientCoreAttrMgr ownManager(own, productKey);
      ZEPPLMClientCoreAttrMgr sharedManager(entity, productKey);
      for (int i = 1; i <= kWrites; ++i) {
        ownManager.SetInteger("V_count", i);
        int read = 0;
        sharedManager.SetInteger("V_count", t);
        sharedManager.GetInteger("V_count", read);
      }
      own->Release();
    });
  }
  for (std::thread& thread : threads) thread.join();
  ZEPSandbox::SetJournalEnabled(true);
  for (ZEPBaseUnknown_var const& each : parts) EXPECT_EQ(Scalars{kWrites}, *ZEPSandbox::ReadAttribute(each, "V_count"));
}

}  // namespace
