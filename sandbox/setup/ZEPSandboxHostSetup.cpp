// The sandbox's setup for the host contract suite and the portable suite:
// each operation of ZEPHostSetup.h done through the control surface.

#include "ZEPHostSetup.h"

#include "ZEPIInstance.h"
#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPSandbox.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <type_traits>

namespace {

// Maps kind by kind rather than by casting the number, so the two enumerations need not list their
// values in the same order.
ZEPSandbox::AttributeKind KindOf(ZEPHostSetup::Kind kind) {
  switch (kind) {
    case ZEPHostSetup::Kind::Boolean:
      return ZEPSandbox::AttributeKind::Boolean;
    case ZEPHostSetup::Kind::Integer:
      return ZEPSandbox::AttributeKind::Integer;
    case ZEPHostSetup::Kind::Real:
      return ZEPSandbox::AttributeKind::Real;
    case ZEPHostSetup::Kind::String:
      return ZEPSandbox::AttributeKind::String;
    case ZEPHostSetup::Kind::Date:
      return ZEPSandbox::AttributeKind::Date;
  }
  // Reached only by a value that none of the cases names; it is then answered as Boolean.
  return ZEPSandbox::AttributeKind::Boolean;
}

// The two value types hold the same alternatives in the same order but for
// the date, which is the sandbox's own type there.
ZEPSandbox::AttributeScalar ToSandbox(ZEPHostSetup::Scalar const& value) {
  // The lambda states its return type because std::visit needs the same type from each
  // alternative, whichever branch is taken.
  return std::visit(
      [](auto const& held) -> ZEPSandbox::AttributeScalar {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same<Held, ZEPHostSetup::Date>::value) {
          return ZEPSandbox::DateValue{held.seconds};
        } else {
          // The scalar is built from the held value's own type: a double arrives as the double
          // alternative, without passing through text or another number type.
          return held;
        }
      },
      value);
}

ZEPHostSetup::Scalar FromSandbox(ZEPSandbox::AttributeScalar const& value) {
  // The reverse of ToSandbox: a date written and read back keeps its `seconds` unchanged.
  return std::visit(
      [](auto const& held) -> ZEPHostSetup::Scalar {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same<Held, ZEPSandbox::DateValue>::value) {
          return ZEPHostSetup::Date{held.seconds};
        } else {
          return held;
        }
      },
      value);
}

// The dictionaries are the two services of the ledger: a loaded library may
// keep its handles on them.
bool IsDictionary(std::string const& label) {
  // Compares the whole label, so one with a number added, such as "ParmDictionary#3", does not
  // match.
  return label == "ParmDictionary" || label == "TypeDictionary";
}

// Translates the setup's types to the sandbox's and back, and keeps one piece of state of its own:
// the map from labels to objects. CreateObject and the Make methods fill it, Events reads it
// through ObjectLabelled, and Reset empties it.
class SandboxHost : public ZEPHostSetup::Host {
 public:
  SandboxHost() { ZEPSandbox::SetTraceEcho(false); }

  void Reset() override {
    {
      // The inner block gives the lock back before the sandbox is reset, so the reset does not run
      // under _mutex. The map is emptied first: its pointers hold no reference and must not be
      // answered once the sandbox has let the objects go.
      std::lock_guard<std::mutex> lock(_mutex);
      _objects.clear();
    }
    ZEPSandbox::Reset();
    // Set again after the reset, so that the echo is off whatever state the reset leaves it in.
    ZEPSandbox::SetTraceEcho(false);
  }

  bool DefineLateType(std::string const& lateType, std::vector<ZEPHostSetup::Attribute> const& attributes,
                      std::string const& modeler) override {
    std::vector<ZEPSandbox::AttributeDeclaration> declarations;
    declarations.reserve(attributes.size());
    for (ZEPHostSetup::Attribute const& attribute : attributes) {
      declarations.push_back(
          ZEPSandbox::AttributeDeclaration{attribute.name, KindOf(attribute.kind), attribute.multiValued});
    }
    // Only S_OK answers true; another success code, such as S_FALSE, would answer false.
    return ZEPSandbox::DefineLateType(lateType, declarations, modeler) == S_OK;
  }

