// The attribute manager: typed reads and writes of single-valued attributes,
// refused for another kind, a multi-valued attribute or a name the late type
// does not declare, with nothing changed.

#include "ZEPContractTest.h"

#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPPLMClientCoreAttrCollection.h"
#include "ZEPPLMClientCoreAttrMgr.h"
#include "ZEPTime.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace ZEPContract;
using ZEPHostSetup::Scalar;

class ClientCoreAttributes : public ClientCorePart {
 protected:
  // Every single-valued attribute written, through the setup.
  void WriteStartingValues() {
    ASSERT_TRUE(Host().WriteAttribute(part, "V_flag", {static_cast<unsigned char>(1)}));
    ASSERT_TRUE(Host().WriteAttribute(part, "V_count", {5}));
    ASSERT_TRUE(Host().WriteAttribute(part, "V_length", {1.25}));
    ASSERT_TRUE(Host().WriteAttribute(part, "V_name", {std::string("start")}));
    ASSERT_TRUE(Host().WriteAttribute(part, "V_date", {ZEPHostSetup::Date{100}}));
    ASSERT_TRUE(Host().WriteAttribute(part, "V_counts", {1, 2}));
  }
};

// Each kind's write stores the value, which its read and the host's own
// record give back.
TEST_F(ClientCoreAttributes, TypedWritesAreStoredAndReadBack) {
  ZEPPLMClientCoreAttrMgr manager(entity, Key());
  EXPECT_HR(S_OK, manager.SetBoolean("V_flag", 1));
  EXPECT_HR(S_OK, manager.SetInteger("V_count", -42));
  EXPECT_HR(S_OK, manager.SetDouble("V_length", 2.5));
  EXPECT_HR(S_OK, manager.SetString("V_name",
                                    "Gr\xC3\xBC\xC3\x9F"
                                    "e"));
  EXPECT_HR(S_OK, manager.SetDate("V_date", TimeAt(86400)));

  unsigned char flag = 77;
  EXPECT_HR(S_OK, manager.GetBoolean("V_flag", flag));
  EXPECT_EQ(1, flag);
  int count = 77;
  EXPECT_HR(S_OK, manager.GetInteger("V_count", count));
  EXPECT_EQ(-42, count);
  double length = 77;
  EXPECT_HR(S_OK, manager.GetDouble("V_length", length));
  EXPECT_EQ(2.5, length);
  ZEPUnicodeString name("poison");
  EXPECT_HR(S_OK, manager.GetString("V_name", name));
  EXPECT_STREQ(
      "Gr\xC3\xBC\xC3\x9F"
      "e",
      name.ConvertToChar());

  EXPECT_EQ(Values({static_cast<unsigned char>(1)}), Host().ReadAttribute(part, "V_flag"));
  EXPECT_EQ(Values({-42}), Host().ReadAttribute(part, "V_count"));
  EXPECT_EQ(Values({2.5}), Host().ReadAttribute(part, "V_length"));
  EXPECT_EQ(Values({std::string("Gr\xC3\xBC\xC3\x9F"
                                "e")}),
            Host().ReadAttribute(part, "V_name"));
  EXPECT_EQ(Values({ZEPHostSetup::Date{86400}}), Host().ReadAttribute(part, "V_date"));

  // A later write replaces the value.
  EXPECT_HR(S_OK, manager.SetInteger("V_count", 7));
  EXPECT_EQ(Values({7}), Host().ReadAttribute(part, "V_count"));
}

// A single-valued attribute never written reads as its kind's zero with
// S_FALSE, which a caller passes on as success.
TEST_F(ClientCoreAttributes, NeverWrittenAttributeReadsZeroWithSFalse) {
  ZEPPLMClientCoreAttrMgr manager(entity, Key());
  unsigned char flag = 77;
  EXPECT_HR(S_FALSE, manager.GetBoolean("V_flag", flag));
  EXPECT_EQ(0, flag);
  int count = 77;
  EXPECT_HR(S_FALSE, manager.GetInteger("V_count", count));
  EXPECT_EQ(0, count);
  double length = 77;
  EXPECT_HR(S_FALSE, manager.GetDouble("V_length", length));
  EXPECT_EQ(0.0, length);
  ZEPUnicodeString name("poison");
  EXPECT_HR(S_FALSE, manager.GetString("V_name", name));
  EXPECT_STREQ("", name.ConvertToChar());
}

// Refused writes change nothing. A text refused on a date attribute is what
// lets a knowledge string that holds seconds become a date.
TEST_F(ClientCoreAttributes, WriteOfAnotherKindMultiplicityOrNameIsRefusedAndChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(WriteStartingValues());
  ZEPPLMClientCoreAttrMgr manager(entity, Key());
  struct Case {
    char const* description;
    std::function<HRESULT()> write;
    char const* attribute;  // whose value must stay; null when undeclared
  };
  Case const cases[] = {
      {"a text on a date", [&] { return manager.SetString("V_date", "86400"); }, "V_date"},
      {"a date on a text", [&] { return manager.SetDate("V_name", TimeAt(86400)); }, "V_name"},
      {"an integer on a text", [&] { return manager.SetInteger("V_name", 3); }, "V_name"},
      {"a text on an integer", [&] { return manager.SetString("V_count", "3"); }, "V_count"},
      {"a real on an integer", [&] { return manager.SetDouble("V_count", 3.5); }, "V_count"},
      {"an integer on a real", [&] { return manager.SetInteger("V_length", 3); }, "V_length"},
      {"a boolean on an integer", [&] { return manager.SetBoolean("V_count", 1); }, "V_count"},
      {"an integer on a boolean", [&] { return manager.SetInteger("V_flag", 0); }, "V_flag"},
      {"an integer on a multi-valued integer", [&] { return manager.SetInteger("V_counts", 3); }, "V_counts"},
      {"an undeclared name", [&] { return manager.SetInteger("V_undeclared", 3); }, nullptr},
      {"an empty name", [&] { return manager.SetString("", "x"); }, nullptr},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.description);
    std::optional<std::vector<Scalar>> const before =
        row.attribute != nullptr ? Host().ReadAttribute(part, row.attribute) : std::nullopt;
    EXPECT_HR(E_INVALIDARG, row.write());
    if (row.attribute != nullptr) {
      EXPECT_EQ(before, Host().ReadAttribute(part, row.attribute));
    }
  }
  EXPECT_EQ(std::nullopt, Host().ReadAttribute(part, "V_undeclared"));
}

