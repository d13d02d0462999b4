#include "ZEPSandboxTest.h"

#include "ZEPBaseUnknown.h"
#include "ZEPVar.h"

namespace {

class ObjectModelTest : public ZEPSandboxTest {};

// A new object holds its creator's reference; each call answers the count
// after it.
TEST_F(ObjectModelTest, CountsFromOne) {
  ZEPBaseUnknown* object = new ZEPBaseUnknown;
  EXPECT_EQ(2u, object->AddRef());
  EXPECT_EQ(1u, object->Release());
  EXPECT_EQ(0u, object->Release());
}

}  // namespace