  ZEPBaseUnknown_var CreateObject(std::string const& lateType, std::vector<ZEPHostSetup::Extension> const& extensions,
                                  ZEPHostSetup::Faces const& faces) override {
    std::vector<ZEPSandbox::ExtensionSpec> recipes;
    recipes.reserve(extensions.size());
    for (ZEPHostSetup::Extension const& extension : extensions) {
      // The interface list starts empty and is filled from the extension's faces below, in their
      // order.
      ZEPSandbox::ExtensionSpec recipe{extension.name, extension.create, {}};
      for (ZEPHostSetup::Face const& face : extension.faces) {
        recipe.interfaces.push_back(ZEPSandbox::ExtensionInterface{face.iid, face.cast});
      }
      recipes.push_back(std::move(recipe));
    }
    ZEPSandbox::ComponentOptions options;
    options.specializedEntity = faces.specializedEntity;
    // One setup flag drives both options: an object asked for with the specialized entity gets the
    // base entity too, and one without it gets neither.
    options.baseEntity = faces.specializedEntity;
    options.knowledgeInstance = faces.knowledgeInstance;
    ZEPBaseUnknown_var object = ZEPSandbox::CreateComponent(lateType, recipes, options);
    // Remember queries the object through its pointer, so a failed creation must not reach it; the
    // null handle is answered as it is.
    if (object != nullptr) Remember(object, extensions);
    return object;
  }

  ZEPBaseUnknown* FindExtension(ZEPBaseUnknown const* anyFace, std::string const& name) override {
    return ZEPSandbox::FindExtension(anyFace, name);
  }

  bool WriteAttribute(ZEPBaseUnknown const* anyFace, std::string const& name,
                      std::vector<ZEPHostSetup::Scalar> const& values) override {
    std::vector<ZEPSandbox::AttributeScalar> converted;
    converted.reserve(values.size());
    for (ZEPHostSetup::Scalar const& value : values) converted.push_back(ToSandbox(value));
    return ZEPSandbox::WriteAttribute(anyFace, name, converted) == S_OK;
  }

  std::optional<std::vector<ZEPHostSetup::Scalar>> ReadAttribute(ZEPBaseUnknown const* anyFace,
                                                                 std::string const& name) override {
    std::optional<std::vector<ZEPSandbox::AttributeScalar>> stored = ZEPSandbox::ReadAttribute(anyFace, name);
    // No answer from the sandbox stays distinct from an attribute with no values: the first gives
    // nullopt, the second an empty vector.
    if (!stored) return std::nullopt;
    std::vector<ZEPHostSetup::Scalar> values;
    values.reserve(stored->size());
    for (ZEPSandbox::AttributeScalar const& value : *stored) values.push_back(FromSandbox(value));
    return values;
  }

  std::string DisciplineOf(ZEPBaseUnknown const* anyFace) override { return ZEPSandbox::DisciplineOf(anyFace); }

  // Each value made passes through Remember, so that an event naming it by label can be answered
  // with the object itself.
  ZEPIValue_var MakeInteger(int value) override { return Remember(ZEPSandbox::MakeInteger(value)); }
  ZEPIValue_var MakeReal(double value, std::string const& type) override {
    return Remember(ZEPSandbox::MakeReal(value, type));
  }
  ZEPIValue_var MakeString(std::string const& text, std::string const& type) override {
    return Remember(ZEPSandbox::MakeString(text, type));
  }
  ZEPIValue_var MakeBoolean(unsigned char value) override { return Remember(ZEPSandbox::MakeBoolean(value)); }
  ZEPIValue_var MakeDate(std::string const& text) override { return Remember(ZEPSandbox::MakeDate(text)); }
  ZEPIValue_var MakeList(std::vector<ZEPIValue_var> const& items) override {
    return Remember(ZEPSandbox::MakeList(items));
  }

  bool DefineDisciplineType(std::string const& attributeValueText, std::string const& typeName) override {
    return ZEPSandbox::DefineDisciplineType(attributeValueText, typeName) == S_OK;
  }

  bool DefineProductType(std::string const& name) override { return ZEPSandbox::DefineProductType(name) == S_OK; }

