// The base-entity service on any host: the product object's base entity
// handed to the caller, its arguments checked, and a trace line for an
// object without entity.

#include "ZEPPortableTest.h"

#include "ZEPIPLMClientCoreEntity.h"
#include "ZEPPsiPCCServices.h"

#include <string>
#include <vector>

namespace {

using namespace ZEPPortable;

class BaseEntityService : public PortableTest {};

constexpr char const kService[] = "ZEPPsiPCCServices::GetBaseEntity";

// The caller owns the one reference the client core hands out with the
// base entity; everything else the service takes it gives back.
TEST_F(BaseEntityService, HandsOutTheBaseEntityCounted) {
  ZEPBaseUnknown_var part = MakePart();
  ASSERT_TRUE(part != nullptr);
  ZEPIPLMClientCoreEntity* entity = nullptr;
  EXPECT_EQ(1, ReferencesTakenBy([&] { EXPECT_HR(S_OK, ZEPPsiPCCServices::GetBaseEntity(part, entity)); }));
  ASSERT_NE(nullptr, entity);
  EXPECT_EQ(-1, ReferencesTakenBy([&] { entity->Release(); }));
  EXPECT_TRUE(Host().TraceLines().empty());
}

// An empty handle or a filled out pointer is refused at once: nothing
// touched, no trace line.
TEST_F(BaseEntityService, RefusesAnEmptyHandleOrAFilledOutPointer) {
  ZEPBaseUnknown_var part = MakePart();
  ASSERT_TRUE(part != nullptr);
  ZEPIPLMClientCoreEntity* held = nullptr;
  ASSERT_HR(S_OK, ZEPPsiPCCServices::GetBaseEntity(part, held));
  ASSERT_NE(nullptr, held);

  ZEPIPLMClientCoreEntity* entity = nullptr;
  EXPECT_EQ(0, ReferencesTakenBy(
                   [&] { EXPECT_HR(E_INVALIDARG, ZEPPsiPCCServices::GetBaseEntity(ZEPBaseUnknown_var(), entity)); }));
  EXPECT_EQ(nullptr, entity);
  entity = held;
  EXPECT_EQ(0, ReferencesTakenBy([&] { EXPECT_HR(E_INVALIDARG, ZEPPsiPCCServices::GetBaseEntity(part, entity)); }));
  EXPECT_EQ(held, entity);
  EXPECT_TRUE(Host().TraceLines().empty());
  held->Release();
}

// An object without a specialized entity gives one trace line headed by
// the service's name, and no entity.
TEST_F(BaseEntityService, ObjectWithoutEntityGivesItsTraceLine) {
  ZEPBaseUnknown_var part = MakePart(ZEPHostSetup::Faces{false, true});
  ASSERT_TRUE(part != nullptr);
  ZEPIPLMClientCoreEntity* entity = nullptr;
  EXPECT_EQ(0, ReferencesTakenBy([&] { EXPECT_HR(E_INVALIDARG, ZEPPsiPCCServices::GetBaseEntity(part, entity)); }));
  EXPECT_EQ(nullptr, entity);
  std::vector<ZEPHostSetup::TraceLine> const lines = Host().TraceLines();
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ(kService, lines[0].heading);
  EXPECT_EQ("QueryInterface on ZEPIPLMClientCoreSpecializedEntity has Failed", lines[0].text);
}

}  // namespace
