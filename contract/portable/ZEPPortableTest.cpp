/*
 * Prepares the host each portable test runs on and turns its event log into text the tests can
 * compare. SetUp clears the host and declares the late type before a part is made, so a fixture
 * overriding it calls it first. Tests then act through the adaptors on the part, and EventsNaming
 * reads back what was logged.
 */
#include "ZEPPortableTest.h"

#include "ZEPIPsiModelAttributes.h"
#include "ZEPKweInstanceExtensionAdapter.h"
#include "ZEPPLMClientCoreInformSEOnActionAdaptor.h"
#include "ZEPTime.h"

namespace ZEPPortable {

// An empty list gives an optional that holds an empty vector, which does not compare equal to
// std::nullopt.
std::optional<std::vector<Scalar>> Values(std::vector<Scalar> values) {
  return values;
}

ZEPTime TimeAt(long long seconds) {
  ZEPTime time;
  time.Settime_t(seconds);
  return time;
}

}  // namespace ZEPPortable

using namespace ZEPPortable;

void PortableTest::SetUp() {
  Host().Reset();
  // A failure here returns from this function only, so a derived SetUp still runs on after its
  // call.
  ASSERT_TRUE(DefinePartType(kPartType));
}

bool PortableTest::DefinePartType(std::string const& lateType) {
  using ZEPHostSetup::Kind;
  // The last field is true for a multi-valued attribute: V_count holds one integer, V_counts a
  // list.
  return Host().DefineLateType(lateType, {{"V_flag", Kind::Boolean, false},
                                          {"V_count", Kind::Integer, false},
                                          {"V_length", Kind::Real, false},
                                          {"V_name", Kind::String, false},
                                          {"V_date", Kind::Date, false},
                                          {"V_TreeOrder", Kind::Real, false},
                                          {"V_flags", Kind::Boolean, true},
                                          {"V_counts", Kind::Integer, true},
                                          {"V_lengths", Kind::Real, true},
                                          {"V_names", Kind::String, true},
                                          {"V_dates", Kind::Date, true},
                                          {"V_nature", Kind::String, false},
                                          {"V_usage", Kind::String, false},
                                          {"V_discipline", Kind::String, false}});
}

// The extensions are the same whatever the faces, so a part without a knowledge instance still has
// adaptors to call.
ZEPBaseUnknown_var PortableTest::MakePart(ZEPHostSetup::Faces const& faces, std::string const& lateType) {
  return Host().CreateObject(
      lateType,
      {ZEPHostSetup::MakeExtension<ZEPEPsiModelAttributesPsiAdaptor2, ZEPIPsiModelAttributes>(kModelAttributes),
       ZEPHostSetup::MakeExtension<ZEPPrdPsiPLMPropertiesForApplicationAdaptor>(kProperties),
       ZEPHostSetup::MakeExtension<ZEPPrdInstanceExtensionAdapter, ZEPKweInstanceExtensionAdapter>(kInstanceAdapter)},
      faces);
}

ZEPBaseUnknown_var PortableTest::MakeActionPart() {
  return Host().CreateObject(
      kPartType,
      {ZEPHostSetup::MakeExtension<ZEPPrdPLMClientCoreInformSEOnActionAdaptor, ZEPPLMClientCoreInformSEOnActionAdaptor>(
          kActionAdaptor)});
}

std::vector<std::string> PortableTest::EventsNaming(ZEPBaseUnknown const* object, std::size_t from) {
  std::vector<ZEPHostSetup::LoggedEvent> const logged = Host().Events();
  std::vector<std::string> events;
  // With two events logged earlier and one by the call, a start of 2 yields just the new one; a
  // start at or past the size yields none.
  for (std::size_t i = from; i < logged.size(); ++i) {
    ZEPHostSetup::LoggedEvent const& event = logged[i];
    // Objects are matched by address, so an equal type on another part is still marked.
    events.push_back(event.category + " " + event.objectType + " " + std::to_string(event.action) +
                     (event.object == object ? "" : " (another object)"));
  }
  return events;
}
