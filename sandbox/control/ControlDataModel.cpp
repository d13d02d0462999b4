// The control surface's data model: late types, components and the
// attribute values a test starts from or checks. None of it is journaled,
// faulted or key-checked: it is the test's view of the client core, not a
// module's.

#include "ZEPBaseUnknownAccess.h"
#include "ZEPIInstance.h"
#include "ZEPSandbox.h"

#include "ControlGuard.h"
#include "ZEPSandboxClasses.h"
#include "ZEPSandboxClientCore.h"
#include "ZEPSandboxKnowledgeInstance.h"
#include "ZEPSandboxObjects.h"

#include <new>
#include <utility>

namespace ZEPSandbox {

namespace {

// Tests which alternative the variant holds and converts nothing, so an int offered for a Real
// attribute is refused just as a string would be.
bool OfKind(AttributeScalar const& value, AttributeKind kind) {
  switch (kind) {
    case AttributeKind::Boolean:
      return std::holds_alternative<unsigned char>(value);
    case AttributeKind::Integer:
      return std::holds_alternative<int>(value);
    case AttributeKind::Real:
      return std::holds_alternative<double>(value);
    case AttributeKind::String:
      return std::holds_alternative<std::string>(value);
    case AttributeKind::Date:
      return std::holds_alternative<DateValue>(value);
  }
  // Reached only by a kind outside the enumerators above, which no value matches.
  return false;
}

// Under the object's lock.
std::vector<AttributeScalar> ValuesOf(ZEPSandboxAttributeValues const& values, bool multiValued) {
  std::vector<AttributeScalar> copy;
  if (!multiValued) {
    // A single value never set gives an empty vector, so callers tell "not set" from a set value
    // such as 0 or an empty string by the size.
    if (values.set) copy.push_back(values.single);
    return copy;
  }
  copy.reserve(values.multi.Size());
  for (std::size_t i = 0; i < values.multi.Size(); ++i) copy.push_back(values.multi.At(i));
  return copy;
}

// The extensions' faces as the component answers them.
std::vector<ZEPSandboxFace> FacesOf(ExtensionSpec const& wanted, ZEPBaseUnknown* extension) {
  std::vector<ZEPSandboxFace> faces;
  for (ExtensionInterface const& interface : wanted.interfaces) {
    // An entry needs both parts: the identifier is dereferenced and the function is called to turn
    // the extension into that interface's pointer. One lacking either is skipped, and the
    // extension is still attached with its remaining faces.
    if (interface.iid != nullptr && interface.face != nullptr) {
      faces.push_back(ZEPSandboxFace{*interface.iid, extension, interface.face(extension)});
    }
  }
  return faces;
}

// Why the object `wanted.create` made cannot be the extension: its class is
// not the base the extension names, nor an interface the extension answers for, nor
// derived from them, so the faces would call its operations in the wrong
// places. Empty when it can be.
std::string ClassRefusal(ExtensionSpec const& wanted, ZEPBaseUnknown const* made) {
  auto refusal = [&](std::string const& expected, char const* which) {
    return "the extension \"" + wanted.name + "\" is made as a " + ZEPSandboxClasses::ClassOf(made) +
           ", which is not a " + expected + " (" + which + ")";
  };
  if (!wanted.base.empty() && !ZEPSandboxClasses::DerivesFrom(made, wanted.base)) {
    return refusal(wanted.base, "its base");
  }
  for (ExtensionInterface const& interface : wanted.interfaces) {
    char const* name = interface.iid != nullptr ? ZEPInterfaceName(*interface.iid) : nullptr;
    if (name != nullptr && !ZEPSandboxClasses::DerivesFrom(made, name)) {
      return refusal(name, "an interface it answers for");
    }
  }
  return std::string();
}

}  // namespace

HRESULT DefineLateType(std::string const& lateType, std::vector<AttributeDeclaration> const& attributes,
                       std::string const& modeler) {
  if (ZEPSandboxControl::Refused("ZEPSandbox::DefineLateType()", __builtin_return_address(0))) return E_ACCESSDENIED;
  return ZEPSandboxDeclareLateType(lateType, attributes, modeler);
}

ZEPBaseUnknown_var CreateComponent(std::string const& lateType, std::vector<ExtensionSpec> const& extensions,
                                   ComponentOptions const& options) {
  if (ZEPSandboxControl::Refused("ZEPSandbox::CreateComponent()", __builtin_return_address(0)))
    return ZEPBaseUnknown_var();
  std::string refusal;
  return CreateComponent(lateType, extensions, options, refusal);
}

ZEPBaseUnknown_var CreateComponent(std::string const& lateType, std::vector<ExtensionSpec> const& extensions,
                                   ComponentOptions const& options, std::string& oRefusal) {
  if (ZEPSandboxControl::Refused("ZEPSandbox::CreateComponent()", __builtin_return_address(0))) {
    oRefusal = "refused: a control call while a step runs";
    return ZEPBaseUnknown_var();
  }
  oRefusal.clear();
  std::shared_ptr<ZEPSandboxLateType const> type = ZEPSandboxFindLateType(lateType);
  if (type == nullptr) {
    oRefusal = "the late type \"" + lateType + "\" is not declared";
    return ZEPBaseUnknown_var();
  }
  ZEPSandboxComponent& component = ZEPSandboxObjects::CreateComponent(lateType, type->modeler);
  component.nullIsA = options.nullIsA;
  component.nullGetImpl = options.nullGetImpl;
  ZEPPLMClientCoreEntityData* data = ZEPSandboxNewEntityData(std::move(type), component);
  // The component's hold, given back when the component itself goes: its
  // managers and members may outlive it and then answer E_FAIL.
  component.clientCoreData = std::shared_ptr<void>(data, [](void* held) {
    auto* entity = static_cast<ZEPPLMClientCoreEntityData*>(held);
    {
      std::lock_guard<std::mutex> lock(entity->mutex);
      entity->component = nullptr;
    }
    ZEPSandboxReleaseEntity(entity);
  });

  ZEPSandboxAttachEntityMembers(component, data, options.specializedEntity, options.baseEntity);
  if (options.knowledgeInstance) {
    if (ZEPBaseUnknown* instance = ZEPSandboxCreateKnowledgeInstance(component)) {
      auto* face = dynamic_cast<ZEPIInstance*>(instance);
      std::vector<ZEPSandboxFace> faces;
      if (face != nullptr) faces.push_back(ZEPSandboxFace{IID_ZEPIInstance, instance, face});
      ZEPSandboxObjects::Attach(component, instance, "ZEPIInstance", std::move(faces));
    }
  }
  for (ExtensionSpec const& wanted : extensions) {
    ZEPBaseUnknown* extension = nullptr;
    {
      ZEPSandboxObjects::MakingExtension making(component.label + "/" + wanted.name);
      extension = wanted.create ? wanted.create() : nullptr;
    }
    if (extension == nullptr) {
      oRefusal = "the extension \"" + wanted.name + "\" was not made: its create function answered null";
    } else {
      oRefusal = ClassRefusal(wanted, extension);
    }
    if (!oRefusal.empty()) {
      // No half-made component: without one of its extensions it is none.
      if (extension != nullptr) ZEPBaseUnknownAccess::ReleaseReference(extension);
      ZEPSandboxObjects::DestroyComponent(component);
      return ZEPBaseUnknown_var();
    }
    ZEPSandboxObjects::Attach(component, extension, wanted.name, FacesOf(wanted, extension));
  }
  return ZEPBaseUnknown_var(component.implementation);
}

HRESULT WriteAttribute(ZEPBaseUnknown const* anyMember, std::string const& name,
                       std::vector<AttributeScalar> const& values) {
  if (ZEPSandboxControl::Refused("ZEPSandbox::WriteAttribute()", __builtin_return_address(0))) return E_ACCESSDENIED;
  ZEPPLMClientCoreEntityData* data = ZEPSandboxEntityDataOfMember(anyMember);
  if (data == nullptr) return E_INVALIDARG;
  int index = data->type->Find(name);
  if (index < 0) return E_INVALIDARG;
  AttributeDeclaration const& declaration = data->type->attributes[static_cast<std::size_t>(index)];
  if (!declaration.multiValued && values.size() != 1) return E_INVALIDARG;
  for (AttributeScalar const& value : values) {
    if (!OfKind(value, declaration.kind)) return E_INVALIDARG;
  }
  // Built aside and swapped in, so a failed allocation leaves the old values.
  ZEPSandboxAttributeValues replacement;
  try {
    if (declaration.multiValued) {
      for (AttributeScalar const& value : values) replacement.multi.Insert(replacement.multi.Size(), value);
    } else {
      replacement.single = values.front();
      replacement.set = true;
    }
  } catch (std::bad_alloc const&) {
    return E_OUTOFMEMORY;
  }
  std::lock_guard<std::mutex> lock(data->mutex);
  std::swap(data->values[static_cast<std::size_t>(index)], replacement);
  return S_OK;
}

// No value at all means the member has no entity data or the type has no such attribute; an empty
// vector means the attribute exists but holds nothing.
std::optional<std::vector<AttributeScalar>> ReadAttribute(ZEPBaseUnknown const* anyMember, std::string const& name) {
  ZEPPLMClientCoreEntityData* data = ZEPSandboxEntityDataOfMember(anyMember);
  if (data == nullptr) return std::nullopt;
  int index = data->type->Find(name);
  if (index < 0) return std::nullopt;
  std::lock_guard<std::mutex> lock(data->mutex);
  return ValuesOf(data->values[static_cast<std::size_t>(index)],
                  data->type->attributes[static_cast<std::size_t>(index)].multiValued);
}

std::vector<std::pair<std::string, std::vector<AttributeScalar>>> ReadAttributes(ZEPBaseUnknown const* anyMember) {
  std::vector<std::pair<std::string, std::vector<AttributeScalar>>> attributes;
  ZEPPLMClientCoreEntityData* data = ZEPSandboxEntityDataOfMember(anyMember);
  if (data == nullptr) return attributes;
  // One lock spans the whole loop, so the values returned all belong to the same moment.
  std::lock_guard<std::mutex> lock(data->mutex);
  for (std::size_t i = 0; i < data->type->attributes.size(); ++i) {
    AttributeDeclaration const& declaration = data->type->attributes[i];
    // Values and declarations share their index. An attribute that is not set is still listed,
    // with an empty vector.
    attributes.emplace_back(declaration.name, ValuesOf(data->values[i], declaration.multiValued));
  }
  return attributes;
}

// An empty string is returned both for a member without entity data and for an entity whose
// discipline is empty.
std::string DisciplineOf(ZEPBaseUnknown const* anyMember) {
  ZEPPLMClientCoreEntityData* data = ZEPSandboxEntityDataOfMember(anyMember);
  if (data == nullptr) return std::string();
  std::lock_guard<std::mutex> lock(data->mutex);
  return data->discipline;
}

}  // namespace ZEPSandbox
