/*
 * Checks the parts of the library that should have no effect when used: a marker function, and the
 * assignment of two classes that have only static members. The journal is the measure: it is
 * cleared before the calls and must still be empty after them.
 */
#include "ZEPPrdPccAdaptorsMarker.h"
#include "ZEPPsiPCCServices.h"
#include "ZEPPsiPrdModelerKeyRegistration.h"
#include "ZEPSandbox.h"
#include "ZEPSandboxTest.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

namespace {

class ZEPModuleFrameTest : public ZEPSandboxTest {};

// Other modules read the marker at any time while the library is loaded.
TEST_F(ZEPModuleFrameTest, MarkerAnswersOneOnEveryCall) {
  ZEPSandbox::ClearJournal();
  for (int call = 0; call < 3; ++call) EXPECT_EQ(1, TARVEK_MOZ2_INTERNAL_ZEPPrdPccAdaptors());
  EXPECT_TRUE(ZEPSandbox::Journal().empty()) << ZEPJournal::Describe(ZEPSandbox::Journal());
}

// Both classes carry only static members: no data to copy, no virtual table.
TEST_F(ZEPModuleFrameTest, ServiceClassesHoldNothing) {
  // A class with a virtual function is never empty, so the polymorphic check adds no stricter
  // rule; it tells a virtual table apart from a data member when the first check fails.
  EXPECT_TRUE(std::is_empty<ZEPPsiPCCServices>::value);
  EXPECT_FALSE(std::is_polymorphic<ZEPPsiPCCServices>::value);
  EXPECT_TRUE(std::is_empty<ZEPPsiPrdModelerKeyRegistration>::value);
  EXPECT_FALSE(std::is_polymorphic<ZEPPsiPrdModelerKeyRegistration>::value);
}

// Taking the address of the result needs an lvalue, so an assignment operator that returned by
// value would not compile here. The class must be default-constructible.
template <class Class>
void ExpectAssignmentsYieldTheLeftObject() {
  Class left;
  Class right;
  EXPECT_EQ(&left, &(left = right));
  EXPECT_EQ(&left, &(left = std::move(right)));
  // Self-assignment after being moved from is fine here, since the objects hold no data.
  EXPECT_EQ(&right, &(right = right));
}

// Assigning changes nothing, not even the key that the class carries.
TEST_F(ZEPModuleFrameTest, AssignmentsYieldTheLeftObjectAndChangeNothing) {
  // Read before the journal is cleared, so this look-up stays outside the measured stretch.
  std::string const keyBefore = ZEPSandbox::KeyLabel(ZEPPsiPrdModelerKeyRegistration::PrdModelerKey);
  ZEPSandbox::JournalStringLifetimes(true);
  ZEPSandbox::ClearJournal();
  {
    SCOPED_TRACE("ZEPPsiPCCServices");
    ExpectAssignmentsYieldTheLeftObject<ZEPPsiPCCServices>();
  }
  {
    SCOPED_TRACE("ZEPPsiPrdModelerKeyRegistration");
    ExpectAssignmentsYieldTheLeftObject<ZEPPsiPrdModelerKeyRegistration>();
  }
  std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
  ZEPSandbox::JournalStringLifetimes(false);
  EXPECT_TRUE(journal.empty()) << ZEPJournal::Describe(journal);
  EXPECT_EQ(keyBefore, ZEPSandbox::KeyLabel(ZEPPsiPrdModelerKeyRegistration::PrdModelerKey));
  // Checked besides the label, because the key could keep its label and still have lost its
  // binding to the modeler.
  EXPECT_EQ("PRODUCT", ZEPSandbox::KeyModeler(ZEPPsiPrdModelerKeyRegistration::PrdModelerKey));
}

}  // namespace
