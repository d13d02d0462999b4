// Attribute collections of texts: a text is a value that a move empties, so
// every shift of the stored values must move each one to another place,
// never onto itself, whatever room the storage has left.

#include "ClientCoreTestSupport.h"

#include "ZEPPLMClientCoreAttrCollection.h"
#include "ZEPPLMClientCoreAttrMgr.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using namespace ClientCoreTest;

using Collection = ZEPPLMClientCoreAttrCollection;

Scalars Texts(char const* stem, int count) {
  Scalars texts;
  for (int i = 1; i <= count; ++i) texts.push_back(std::string(stem) + std::to_string(i));
  return texts;
}

class AttrCollectionTextsTest : public Fixture {
 protected:
  ZEPPLMClientCoreAttrMgr manager{entity, productKey};
};

// The list replacement (append behind the old texts, remove the old ones
// from the highest position down), over every mix of old and new counts up
// to past the storage's first growth, including those that fill it exactly.
TEST_F(AttrCollectionTextsTest, ReplacementKeepsEveryNewText) {
  for (int oldCount = 0; oldCount <= 9; ++oldCount) {
    for (int newCount = 0; newCount <= 10; ++newCount) {
      SCOPED_TRACE(std::to_string(oldCount) + " old, " + std::to_string(newCount) + " new");
      ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_names", Texts("old", oldCount)));
      Collection collection(manager, "V_names", 1);
      for (ZEPSandbox::AttributeScalar const& text : Texts("new", newCount)) {
        ASSERT_HR(S_OK, collection.AppendString(std::get<std::string>(text).c_str()));
      }
      for (int position = oldCount; position >= 1; --position) ASSERT_HR(S_OK, collection.Remove(position));
      EXPECT_EQ(Texts("new", newCount), Values("V_names"));
    }
  }
}

// Appends and removals agree with a plain sequence: removals at random
// positions, and at the front, which alternates with the appends between the
// two ends.
TEST_F(AttrCollectionTextsTest, RandomEditsAgreeWithAPlainSequence) {
  struct Case {
    char const* name;
    bool atTheFront;
  };
  Case const cases[] = {{"removals anywhere", false}, {"removals at the front", true}};
  for (Case const& row : cases) {
    SCOPED_TRACE(row.name);
    std::mt19937 random(20240502);
    Scalars model;
    ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_names", model));
    Collection collection(manager, "V_names", 1);
    for (int step = 0; step < 2000; ++step) {
      int const size = static_cast<int>(model.size());
      if (size == 0 || random() % 5 < 3) {
        std::string const text = "text" + std::to_string(step);
        ASSERT_HR(S_OK, collection.AppendString(text.c_str()));
        model.push_back(text);
      } else {
        int const position = row.atTheFront ? 1 : 1 + static_cast<int>(random() % static_cast<unsigned>(size));
        ASSERT_HR(S_OK, collection.Remove(position));
        model.erase(model.begin() + (position - 1));
      }
      ASSERT_EQ(model, Values("V_names")) << "after step " << step;
    }
  }
}

}  // namespace
