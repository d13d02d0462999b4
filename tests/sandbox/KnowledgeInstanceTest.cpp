// Knowledge instances of components: named values and named list values,
// what they refuse, what they hold across Reset, and the base instance
// adapter that reads them.

#include "KnowledgeTestSupport.h"
#include "ZEPSandboxTest.h"

#include "ZEPIInstance.h"
#include "ZEPKweInstanceExtensionAdapter.h"

#include <gtest/gtest.h>

#include <algorithm>

using KnowledgeTest::Text;
using KnowledgeTest::TypeNamed;

namespace {

using Values = std::map<std::string, std::string>;

// Takes a label instead of a handle, so asking whether an object is alive does not itself hold a
// reference to it.
bool IsLive(std::string const& label) {
  std::vector<ZEPSandbox::HeldReference> const live = ZEPSandbox::LiveObjects();
  return std::any_of(live.begin(), live.end(),
                     [&label](ZEPSandbox::HeldReference const& held) { return held.object == label; });
}

// A part with its knowledge instance and a base instance adapter.
class KnowledgeInstanceTest : public ZEPSandboxTest {
 protected:
  // The component keeps the adapter as an extension under the name given to MakeExtension, and the
  // lookup below must use the same name. The instance handle is then obtained from the component
  // handle by assignment; it is null when the component has no instance.
  KnowledgeInstanceTest() {
    ZEPSandbox::DefineLateType("Part", {});
    _part = ZEPSandbox::CreateComponent(
        "Part", {ZEPSandbox::MakeExtension<ZEPKweInstanceExtensionAdapter, ZEPKweInstanceExtensionAdapter>(
                    "ZEPKweInstanceExtensionAdapter")});
    _instance = _part;
    _adapter = ZEPSandbox::FindExtensionAs<ZEPKweInstanceExtensionAdapter>(_part, "ZEPKweInstanceExtensionAdapter");
  }

  ZEPBaseUnknown_var _part;
  ZEPIInstance_var _instance;
  // Not counted: valid only while the component, or another handle, holds the adapter.
  ZEPKweInstanceExtensionAdapter* _adapter = nullptr;  // the component's
};

TEST_F(KnowledgeInstanceTest, NamedValuesAreRecordedAndReplaced) {
  ASSERT_NE(nullptr, _instance);
  ZEPIValue_var first = ZEPSandbox::MakeString("Mechanical");
  ZEPIValue_var second = ZEPSandbox::MakeInteger(2);
  ASSERT_HR(S_OK, _instance->SetNamedValue("V_nature", first));
  ASSERT_HR(S_OK, _instance->SetNamedValue("V_usage", second));
  EXPECT_EQ((Values{{"V_nature", "Mechanical"}, {"V_usage", "2"}}), ZEPSandbox::InstanceValues(_part));

  // The same value object is now recorded under two names, so both read "2". Replacing changes the
  // entry in place and adds no third one.
  ASSERT_HR(S_OK, _instance->SetNamedValue("V_nature", second));
  EXPECT_EQ((Values{{"V_nature", "2"}, {"V_usage", "2"}}), ZEPSandbox::InstanceValues(_part));

  // Counted, and the very value recorded.
  ZEPIValue_var read(_instance->GetNamedValue("V_nature"), ZEPAdoptReference());
  EXPECT_TRUE(read == second);
  // A name never recorded and an empty name both read as null, so a reader cannot tell them apart.
  EXPECT_EQ(nullptr, _instance->GetNamedValue("V_discipline"));
  EXPECT_EQ(nullptr, _instance->GetNamedValue(""));
}

// The instance keeps its own reference: a replaced value is given back, a
// recorded one outlives its maker's handle.
TEST_F(KnowledgeInstanceTest, TheInstanceHoldsWhatItRecords) {
  ZEPIValue_var first = ZEPSandbox::MakeString("a");
  // The label must be taken while the handle still refers to the value; after the handle is
  // cleared, the label is the only way left to ask about it.
  std::string const firstLabel = ZEPSandbox::LabelOf(first);
  ASSERT_HR(S_OK, _instance->SetNamedValue("V_nature", first));
  first = nullptr;
  EXPECT_TRUE(IsLive(firstLabel));
  EXPECT_EQ((Values{{"V_nature", "a"}}), ZEPSandbox::InstanceValues(_part));

  // The instance held the last reference to "a", so recording "b" under the same name ends it.
  ASSERT_HR(S_OK, _instance->SetNamedValue("V_nature", ZEPSandbox::MakeString("b")));
  EXPECT_FALSE(IsLive(firstLabel));
}

TEST_F(KnowledgeInstanceTest, RefusalsChangeNothing) {
  // Every row below must leave this one entry as it is. An empty handle for V_nature is therefore
  // refused and does not erase the recorded value.
  ASSERT_HR(S_OK, _instance->SetNamedValue("V_nature", ZEPSandbox::MakeString("kept")));
  ZEPIValue_var list = ZEPSandbox::MakeList({ZEPSandbox::MakeInteger(1)});
  // Each row is wrong in one respect only, so the refusal can be put down to it: the rows with an
  // empty name carry a good value, the others a good name. The last value has the text of an empty
  // list but no parameter face, and that text does not make it a list.
  struct Case {
    char const* what;
    bool asList;
    char const* name;
    ZEPIValue_var value;
  } const cases[] = {
      {"empty name", false, "", ZEPSandbox::MakeString("x")},
      {"empty handle", false, "V_nature", ZEPIValue_var()},
      {"list, empty name", true, "", list},
      {"list, empty handle", true, "V_nature", ZEPIValue_var()},
      {"list of a value that is no list", true, "V_nature", ZEPSandbox::MakeString("x")},
      {"list of a value without parameter face", true, "V_nature", ZEPSandbox::MakeValueWithoutParm("[]")},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.what);
    HRESULT const hr =
        row.asList ? _instance->SetNamedListValue(row.name, row.value) : _instance->SetNamedValue(row.name, row.value);
    EXPECT_HR(E_INVALIDARG, hr);
    EXPECT_EQ((Values{{"V_nature", "kept"}}), ZEPSandbox::InstanceValues(_part));
  }
}