  std::vector<ZEPHostSetup::LoggedEvent> Events() override {
    std::vector<ZEPHostSetup::LoggedEvent> events;
    for (ZEPSandbox::Event const& event : ZEPSandbox::Events()) {
      // ObjectLabelled takes _mutex anew for each event, so this loop must not run with the lock
      // held.
      events.push_back(
          ZEPHostSetup::LoggedEvent{event.category, ObjectLabelled(event.objectId), event.objectType, event.action});
    }
    return events;
  }

  std::vector<ZEPHostSetup::TraceLine> TraceLines() override {
    std::vector<ZEPHostSetup::TraceLine> lines;
    for (ZEPSandbox::TraceLine const& line : ZEPSandbox::TraceLines()) {
      lines.push_back(ZEPHostSetup::TraceLine{line.heading, line.text});
    }
    return lines;
  }

  long HeldReferences() override {
    long held = 0;
    for (ZEPSandbox::HeldReference const& object : ZEPSandbox::LiveObjects()) {
      // Sums references, not objects: entries of 2 on "ParmDictionary", 1 on "Part#1" and 3 on
      // "Part#1/Ext" give 4.
      if (!IsDictionary(object.object)) held += object.references;
    }
    return held;
  }

 private:
  // The sandbox's event log names objects by label; the setup answers the
  // object itself, so it keeps the label of every object it made or can
  // reach: the implementation, its extensions and the host's faces of it,
  // and the values.
  void Remember(ZEPBaseUnknown_var const& object, std::vector<ZEPHostSetup::Extension> const& extensions) {
    // Held to the end of the method, as Keep requires. The mutex is not recursive, so Keep must
    // not lock it again.
    std::lock_guard<std::mutex> lock(_mutex);
    Keep(object.Get());
    for (ZEPHostSetup::Extension const& extension : extensions) {
      // An extension that is not found comes back null, which Keep passes over.
      Keep(ZEPSandbox::FindExtension(object.Get(), extension.name));
    }
    // The faces stay valid after the queries' references are given back:
    // the sandbox keeps every member of the object until Reset.
    for (IID const* iid : {&IID_ZEPIPLMClientCoreSpecializedEntity, &IID_ZEPIInstance}) {
      void* face = nullptr;
      // An object made without one of these faces is no error: that query gives nothing to keep
      // and the loop goes on.
      if (SUCCEEDED(object->QueryInterface(*iid, &face)) && face != nullptr) {
        // A cast from void* adjusts no address, so it relies on the face's ZEPBaseUnknown part
        // lying exactly where the query pointed.
        ZEPBaseUnknown* member = static_cast<ZEPBaseUnknown*>(face);
        Keep(member);
        // Gives back the reference the query took, which HeldReferences would otherwise count as a
        // caller's. It comes after Keep, which still reads the member's label.
        member->Release();
      }
    }
  }

  // Takes and answers the handle, so that a Make method can wrap its call in it; a null value
  // passes through unrecorded.
  ZEPIValue_var Remember(ZEPIValue_var value) {
    std::lock_guard<std::mutex> lock(_mutex);
    Keep(value.Get());
    return value;
  }

  // Under _mutex.
  void Keep(ZEPBaseUnknown const* object) {
    // Stores a bare pointer, so keeping an object adds nothing to its count. A label already
    // present gets the newer pointer.
    if (object != nullptr) _objects[ZEPSandbox::LabelOf(object)] = object;
  }

  // An object the sandbox did not make is labelled by its address.
  ZEPBaseUnknown const* ObjectLabelled(std::string const& label) {
    {
      std::lock_guard<std::mutex> lock(_mutex);
      // The map is asked first; only a label it does not hold is tried as an address.
      auto found = _objects.find(label);
      if (found != _objects.end()) return found->second;
    }
    void* address = nullptr;
    // sscanf answers how many fields it read: 1 for "object@" followed by an address, 0 for a
    // label such as "Part#1", which ends in null.
    if (std::sscanf(label.c_str(), "object@%p", &address) == 1) return static_cast<ZEPBaseUnknown const*>(address);
    return nullptr;
  }

  // Guards _objects, which is the only state it covers.
  std::mutex _mutex;
  std::map<std::string, ZEPBaseUnknown const*> _objects;
};

}  // namespace

ZEPHostSetup::Host& ZEPHostSetup::TheHost() {
  // Built on the first call, which is also when the trace echo is first turned off; later calls
  // share this host and its map.
  static SandboxHost host;
  return host;
}
