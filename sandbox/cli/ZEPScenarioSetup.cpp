/*
 * Turns a scenario that has been read into live sandbox state that steps can run on. SetUpScenario
 * runs a Builder once, which resets the sandbox and then works in a fixed order: types, values,
 * date checks, objects, the extension each step calls, and last the two dictionary switches. Later
 * stages rely on what earlier ones left in the sandbox and in PreparedScenario. A refusal is
 * thrown as Refused and comes back as a ScenarioError, while an extension constructor that throws
 * only leaves its object out.
 */
#include "ZEPScenarioSetup.h"

#include "ZEPFatalSignals.h"
#include "ZEPTextForms.h"
#include "ZEPTime.h"

#include <memory>
#include <unordered_map>

namespace ZEPCli {

namespace {

// Carries the place and the words of a refusal out of any depth of Builder; SetUpScenario adds the
// file's path.
struct Refused {
  SourcePosition at;
  std::string message;
};

std::string Quoted(std::string const& text) {
  return QuotedText(text);
}

// Keeps pointers into the scenario and fills `prepared` without clearing it, so the scenario must
// outlive it and `prepared` must start empty: Make would take a value left under the same name for
// its own.
class Builder {
 public:
  Builder(Scenario const& scenario, ExtensionCatalog const& extensions, PreparedScenario& prepared)
      : _scenario(scenario), _extensions(extensions), _prepared(prepared) {
    for (auto const& [name, value] : _scenario.values) _named.emplace(name, &value);
    for (LateTypeSpec const& type : _scenario.lateTypes) _lateTypes.emplace(type.name, &type);
  }

  void Build() {
    _prepared.libraryModule = _extensions.LibraryModule();
    ZEPSandbox::Reset();
    ZEPSandbox::SetHostChoices(_scenario.host);
    // The report shows trace lines itself.
    ZEPSandbox::SetTraceEcho(false);
    // Only a step's own calls are ever read from the journal, and only when
    // shown or expected (see StepContext::Invoke); the ledger takes in every
    // object made, as the run's balance needs.
    ZEPSandbox::SetCallsJournaled(false);
    DeclareTypes();
    for (LateTypeSpec const& type : _scenario.lateTypes) {
      if (FAILED(ZEPSandbox::DefineLateType(type.name, type.attributes, type.modeler))) {
        throw Refused{type.at, "the sandbox refuses the late type " + Quoted(type.name)};
      }
    }
    // A value that names another is that value, under both names.
    for (auto const& [name, value] : _scenario.values) _prepared.values.emplace(name, Make(value));
    for (StepSpec const& step : _scenario.steps) {
      for (auto const& [field, argument] : step.arguments) {
        // Make stores the value under its name in `values`, where PreparedScenario::Value finds it
        // later, so the result is not needed here.
        if (auto const* value = std::get_if<ValueSpec>(&argument)) Make(*value);
        if (auto const* seconds = std::get_if<long long>(&argument)) {
          if (field == "value" &&
              (step.call->name == std::string("SetDateSva") || step.call->name == std::string("SetDateMva"))) {
            CheckDate(*seconds, step.at);
          }
        }
      }
    }
    // An initial date obeys the range a step's date does.
    for (ObjectSpec const& object : _scenario.objects) {
      // Done before CreateObject, so a date out of range is refused before any extension's
      // constructor has run.
      for (InitialAttribute const& attribute : object.attributes) {
        for (ZEPSandbox::AttributeScalar const& value : attribute.values) {
          if (auto const* date = std::get_if<ZEPSandbox::DateValue>(&value)) CheckDate(date->seconds, attribute.at);
        }
      }
    }
    for (ObjectSpec const& object : _scenario.objects) CreateObject(object);
    // One entry per step, empty ones included, so that a step's index is also its index in
    // stepExtensions.
    for (StepSpec const& step : _scenario.steps) _prepared.stepExtensions.push_back(ExtensionOf(step));
    ZEPSandbox::SetParmDictionaryAvailable(_scenario.parmDictionary);
    ZEPSandbox::SetTypeDictionaryAvailable(_scenario.typeDictionary);
  }

