// The choices this host makes where the declarations leave a host free: the
// first occurrence replaced, a number read before other text, a wide range of
// times, every write told to the object before it returns, a count per face,
// keys that bind once.

#include "../object/ZEPAltHostControl.h"
#include "ZEPHostSetup.h"
#include "ZEPIInstance.h"
#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPPLMClientCoreAttrCollection.h"
#include "ZEPPLMClientCoreAttrMgr.h"
#include "ZEPPLMClientCoreInformSEOnActionAdaptor.h"
#include "ZEPPLMClientCoreKeyCreation.h"
#include "ZEPPLMClientCoreKeyRegistration.h"
#include "ZEPTime.h"
#include "ZEPUnicodeString.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using ZEPHostSetup::Scalar;

// AltPart is defined under this name and Key() registers for it, so the two must stay the same for
// writes made with that key to be let through to the part.
constexpr char const kModeler[] = "ALTERNATE";

// Both statics are made on the first call, the key before the registration that takes it. The
// registration has to be static too: a key is revoked when its registration is destroyed, so a
// local one would hand back a dead key.
ZEPUnicodeString const& Key() {
  static ZEPUnicodeString const key = ZEPPLMClientCoreKeyCreation();
  static ZEPPLMClientCoreKeyRegistration const registration(kModeler, key);
  return key;
}

// What the object's action extension heard, and the attribute as it stood
// when it heard it.
struct Heard {
  std::string name;
  std::optional<std::vector<Scalar>> values;
};

// The host holds the instance and the tests never own it directly, so what it hears goes into
// static members that outlive it. They carry over from test to test unless SetUp clears them.
class RecordingActions : public ZEPPLMClientCoreInformSEOnActionAdaptor {
 public:
  static std::vector<Heard> heard;
  static bool destroyed;
  ~RecordingActions() override { destroyed = true; }
  // A refusal here must not undo or fail the write.
  HRESULT AfterAttributeModification(ZEPUnicodeString const& name) override {
    // The attribute is read back inside the call, not afterwards in the test. That is what shows
    // the new value was already in when the object was told.
    heard.push_back({name.ConvertToChar(), ZEPHostSetup::TheHost().ReadAttribute(this, name.ConvertToChar())});
    return E_FAIL;
  }
};
std::vector<Heard> RecordingActions::heard;
bool RecordingActions::destroyed = false;

class AlternateHost : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset comes first because letting go of leftovers could run an old extension's destructor
    // and set destroyed again. The fault count is taken after it, so TearDown compares only what
    // this test caused.
    Host().Reset();
    faults = ZEPAlternateHostInternal::Faults();
    RecordingActions::heard.clear();
    RecordingActions::destroyed = false;
    // The last flag of each row marks an attribute that holds a list: V_counts and V_dates take
    // many values, V_count and V_name take one.
    ASSERT_TRUE(Host().DefineLateType("AltPart",
                                      {{"V_count", ZEPHostSetup::Kind::Integer, false},
                                       {"V_name", ZEPHostSetup::Kind::String, false},
                                       {"V_counts", ZEPHostSetup::Kind::Integer, true},
                                       {"V_dates", ZEPHostSetup::Kind::Date, true}},
                                      kModeler));
    part = Host().CreateObject(
        "AltPart",
        {ZEPHostSetup::MakeExtension<RecordingActions, ZEPPLMClientCoreInformSEOnActionAdaptor>("AltActions")});
    ASSERT_TRUE(part != nullptr);
  }

  // Every reference given back, nothing misused.
  void TearDown() override {
    // The fixture's own handle must go before the references are counted. A test that took a raw
    // face through Query has to release it by then, or the count of zero fails here.
    part = nullptr;
    Host().Reset();
    EXPECT_EQ(0, Host().HeldReferences());
    EXPECT_EQ(faults, ZEPAlternateHostInternal::Faults());
  }

  static ZEPHostSetup::Host& Host() { return ZEPHostSetup::TheHost(); }

  // The returned face carries a reference that the caller must release. A failed query is only
  // recorded, because a gtest ASSERT cannot be used in a function that returns a value; face
  // starts as null, so callers check for that.
  template <class Interface>
  Interface* Query(ZEPBaseUnknown* object) {
    void* face = nullptr;
    EXPECT_EQ(S_OK, object->QueryInterface(ZEPInterfaceTraits<Interface>::Id(), &face));
    return static_cast<Interface*>(face);
  }

  long faults = 0;
  ZEPBaseUnknown_var part;
};