TEST_F(KnowledgeInstanceTest, NamedListValuesTakeListsOnly) {
  ZEPIValue_var list = ZEPSandbox::MakeList({ZEPSandbox::MakeInteger(1), ZEPSandbox::MakeReal(0.5)});
  ASSERT_HR(S_OK, _instance->SetNamedListValue("V_sizes", list));
  // An empty list is a value like any other, unlike an empty handle, which is refused.
  ASSERT_HR(S_OK, _instance->SetNamedListValue("V_empty", ZEPSandbox::MakeList({})));
  // The map orders by name, so V_empty comes first although it was recorded second.
  EXPECT_EQ((Values{{"V_empty", "[]"}, {"V_sizes", "[1, 0.5]"}}), ZEPSandbox::InstanceValues(_part));
  ZEPIValue_var read(_instance->GetNamedValue("V_sizes"), ZEPAdoptReference());
  EXPECT_TRUE(read == list);
}

// A module may still hold the instance of a destroyed component: Reset must
// give back the values it holds all the same.
TEST_F(KnowledgeInstanceTest, ResetGivesBackTheValuesOfAnInstanceStillHeld) {
  ZEPIValue_var value = ZEPSandbox::MakeInteger(5);
  std::string const label = ZEPSandbox::LabelOf(value);
  ASSERT_HR(S_OK, _instance->SetNamedValue("V_count", value));
  // With this handle gone, the instance's own reference is what keeps the value alive until Reset.
  value = nullptr;
  _part = nullptr;
  // The adapter is called again after Reset through the raw pointer, so a counted handle has to
  // keep it alive once the component is gone.
  ZEPBaseUnknown_var adapterHeld(_adapter);

  ZEPSandbox::Reset();

  // The instance handle is still set here, so the value was given back by Reset and not by the
  // instance's destruction.
  EXPECT_FALSE(IsLive(label));
  EXPECT_EQ(Values{}, ZEPSandbox::InstanceValues(_instance));
  // A detached component's faces refuse work.
  EXPECT_HR(E_FAIL, _instance->SetNamedValue("V_count", ZEPSandbox::MakeInteger(6)));
  EXPECT_EQ(nullptr, _instance->GetNamedValue("V_count"));
  EXPECT_EQ(nullptr, _adapter->GetValue("V_count"));
  // The fixture's members outlive the test body, while adapterHeld gives up its reference at the
  // end of it. The raw pointer is cleared so that it does not dangle.
  _instance = nullptr;
  _adapter = nullptr;
}

