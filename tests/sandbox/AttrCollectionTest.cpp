// Attribute collections: positions from 1 at their boundaries, refusals that
// change nothing, the list replacement the adaptors perform, and a run of
// random edits checked against a plain sequence.

#include "ClientCoreTestSupport.h"

#include "ZEPPLMClientCoreAttrCollection.h"
#include "ZEPPLMClientCoreAttrMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

using namespace ClientCoreTest;

using Collection = ZEPPLMClientCoreAttrCollection;

Scalars Dates(std::vector<long long> const& seconds) {
  Scalars dates;
  for (long long each : seconds) dates.push_back(DateValue{each});
  return dates;
}

class AttrCollectionTest : public Fixture {
 protected:
  AttrCollectionTest() {
    ZEPSandbox::WriteAttribute(part, "V_dates", Dates({100, 200, 300}));
    ZEPSandbox::WriteAttribute(part, "V_counts", {1, 2, 3});
  }

  ZEPPLMClientCoreAttrMgr manager{entity, productKey};
};

// InsertDate takes positions 1 to size + 1 and Remove 1 to size; later values
// move on or back. Outside those ranges: E_INVALIDARG and nothing changes.
TEST_F(AttrCollectionTest, PositionsCountFromOneAtTheirBoundaries) {
  struct Case {
    char const* what;
    char const* attribute;
    std::function<HRESULT(Collection&)> edit;
    HRESULT expected;
    Scalars after;
  };
  Case const cases[] = {
      {"insert at 0", "V_dates", [](Collection& c) { return c.InsertDate(0, TimeAt(9)); }, E_INVALIDARG,
       Dates({100, 200, 300})},
      {"insert at -1", "V_dates", [](Collection& c) { return c.InsertDate(-1, TimeAt(9)); }, E_INVALIDARG,
       Dates({100, 200, 300})},
      {"insert at 1", "V_dates", [](Collection& c) { return c.InsertDate(1, TimeAt(9)); }, S_OK,
       Dates({9, 100, 200, 300})},
      {"insert at size", "V_dates", [](Collection& c) { return c.InsertDate(3, TimeAt(9)); }, S_OK,
       Dates({100, 200, 9, 300})},
      {"insert at size + 1", "V_dates", [](Collection& c) { return c.InsertDate(4, TimeAt(9)); }, S_OK,
       Dates({100, 200, 300, 9})},
      {"insert at size + 2", "V_dates", [](Collection& c) { return c.InsertDate(5, TimeAt(9)); }, E_INVALIDARG,
       Dates({100, 200, 300})},
      {"remove at 0", "V_counts", [](Collection& c) { return c.Remove(0); }, E_INVALIDARG, {1, 2, 3}},
      {"remove at 1", "V_counts", [](Collection& c) { return c.Remove(1); }, S_OK, {2, 3}},
      {"remove at size", "V_counts", [](Collection& c) { return c.Remove(3); }, S_OK, {1, 2}},
      {"remove at size + 1", "V_counts", [](Collection& c) { return c.Remove(4); }, E_INVALIDARG, {1, 2, 3}},
      {"remove a date in the middle", "V_dates", [](Collection& c) { return c.Remove(2); }, S_OK, Dates({100, 300})},
      {"append goes after the last", "V_counts", [](Collection& c) { return c.AppendInteger(4); }, S_OK, {1, 2, 3, 4}},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.what);
    ZEPSandbox::WriteAttribute(part, "V_dates", Dates({100, 200, 300}));
    ZEPSandbox::WriteAttribute(part, "V_counts", {1, 2, 3});
    Collection collection(manager, row.attribute, 1);
    EXPECT_HR(row.expected, row.edit(collection));
    EXPECT_EQ(row.after, Values(row.attribute));
    int size = -1;
    EXPECT_HR(S_OK, collection.GetSize(size));
    EXPECT_EQ(static_cast<int>(row.after.size()), size);
  }
}

// Each append takes its own kind only, and an empty attribute reads size 0.
TEST_F(AttrCollectionTest, AppendsTakeTheirOwnKind) {
  struct Case {
    char const* attribute;
    std::function<HRESULT(Collection&)> append;
    ZEPSandbox::AttributeScalar stored;
  };
  Case const cases[] = {
      {"V_flags", [](Collection& c) { return c.AppendBoolean(1); }, Flag(1)},
      {"V_counts", [](Collection& c) { return c.AppendInteger(-5); }, -5},
      {"V_masses", [](Collection& c) { return c.AppendDouble(1.5); }, 1.5},
      {"V_names", [](Collection& c) { return c.AppendString("M8"); }, std::string("M8")},
  };
  for (Case const& target : cases) {
    for (Case const& appended : cases) {
      SCOPED_TRACE(std::string(appended.attribute) + "'s append on " + target.attribute);
      ZEPSandbox::WriteAttribute(part, target.attribute, {});
      Collection collection(manager, target.attribute, 1);
      int size = -1;
      EXPECT_HR(S_OK, collection.GetSize(size));
      EXPECT_EQ(0, size);
      bool const sameKind = &target == &appended;
      EXPECT_HR(sameKind ? S_OK : E_INVALIDARG, appended.append(collection));
      EXPECT_EQ(sameKind ? Scalars{target.stored} : Scalars{}, Values(target.attribute));
    }
  }
  Collection counts(manager, "V_counts", 1);
  EXPECT_HR(E_INVALIDARG, counts.InsertDate(1, TimeAt(1)));  // dates only on a date attribute
  Collection dates(manager, "V_dates", 1);
  EXPECT_HR(E_INVALIDARG, dates.AppendInteger(1));
  EXPECT_EQ(Dates({100, 200, 300}), Values("V_dates"));
}