 private:
  void DeclareTypes() {
    for (TypeDeclaration const& type : _scenario.knowledgeTypes) {
      // Declared in the scenario's order, so a parent from this same list has to stand before its
      // children.
      if (FAILED(ZEPSandbox::DefineKnowledgeType(type.name, type.other))) {
        throw Refused{type.at, "the sandbox refuses the knowledge type " + Quoted(type.name) +
                                   ": the name is in use or the parent " + Quoted(type.other) + " is unknown"};
      }
    }
    for (TypeDeclaration const& type : _scenario.disciplineTypes) {
      if (FAILED(ZEPSandbox::DefineDisciplineType(type.other, type.name))) {
        throw Refused{type.at, "the sandbox refuses the discipline type " + Quoted(type.name)};
      }
    }
    for (TypeDeclaration const& type : _scenario.productTypes) {
      if (FAILED(ZEPSandbox::DefineProductType(type.name))) {
        throw Refused{type.at, "the sandbox refuses the product type " + Quoted(type.name) + ": the name is in use"};
      }
    }
  }

  static void CheckDate(long long seconds, SourcePosition at) {
    ZEPTime date;
    if (date.Settime_t(seconds) == 0) {
      throw Refused{at, std::to_string(seconds) + " seconds is outside the dates the host knows (years 1 to 9999)"};
    }
  }

  // Makes the value (and its items) once, under its name. A list's item
  // written in place is made with its list, once, and no step names it, so
  // it is held without its name.
  ZEPIValue_var Make(ValueSpec const& recipe, bool itemInPlace = false) {
    using Kind = ValueSpec::Kind;
    if (recipe.kind == Kind::Null) return ZEPIValue_var();
    if (recipe.kind == Kind::Reference) {
      ValueSpec const* named = Resolved(recipe.name);
      // A named value used as a list item comes through here without itemInPlace, so it is shared.
      // For a list of a reference to "w" and a literal 5, "w" is made once and kept in `values`,
      // while the 5 goes to `itemsInPlace`.
      return named != nullptr ? Make(*named) : ZEPIValue_var();
    }
    if (!itemInPlace) {
      // Lets values come in any order: a list that names a later value makes it first, and the
      // loop in Build then finds it here.
      auto made = _prepared.values.find(recipe.name);
      if (made != _prepared.values.end()) return made->second;
    }

    ZEPIValue_var value;
    std::string unknownType;
    switch (recipe.kind) {
      case Kind::Integer:
        value = ZEPSandbox::MakeInteger(recipe.integer);
        break;
      case Kind::Real:
        value = ZEPSandbox::MakeReal(recipe.real, recipe.type.empty() ? "Real" : recipe.type);
        unknownType = " of the real family";
        break;
      case Kind::String:
        value = ZEPSandbox::MakeString(recipe.text, recipe.type.empty() ? "String" : recipe.type);
        unknownType = " of the string family";
        break;
      case Kind::Boolean:
        value = ZEPSandbox::MakeBoolean(recipe.boolean ? 1 : 0);
        break;
      case Kind::Date:
        value = ZEPSandbox::MakeDate(recipe.text);
        break;
      case Kind::OfType:
        value = ZEPSandbox::MakeValueOfType(recipe.type, recipe.text);
        break;
      case Kind::WithoutParm:
        value = ZEPSandbox::MakeValueWithoutParm(recipe.text);
        break;
      case Kind::Untyped:
        value = ZEPSandbox::MakeUntypedValue(recipe.text);
        break;
      case Kind::List: {
        std::vector<ZEPIValue_var> items;
        items.reserve(recipe.items.size());
        for (ValueSpec const& item : recipe.items) items.push_back(Make(item, true));
        value = ZEPSandbox::MakeList(items, recipe.count);
        break;
      }
      case Kind::Null:
      case Kind::Reference:
        break;
    }
    // The type is named only when the recipe has one: a Real of an unknown type "Length" ends in:
    // no known type "Length" of the real family. Without a type, the message stops after the
    // value's name.
    if (!value) {
      throw Refused{recipe.at,
                    "the sandbox cannot make the value " + Quoted(recipe.name) +
                        (recipe.type.empty() ? std::string() : ": no known type " + Quoted(recipe.type) + unknownType)};
    }
    _prepared.labels.Add(ZEPSandbox::LabelOf(value), recipe.name);
    if (itemInPlace) {
      _prepared.itemsInPlace.push_back(value);
    } else {
      _prepared.values[recipe.name] = value;
    }
    return value;
  }

