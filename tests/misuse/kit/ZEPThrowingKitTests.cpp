// Kit tests of the throwing faulty classes as a module developer writes
// them: each lets its extension's exception out of the test body. Every test
// here fails on purpose; FaultyExtensionsTest runs them one at a time and
// reads what GoogleTest and the fixture report.

#include "../ZEPFaultyExtensions.h"

#include "ZEPIPsiModelAttributes.h"
#include "ZEPSandboxTest.h"
#include "ZEPVar.h"

#include <gtest/gtest.h>

namespace {

template <class Extension>
ZEPIPsiModelAttributes_var MakePart() {
  ZEPSandbox::DefineLateType("Part", {{"V_count", ZEPSandbox::AttributeKind::Integer, false}});
  return ZEPSandbox::CreateComponent("Part", {ZEPSandbox::MakeExtension<Extension, ZEPIPsiModelAttributes>("gauge")});
}

class ThrowingExtension : public ZEPSandboxTest {};

TEST_F(ThrowingExtension, WhenMade) {
  MakePart<ZEPThrowingWhenMadeModelAttributes>();
}

TEST_F(ThrowingExtension, InTheCalledOverride) {
  EXPECT_HR(S_OK, MakePart<ZEPThrowingModelAttributes>()->SetIntegerSva("V_count", 3));
}

TEST_F(ThrowingExtension, FortyTwoInTheCalledOverride) {
  EXPECT_HR(S_OK, MakePart<ZEPThrowingIntModelAttributes>()->SetIntegerSva("V_count", 3));
}

TEST_F(ThrowingExtension, ThroughTheLibrary) {
  EXPECT_HR(S_OK, MakePart<ZEPThrowingModelAttributes>()->InitialSetValue("V_count", ZEPSandbox::MakeInteger(3)));
}

}  // namespace