// A collection that cannot be used answers every operation with one code,
// changes nothing and leaves GetSize's out-value alone.
TEST_F(AttrCollectionTest, UnusableCollectionRefusesEveryOperation) {
  ZEPUnicodeString const unknownKey = ZEPPLMClientCoreKeyCreation();
  ZEPPLMClientCoreAttrMgr refusedManager(entity, unknownKey);
  ZEPPLMClientCoreAttrMgr nullManager(nullptr, productKey);
  struct Case {
    char const* what;
    ZEPPLMClientCoreAttrMgr const* manager;
    char const* name;
    unsigned char flag;
    HRESULT expected;
  };
  Case const cases[] = {
      {"single-valued attribute", &manager, "V_count", 1, E_INVALIDARG},
      {"undeclared attribute", &manager, "V_none", 1, E_INVALIDARG},
      {"empty name", &manager, "", 1, E_INVALIDARG},
      {"flag 0", &manager, "V_counts", 0, E_INVALIDARG},
      {"flag 2", &manager, "V_counts", 2, E_INVALIDARG},
      {"manager refused for its key", &refusedManager, "V_counts", 1, E_ACCESSDENIED},
      {"manager without entity", &nullManager, "V_counts", 1, E_INVALIDARG},
  };
  auto const before = ZEPSandbox::ReadAttributes(part);
  for (Case const& row : cases) {
    SCOPED_TRACE(row.what);
    Collection collection(*row.manager, row.name, row.flag);
    int size = -99;
    EXPECT_HR(row.expected, collection.GetSize(size));
    EXPECT_EQ(-99, size);
    EXPECT_HR(row.expected, collection.AppendBoolean(1));
    EXPECT_HR(row.expected, collection.AppendDouble(1.0));
    EXPECT_HR(row.expected, collection.AppendInteger(1));
    EXPECT_HR(row.expected, collection.AppendString("x"));
    EXPECT_HR(row.expected, collection.InsertDate(1, TimeAt(1)));
    EXPECT_HR(row.expected, collection.Remove(1));
    EXPECT_EQ(before, ZEPSandbox::ReadAttributes(part));
  }
}

// The list replacement: the new values appended behind the old ones, then
// the old ones removed from the highest position down, leaves exactly the
// new values in order, whatever the two counts.
TEST_F(AttrCollectionTest, ReplacementLeavesExactlyTheNewValues) {
  struct Case {
    int oldCount;
    int newCount;
  };
  Case const cases[] = {{2, 3}, {3, 2}, {0, 2}, {3, 0}, {1, 1}, {1000, 1000}, {5, 2000}};
  for (Case const& row : cases) {
    SCOPED_TRACE(std::to_string(row.oldCount) + " old, " + std::to_string(row.newCount) + " new");
    Scalars old;
    Scalars replacement;
    for (int i = 0; i < row.oldCount; ++i) old.push_back(std::string("old ") + std::to_string(i));
    for (int i = 0; i < row.newCount; ++i) replacement.push_back(std::string("new ") + std::to_string(i));
    ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_names", old));

    Collection collection(manager, "V_names", 1);
    int oldCount = 0;
    ASSERT_HR(S_OK, collection.GetSize(oldCount));
    ASSERT_EQ(row.oldCount, oldCount);
    for (ZEPSandbox::AttributeScalar const& value : replacement) {
      ASSERT_HR(S_OK, collection.AppendString(std::get<std::string>(value).c_str()));
    }
    for (int position = oldCount; position >= 1; --position) ASSERT_HR(S_OK, collection.Remove(position));
    EXPECT_EQ(replacement, Values("V_names"));
  }
}

// Removing the first value again and again empties the attribute in order.
TEST_F(AttrCollectionTest, RepeatedRemovalAtTheFront) {
  Scalars values;
  for (int i = 0; i < 500; ++i) values.push_back(i);
  ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_counts", values));
  Collection collection(manager, "V_counts", 1);
  ASSERT_HR(S_OK, collection.AppendInteger(500));
  values.push_back(500);
  while (!values.empty()) {
    ASSERT_HR(S_OK, collection.Remove(1));
    values.erase(values.begin());
    if (values.size() % 97 == 0) {
      ASSERT_EQ(values, Values("V_counts"));
    }
  }
  EXPECT_EQ(Scalars{}, Values("V_counts"));
}