  // The value that a name stands for, through every name that names another
  // (the reading refused every cycle); each name on a chain is followed once.
  ValueSpec const* Resolved(std::string const& name) {
    // If a names b, b names c and c is an integer, all three are gathered here and then lead to c
    // in _resolved, so a later look at b ends at its first step. The cache is written only after
    // the loop, so a cycle would never end. An unknown name gives null and caches nothing.
    std::vector<std::string const*> passed;
    ValueSpec const* value = nullptr;
    for (std::string const* at = &name; value == nullptr;) {
      auto resolved = _resolved.find(*at);
      if (resolved != _resolved.end()) {
        value = resolved->second;
        break;
      }
      auto named = _named.find(*at);
      if (named == _named.end()) return nullptr;
      passed.push_back(at);
      if (named->second->kind == ValueSpec::Kind::Reference) {
        at = &named->second->name;
      } else {
        value = named->second;
      }
    }
    for (std::string const* through : passed) _resolved.emplace(*through, value);
    return value;
  }

  void CreateObject(ObjectSpec const& object) {
    std::vector<ZEPSandbox::ExtensionSpec> recipes;
    // What an extension's constructor threw, when one did: the sandbox sees
    // an extension that was not made and gives the component up whole.
    auto thrown = std::make_shared<std::optional<ModuleThrow>>();
    for (ExtensionUse const& use : object.extensions) {
      std::string error;
      std::optional<ExtensionMaker> maker = _extensions.Maker(use, error);
      if (!maker) throw Refused{use.at, error};
      // Noted before the component is made, so ExtensionOf can still resolve the steps of an
      // object that ends up in `unmade`.
      _families[object.name].emplace_back(use.name, maker->family);
      ExtensionOrigin origin = std::move(maker->origin);
      origin.extension = object.name + "/" + use.name;
      _prepared.origins[origin.extension] = origin;
      std::string running = "while the object " + Quoted(object.name) + " was made, in " + OriginText(origin);
      // The wrapper holds its own copies of the origin and the text, since the loop's locals are
      // gone when CreateComponent runs, and shares `thrown` with the object's other extensions.
      // The maker's function moves into `make` before the wrapper takes its place.
      maker->recipe.create = [make = std::move(maker->recipe.create), origin, running, thrown]() -> ZEPBaseUnknown* {
        NowRunning(running);
        try {
          return make();
        } catch (...) {
          if (!*thrown) *thrown = ModuleThrow{origin, CurrentException()};
          return nullptr;
        }
      };
      recipes.push_back(std::move(maker->recipe));
    }
    std::string refusal;
    ZEPBaseUnknown_var component = ZEPSandbox::CreateComponent(object.lateType, recipes, object.faces, refusal);
    NowRunning("while the scenario was set up");
    // Tested before the general refusal: a throwing constructor does not fail the set-up. The
    // object gets no entry in `objects`, and Build goes on with the next one.
    if (!component && *thrown) {
      _prepared.unmade.emplace(object.name, std::move(**thrown));
      return;
    }
    if (!component) {
      throw Refused{object.at, "the sandbox cannot make the object " + Quoted(object.name) +
                                   (refusal.empty() ? std::string() : ": " + refusal)};
    }
    for (ExtensionUse const& use : object.extensions) {
      if (ZEPSandbox::FindExtension(component, use.name) == nullptr) {
        throw Refused{use.at, "the extension " + Quoted(use.name) + " of " + Quoted(object.name) + " was not made"};
      }
    }
    _prepared.labels.Add(ZEPSandbox::LabelOf(component), object.name);
    for (InitialAttribute const& attribute : object.attributes) {
      if (FAILED(ZEPSandbox::WriteAttribute(component, attribute.name, attribute.values))) {
        throw Refused{attribute.at, "the sandbox refuses the initial value of " + Quoted(attribute.name)};
      }
    }
    auto lateType = _lateTypes.find(object.lateType);
    // The index is the size before the push, so these two statements must keep their order. The
    // entry points into the scenario, which must therefore outlive `prepared`.
    _prepared.objectIndex.emplace(object.name, _prepared.objects.size());
    _prepared.objects.push_back(
        PreparedObject{&object, lateType != _lateTypes.end() ? lateType->second : nullptr, component});
  }