// A refused read leaves the caller's value as it was.
TEST_F(ClientCoreAttributes, ReadOfAnotherKindMultiplicityOrNameIsRefusedAndLeavesTheOutValue) {
  ASSERT_NO_FATAL_FAILURE(WriteStartingValues());
  ZEPPLMClientCoreAttrMgr manager(entity, Key());
  int count = 77;
  EXPECT_HR(E_INVALIDARG, manager.GetInteger("V_name", count));
  EXPECT_HR(E_INVALIDARG, manager.GetInteger("V_counts", count));
  EXPECT_HR(E_INVALIDARG, manager.GetInteger("V_undeclared", count));
  EXPECT_HR(E_INVALIDARG, manager.GetInteger("", count));
  EXPECT_EQ(77, count);
  ZEPUnicodeString text("poison");
  EXPECT_HR(E_INVALIDARG, manager.GetString("V_date", text));
  EXPECT_HR(E_INVALIDARG, manager.GetString("V_count", text));
  EXPECT_STREQ("poison", text.ConvertToChar());
  double length = 77;
  EXPECT_HR(E_INVALIDARG, manager.GetDouble("V_count", length));
  EXPECT_HR(E_INVALIDARG, manager.GetDouble("V_lengths", length));
  EXPECT_EQ(77, length);
  unsigned char flag = 77;
  EXPECT_HR(E_INVALIDARG, manager.GetBoolean("V_count", flag));
  EXPECT_EQ(77, flag);
}

// A manager on a null entity, as built after a query that claimed success
// without a face, refuses every operation.
TEST_F(ClientCoreAttributes, ManagerOnANullEntityRefusesEverything) {
  ZEPPLMClientCoreAttrMgr manager(nullptr, Key());
  int count = 77;
  EXPECT_HR(E_INVALIDARG, manager.GetInteger("V_count", count));
  EXPECT_EQ(77, count);
  ZEPUnicodeString text("poison");
  EXPECT_HR(E_INVALIDARG, manager.GetString("V_name", text));
  EXPECT_STREQ("poison", text.ConvertToChar());
  EXPECT_HR(E_INVALIDARG, manager.SetBoolean("V_flag", 1));
  EXPECT_HR(E_INVALIDARG, manager.SetInteger("V_count", 1));
  EXPECT_HR(E_INVALIDARG, manager.SetDouble("V_length", 1));
  EXPECT_HR(E_INVALIDARG, manager.SetString("V_name", "x"));
  EXPECT_HR(E_INVALIDARG, manager.SetDate("V_date", TimeAt(86400)));
  ZEPPLMClientCoreAttrCollection collection(manager, "V_counts", 1);
  int size = 77;
  EXPECT_HR(E_INVALIDARG, collection.GetSize(size));
  EXPECT_EQ(77, size);
  EXPECT_HR(E_INVALIDARG, collection.AppendInteger(1));
}

// The manager and its collection keep the object usable once the caller
// has given back its entity and its own handle.
TEST_F(ClientCoreAttributes, ManagerAndCollectionStayUsableAfterTheCallerReleasedItsEntity) {
  ZEPBaseUnknown const* const object = part.Get();
  {
    ZEPPLMClientCoreAttrMgr manager(entity, Key());
    ZEPPLMClientCoreAttrCollection collection(manager, "V_counts", 1);
    entity->Release();
    entity = nullptr;
    part = nullptr;
    EXPECT_HR(S_OK, manager.SetInteger("V_count", 12));
    EXPECT_HR(S_OK, collection.AppendInteger(3));
    int count = 0;
    EXPECT_HR(S_OK, manager.GetInteger("V_count", count));
    EXPECT_EQ(12, count);
  }
  EXPECT_EQ(Values({12}), Host().ReadAttribute(object, "V_count"));
  EXPECT_EQ(Values({3}), Host().ReadAttribute(object, "V_counts"));
}

// A manager and a collection give back every reference they took.
TEST_F(ClientCoreAttributes, ManagerAndCollectionGiveBackWhatTheyTake) {
  EXPECT_EQ(0, ReferencesTakenBy([&] {
              ZEPPLMClientCoreAttrMgr manager(entity, Key());
              EXPECT_HR(S_OK, manager.SetInteger("V_count", 12));
              ZEPPLMClientCoreAttrCollection collection(manager, "V_counts", 1);
              EXPECT_HR(S_OK, collection.AppendInteger(3));
            }));
}

}  // namespace
