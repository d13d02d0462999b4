// A scenario's types, services, host choices, data model and objects.

#include "ZEPScenarioReading.h"

#include <climits>
#include <map>

namespace ZEPCli {

namespace {

// One key for a name within its owner's: no name holds a NUL.
std::string Owned(std::string const& owner, std::string const& name) {
  // The NUL marks where the owner ends, so owner "ab" with name "c" and owner "a" with name "bc"
  // get different keys. Joined without it, both would be "abc" and one would count as a duplicate
  // of the other.
  std::string key = owner;
  key += '\0';
  return key + name;
}

}  // namespace

Scenario ScenarioReading::Read() {
  Node root = _source.Root();
  Fields(root, "the scenario",
         {"description", "knowledgeTypes", "disciplineTypes", "productTypes", "services", "host", "lateTypes",
          "objects", "values", "faults", "steps", "expect", "$schema"});
  _scenario.path = _source.Path();
  // The schema an editor checks the file against; the run does not use it.
  if (auto node = Optional(root, "$schema")) Text(*node, "\"$schema\"");
  if (auto node = Optional(root, "description")) _scenario.description = Text(*node, "\"description\"");
  if (auto node = Optional(root, "knowledgeTypes")) ReadKnowledgeTypes(*node);
  if (auto node = Optional(root, "disciplineTypes")) ReadDisciplineTypes(*node);
  if (auto node = Optional(root, "productTypes")) ReadProductTypes(*node);
  if (auto node = Optional(root, "services")) ReadServices(*node);
  if (auto node = Optional(root, "host")) ReadHostChoices(*node);
  if (auto node = Optional(root, "lateTypes")) ReadLateTypes(*node);
  if (auto node = Optional(root, "objects")) ReadObjects(*node);
  if (auto node = Optional(root, "values")) ReadValues(*node);
  if (auto node = Optional(root, "faults")) _scenario.faults = ReadFaults(*node);
  if (auto node = Optional(root, "steps")) ReadSteps(*node);
  if (auto node = Optional(root, "expect")) ReadExpectations(*node);
  return std::move(_scenario);
}

// The parent goes into the declaration's `other` and stays empty when left out. The list keeps the
// document's order, which is the order in which the setup later defines the types one by one.
void ScenarioReading::ReadKnowledgeTypes(Node const& node) {
  for (Node const& item : Items(node, "\"knowledgeTypes\"")) {
    Fields(item, "a knowledge type", {"name", "parent"});
    TypeDeclaration type{Name(Required(item, "name", "a knowledge type"), "a knowledge type's \"name\""), "",
                         _source.ValueAt(item)};
    if (auto parent = Optional(item, "parent")) type.other = Text(*parent, "a knowledge type's \"parent\"");
    _scenario.knowledgeTypes.push_back(type);
  }
}

void ScenarioReading::ReadDisciplineTypes(Node const& node) {
  for (Node const& item : Items(node, "\"disciplineTypes\"")) {
    Fields(item, "a discipline type", {"text", "type"});
    // The "type" goes into `name` and the "text" into `other`. The setup hands them to the sandbox
    // the other way round, text first, so a change to the order here must be matched there.
    _scenario.disciplineTypes.push_back(TypeDeclaration{
        Name(Required(item, "type", "a discipline type"), "a discipline type's \"type\""),
        Name(Required(item, "text", "a discipline type"), "a discipline type's \"text\""), _source.ValueAt(item)});
  }
}

// An item is a plain string rather than an object, so there are no fields to check and the
// position kept is that of the string itself.
void ScenarioReading::ReadProductTypes(Node const& node) {
  for (Node const& item : Items(node, "\"productTypes\"")) {
    _scenario.productTypes.push_back(TypeDeclaration{Name(item, "a product type"), "", _source.ValueAt(item)});
  }
}

// A flag that is left out keeps the value that Scenario starts with.
void ScenarioReading::ReadServices(Node const& node) {
  Fields(node, "\"services\"", {"parmDictionary", "typeDictionary"});
  if (auto flag = Optional(node, "parmDictionary")) _scenario.parmDictionary = Flag(*flag, "\"parmDictionary\"");
  if (auto flag = Optional(node, "typeDictionary")) _scenario.typeDictionary = Flag(*flag, "\"typeDictionary\"");
}

void ScenarioReading::ReadHostChoices(Node const& node) {
  Fields(node, "\"host\"", {"replaceSubString", "convertToNum", "notifyDuringWrite"});
  using Choices = ZEPSandbox::HostChoices;
  if (auto choice = Optional(node, "replaceSubString")) {
    std::string const text = Text(*choice, "\"replaceSubString\"");
    if (text == "first") {
      _scenario.host.replaceSubString = Choices::Replacement::FirstOccurrence;
    } else if (text != "every") {
      Fail(_source.ValueAt(*choice), "\"replaceSubString\" is \"every\" or \"first\", not " + Quoted(text));
    }
  }
  if (auto choice = Optional(node, "convertToNum")) {
    std::string const text = Text(*choice, "\"convertToNum\"");
    if (text == "leadingNumber") {
      _scenario.host.convertToNum = Choices::NumberText::LeadingNumber;
    } else if (text != "whole") {
      Fail(_source.ValueAt(*choice), "\"convertToNum\" is \"whole\" or \"leadingNumber\", not " + Quoted(text));
    }
  }
  if (auto flag = Optional(node, "notifyDuringWrite")) {
    _scenario.host.notifyDuringWrite = Flag(*flag, "\"notifyDuringWrite\"");
  }
}

// Each type is built in a local and appended only when it is complete. Its place is entered in the
// index before that, which is harmless on failure because Fail throws and ends the whole reading.
void ScenarioReading::ReadLateTypes(Node const& node) {
  for (Node const& item : Items(node, "\"lateTypes\"")) {
    Fields(item, "a late type", {"name", "modeler", "attributes"});
    LateTypeSpec type;
    type.at = _source.ValueAt(item);
    Node name = Required(item, "name", "a late type");
    type.name = Name(name, "a late type's \"name\"");
    // The size before the append is the place the type will get: with two types already read, the
    // third is entered as 2. An emplace on a known name inserts nothing and returns false, which
    // is how a duplicate is found.
    if (!_lateTypeIndex.emplace(type.name, _scenario.lateTypes.size()).second) {
      Fail(_source.ValueAt(name), "the late type " + Quoted(type.name) + " is declared twice");
    }
    type.modeler = "PRODUCT";
    if (auto modeler = Optional(item, "modeler")) type.modeler = Name(*modeler, "a late type's \"modeler\"");
    if (auto attributes = Optional(item, "attributes")) {
      for (Node const& attribute : Items(*attributes, "a late type's \"attributes\"")) {
        // The type is passed half built: its name must already be set, as it is part of the
        // attribute's key, and its attribute count gives the new attribute's place. Exactly one
        // append must therefore follow each call.
        type.attributes.push_back(ReadAttributeDeclaration(attribute, type));
      }
    }
    _scenario.lateTypes.push_back(std::move(type));
  }
}

ZEPSandbox::AttributeDeclaration ScenarioReading::ReadAttributeDeclaration(Node const& node, LateTypeSpec const& type) {
  Fields(node, "an attribute", {"name", "kind", "multi"});
  Node nameNode = Required(node, "name", "an attribute");
  std::string name = Name(nameNode, "an attribute's \"name\"");
  // The key includes the late type's name, so two late types may each declare an attribute of the
  // same name, while one type may not declare it twice.
  if (!_attributeIndex.emplace(Owned(type.name, name), type.attributes.size()).second) {
    Fail(_source.ValueAt(nameNode), "the late type " + Quoted(type.name) + " declares " + Quoted(name) + " twice");
  }
  Node kindNode = Required(node, "kind", "an attribute");
  std::string kind = Text(kindNode, "an attribute's \"kind\"");
  // Built once, on the first call. The match is exact, so "Integer" with a capital is refused. A
  // kind added here also needs a case in Scalar and a word in the message below.
  static std::map<std::string, ZEPSandbox::AttributeKind> const kinds = {
      {"boolean", ZEPSandbox::AttributeKind::Boolean}, {"integer", ZEPSandbox::AttributeKind::Integer},
      {"real", ZEPSandbox::AttributeKind::Real},       {"string", ZEPSandbox::AttributeKind::String},
      {"date", ZEPSandbox::AttributeKind::Date},
  };
  auto found = kinds.find(kind);
  if (found == kinds.end()) {
    Fail(_source.ValueAt(kindNode),
         "an attribute's \"kind\" is boolean, integer, real, string or date, not " + Quoted(kind));
  }
  bool multi = false;
  if (auto flag = Optional(node, "multi")) multi = Flag(*flag, "an attribute's \"multi\"");
  return ZEPSandbox::AttributeDeclaration{name, found->second, multi};
}

// The bounds check matters while a type is being read: its name is already in the index but its
// spec is not yet in the list, so the answer is null. The pointer leads into the list and holds
// only until the list grows.
LateTypeSpec const* ScenarioReading::FindLateType(std::string const& name) const {
  auto found = _lateTypeIndex.find(name);
  return found != _lateTypeIndex.end() && found->second < _scenario.lateTypes.size()
             ? &_scenario.lateTypes[found->second]
             : nullptr;
}

// An object still being read is likewise not found, since it is appended last.
ObjectSpec const* ScenarioReading::FindObject(std::string const& name) const {
  auto found = _objectIndex.find(name);
  return found != _objectIndex.end() && found->second < _scenario.objects.size() ? &_scenario.objects[found->second]
                                                                                 : nullptr;
}

// Looks for the name an extension goes by in its object, which is its class name when none was
// given.
bool ScenarioReading::HasExtension(ObjectSpec const& object, std::string const& name) const {
  return _extensionIndex.count(Owned(object.name, name)) != 0;
}

void ScenarioReading::ReadObjects(Node const& node) {
  for (Node const& item : Items(node, "\"objects\"")) {
    Fields(item, "an object", {"name", "lateType", "extensions", "faces", "brokenPromises", "attributes"});
    ObjectSpec object;
    object.at = _source.ValueAt(item);
    Node name = Required(item, "name", "an object");
    object.name = Name(name, "an object's \"name\"");
    if (!_objectIndex.emplace(object.name, _scenario.objects.size()).second) {
      Fail(_source.ValueAt(name), "the object " + Quoted(object.name) + " is declared twice");
    }
    Node lateTypeNode = Required(item, "lateType", "an object");
    object.lateType = Name(lateTypeNode, "an object's \"lateType\"");
    LateTypeSpec const* lateType = FindLateType(object.lateType);
    if (lateType == nullptr) {
      Fail(_source.ValueAt(lateTypeNode),
           "unknown late type " + Quoted(object.lateType) + " (declare it under \"lateTypes\")");
    }
    if (auto extensions = Optional(item, "extensions")) {
      for (Node const& extension : Items(*extensions, "an object's \"extensions\"")) {
        object.extensions.push_back(ReadExtensionUse(extension, object));
      }
    }
    if (auto faces = Optional(item, "faces")) ReadFaces(*faces, object.faces);
    if (auto promises = Optional(item, "brokenPromises")) ReadBrokenPromises(*promises, object.faces);
    if (auto attributes = Optional(item, "attributes")) {
      Expect(*attributes, attributes->value->is_object(), "an object's \"attributes\"", "an object");
      for (auto const& member : attributes->value->items()) {
        object.attributes.push_back(ReadInitialAttribute(Node{&member.value()}, member.key(), *lateType));
      }
    }
    _scenario.objects.push_back(std::move(object));
  }
}

ExtensionUse ScenarioReading::ReadExtensionUse(Node const& node, ObjectSpec const& object) {
  ExtensionUse use;
  use.at = _source.ValueAt(node);
  // The short form is just the class name. The long form is needed to give a name of its own or a
  // refusal code.
  if (node->is_string()) {
    use.className = Name(node, "an extension");
  } else {
    Fields(node, "an extension", {"class", "name", "refusal"});
    use.className = Name(Required(node, "class", "an extension"), "an extension's \"class\"");
    if (auto name = Optional(node, "name")) use.name = Name(*name, "an extension's \"name\"");
    if (auto refusal = Optional(node, "refusal")) use.refusal = Code(*refusal, "an extension's \"refusal\"");
  }
  // This must precede the uniqueness check: two plain uses of one class in an object then collide
  // on the class name, and the message asks for a name to tell them apart.
  if (use.name.empty()) use.name = use.className;
  if (!_extensionIndex.emplace(Owned(object.name, use.name), object.extensions.size()).second) {
    Fail(use.at, "the object " + Quoted(object.name) + " has two extensions named " + Quoted(use.name) +
                     " (give one a \"name\")");
  }
  return use;
}

void ScenarioReading::ReadFaces(Node const& node, ZEPSandbox::ComponentOptions& faces) const {
  Fields(node, "\"faces\"", {"specializedEntity", "baseEntity", "knowledgeInstance"});
  if (auto flag = Optional(node, "specializedEntity")) faces.specializedEntity = Flag(*flag, "\"specializedEntity\"");
  if (auto flag = Optional(node, "baseEntity")) faces.baseEntity = Flag(*flag, "\"baseEntity\"");
  if (auto flag = Optional(node, "knowledgeInstance")) faces.knowledgeInstance = Flag(*flag, "\"knowledgeInstance\"");
}

void ScenarioReading::ReadBrokenPromises(Node const& node, ZEPSandbox::ComponentOptions& faces) const {
  Fields(node, "\"brokenPromises\"", {"nullIsA", "nullGetImpl"});
  if (auto flag = Optional(node, "nullIsA")) faces.nullIsA = Flag(*flag, "\"nullIsA\"");
  if (auto flag = Optional(node, "nullGetImpl")) faces.nullGetImpl = Flag(*flag, "\"nullGetImpl\"");
}

bool ScenarioReading::Declares(LateTypeSpec const& type, std::string const& name) const {
  return _attributeIndex.count(Owned(type.name, name)) != 0;
}

// Returns a reference into the type's own attributes, so it lives no longer than they do. Fail
// never returns, hence no return statement after it.
ZEPSandbox::AttributeDeclaration const& ScenarioReading::DeclaredAttribute(Node const& node, std::string const& name,
                                                                           LateTypeSpec const& type) const {
  auto found = _attributeIndex.find(Owned(type.name, name));
  if (found != _attributeIndex.end()) return type.attributes[found->second];
  // The complaint points at the key, since the name is at fault and not the value.
  Fail(_source.KeyAt(node), "the late type " + Quoted(type.name) + " declares no attribute " + Quoted(name));
}

// The result is a list of scalars in both cases. A multi-valued attribute written as [1, 2] gives
// two, and a single-valued one written as 5 gives a list of one.
InitialAttribute ScenarioReading::ReadInitialAttribute(Node const& node, std::string const& name,
                                                       LateTypeSpec const& type) const {
  ZEPSandbox::AttributeDeclaration const& declared = DeclaredAttribute(node, name, type);
  InitialAttribute attribute{name, {}, _source.ValueAt(node)};
  std::string what = Quoted(name);
  if (declared.multiValued) {
    for (Node const& item : Items(node, what + " (multi-valued)")) {
      attribute.values.push_back(Scalar(item, declared.kind, what + "'s values"));
    }
  } else {
    attribute.values.push_back(Scalar(node, declared.kind, what));
  }
  return attribute;
}

// The declared kind, not the JSON type, decides which C++ type the scalar is held as. The casts
// therefore matter: a boolean goes in as an unsigned char, so it stays distinct from an integer's
// int.
ZEPSandbox::AttributeScalar ScenarioReading::Scalar(Node const& node, ZEPSandbox::AttributeKind kind,
                                                    std::string const& what) const {
  switch (kind) {
    case ZEPSandbox::AttributeKind::Boolean:
      return static_cast<unsigned char>(Flag(node, what + " (boolean)") ? 1 : 0);
    case ZEPSandbox::AttributeKind::Integer:
      // The limits passed to Integer make the narrowing lossless: with a 32-bit int, 2147483647 is
      // taken and 2147483648 is refused.
      return static_cast<int>(Integer(node, what + " (integer)", INT_MIN, INT_MAX));
    case ZEPSandbox::AttributeKind::Real:
      return Number(node, what + " (real)");
    case ZEPSandbox::AttributeKind::String:
      return Text(node, what + " (string)");
    case ZEPSandbox::AttributeKind::Date:
      // Any 64-bit count of seconds passes here. Whether it falls within the host's calendar is
      // checked during the setup, by CheckDate.
      return ZEPSandbox::DateValue{Integer(node, what + " (date, in seconds since 1970)", LLONG_MIN, LLONG_MAX)};
  }
  // Reached only by a kind that is none of the enumerators above.
  return 0;
}

}  // namespace ZEPCli