  // Gives an empty name for a call that needs no object. A step that names no extension gets the
  // first one of the call's family: with A of another family and B of the right one, A is passed
  // over and B returned. A named extension must itself be of that family.
  std::string ExtensionOf(StepSpec const& step) const {
    if (!CallsAnObject(step.call->family)) return std::string();
    auto families = _families.find(step.object);
    if (families != _families.end()) {
      for (auto const& [name, family] : families->second) {
        if (step.extension.empty() ? family == step.call->family : name == step.extension) {
          if (family != step.call->family) break;
          return name;
        }
      }
    }
    std::string wanted = FamilyClass(step.call->family);
    if (!step.extension.empty()) {
      throw Refused{step.at, "the extension " + Quoted(step.extension) + " of " + Quoted(step.object) + " is no " +
                                 wanted + ", so it has no " + step.call->name};
    }
    throw Refused{step.at, "the object " + Quoted(step.object) + " has no extension that is a " + wanted +
                               " (or derives from it) to call " + step.call->name + " on"};
  }

  Scenario const& _scenario;
  ExtensionCatalog const& _extensions;
  PreparedScenario& _prepared;
  // By object name; each list keeps the scenario's order, which decides the extension an unnamed
  // call reaches.
  std::map<std::string, std::vector<std::pair<std::string, Family>>> _families;
  std::unordered_map<std::string, ValueSpec const*> _named;
  std::unordered_map<std::string, ValueSpec const*> _resolved;  // a name's value, once followed
  std::unordered_map<std::string, LateTypeSpec const*> _lateTypes;
};

}  // namespace

// Null for a name without a made object, such as one in `unmade`. The pointer leads into `objects`
// and holds only while that vector is not changed.
PreparedObject const* PreparedScenario::Object(std::string const& name) const {
  auto found = objectIndex.find(name);
  return found != objectIndex.end() && found->second < objects.size() ? &objects[found->second] : nullptr;
}

// A reference is found like any other value, since Build stores values under the names that refer
// to them too. A name not held also gives null, and `values` keeps its hold on what is returned.
ZEPIValue* PreparedScenario::Value(ValueSpec const& recipe) const {
  if (recipe.kind == ValueSpec::Kind::Null) return nullptr;
  auto found = values.find(recipe.name);
  return found != values.end() ? found->second.Get() : nullptr;
}

// Catches only Refused; other exceptions pass through. On false, the sandbox and `prepared` keep
// what was built before the refusal; `error` is written only then.
bool SetUpScenario(Scenario const& scenario, ExtensionCatalog const& extensions, PreparedScenario& prepared,
                   ScenarioError& error) {
  try {
    Builder(scenario, extensions, prepared).Build();
    return true;
  } catch (Refused const& refused) {
    error = ScenarioError{scenario.path, refused.at, refused.message};
    return false;
  }
}

}  // namespace ZEPCli
