// A key's text is never recorded or shown: wherever the sandbox keeps or
// writes a text, each occurrence of an issued key stands as its label, alone
// or inside a longer text. And a key is never made without a working random
// source.

#include "ClientCoreTestSupport.h"

#include "ZEPFLPAbstractTracesServices.h"
#include "ZEPFLPTracesStream.h"
#include "ZEPIInstance.h"
#include "ZEPKweInstanceExtensionAdapter.h"
#include "ZEPPLMClientCoreAttrMgr.h"
#include "ZEPPLMClientCoreKeyCreation.h"
#include "ZEPPLMCommonPrivateEventServices.h"
#include "ZEPPrdTracesServices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using namespace ClientCoreTest;

typedef ZEPFLPAbstractTracesServices<ZEPPrdTracesServices> PrdTraces;

class KeyTextsTest : public Fixture {
 protected:
  KeyTextsTest() : key(productKey.ConvertToChar()), label(ZEPSandbox::KeyLabel(productKey)) {
    ZEPSandbox::SetTraceEcho(false);
  }
  ~KeyTextsTest() override { ZEPSandbox::SetTraceEcho(true); }

  // Every text the journal, the trace lines and the event log hold.
  static std::vector<std::string> RecordedTexts() {
    std::vector<std::string> texts;
    for (ZEPSandbox::JournalEntry const& entry : ZEPSandbox::Journal()) texts.push_back(ZEPJournal::Describe(entry));
    for (ZEPSandbox::TraceLine const& line : ZEPSandbox::TraceLines()) texts.push_back(line.heading + ": " + line.text);
    for (ZEPSandbox::Event const& event : ZEPSandbox::Events()) texts.push_back(event.category);
    return texts;
  }

  std::string const key;
  std::string const label;
};

// The texts a module may make of a key: behind a prefix, twice in a row, and
// between other key digits. Each reaches the records as it is written with
// labels in place of the keys, through every way a text comes in: values
// written and read, attribute and instance names, knowledge value texts,
// trace lines and event categories. What the caller reads back is the text
// itself: only records hide the key.
TEST_F(KeyTextsTest, EveryOccurrenceIsHiddenWhereverTextIsRecorded) {
  std::string const tagged = "id=" + key;
  std::string const twice = "ab" + key + key + "cd";
  std::string const taggedShown = "id=" + label;
  std::string const twiceShown = "ab" + label + label + "cd";
  ZEPSandbox::DefineLateType("Holder", {});
  ZEPBaseUnknown_var holder = ZEPSandbox::CreateComponent(
      "Holder", {ZEPSandbox::MakeExtension<ZEPKweInstanceExtensionAdapter, ZEPKweInstanceExtensionAdapter>(
                    "ZEPKweInstanceExtensionAdapter")});
  auto* adapter = ZEPSandbox::FindExtensionAs<ZEPKweInstanceExtensionAdapter>(holder, "ZEPKweInstanceExtensionAdapter");
  ASSERT_NE(nullptr, adapter);
  ZEPIInstance_var instance = holder;
  ASSERT_NE(nullptr, instance);
  ZEPSandbox::ClearJournal();
  ZEPSandbox::JournalStringLifetimes(true);
  {
    ZEPPLMClientCoreAttrMgr manager(entity, productKey);
    ASSERT_HR(S_OK, manager.SetString("V_name", tagged.c_str()));
    ZEPUnicodeString read;
    ASSERT_HR(S_OK, manager.GetString("V_name", read));
    EXPECT_EQ(tagged, read.ConvertToChar());
    EXPECT_HR(E_INVALIDARG, manager.SetInteger(tagged.c_str(), 1));
    EXPECT_EQ(twice, std::string(ZEPSandbox::MakeString(twice)->GetTextValue().ConvertToChar()));
    ASSERT_HR(S_OK, instance->SetNamedValue(tagged.c_str(), ZEPSandbox::MakeString(twice)));
    ZEPIValue_var named(instance->GetNamedValue(tagged.c_str()), ZEPAdoptReference());
    ZEPIValue_var adapted(adapter->GetValue(tagged.c_str()), ZEPAdoptReference());
    EXPECT_NE(nullptr, named);
    EXPECT_NE(nullptr, adapted);
    PrdTraces::TraError(ZEPUnicodeString(tagged.c_str())) << twice.c_str() << endl;
    ZEPPLMCommonPrivateEventServices events(tagged.c_str());
    ASSERT_HR(S_OK, events.LogPLMEvent(part, ZEPPLMModelerEventModifyAttribute));
  }
  ZEPSandbox::JournalStringLifetimes(false);

  std::vector<std::string> const texts = RecordedTexts();
  for (std::string const& text : texts) EXPECT_EQ(std::string::npos, text.find(key)) << text;
  std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
  auto shows = [&journal](char const* operation, std::string const& text) {
    for (ZEPSandbox::JournalEntry const& entry : journal) {
      if (entry.operation == operation && (entry.argument == text || entry.detail == text)) return true;
    }
    return false;
  };
  EXPECT_TRUE(shows("ZEPPLMClientCoreAttrMgr::SetString", taggedShown)) << ZEPJournal::Describe(journal);
  EXPECT_TRUE(shows("ZEPPLMClientCoreAttrMgr::GetString", taggedShown));
  EXPECT_TRUE(shows("ZEPPLMClientCoreAttrMgr::SetInteger", taggedShown));
  EXPECT_TRUE(shows("ZEPIValue::GetTextValue", twiceShown));
  EXPECT_TRUE(shows("ZEPIInstance::SetNamedValue", taggedShown));
  EXPECT_TRUE(shows("ZEPIInstance::GetNamedValue", taggedShown));
  EXPECT_TRUE(shows("ZEPKweInstanceExtensionAdapter::GetValue", taggedShown));
  EXPECT_TRUE(shows("ZEPUnicodeString::ZEPUnicodeString", twiceShown));
  ASSERT_EQ(1u, ZEPSandbox::TraceLines().size());
  EXPECT_EQ(taggedShown, ZEPSandbox::TraceLines()[0].heading);
  EXPECT_EQ(twiceShown, ZEPSandbox::TraceLines()[0].text);
  ASSERT_EQ(1u, ZEPSandbox::Events().size());
  EXPECT_EQ(taggedShown, ZEPSandbox::Events()[0].category);
}