// Random inserts and removals agree with a plain sequence after every step:
// the storage moves its gap correctly in both directions, the short way
// round its ring and across growth, whether the edits fall anywhere, at the
// two ends in turn, or both.
TEST_F(AttrCollectionTest, RandomEditsAgreeWithAPlainSequence) {
  enum class Where { Anywhere, EndsInTurn, EndsOrAnywhere };
  struct Case {
    char const* name;
    Where where;
  };
  Case const cases[] = {{"anywhere", Where::Anywhere},
                        {"the two ends in turn", Where::EndsInTurn},
                        {"either end or anywhere", Where::EndsOrAnywhere}};
  for (Case const& row : cases) {
    SCOPED_TRACE(row.name);
    std::mt19937 random(20240501);
    Scalars model;
    ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_dates", model));
    Collection collection(manager, "V_dates", 1);
    long long next = 1;
    for (int step = 0; step < 3000; ++step) {
      int const size = static_cast<int>(model.size());
      bool const insert = size == 0 || random() % 5 < 3;
      int const last = insert ? size + 1 : size;
      unsigned const choice = row.where == Where::EndsInTurn ? static_cast<unsigned>(step % 2) : random() % 3;
      int position = 1 + static_cast<int>(random() % static_cast<unsigned>(last));
      if (row.where != Where::Anywhere && choice < 2) position = choice == 0 ? 1 : last;
      if (insert) {
        ASSERT_HR(S_OK, collection.InsertDate(position, TimeAt(next)));
        model.insert(model.begin() + (position - 1), DateValue{next});
        ++next;
      } else {
        ASSERT_HR(S_OK, collection.Remove(position));
        model.erase(model.begin() + (position - 1));
      }
      ASSERT_EQ(model, Values("V_dates")) << "after step " << step;
    }
  }
}

// The collection keeps the object's data itself: the entity and the manager
// may go before it.
TEST_F(AttrCollectionTest, CollectionOutlivesEntityAndManager) {
  auto owner = std::make_unique<ZEPPLMClientCoreAttrMgr>(entity, productKey);
  Collection collection(*owner, "V_counts", 1);
  owner.reset();
  entity->Release();
  entity = nullptr;
  EXPECT_HR(S_OK, collection.AppendInteger(4));
  EXPECT_HR(S_OK, collection.Remove(1));
  EXPECT_EQ((Scalars{2, 3, 4}), Values("V_counts"));
}

// A fault on the nth matching call: the third append refused without effect
// leaves the first two, and the calls after it are the collection's own.
TEST_F(AttrCollectionTest, FaultOnTheThirdAppend) {
  ZEPSandbox::InjectFault({"ZEPPLMClientCoreAttrCollection::AppendInteger", "V_counts", 3, E_OUTOFMEMORY, false});
  Collection collection(manager, "V_counts", 1);
  EXPECT_HR(S_OK, collection.AppendInteger(10));
  EXPECT_HR(S_OK, collection.AppendInteger(11));
  EXPECT_HR(E_OUTOFMEMORY, collection.AppendInteger(12));
  EXPECT_HR(S_OK, collection.AppendInteger(13));
  EXPECT_EQ((Scalars{1, 2, 3, 10, 11, 13}), Values("V_counts"));

  ZEPSandbox::InjectFault({"ZEPPLMClientCoreAttrCollection::Remove", "", 1, E_FAIL, true});
  EXPECT_HR(E_FAIL, collection.Remove(1));  // with effect: removed, and answers the code
  EXPECT_EQ((Scalars{2, 3, 10, 11, 13}), Values("V_counts"));
}

// The journal names the object and the attribute on every step, and the
// position or value as detail.
TEST_F(AttrCollectionTest, JournalNamesAttributePositionAndValue) {
  std::string const label = ZEPSandbox::LabelOf(part);
  ZEPSandbox::ClearJournal();
  {
    Collection collection(manager, "V_dates", 1);
    int size = 0;
    collection.GetSize(size);
    collection.InsertDate(2, TimeAt(86400));
    collection.Remove(4);
  }
  std::vector<std::string> const expected = {
      "ZEPPLMClientCoreAttrCollection::ZEPPLMClientCoreAttrCollection(V_dates)",
      "ZEPPLMClientCoreAttrCollection::GetSize(V_dates)",
      "ZEPPLMClientCoreAttrCollection::InsertDate(V_dates)",
      "ZEPPLMClientCoreAttrCollection::Remove(V_dates)",
      "ZEPPLMClientCoreAttrCollection::~ZEPPLMClientCoreAttrCollection",
  };
  std::vector<ZEPSandbox::JournalEntry> const journal = ZEPJournal::Calls(ZEPSandbox::Journal());
  EXPECT_EQ(expected, ZEPJournal::Steps(journal)) << ZEPJournal::Describe(journal);
  ASSERT_EQ(expected.size(), journal.size());
  for (ZEPSandbox::JournalEntry const& entry : journal) EXPECT_EQ(label, entry.object);
  EXPECT_EQ("1", journal[0].detail);
  EXPECT_EQ("3", journal[1].detail);
  EXPECT_EQ("2: 1970-01-02 00:00:00", journal[2].detail);
  EXPECT_EQ("4", journal[3].detail);
}

}  // namespace
