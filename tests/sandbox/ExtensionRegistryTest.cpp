// The registry of extension classes: what a program's or module's
// registration lines put in it, which registration of a name is made, and
// the calls extensions record under their labels.

#include "ZEPSandboxTest.h"

#include "ZEPSandbox.h"
#include "ZEPSandboxExtension.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps the settings it was made with.
class SettledProbe : public ZEPBaseUnknown {
 public:
  explicit SettledProbe(ZEPSandbox::ExtensionSettings const& settings) : refusal(settings.refusal) {}
  HRESULT refusal;
};

// Made with no argument.
class PlainProbe : public ZEPBaseUnknown {};

// Derived from a class that is not the component class it names.
class DerivedProbe : public PlainProbe {};

// Records that it was made, as a recording extension's constructor may.
class RecordsWhenMade : public ZEPBaseUnknown {
 public:
  RecordsWhenMade() { ZEPSandbox::RecordExtensionCall(this, "made"); }
};

}  // namespace

// Registrations made by this program, as a module's are when it is loaded.
ZEP_SANDBOX_EXTENSION(SettledProbe, ZEPBaseUnknown)
ZEP_SANDBOX_EXTENSION(PlainProbe, ZEPBaseUnknown);
ZEP_SANDBOX_EXTENSION(DerivedProbe, PlainProbe)

