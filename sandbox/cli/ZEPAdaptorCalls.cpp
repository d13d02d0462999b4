// The calls of the application properties, the instance extension adapter,
// the action notifications, the base-entity service and the sandbox itself.

#include "ZEPIPLMClientCoreEntity.h"
#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPKweInstanceExtensionAdapter.h"
#include "ZEPPLMClientCoreInformSEOnActionAdaptor.h"
#include "ZEPPrdPsiPLMPropertiesForApplicationAdaptor.h"
#include "ZEPStepRunner.h"

namespace ZEPCli {

namespace {

using json = nlohmann::json;

// The mangled name of ZEPPsiPCCServices::GetBaseEntity, as the loader finds it.
char const kGetBaseEntitySymbol[] =
    "_ZN17ZEPPsiPCCServices13GetBaseEntityERK6ZEPVarI14ZEPBaseUnknownERP23ZEPIPLMClientCoreEntity";
using GetBaseEntityFunction = HRESULT(ZEPBaseUnknown_var const&, ZEPIPLMClientCoreEntity*&);

// A knowledge type by its name: its sandbox label without "Type:", read
// without calling the type, so the reading is no host call of the step.
std::string TypeName(ZEPIType const* type, LabelNames const& labels) {
  std::string label = labels.Translate(ZEPSandbox::LabelOf(type));
  return label.compare(0, 5, "Type:") == 0 ? label.substr(5) : label;
}

ZEPUnicodeString Unicode(std::string const& text) {
  return ZEPUnicodeString(text.c_str());
}

// The object's specialized entity as the host hands it to a notification,
// not counted; null for a null argument.
ZEPIPLMClientCoreSpecializedEntity const* SpecializedEntity(PreparedObject const* object) {
  if (object == nullptr) return nullptr;
  return static_cast<ZEPIPLMClientCoreSpecializedEntity const*>(
      ZEPSandbox::FindExtension(object->component, "ZEPIPLMClientCoreSpecializedEntity"));
}

}  // namespace

bool RunPropertiesCall(StepContext& c) {
  ZEPBaseUnknown* extension = c.Extension();
  if (extension == nullptr) return false;
  auto& target = *static_cast<ZEPPrdPsiPLMPropertiesForApplicationAdaptor*>(extension);
  std::string const& name = c.CallName();
  if (name == "SetNatureValue") {
    ZEPIValue* value = c.Value("value");
    c.Invoke([&] { return target.SetNatureValue(value); });
  } else if (name == "SetDisciplineValue") {
    ZEPIValue* value = c.Value("value");
    c.Invoke([&] { return target.SetDisciplineValue(value); });
  } else if (name == "SetUsageValue") {
    ZEPIValue* value = c.Value("value");
    c.Invoke([&] { return target.SetUsageValue(value); });
  } else if (name == "SetApplicativeParameters") {
    ZEPIValue* discipline = c.Value("discipline");
    ZEPIValue* usage = c.Value("usage");
    ZEPIValue* nature = c.Value("nature");
    c.Invoke([&] { return target.SetApplicativeParameters(discipline, usage, nature); });
  } else {
    return false;
  }
  return true;
}

bool RunInstanceExtensionCall(StepContext& c) {
  ZEPBaseUnknown* extension = c.Extension();
  if (extension == nullptr) return false;
  auto& target = *static_cast<ZEPKweInstanceExtensionAdapter*>(extension);
  std::string const& name = c.CallName();
  if (name == "ListSupportedTypes") {
    ZEPListValZEPIType_var types;
    c.Invoke([&] { return target.ListSupportedTypes(types); });
    json names = json::array();
    for (int position = 1; position <= types.Size(); ++position) {
      names.push_back(types[position] ? json(TypeName(types[position].Get(), c.Labels())) : json());
    }
    c.Out(names);
  } else if (name == "SetValue") {
    ZEPUnicodeString valueName = Unicode(c.Text("name"));
    // Held as the host holds a value it hands on: a reference of its own,
    // taken without a QueryInterface that a fault could catch.
    ZEPIValue* raw = c.Value("value");
    if (raw != nullptr) raw->AddRef();
    ZEPIValue_var value(raw, ZEPAdoptReference{});
    c.Invoke([&] { return target.SetValue(valueName, value); });
  } else if (name == "GetValue") {
    ZEPUnicodeString valueName = Unicode(c.Text("name"));
    ZEPIValue* found = nullptr;
    c.InvokeWithoutResult([&] { found = target.GetValue(valueName); });
    // Counted: the caller gives the reference back.
    ZEPIValue_var held(found, ZEPAdoptReference{});
    c.Out(found != nullptr ? json(c.Labels().Translate(ZEPSandbox::LabelOf(found))) : json());
  } else {
    return false;
  }
  return true;
}

bool RunActionsCall(StepContext& c) {
  ZEPBaseUnknown* extension = c.Extension();
  if (extension == nullptr) return false;
  auto& target = *static_cast<ZEPPLMClientCoreInformSEOnActionAdaptor*>(extension);
  std::string const& name = c.CallName();
  if (name == "BeforeDelete") {
    c.Invoke([&] { return target.BeforeDelete(); });
  } else if (name == "BeforeDeleteInContext" || name == "CheckBeforeDeleteInContext") {
    auto context = static_cast<short>(c.Integer("context"));
    bool check = name == "CheckBeforeDeleteInContext";
    c.Invoke(
        [&] { return check ? target.CheckBeforeDeleteInContext(context) : target.BeforeDeleteInContext(context); });
  } else if (name == "BeforeSynchronize" || name == "BeforeBreak") {
    bool synchronize = name == "BeforeSynchronize";
    ZEPUnicodeString text = Unicode(c.Text(synchronize ? "repository" : "link"));
    if (c.Has("mode")) {
      int mode = static_cast<int>(c.Integer("mode"));
      c.Invoke([&] { return synchronize ? target.BeforeSynchronize(text, mode) : target.BeforeBreak(text, mode); });
    } else {
      c.Invoke([&] { return synchronize ? target.BeforeSynchronize(text) : target.BeforeBreak(text); });
    }
  } else if (name == "AfterAttributeModification") {
    ZEPUnicodeString attribute = Unicode(c.Text("attribute"));
    c.Invoke([&] { return target.AfterAttributeModification(attribute); });
  } else if (name == "AfterDuplicate") {
    ZEPIPLMClientCoreSpecializedEntity const* original = SpecializedEntity(c.ObjectArgument("original"));
    c.Invoke([&] { return target.AfterDuplicate(original); });
  } else if (name == "AfterReplace") {
    ZEPIPLMClientCoreSpecializedEntity const* replaced = SpecializedEntity(c.ObjectArgument("replaced"));
    c.Invoke([&] { return target.AfterReplace(replaced); });
  } else if (name == "BeforeReplace") {
    c.Invoke([&] { return target.BeforeReplace(); });
  } else {
    return false;
  }
  return true;
}

bool RunServiceCall(StepContext& c) {
  std::string const& name = c.CallName();
  if (name == "GetBaseEntity") {
    auto* getBaseEntity = c.Library().Function<GetBaseEntityFunction>(kGetBaseEntitySymbol);
    if (getBaseEntity == nullptr) return false;
    PreparedObject const* object = c.ObjectArgument("object");
    ZEPBaseUnknown_var handle(object != nullptr ? object->component.Get() : nullptr);
    // A pointer that is not null on entry stands for a caller's mistake; it
    // points at nothing the service may use.
    static char preset;
    auto* presetEntity = reinterpret_cast<ZEPIPLMClientCoreEntity*>(&preset);
    ZEPIPLMClientCoreEntity* entity = c.Has("outNotNull") && c.Flag("outNotNull") ? presetEntity : nullptr;
    c.Invoke([&] { return getBaseEntity(handle, entity); });
    if (entity == presetEntity) {
      c.Out(json("as preset"));
    } else if (entity != nullptr) {
      c.Out(json(c.Labels().Translate(ZEPSandbox::LabelOf(entity))));
      // The client core hands the base entity out counted.
      entity->Release();
    } else {
      c.Out(json());
    }
  } else if (name == "SetServices") {
    if (c.Has("parmDictionary")) ZEPSandbox::SetParmDictionaryAvailable(c.Flag("parmDictionary"));
    if (c.Has("typeDictionary")) ZEPSandbox::SetTypeDictionaryAvailable(c.Flag("typeDictionary"));
  } else if (name == "ClearFaults") {
    ZEPSandbox::ClearFaults();
  } else {
    return false;
  }
  return true;
}

}  // namespace ZEPCli