TEST_F(AlternateHost, ReplaceSubStringReplacesTheFirstOccurrenceOnly) {
  struct Case {
    char const* text;
    char const* find;
    char const* replacement;
    char const* result;
    int count;
  };
  // In "aaa" only the leading "a" becomes "aa" and the other two stay, which gives four letters
  // and a count of 1. Text put in is not searched again. An empty search text matches nothing, so
  // it answers 0 and changes nothing.
  Case const cases[] = {
      {"XaXb", "X", "", "aXb", 1},           {"PCCMemPCCMem", "PCCMem", "", "PCCMem", 1}, {"aaa", "a", "aa", "aaaa", 1},
      {"Bracket", "OSM_", "", "Bracket", 0}, {"Bracket", "", "x", "Bracket", 0},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.text);
    ZEPUnicodeString text(row.text);
    EXPECT_EQ(row.count, text.ReplaceSubString(row.find, row.replacement));
    EXPECT_STREQ(row.result, text.ConvertToChar());
  }
}

TEST_F(AlternateHost, ConvertToNumReadsTheNumberBeforeAnyOtherText) {
  struct Case {
    char const* text;
    char const* format;
    int answer;
    long long value;  // 99 when left as it was
  };
  // Leading blanks and tabs are skipped and reading stops at the first character that is no digit.
  // Both ends of the 64-bit range are accepted and one step beyond is refused. The lowest value
  // cannot be read as a positive number and then negated, since 9223372036854775808 does not fit.
  // Any format but "%I64d" is refused, null included.
  Case const cases[] = {
      {"86400abc", "%I64d", 1, 86400},
      {" \t-12 and more", "%I64d", 1, -12},
      {"+7", "%I64d", 1, 7},
      {"9223372036854775807", "%I64d", 1, LLONG_MAX},
      {"-9223372036854775808x", "%I64d", 1, LLONG_MIN},
      {"9223372036854775808", "%I64d", 0, 99},
      {"-9223372036854775809", "%I64d", 0, 99},
      {"abc86400", "%I64d", 0, 99},
      {"-", "%I64d", 0, 99},
      {" ", "%I64d", 0, 99},
      {"", "%I64d", 0, 99},
      {"86400", "%lld", 0, 99},
      {"86400", nullptr, 0, 99},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.text);
    // Set afresh for each row, so a refused row shows that the output was not touched and not
    // merely that it kept the previous row's number.
    long long value = 99;
    EXPECT_EQ(row.answer, ZEPUnicodeString(row.text).ConvertToNum(&value, row.format));
    EXPECT_EQ(row.value, value);
  }
  EXPECT_EQ(0, ZEPUnicodeString("5").ConvertToNum(nullptr, "%I64d"));
}

TEST_F(AlternateHost, TimeTakesEveryYearFromOneToNineThousandNineHundredNinetyNine) {
  struct Case {
    long long seconds;
    int answer;
    char const* text;  // the time afterwards, set first to 86400
  };
  // 951782400 is 11016 days of 86400 seconds: 10957 days reach 2000-01-01, and 31 + 28 more reach
  // February 29, which exists because 2000 divides by 400. The last four rows pair each end of the
  // range with the second just outside it.
  Case const cases[] = {
      {0, 1, "1970-01-01 00:00:00"},
      {-1, 1, "1969-12-31 23:59:59"},
      {951782400, 1, "2000-02-29 00:00:00"},
      {-62135596800LL, 1, "0001-01-01 00:00:00"},
      {253402300799LL, 1, "9999-12-31 23:59:59"},
      {-62135596801LL, 0, "1970-01-02 00:00:00"},
      {253402300800LL, 0, "1970-01-02 00:00:00"},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.seconds);
    ZEPTime time;
    // A known time goes in first, so a refusal can be seen to leave the earlier time, 1970-01-02,
    // in place.
    ASSERT_EQ(1, time.Settime_t(86400));
    EXPECT_EQ(row.answer, time.Settime_t(row.seconds));
    EXPECT_STREQ(row.text, time.ConvertToString().ConvertToChar());
  }
}

