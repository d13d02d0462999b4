// The alternate host's setup for the host contract suite and the portable
// suite: ZEPHostSetup's requests, passed to the host's control surface.

#include "../object/ZEPAltHostControl.h"
#include "ZEPHostSetup.h"

#include <type_traits>

namespace {

namespace Alt = ZEPAlternateHostInternal;

Alt::Kind ToHost(ZEPHostSetup::Kind kind) {
  switch (kind) {
    case ZEPHostSetup::Kind::Boolean:
      return Alt::Kind::Boolean;
    case ZEPHostSetup::Kind::Integer:
      return Alt::Kind::Integer;
    case ZEPHostSetup::Kind::Real:
      return Alt::Kind::Real;
    case ZEPHostSetup::Kind::String:
      return Alt::Kind::String;
    case ZEPHostSetup::Kind::Date:
      break;
  }
  return Alt::Kind::Date;
}

// Dates are seconds on both sides; every other kind is the same plain type.
Alt::Scalar ToHost(ZEPHostSetup::Scalar const& value) {
  return std::visit(
      [](auto const& plain) -> Alt::Scalar {
        if constexpr (std::is_same_v<std::decay_t<decltype(plain)>, ZEPHostSetup::Date>) {
          return plain.seconds;
        } else {
          return plain;
        }
      },
      value);
}

ZEPHostSetup::Scalar FromHost(Alt::Scalar const& value) {
  return std::visit(
      [](auto const& plain) -> ZEPHostSetup::Scalar {
        if constexpr (std::is_same_v<std::decay_t<decltype(plain)>, long long>) {
          return ZEPHostSetup::Date{plain};
        } else {
          return plain;
        }
      },
      value);
}

ZEPIValue_var Adopted(ZEPIValue* value) {
  return ZEPIValue_var(value, ZEPAdoptReference());
}

class AlternateHost final : public ZEPHostSetup::Host {
 public:
  void Reset() override { Alt::Reset(); }

  bool DefineLateType(std::string const& lateType, std::vector<ZEPHostSetup::Attribute> const& attributes,
                      std::string const& modeler) override {
    Alt::LateType declared{lateType, modeler, {}};
    for (ZEPHostSetup::Attribute const& attribute : attributes) {
      declared.attributes.push_back({attribute.name, ToHost(attribute.kind), attribute.multiValued});
    }
    return Alt::DefineLateType(std::move(declared));
  }

  ZEPBaseUnknown_var CreateObject(std::string const& lateType, std::vector<ZEPHostSetup::Extension> const& extensions,
                                  ZEPHostSetup::Faces const& faces) override {
    std::vector<Alt::ExtensionSpec> made;
    for (ZEPHostSetup::Extension const& extension : extensions) {
      Alt::ExtensionSpec member{extension.name, extension.create(), {}};
      if (member.object == nullptr) continue;
      for (ZEPHostSetup::Face const& face : extension.faces)
        member.faces.emplace_back(*face.iid, face.cast(member.object));
      made.push_back(std::move(member));
    }
    ZEPBaseUnknown* implementation =
        Alt::CreateObject(lateType, std::move(made), faces.specializedEntity, faces.knowledgeInstance);
    return ZEPBaseUnknown_var(implementation, ZEPAdoptReference());
  }

  ZEPBaseUnknown* FindExtension(ZEPBaseUnknown const* anyFace, std::string const& name) override {
    return Alt::FindExtension(anyFace, name);
  }

  bool WriteAttribute(ZEPBaseUnknown const* anyFace, std::string const& name,
                      std::vector<ZEPHostSetup::Scalar> const& values) override {
    std::vector<Alt::Scalar> hostValues;
    for (ZEPHostSetup::Scalar const& value : values) hostValues.push_back(ToHost(value));
    return Alt::WriteAttribute(anyFace, name, hostValues);
  }

  std::optional<std::vector<ZEPHostSetup::Scalar>> ReadAttribute(ZEPBaseUnknown const* anyFace,
                                                                 std::string const& name) override {
    std::optional<std::vector<Alt::Scalar>> hostValues = Alt::ReadAttribute(anyFace, name);
    if (!hostValues) return std::nullopt;
    std::vector<ZEPHostSetup::Scalar> values;
    for (Alt::Scalar const& value : *hostValues) values.push_back(FromHost(value));
    return values;
  }

  std::string DisciplineOf(ZEPBaseUnknown const* anyFace) override { return Alt::DisciplineOf(anyFace); }

  ZEPIValue_var MakeInteger(int value) override { return Adopted(Alt::MakeValue("Integer", Alt::Scalar(value))); }
  ZEPIValue_var MakeReal(double value, std::string const& type) override {
    return Adopted(Alt::MakeValue(type, Alt::Scalar(value)));
  }
  ZEPIValue_var MakeString(std::string const& text, std::string const& type) override {
    return Adopted(Alt::MakeValue(type, Alt::Scalar(text)));
  }
  ZEPIValue_var MakeBoolean(unsigned char value) override {
    return Adopted(Alt::MakeValue("Boolean", Alt::Scalar(value)));
  }
  ZEPIValue_var MakeDate(std::string const& text) override {
    return Adopted(Alt::MakeValue("Date", Alt::Scalar(text)));
  }
  ZEPIValue_var MakeList(std::vector<ZEPIValue_var> const& items) override { return Adopted(Alt::MakeList(items)); }

  bool DefineDisciplineType(std::string const& attributeValueText, std::string const& typeName) override {
    return Alt::DefineDisciplineType(attributeValueText, typeName);
  }
  bool DefineProductType(std::string const& name) override { return Alt::DefineProductType(name); }

  std::vector<ZEPHostSetup::LoggedEvent> Events() override {
    std::vector<ZEPHostSetup::LoggedEvent> events;
    for (Alt::EventRecord const& event : Alt::Events()) {
      events.push_back({event.category, event.object, event.objectType, event.action});
    }
    return events;
  }

  std::vector<ZEPHostSetup::TraceLine> TraceLines() override {
    std::vector<ZEPHostSetup::TraceLine> lines;
    for (Alt::TraceRecord const& line : Alt::TraceLines()) lines.push_back({line.heading, line.text});
    return lines;
  }

  long HeldReferences() override { return Alt::HeldReferences(); }
};

}  // namespace

ZEPHostSetup::Host& ZEPHostSetup::TheHost() {
  static auto* host = new AlternateHost();
  return *host;
}