// The control surface's own form: every issued key, wherever it stands; a
// text of a key's form that no key has stays as it is.
TEST_F(KeyTextsTest, HideKeysReplacesEveryIssuedKeyOnly) {
  ZEPUnicodeString const other = ZEPPLMClientCoreKeyCreation();
  std::string const otherText = other.ConvertToChar();
  std::string const otherLabel = ZEPSandbox::KeyLabel(other);
  std::string const never = "0123456789abcdef0123456789abcdef";
  struct Case {
    std::string text;
    std::string shown;
  };
  Case const cases[] = {
      {key, label},
      {key + " " + otherText, label + " " + otherLabel},
      {"f" + otherText + key + "0", "f" + otherLabel + label + "0"},
      {never, never},
      {key.substr(1), key.substr(1)},
      {"", ""},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.shown);
    EXPECT_EQ(row.shown, ZEPSandbox::HideKeys(row.text));
  }
}

// A failing random source issues no key and says why, in the journal and on
// the error trace; so does one that keeps drawing keys issued already. Reset
// gives back the system's source.
TEST_F(KeyTextsTest, NoKeyWithoutAWorkingRandomSource) {
  struct Case {
    char const* what;
    ZEPSandbox::RandomSource source;
    std::string why;
  };
  std::uint32_t const fixedWords[4] = {1, 2, 3, 4};
  auto fixed = [&fixedWords](std::uint32_t* words, std::size_t count, std::string&) {
    for (std::size_t i = 0; i < count; ++i) words[i] = fixedWords[i % 4];
    return true;
  };
  ZEPSandbox::SetRandomSource(fixed);
  ZEPUnicodeString const first = ZEPPLMClientCoreKeyCreation();
  ASSERT_EQ("00000001000000020000000300000004", std::string(first.ConvertToChar()));
  Case const cases[] = {
      {"a failing source",
       [](std::uint32_t*, std::size_t, std::string& why) {
         why = "no entropy device";
         return false;
       },
       "no key issued: the random source failed: no entropy device"},
      {"a failing source without a reason", [](std::uint32_t*, std::size_t, std::string&) { return false; },
       "no key issued: the random source failed: no reason given"},
      {"a source that repeats itself", fixed,
       "no key issued: the random source repeats itself: 8 draws gave keys issued already"},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.what);
    ZEPSandbox::SetRandomSource(row.source);
    ZEPSandbox::ClearJournal();
    std::size_t const linesBefore = ZEPSandbox::TraceLines().size();
    ZEPUnicodeString const key = ZEPPLMClientCoreKeyCreation();
    EXPECT_STREQ("", key.ConvertToChar());
    std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
    ASSERT_EQ(1u, journal.size()) << ZEPJournal::Describe(journal);
    EXPECT_EQ("ZEPPLMClientCoreKeyCreation", journal[0].operation);
    EXPECT_EQ(row.why, journal[0].detail);
    std::vector<ZEPSandbox::TraceLine> const lines = ZEPSandbox::TraceLines();
    ASSERT_EQ(linesBefore + 1, lines.size());
    EXPECT_EQ("ZEPPLMClientCoreKeyCreation", lines.back().heading);
    EXPECT_EQ(row.why, lines.back().text);
    ZEPSandbox::ModelerKey const own("GAUGE");
    EXPECT_STREQ("", own.Key().ConvertToChar());
  }
  ZEPSandbox::Reset();
  ZEPUnicodeString const after = ZEPPLMClientCoreKeyCreation();
  EXPECT_EQ(32, after.GetLengthInChar());
  EXPECT_NE(std::string(first.ConvertToChar()), std::string(after.ConvertToChar()));
  entity->Release();  // the fixture's, of the component Reset destroyed
  entity = nullptr;
}

}  // namespace