// The object hears of each write that succeeded, once, before the write
// returns and after its value is in; refusals, reads and the setup's own
// writes are not told. What the extension answers changes nothing.
TEST_F(AlternateHost, EverySuccessfulWriteIsToldToTheObjectBeforeItReturns) {
  ZEPIPLMClientCoreSpecializedEntity* entity = Query<ZEPIPLMClientCoreSpecializedEntity>(part);
  ASSERT_NE(nullptr, entity);
  ZEPTime date;
  ASSERT_EQ(1, date.Settime_t(86400));
  struct Case {
    char const* description;
    std::function<HRESULT(ZEPPLMClientCoreAttrMgr&)> call;
    HRESULT result;
    char const* heard;  // null: nothing told
    std::vector<Scalar> values;
  };
  // The list rows start from V_counts {1, 2} and an empty V_dates. Appending 3 gives {1, 2, 3};
  // Remove(1) leaves {2}, as positions count from one; Remove(3) lies past the end. V_count is not
  // set back between rows, so the read needs the first row to have run before it.
  Case const cases[] = {
      {"a single write", [](auto& manager) { return manager.SetInteger("V_count", 5); }, S_OK, "V_count", {5}},
      {"a text", [](auto& manager) { return manager.SetString("V_name", "x"); }, S_OK, "V_name", {std::string("x")}},
      {"a refused write", [](auto& manager) { return manager.SetInteger("V_name", 5); }, E_INVALIDARG, nullptr, {}},
      {"a read of the first row's value",
       [](auto& manager) {
         int value = 0;
         return manager.GetInteger("V_count", value);
       },
       S_OK,
       nullptr,
       {}},
      {"an append",
       [](auto& manager) { return ZEPPLMClientCoreAttrCollection(manager, "V_counts", 1).AppendInteger(3); },
       S_OK,
       "V_counts",
       {1, 2, 3}},
      {"a removal",
       [](auto& manager) { return ZEPPLMClientCoreAttrCollection(manager, "V_counts", 1).Remove(1); },
       S_OK,
       "V_counts",
       {2}},
      {"a refused removal",
       [](auto& manager) { return ZEPPLMClientCoreAttrCollection(manager, "V_counts", 1).Remove(3); },
       E_INVALIDARG,
       nullptr,
       {}},
      {"an inserted date",
       [&](auto& manager) { return ZEPPLMClientCoreAttrCollection(manager, "V_dates", 1).InsertDate(1, date); },
       S_OK,
       "V_dates",
       {ZEPHostSetup::Date{86400}}},
      {"a size read",
       [](auto& manager) {
         int size = 0;
         return ZEPPLMClientCoreAttrCollection(manager, "V_counts", 1).GetSize(size);
       },
       S_OK,
       nullptr,
       {}},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.description);
    // Both lists are put back before each row, so no list row depends on what an earlier one left.
    ASSERT_TRUE(Host().WriteAttribute(part, "V_counts", {1, 2}));
    ASSERT_TRUE(Host().WriteAttribute(part, "V_dates", {}));
    RecordingActions::heard.clear();
    // Counted before the manager is made and compared while it still lives, so neither the manager
    // nor the call may keep a counted reference. The entity therefore has to be held by the test
    // for as long as the manager is used.
    long const held = Host().HeldReferences();
    ZEPPLMClientCoreAttrMgr manager(entity, Key());
    EXPECT_EQ(row.result, row.call(manager));
    EXPECT_EQ(held, Host().HeldReferences());
    if (row.heard == nullptr) {
      EXPECT_TRUE(RecordingActions::heard.empty());
      continue;
    }
    // Fatal on purpose: the next lines index the first entry, which must exist. A count of two
    // would mean that one write was told twice.
    ASSERT_EQ(1u, RecordingActions::heard.size());
    EXPECT_EQ(row.heard, RecordingActions::heard[0].name);
    // An optional without a value never equals a vector, so a failed read inside the callback
    // fails here as well.
    EXPECT_EQ(row.values, RecordingActions::heard[0].values);
  }
  entity->Release();
}