namespace {

std::vector<std::string> Names(std::vector<ZEPSandbox::ExtensionClass> const& classes) {
  std::vector<std::string> names;
  for (ZEPSandbox::ExtensionClass const& known : classes) names.push_back(known.name);
  return names;
}

ZEPBaseUnknown* MakeThe(std::string const& name, HRESULT refusal) {
  std::optional<ZEPSandbox::ExtensionClass> found = ZEPSandbox::FindExtensionClass(name);
  if (!found) return nullptr;
  ZEPSandbox::ExtensionSettings settings;
  settings.refusal = refusal;
  return found->create(settings);
}

ZEPBaseUnknown* MakeOther(ZEPSandbox::ExtensionSettings const&) {
  return new PlainProbe();
}

using ExtensionRegistryTest = ZEPSandboxTest;

// Each line registers its class under the name it is written with and the
// base it names; the made object gets the scenario's settings when its class
// takes them, and holds the one reference its maker gives up.
TEST_F(ExtensionRegistryTest, ProgramLinesRegisterTheirClasses) {
  EXPECT_EQ((std::vector<std::string>{"SettledProbe", "PlainProbe", "DerivedProbe"}),
            Names(ZEPSandbox::ExtensionClasses()));
  EXPECT_TRUE(ZEPSandbox::ExtensionClassConflicts().empty());
  EXPECT_STREQ("ZEPBaseUnknown", ZEPSandbox::FindExtensionClass("SettledProbe")->base);
  EXPECT_STREQ("PlainProbe", ZEPSandbox::FindExtensionClass("DerivedProbe")->base);
  EXPECT_FALSE(ZEPSandbox::FindExtensionClass("Settled"));

  ZEPBaseUnknown* settled = MakeThe("SettledProbe", E_FAIL);
  ASSERT_NE(nullptr, settled);
  EXPECT_HR(E_FAIL, static_cast<SettledProbe*>(settled)->refusal);
  EXPECT_EQ(0u, settled->Release());

  ZEPBaseUnknown* plain = MakeThe("PlainProbe", E_FAIL);
  ASSERT_NE(nullptr, plain);
  EXPECT_EQ(0u, plain->Release());
}

// A name registered again is kept as a conflict: the first registration is
// the one found until it is withdrawn; each withdrawal takes out only its own
// registration.
TEST_F(ExtensionRegistryTest, SecondRegistrationOfANameIsAConflictUntilWithdrawn) {
  ZEPSandbox::ExtensionClass const again{"PlainProbe", "ZEPBaseUnknown", &MakeOther};
  ZEPSandbox::ExtensionClass const twice{"PlainProbe", "ZEPBaseUnknown", &MakeOther};
  ZEPSandbox::ExtensionClass const fresh{"FreshProbe", "ZEPBaseUnknown", &MakeOther};
  ZEPSandbox::ExtensionClass const freshAgain{"FreshProbe", "ZEPBaseUnknown", nullptr};
  ZEPSandbox::RegisterExtensionClass(&again);
  ZEPSandbox::RegisterExtensionClass(&fresh);
  ZEPSandbox::RegisterExtensionClass(&twice);
  ZEPSandbox::RegisterExtensionClass(&freshAgain);

  EXPECT_EQ((std::vector<std::string>{"SettledProbe", "PlainProbe", "DerivedProbe", "FreshProbe"}),
            Names(ZEPSandbox::ExtensionClasses()));
  EXPECT_EQ((std::vector<std::string>{"PlainProbe", "PlainProbe", "FreshProbe"}),
            Names(ZEPSandbox::ExtensionClassConflicts()));
  EXPECT_NE(&MakeOther, ZEPSandbox::FindExtensionClass("PlainProbe")->create);
  EXPECT_EQ(&MakeOther, ZEPSandbox::FindExtensionClass("FreshProbe")->create);

  ZEPSandbox::WithdrawExtensionClass(&again);
  EXPECT_EQ((std::vector<std::string>{"PlainProbe", "FreshProbe"}), Names(ZEPSandbox::ExtensionClassConflicts()));
  EXPECT_NE(&MakeOther, ZEPSandbox::FindExtensionClass("PlainProbe")->create);

  // The first withdrawn, the next registration of the name is the class.
  ZEPSandbox::WithdrawExtensionClass(&fresh);
  EXPECT_EQ(nullptr, ZEPSandbox::FindExtensionClass("FreshProbe")->create);
  EXPECT_EQ((std::vector<std::string>{"PlainProbe"}), Names(ZEPSandbox::ExtensionClassConflicts()));

  ZEPSandbox::WithdrawExtensionClass(&twice);
  ZEPSandbox::WithdrawExtensionClass(&freshAgain);
  EXPECT_EQ((std::vector<std::string>{"SettledProbe", "PlainProbe", "DerivedProbe"}),
            Names(ZEPSandbox::ExtensionClasses()));
  EXPECT_TRUE(ZEPSandbox::ExtensionClassConflicts().empty());
}

// A registration without a name or a base is none: nothing is added that
// a lookup would have to read.
TEST_F(ExtensionRegistryTest, IncompleteRegistrationsAreIgnored) {
  ZEPSandbox::ExtensionClass const nameless{nullptr, "ZEPBaseUnknown", &MakeOther};
  ZEPSandbox::ExtensionClass const baseless{"BaselessProbe", nullptr, &MakeOther};
  ZEPSandbox::RegisterExtensionClass(nullptr);
  ZEPSandbox::RegisterExtensionClass(&nameless);
  ZEPSandbox::RegisterExtensionClass(&baseless);
  EXPECT_EQ((std::vector<std::string>{"SettledProbe", "PlainProbe", "DerivedProbe"}),
            Names(ZEPSandbox::ExtensionClasses()));
  EXPECT_FALSE(ZEPSandbox::FindExtensionClass("BaselessProbe"));
  ZEPSandbox::WithdrawExtensionClass(&nameless);
  ZEPSandbox::WithdrawExtensionClass(&baseless);
}

// Records keep their order and the label each extension had when it
// recorded, make no host call, and go with Reset or ClearExtensionCalls;
// registrations survive Reset, as a loaded module's must.
TEST_F(ExtensionRegistryTest, RecordedCallsAreLabelledAndEmptiedByReset) {
  ASSERT_HR(S_OK, ZEPSandbox::DefineLateType("Part", {}));
  ZEPBaseUnknown_var part = ZEPSandbox::CreateComponent("Part", {ZEPSandbox::MakeExtension<PlainProbe>("Probe")});
  ASSERT_TRUE(part != nullptr);
  ZEPBaseUnknown* probe = ZEPSandbox::FindExtension(part, "Probe");
  std::string const label = ZEPSandbox::LabelOf(part);
  PlainProbe outside;
  ZEPSandbox::ClearJournal();

  ZEPSandbox::RecordExtensionCall(probe, "SetIntegerSva(V_count, 3)");
  ZEPSandbox::RecordExtensionCall(&outside, "BeforeDeleteInContext(2)");
  ZEPSandbox::RecordExtensionCall(probe, "");

  using ZEPSandboxTesting::IsExtensionCall;
  EXPECT_THAT(ZEPSandbox::ExtensionCalls(),
              ::testing::ElementsAre(IsExtensionCall(label + "/Probe", "SetIntegerSva(V_count, 3)"),
                                     IsExtensionCall(ZEPSandbox::LabelOf(&outside), "BeforeDeleteInContext(2)"),
                                     IsExtensionCall(label + "/Probe", "")));
  EXPECT_TRUE(ZEPSandbox::Journal().empty());

  ZEPSandbox::ClearExtensionCalls();
  EXPECT_TRUE(ZEPSandbox::ExtensionCalls().empty());
  ZEPSandbox::RecordExtensionCall(probe, "SetDiscipline(\"Mechanical\")");
  part = ZEPBaseUnknown_var();
  ZEPSandbox::Reset();
  EXPECT_TRUE(ZEPSandbox::ExtensionCalls().empty());
  EXPECT_EQ(3u, ZEPSandbox::ExtensionClasses().size());
}

// A call recorded in an extension's constructor, before the extension has
// a label of its own, is labelled as the extension will be once attached,
// the same in every run; an object made outside any component keeps its
// address for a label.
TEST_F(ExtensionRegistryTest, CallsRecordedWhileMadeAreLabelledAsTheExtension) {
  ASSERT_HR(S_OK, ZEPSandbox::DefineLateType("Part", {}));
  ZEPBaseUnknown_var part = ZEPSandbox::CreateComponent("Part", {ZEPSandbox::MakeExtension<RecordsWhenMade>("Probe")});
  ASSERT_TRUE(part != nullptr);
  ZEPBaseUnknown_var outside(new RecordsWhenMade, ZEPAdoptReference());

  using ZEPSandboxTesting::IsExtensionCall;
  EXPECT_THAT(ZEPSandbox::ExtensionCalls(),
              ::testing::ElementsAre(IsExtensionCall(ZEPSandbox::LabelOf(part) + "/Probe", "made"),
                                     IsExtensionCall(ZEPSandbox::LabelOf(outside), "made")));
  EXPECT_EQ(ZEPSandbox::LabelOf(part) + "/Probe", ZEPSandbox::LabelOf(ZEPSandbox::FindExtension(part, "Probe")));
}

}  // namespace
