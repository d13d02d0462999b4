#include "ZEPCallCatalog.h"

namespace ZEPCli {

namespace {

using K = ArgumentKind;
using F = Family;

ArgumentSpec const kAttribute{"attribute", K::Text, true};
bool const kOut = true;

std::vector<CallSpec> const& Calls() {
  static std::vector<CallSpec> const calls = {
      {"SetStringSva", F::ModelAttributes, {kAttribute, {"value", K::Text, true}}},
      {"SetStringMva", F::ModelAttributes, {kAttribute, {"values", K::Texts, true}}},
      {"GetStringSva", F::ModelAttributes, {kAttribute}, kOut},
      {"GetStringMva", F::ModelAttributes, {kAttribute}, kOut},
      {"SetBooleanSva", F::ModelAttributes, {kAttribute, {"value", K::Boolean, true}}},
      {"SetBooleanMva", F::ModelAttributes, {kAttribute, {"values", K::Booleans, true}}},
      {"GetBooleanSva", F::ModelAttributes, {kAttribute}, kOut},
      {"GetBooleanMva", F::ModelAttributes, {kAttribute}, kOut},
      {"SetDoubleSva", F::ModelAttributes, {kAttribute, {"value", K::Real, true}}},
      {"SetDoubleMva", F::ModelAttributes, {kAttribute, {"values", K::Reals, true}}},
      {"GetDoubleSva", F::ModelAttributes, {kAttribute}, kOut},
      {"GetDoubleMva", F::ModelAttributes, {kAttribute}, kOut},
      {"SetIntegerSva", F::ModelAttributes, {kAttribute, {"value", K::Integer, true}}},
      {"SetIntegerMva", F::ModelAttributes, {kAttribute, {"values", K::Integers, true}}},
      {"GetIntegerSva", F::ModelAttributes, {kAttribute}, kOut},
      {"GetIntegerMva", F::ModelAttributes, {kAttribute}, kOut},
      {"SetBinary", F::ModelAttributes, {kAttribute, {"value", K::Bytes, true}}},
      {"GetBinary", F::ModelAttributes, {kAttribute}, kOut},
      {"SetDateSva", F::ModelAttributes, {kAttribute, {"value", K::Seconds, true}}},
      {"SetDateMva", F::ModelAttributes, {kAttribute, {"value", K::Seconds, true}, {"position", K::Integer, true}}},
      {"GetDateSva", F::ModelAttributes, {kAttribute}, kOut},
      {"GetDateMva", F::ModelAttributes, {kAttribute, {"position", K::Integer, true}}, kOut},
      {"InitialSetValue", F::ModelAttributes, {kAttribute, {"value", K::Value, true}}},
      {"SetNature", F::ModelAttributes, {{"text", K::Text, true}}},
      {"SetUsage", F::ModelAttributes, {{"text", K::Text, true}}},
      {"SetCustoDiscipline", F::ModelAttributes, {{"text", K::Text, true}}},
      {"SetDiscipline", F::ModelAttributes, {{"text", K::Text, true}}},
      {"GetisUptodateProperty", F::ModelAttributes, {}, kOut},
      {"SetTerminalProperty", F::ModelAttributes, {{"value", K::Boolean, true}}},
      {"GetTerminalProperty", F::ModelAttributes, {}, kOut},
      {"SetOnceInstanciableProperty", F::ModelAttributes, {{"value", K::Boolean, true}}},
      {"GetOnceInstanciableProperty", F::ModelAttributes, {}, kOut},

      {"SetNatureValue", F::Properties, {{"value", K::Value, true}}},
      {"SetDisciplineValue", F::Properties, {{"value", K::Value, true}}},
      {"SetUsageValue", F::Properties, {{"value", K::Value, true}}},
      {"SetApplicativeParameters",
       F::Properties,
       {{"discipline", K::Value, true}, {"usage", K::Value, true}, {"nature", K::Value, true}}},

      {"ListSupportedTypes", F::InstanceExtension, {}, kOut},
      {"SetValue", F::InstanceExtension, {{"name", K::Text, true}, {"value", K::Value, true}}},
      {"GetValue", F::InstanceExtension, {{"name", K::Text, true}}, kOut},

      {"BeforeDelete", F::Actions, {}},
      {"BeforeDeleteInContext", F::Actions, {{"context", K::Short, true}}},
      {"CheckBeforeDeleteInContext", F::Actions, {{"context", K::Short, true}}},
      {"BeforeSynchronize", F::Actions, {{"repository", K::Text, true}, {"mode", K::Integer, false}}},
      {"BeforeBreak", F::Actions, {{"link", K::Text, true}, {"mode", K::Integer, false}}},
      {"AfterAttributeModification", F::Actions, {{"attribute", K::Text, true}}},
      {"AfterDuplicate", F::Actions, {{"original", K::ObjectOrNull, true}}},
      {"AfterReplace", F::Actions, {{"replaced", K::ObjectOrNull, true}}},
      {"BeforeReplace", F::Actions, {}},

      {"GetBaseEntity", F::Service, {{"object", K::ObjectOrNull, true}, {"outNotNull", K::Boolean, false}}, kOut},

      {"SetServices", F::Sandbox, {{"parmDictionary", K::Boolean, false}, {"typeDictionary", K::Boolean, false}}},
      {"ClearFaults", F::Sandbox, {}},
  };
  return calls;
}

}  // namespace

// Compares the whole name with case, so "BeforeDelete" does not find "BeforeDeleteInContext". The
// first matching row wins, which means a second row of the same name would stay unreachable.
CallSpec const* FindCall(std::string const& name) {
  for (CallSpec const& call : Calls()) {
    if (name == call.name) return &call;
  }
  return nullptr;
}

// These strings are also the keys of the library class table in the extension catalog, so a
// renamed class has to change in both places. The switch has no default, which lets a compiler
// warn when a new family is left out.
char const* FamilyClass(Family family) {
  switch (family) {
    case Family::ModelAttributes:
      return "ZEPEPsiModelAttributesPsiAdaptor2";
    case Family::Properties:
      return "ZEPPrdPsiPLMPropertiesForApplicationAdaptor";
    case Family::InstanceExtension:
      return "ZEPPrdInstanceExtensionAdapter";
    case Family::Actions:
      return "ZEPPrdPLMClientCoreInformSEOnActionAdaptor";
    // Both families leave the switch for the null below: the service is a function found by its
    // symbol, and the sandbox calls go to free functions.
    case Family::Service:
    case Family::Sandbox:
      break;
  }
  return nullptr;
}

// Asks FamilyClass instead of listing the families again, so the two cannot disagree.
// GetBaseEntity gives false although it takes an object, because there the object is an argument
// and not the receiver.
bool CallsAnObject(Family family) {
  return FamilyClass(family) != nullptr;
}

}  // namespace ZEPCli