// The implementation, the host's faces and each extension count apart; the
// object lives while any of them is held, after the host let go of it too.
TEST_F(AlternateHost, EachFaceKeepsItsOwnCountAndAnyHeldFaceKeepsTheObject) {
  // Each query leaves its face with a count of 1, and part holds 1 on the implementation. Each
  // AddRef below therefore answers 2, whichever face was raised before it.
  auto* instance = Query<ZEPIInstance>(part);
  auto* actions = Query<ZEPPLMClientCoreInformSEOnActionAdaptor>(part);
  ASSERT_TRUE(instance != nullptr && actions != nullptr);
  EXPECT_EQ(2u, instance->AddRef());
  EXPECT_EQ(2u, part->AddRef());
  EXPECT_EQ(2u, actions->AddRef());
  EXPECT_EQ(1u, part->Release());
  EXPECT_EQ(1u, instance->Release());
  // This face drops to zero while the object lives on, because part and actions are still held.
  // The instance pointer is not used after this.
  EXPECT_EQ(0u, instance->Release());
  EXPECT_EQ(1u, actions->Release());

  // With part and the host's own hold gone, the one reference left on the extension's face is all
  // that keeps the object alive.
  part = nullptr;
  Host().Reset();
  EXPECT_FALSE(RecordingActions::destroyed);
  EXPECT_NE(0, actions->IsNull());
  EXPECT_STREQ("AltActions", actions->IsA());
  // The last release destroys the object before it returns, so actions is dangling from here on.
  EXPECT_EQ(0u, actions->Release());
  EXPECT_TRUE(RecordingActions::destroyed);
}

// A key binds once: revoked, it gains nothing from a new registration, while
// its modeler takes a new key.
TEST_F(AlternateHost, KeyBindsOnceAndStaysDeadOnceRevoked) {
  // A modeler of its own keeps these registrations apart from the one Key() leaves in place for
  // the rest of the run.
  ASSERT_TRUE(Host().DefineLateType("AltOther", {{"V_count", ZEPHostSetup::Kind::Integer, false}}, "ALTERNATE2"));
  ZEPBaseUnknown_var other = Host().CreateObject("AltOther", {});
  ZEPIPLMClientCoreSpecializedEntity* entity = Query<ZEPIPLMClientCoreSpecializedEntity>(other);
  ASSERT_NE(nullptr, entity);
  ZEPUnicodeString const first = ZEPPLMClientCoreKeyCreation();
  { ZEPPLMClientCoreKeyRegistration const revoked("ALTERNATE2", first); }
  // The first registration ended with its block, which revoked the key. This one stays alive
  // across the write below, so the refusal comes from the dead key and not from a lack of
  // registration.
  ZEPPLMClientCoreKeyRegistration const again("ALTERNATE2", first);
  EXPECT_EQ(E_ACCESSDENIED, ZEPPLMClientCoreAttrMgr(entity, first).SetInteger("V_count", 1));
  {
    ZEPUnicodeString const second = ZEPPLMClientCoreKeyCreation();
    ZEPPLMClientCoreKeyRegistration const fresh("ALTERNATE2", second);
    // The same write on the same object succeeds with only the key changed, which rules out the
    // object and the attribute as causes of the earlier refusal.
    EXPECT_EQ(S_OK, ZEPPLMClientCoreAttrMgr(entity, second).SetInteger("V_count", 1));
  }
  entity->Release();
}

}  // namespace