TEST_F(KnowledgeInstanceTest, SetNamedValueIsJournaledAndFaultable) {
  std::string const label = ZEPSandbox::LabelOf(_instance);
  // An instance is labelled as its component: the type name, then "#".
  EXPECT_EQ("Part#", label.substr(0, 5));
  ZEPSandbox::InjectFault({"ZEPIInstance::SetNamedValue", "V_nature", 1, E_OUTOFMEMORY, false});
  ZEPSandbox::InjectFault({"ZEPIInstance::SetNamedValue", "V_usage", 1, S_FALSE, true});
  // The injected faults stay armed when the journal is cleared; the two calls below still meet
  // them.
  ZEPSandbox::ClearJournal();

  // Without effect nothing is recorded; with effect the value is recorded and
  // the injected code answered.
  EXPECT_HR(E_OUTOFMEMORY, _instance->SetNamedValue("V_nature", ZEPSandbox::MakeString("lost")));
  EXPECT_HR(S_FALSE, _instance->SetNamedValue("V_usage", ZEPSandbox::MakeString("kept")));
  EXPECT_EQ((Values{{"V_usage", "kept"}}), ZEPSandbox::InstanceValues(_part));

  std::vector<ZEPSandbox::JournalEntry> const calls = ZEPJournal::Calls(ZEPSandbox::Journal());
  ASSERT_EQ(2, ZEPJournal::Count(calls, "ZEPIInstance::SetNamedValue")) << ZEPJournal::Describe(calls);
  // This is the V_nature call, made first. Its entry shows the value's text, "lost", and the
  // injected code even though nothing was recorded.
  ZEPSandbox::JournalEntry const& refused = calls[ZEPJournal::IndexOf(calls, "ZEPIInstance::SetNamedValue")];
  EXPECT_EQ(label, refused.object);
  EXPECT_EQ("V_nature", refused.argument);
  EXPECT_EQ("lost", refused.detail);
  EXPECT_EQ(std::optional<HRESULT>(E_OUTOFMEMORY), refused.result);
}

TEST_F(KnowledgeInstanceTest, TheBaseAdapterReadsTheInstance) {
  ASSERT_NE(nullptr, _adapter);
  ZEPIValue_var value = ZEPSandbox::MakeString("Mechanical");
  ASSERT_HR(S_OK, _instance->SetNamedValue("V_nature", value));

  // GetValue answers with a counted reference, as GetNamedValue does, so the handle adopts it
  // instead of adding another.
  ZEPIValue_var read(_adapter->GetValue("V_nature"), ZEPAdoptReference());
  EXPECT_TRUE(read == value);
  EXPECT_EQ(nullptr, _adapter->GetValue("V_usage"));
}

TEST_F(KnowledgeInstanceTest, TheBaseAdapterKnowsNoTypesAndStoresNothing) {
  ZEPListValZEPIType_var types;
  // One entry is put in beforehand so that a list emptied or extended by the refused call would
  // show. The list counts from 1.
  types.Append(TypeNamed("Feature"));
  EXPECT_HR(E_NOTIMPL, _adapter->ListSupportedTypes(types));
  ASSERT_EQ(1, types.Size());
  EXPECT_TRUE(types[1] == TypeNamed("Feature"));

  EXPECT_HR(E_NOTIMPL, _adapter->SetValue("V_nature", ZEPSandbox::MakeString("x")));
  // An empty name and an empty handle, which SetNamedValue answers with E_INVALIDARG, still give
  // E_NOTIMPL here: the base adapter's answer does not depend on its arguments.
  EXPECT_HR(E_NOTIMPL, _adapter->SetValue("", ZEPIValue_var()));
  EXPECT_EQ(Values{}, ZEPSandbox::InstanceValues(_part));

  std::vector<ZEPSandbox::JournalEntry> const calls = ZEPJournal::Calls(ZEPSandbox::Journal());
  EXPECT_EQ(1, ZEPJournal::Count(calls, "ZEPKweInstanceExtensionAdapter::ListSupportedTypes"));
  EXPECT_EQ(2, ZEPJournal::Count(calls, "ZEPKweInstanceExtensionAdapter::SetValue"));
}

TEST_F(KnowledgeInstanceTest, AComponentWithoutInstanceHasNothingToRead) {
  ZEPSandbox::ComponentOptions options;
  // The component is made without an instance but still carries the adapter, so the adapter's
  // reads have nothing behind them. They must answer null, and the component's values read as an
  // empty map.
  options.knowledgeInstance = false;
  ZEPBaseUnknown_var bare = ZEPSandbox::CreateComponent(
      "Part", {ZEPSandbox::MakeExtension<ZEPKweInstanceExtensionAdapter, ZEPKweInstanceExtensionAdapter>("Adapter")},
      options);
  ASSERT_NE(nullptr, bare);
  EXPECT_EQ(nullptr, ZEPIInstance_var(bare));
  ZEPKweInstanceExtensionAdapter* adapter =
      ZEPSandbox::FindExtensionAs<ZEPKweInstanceExtensionAdapter>(bare, "Adapter");
  ASSERT_NE(nullptr, adapter);
  EXPECT_EQ(nullptr, adapter->GetValue("V_nature"));
  EXPECT_EQ(Values{}, ZEPSandbox::InstanceValues(bare));
}

}  // namespace
