// Reads a scenario document into a Scenario, checking its shape and names as
// it goes. Every complaint points at the value or member name it is about.

#include "ZEPResultCodes.h"
#include "ZEPScenario.h"

#include <climits>
#include <functional>
#include <set>

namespace ZEPCli {

namespace {

using json = nlohmann::json;

// The first fault found; ReadScenario turns it into its result.
struct Rejected {
  ScenarioError error;
};

std::string TypeName(json const& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "true or false";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      return "an integer";
    case json::value_t::number_float:
      return "a number";
    case json::value_t::string:
      return "a string";
    case json::value_t::array:
      return "an array";
    case json::value_t::object:
      return "an object";
    default:
      return "a value";
  }
}

std::string Quoted(std::string const& text) {
  return "\"" + text + "\"";
}

class Reader {
 public:
  explicit Reader(ScenarioSource const& source) : _source(source) {}

  Scenario Read() {
    Node root = _source.Root();
    Fields(root, "the scenario",
           {"description", "knowledgeTypes", "disciplineTypes", "productTypes", "services", "lateTypes", "objects",
            "values", "faults", "steps", "expect"});
    _scenario.path = _source.Path();
    if (auto node = Optional(root, "description")) _scenario.description = Text(*node, "\"description\"");
    if (auto node = Optional(root, "knowledgeTypes")) ReadKnowledgeTypes(*node);
    if (auto node = Optional(root, "disciplineTypes")) ReadDisciplineTypes(*node);
    if (auto node = Optional(root, "productTypes")) ReadProductTypes(*node);
    if (auto node = Optional(root, "services")) ReadServices(*node);
    if (auto node = Optional(root, "lateTypes")) ReadLateTypes(*node);
    if (auto node = Optional(root, "objects")) ReadObjects(*node);
    if (auto node = Optional(root, "values")) ReadValues(*node);
    if (auto node = Optional(root, "faults")) _scenario.faults = ReadFaults(*node);
    if (auto node = Optional(root, "steps")) ReadSteps(*node);
    if (auto node = Optional(root, "expect")) ReadExpectations(*node);
    return std::move(_scenario);
  }

 private:
  // ------------------------------------------------------------ shapes

  [[noreturn]] void Fail(SourcePosition at, std::string message) const {
    throw Rejected{_source.ErrorAt(at, std::move(message))};
  }

  void Expect(Node const& node, bool holds, std::string const& what, std::string const& expected) const {
    if (!holds) Fail(_source.ValueAt(node), what + " must be " + expected + ", not " + TypeName(*node));
  }

  void Fields(Node const& node, std::string const& what, std::vector<std::string> const& known) const {
    Expect(node, node->is_object(), what, "an object");
    for (auto const& member : node->items()) {
      bool isKnown = false;
      for (std::string const& field : known) isKnown = isKnown || field == member.key();
      if (isKnown) continue;
      std::string list;
      for (std::string const& field : known) list += (list.empty() ? "" : ", ") + field;
      Fail(_source.KeyAt(node.Member(member.key())),
           "unknown field " + Quoted(member.key()) + " in " + what + (list.empty() ? "" : " (known: " + list + ")"));
    }
  }

  static std::optional<Node> Optional(Node const& node, std::string const& key) {
    if (!node->contains(key)) return std::nullopt;
    return node.Member(key);
  }

  Node Required(Node const& node, std::string const& key, std::string const& what) const {
    if (!node->contains(key)) Fail(_source.ValueAt(node), what + " needs the field " + Quoted(key));
    return node.Member(key);
  }

  std::vector<Node> Items(Node const& node, std::string const& what) const {
    Expect(node, node->is_array(), what, "an array");
    std::vector<Node> items;
    for (std::size_t index = 0; index < node->size(); ++index) items.push_back(node.Item(index));
    return items;
  }

  std::string Text(Node const& node, std::string const& what) const {
    Expect(node, node->is_string(), what, "a string");
    return node->get<std::string>();
  }

  std::string Name(Node const& node, std::string const& what) const {
    std::string text = Text(node, what);
    if (text.empty()) Fail(_source.ValueAt(node), what + " must not be empty");
    return text;
  }

  bool Flag(Node const& node, std::string const& what) const {
    Expect(node, node->is_boolean(), what, "true or false");
    return node->get<bool>();
  }

  long long Integer(Node const& node, std::string const& what, long long low, long long high) const {
    Expect(node, node->is_number_integer(), what, "an integer");
    if (node->is_number_unsigned() && node->get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX)) {
      Fail(_source.ValueAt(node), what + " is out of range");
    }
    long long value = node->get<long long>();
    if (value < low || value > high) {
      Fail(_source.ValueAt(node),
           what + " must be from " + std::to_string(low) + " to " + std::to_string(high) + ", not " + node->dump());
    }
    return value;
  }

  double Number(Node const& node, std::string const& what) const {
    Expect(node, node->is_number(), what, "a number");
    return node->get<double>();
  }

  HRESULT Code(Node const& node, std::string const& what) const {
    std::string text = Text(node, what);
    std::optional<HRESULT> code = ParseResultCode(text);
    if (!code) {
      Fail(_source.ValueAt(node),
           what + " must be a result code such as \"0x80070057\" or \"E_INVALIDARG\", not " + Quoted(text));
    }
    return *code;
  }

  // ------------------------------------------------------------ types and services

  void ReadKnowledgeTypes(Node const& node) {
    for (Node const& item : Items(node, "\"knowledgeTypes\"")) {
      Fields(item, "a knowledge type", {"name", "parent"});
      TypeDeclaration type{Name(Required(item, "name", "a knowledge type"), "a knowledge type's \"name\""), "",
                           _source.ValueAt(item)};
      if (auto parent = Optional(item, "parent")) type.other = Text(*parent, "a knowledge type's \"parent\"");
      _scenario.knowledgeTypes.push_back(type);
    }
  }

  void ReadDisciplineTypes(Node const& node) {
    for (Node const& item : Items(node, "\"disciplineTypes\"")) {
      Fields(item, "a discipline type", {"text", "type"});
      _scenario.disciplineTypes.push_back(TypeDeclaration{
          Name(Required(item, "type", "a discipline type"), "a discipline type's \"type\""),
          Name(Required(item, "text", "a discipline type"), "a discipline type's \"text\""), _source.ValueAt(item)});
    }
  }

  void ReadProductTypes(Node const& node) {
    for (Node const& item : Items(node, "\"productTypes\"")) {
      _scenario.productTypes.push_back(TypeDeclaration{Name(item, "a product type"), "", _source.ValueAt(item)});
    }
  }

  void ReadServices(Node const& node) {
    Fields(node, "\"services\"", {"parmDictionary", "typeDictionary"});
    if (auto flag = Optional(node, "parmDictionary")) _scenario.parmDictionary = Flag(*flag, "\"parmDictionary\"");
    if (auto flag = Optional(node, "typeDictionary")) _scenario.typeDictionary = Flag(*flag, "\"typeDictionary\"");
  }

  // ------------------------------------------------------------ data model and objects

  void ReadLateTypes(Node const& node) {
    for (Node const& item : Items(node, "\"lateTypes\"")) {
      Fields(item, "a late type", {"name", "modeler", "attributes"});
      LateTypeSpec type;
      type.at = _source.ValueAt(item);
      Node name = Required(item, "name", "a late type");
      type.name = Name(name, "a late type's \"name\"");
      if (FindLateType(type.name) != nullptr) {
        Fail(_source.ValueAt(name), "the late type " + Quoted(type.name) + " is declared twice");
      }
      type.modeler = "PRODUCT";
      if (auto modeler = Optional(item, "modeler")) type.modeler = Name(*modeler, "a late type's \"modeler\"");
      if (auto attributes = Optional(item, "attributes")) {
        for (Node const& attribute : Items(*attributes, "a late type's \"attributes\"")) {
          type.attributes.push_back(ReadAttributeDeclaration(attribute, type));
        }
      }
      _scenario.lateTypes.push_back(std::move(type));
    }
  }

  ZEPSandbox::AttributeDeclaration ReadAttributeDeclaration(Node const& node, LateTypeSpec const& type) const {
    Fields(node, "an attribute", {"name", "kind", "multi"});
    Node nameNode = Required(node, "name", "an attribute");
    std::string name = Name(nameNode, "an attribute's \"name\"");
    for (ZEPSandbox::AttributeDeclaration const& known : type.attributes) {
      if (known.name == name) {
        Fail(_source.ValueAt(nameNode), "the late type " + Quoted(type.name) + " declares " + Quoted(name) + " twice");
      }
    }
    Node kindNode = Required(node, "kind", "an attribute");
    std::string kind = Text(kindNode, "an attribute's \"kind\"");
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

  LateTypeSpec const* FindLateType(std::string const& name) const {
    for (LateTypeSpec const& type : _scenario.lateTypes) {
      if (type.name == name) return &type;
    }
    return nullptr;
  }

  ObjectSpec const* FindObject(std::string const& name) const {
    for (ObjectSpec const& object : _scenario.objects) {
      if (object.name == name) return &object;
    }
    return nullptr;
  }

  void ReadObjects(Node const& node) {
    for (Node const& item : Items(node, "\"objects\"")) {
      Fields(item, "an object", {"name", "lateType", "extensions", "faces", "attributes"});
      ObjectSpec object;
      object.at = _source.ValueAt(item);
      Node name = Required(item, "name", "an object");
      object.name = Name(name, "an object's \"name\"");
      if (FindObject(object.name) != nullptr) {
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
      if (auto faces = Optional(item, "faces")) object.faces = ReadFaces(*faces);
      if (auto attributes = Optional(item, "attributes")) {
        Expect(*attributes, attributes->value->is_object(), "an object's \"attributes\"", "an object");
        for (auto const& member : attributes->value->items()) {
          object.attributes.push_back(ReadInitialAttribute(attributes->Member(member.key()), member.key(), *lateType));
        }
      }
      _scenario.objects.push_back(std::move(object));
    }
  }

  ExtensionUse ReadExtensionUse(Node const& node, ObjectSpec const& object) const {
    ExtensionUse use;
    use.at = _source.ValueAt(node);
    if (node->is_string()) {
      use.className = Name(node, "an extension");
    } else {
      Fields(node, "an extension", {"class", "name", "refusal"});
      use.className = Name(Required(node, "class", "an extension"), "an extension's \"class\"");
      if (auto name = Optional(node, "name")) use.name = Name(*name, "an extension's \"name\"");
      if (auto refusal = Optional(node, "refusal")) use.refusal = Code(*refusal, "an extension's \"refusal\"");
    }
    if (use.name.empty()) use.name = use.className;
    for (ExtensionUse const& earlier : object.extensions) {
      if (earlier.name == use.name) {
        Fail(use.at, "the object " + Quoted(object.name) + " has two extensions named " + Quoted(use.name) +
                         " (give one a \"name\")");
      }
    }
    return use;
  }

  ZEPSandbox::ComponentOptions ReadFaces(Node const& node) const {
    Fields(node, "\"faces\"", {"specializedEntity", "baseEntity", "knowledgeInstance"});
    ZEPSandbox::ComponentOptions faces;
    if (auto flag = Optional(node, "specializedEntity")) faces.specializedEntity = Flag(*flag, "\"specializedEntity\"");
    if (auto flag = Optional(node, "baseEntity")) faces.baseEntity = Flag(*flag, "\"baseEntity\"");
    if (auto flag = Optional(node, "knowledgeInstance")) faces.knowledgeInstance = Flag(*flag, "\"knowledgeInstance\"");
    return faces;
  }

  ZEPSandbox::AttributeDeclaration const& DeclaredAttribute(Node const& node, std::string const& name,
                                                            LateTypeSpec const& type) const {
    for (ZEPSandbox::AttributeDeclaration const& declared : type.attributes) {
      if (declared.name == name) return declared;
    }
    Fail(_source.KeyAt(node), "the late type " + Quoted(type.name) + " declares no attribute " + Quoted(name));
  }

  InitialAttribute ReadInitialAttribute(Node const& node, std::string const& name, LateTypeSpec const& type) const {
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

  ZEPSandbox::AttributeScalar Scalar(Node const& node, ZEPSandbox::AttributeKind kind, std::string const& what) const {
    switch (kind) {
      case ZEPSandbox::AttributeKind::Boolean:
        return static_cast<unsigned char>(Flag(node, what + " (boolean)") ? 1 : 0);
      case ZEPSandbox::AttributeKind::Integer:
        return static_cast<int>(Integer(node, what + " (integer)", INT_MIN, INT_MAX));
      case ZEPSandbox::AttributeKind::Real:
        return Number(node, what + " (real)");
      case ZEPSandbox::AttributeKind::String:
        return Text(node, what + " (string)");
      case ZEPSandbox::AttributeKind::Date:
        return ZEPSandbox::DateValue{Integer(node, what + " (date, in seconds since 1970)", LLONG_MIN, LLONG_MAX)};
    }
    return 0;
  }

  // ------------------------------------------------------------ knowledge values

  void ReadValues(Node const& node) {
    Expect(node, node->is_object(), "\"values\"", "an object");
    for (auto const& member : node->items()) _valueNames.insert(member.key());
    for (auto const& member : node->items()) {
      Node value = node.Member(member.key());
      if (value->is_null()) Fail(_source.ValueAt(value), "the value " + Quoted(member.key()) + " must not be null");
      _scenario.values.emplace_back(member.key(), ReadValue(value, member.key(), false));
    }
    std::set<std::string> done;
    for (auto const& [name, value] : _scenario.values) CheckNoCycle(name, done, {});
  }

  ValueSpec ReadValue(Node const& node, std::string const& name, bool nullAllowed) const {
    ValueSpec value;
    value.name = name;
    value.at = _source.ValueAt(node);
    if (node->is_null()) {
      if (!nullAllowed) Fail(value.at, "a value must not be null here");
      value.kind = ValueSpec::Kind::Null;
      return value;
    }
    if (node->is_string()) {
      value.kind = ValueSpec::Kind::Reference;
      value.name = node->get<std::string>();
      if (_valueNames.count(value.name) == 0) {
        Fail(value.at, "unknown value " + Quoted(value.name) + " (declare it under \"values\")");
      }
      return value;
    }
    if (!node->is_object()) {
      Fail(value.at,
           "a knowledge value is a value's name, null, or an object such as {\"integer\": 3}, not " + TypeName(*node));
    }
    static std::vector<std::string> const kinds = {"integer", "real",        "string",  "boolean",
                                                   "date",    "withoutParm", "untyped", "list"};
    std::vector<std::string> present;
    for (std::string const& kind : kinds) {
      if (node->contains(kind)) present.push_back(kind);
    }
    if (present.size() > 1)
      Fail(value.at, "a knowledge value has one kind, not both " + present[0] + " and " + present[1]);
    std::string kind = present.empty() ? "type" : present[0];
    std::string what = "the value " + Quoted(name);
    if (kind == "type") {
      Fields(node, what, {"type", "text"});
      value.kind = ValueSpec::Kind::OfType;
      value.type = Name(Required(node, "type",
                                 what + " (integer, real, string, boolean, date, withoutParm, untyped, "
                                        "list, or a type and a text)"),
                        what + "'s \"type\"");
      value.text = Text(Required(node, "text", what), what + "'s \"text\"");
    } else if (kind == "real" || kind == "string") {
      Fields(node, what, {kind, "type"});
      if (auto type = Optional(node, "type")) value.type = Name(*type, what + "'s \"type\"");
      if (kind == "real") {
        value.kind = ValueSpec::Kind::Real;
        value.real = Number(node.Member(kind), what + "'s \"real\"");
      } else {
        value.kind = ValueSpec::Kind::String;
        value.text = Text(node.Member(kind), what + "'s \"string\"");
      }
    } else {
      Fields(node, what, {kind});
      Node content = node.Member(kind);
      if (kind == "integer") {
        value.kind = ValueSpec::Kind::Integer;
        value.integer = static_cast<int>(Integer(content, what + "'s \"integer\"", INT_MIN, INT_MAX));
      } else if (kind == "boolean") {
        value.kind = ValueSpec::Kind::Boolean;
        value.boolean = Flag(content, what + "'s \"boolean\"");
      } else if (kind == "date") {
        value.kind = ValueSpec::Kind::Date;
        value.text = content->is_number_integer() ? content->dump()
                                                  : Text(content, what + "'s \"date\" (a text or a count of seconds)");
      } else if (kind == "withoutParm") {
        value.kind = ValueSpec::Kind::WithoutParm;
        value.text = Text(content, what + "'s \"withoutParm\"");
      } else if (kind == "untyped") {
        value.kind = ValueSpec::Kind::Untyped;
        value.text = Text(content, what + "'s \"untyped\"");
      } else {
        value.kind = ValueSpec::Kind::List;
        std::vector<Node> items = Items(content, what + "'s \"list\"");
        for (std::size_t index = 0; index < items.size(); ++index) {
          value.items.push_back(ReadValue(items[index], name + "[" + std::to_string(index + 1) + "]", true));
        }
      }
    }
    return value;
  }

  ValueSpec const* NamedValue(std::string const& name) const {
    for (auto const& [known, value] : _scenario.values) {
      if (known == name) return &value;
    }
    return nullptr;
  }

  // A list may hold named values, but no value may hold itself.
  void CheckNoCycle(std::string const& name, std::set<std::string>& done, std::vector<std::string> path) const {
    if (done.count(name) != 0) return;
    path.push_back(name);
    std::function<void(ValueSpec const&)> visit = [&](ValueSpec const& value) {
      if (value.kind == ValueSpec::Kind::Reference) {
        for (std::string const& open : path) {
          if (open == value.name) Fail(value.at, "the value " + Quoted(value.name) + " holds itself");
        }
        CheckNoCycle(value.name, done, path);
      }
      for (ValueSpec const& item : value.items) visit(item);
    };
    visit(*NamedValue(name));
    done.insert(name);
  }

  // ------------------------------------------------------------ faults and steps

  std::vector<FaultSpec> ReadFaults(Node const& node) const {
    std::vector<FaultSpec> faults;
    for (Node const& item : Items(node, "\"faults\"")) {
      Fields(item, "a fault", {"operation", "argument", "nth", "code", "takesEffect"});
      FaultSpec fault;
      fault.at = _source.ValueAt(item);
      fault.fault.operation = Name(Required(item, "operation", "a fault"), "a fault's \"operation\"");
      if (auto argument = Optional(item, "argument")) fault.fault.argument = Text(*argument, "a fault's \"argument\"");
      if (auto nth = Optional(item, "nth"))
        fault.fault.nth = static_cast<int>(Integer(*nth, "a fault's \"nth\"", 0, INT_MAX));
      fault.fault.code = Code(Required(item, "code", "a fault"), "a fault's \"code\"");
      if (auto effect = Optional(item, "takesEffect"))
        fault.fault.takesEffect = Flag(*effect, "a fault's \"takesEffect\"");
      faults.push_back(fault);
    }
    return faults;
  }

  ObjectSpec const& KnownObject(Node const& node, std::string const& what) const {
    std::string name = Name(node, what);
    ObjectSpec const* object = FindObject(name);
    if (object == nullptr)
      Fail(_source.ValueAt(node), "unknown object " + Quoted(name) + " (declare it under \"objects\")");
    return *object;
  }

  void ReadSteps(Node const& node) {
    std::vector<Node> items = Items(node, "\"steps\"");
    for (std::size_t index = 0; index < items.size(); ++index)
      _scenario.steps.push_back(ReadStep(items[index], index + 1));
  }

  StepSpec ReadStep(Node const& node, std::size_t number) const {
    std::string what = "step " + std::to_string(number);
    Expect(node, node->is_object(), what, "an object");
    StepSpec step;
    step.at = _source.ValueAt(node);
    Node callNode = Required(node, "call", what);
    std::string callName = Name(callNode, what + "'s \"call\"");
    step.call = FindCall(callName);
    if (step.call == nullptr) Fail(_source.ValueAt(callNode), "unknown call " + Quoted(callName));
    what += " (" + callName + ")";

    std::vector<std::string> fields = {"call", "faults", "expect", "note"};
    bool onObject = CallsAnObject(step.call->family);
    if (onObject) {
      fields.push_back("object");
      fields.push_back("extension");
    }
    for (ArgumentSpec const& argument : step.call->arguments) fields.push_back(argument.field);
    Fields(node, what, fields);

    if (auto note = Optional(node, "note")) Text(*note, what + "'s \"note\"");
    if (onObject) {
      ObjectSpec const& object = KnownObject(Required(node, "object", what), what + "'s \"object\"");
      step.object = object.name;
      if (auto extension = Optional(node, "extension")) {
        step.extension = Name(*extension, what + "'s \"extension\"");
        bool known = false;
        for (ExtensionUse const& use : object.extensions) known = known || use.name == step.extension;
        if (!known) {
          Fail(_source.ValueAt(*extension),
               "the object " + Quoted(object.name) + " has no extension named " + Quoted(step.extension));
        }
      }
    }
    for (ArgumentSpec const& argument : step.call->arguments) {
      if (!node->contains(argument.field)) {
        if (argument.required) Fail(step.at, what + " needs the field " + Quoted(argument.field));
        continue;
      }
      Node value = node.Member(argument.field);
      step.arguments[argument.field] = ReadArgument(value, argument, what + "'s " + Quoted(argument.field),
                                                    "step" + std::to_string(number) + "." + argument.field);
    }
    if (auto faults = Optional(node, "faults")) step.faults = ReadFaults(*faults);
    if (auto expect = Optional(node, "expect")) step.expect = ReadStepExpectation(*expect, what);
    return step;
  }

  ArgumentValue ReadArgument(Node const& node, ArgumentSpec const& argument, std::string const& what,
                             std::string const& valueName) const {
    switch (argument.kind) {
      case ArgumentKind::Text:
        return Text(node, what);
      case ArgumentKind::Integer:
        return Integer(node, what, INT_MIN, INT_MAX);
      case ArgumentKind::Short:
        return Integer(node, what, SHRT_MIN, SHRT_MAX);
      case ArgumentKind::Seconds:
        return Integer(node, what + " (seconds since 1970)", LLONG_MIN, LLONG_MAX);
      case ArgumentKind::Real:
        return Number(node, what);
      case ArgumentKind::Boolean:
        return Flag(node, what);
      case ArgumentKind::Texts: {
        std::vector<std::string> texts;
        for (Node const& item : Items(node, what)) texts.push_back(Text(item, what + "'s items"));
        return texts;
      }
      case ArgumentKind::Integers:
      case ArgumentKind::Bytes: {
        bool bytes = argument.kind == ArgumentKind::Bytes;
        std::vector<long long> numbers;
        for (Node const& item : Items(node, what)) {
          numbers.push_back(Integer(item, what + "'s items", bytes ? 0 : INT_MIN, bytes ? 255 : INT_MAX));
        }
        return numbers;
      }
      case ArgumentKind::Booleans: {
        std::vector<bool> flags;
        for (Node const& item : Items(node, what)) flags.push_back(Flag(item, what + "'s items"));
        return flags;
      }
      case ArgumentKind::Reals: {
        std::vector<double> reals;
        for (Node const& item : Items(node, what)) reals.push_back(Number(item, what + "'s items"));
        return reals;
      }
      case ArgumentKind::Value:
        return ReadValue(node, valueName, true);
      case ArgumentKind::ObjectOrNull:
        if (node->is_null()) return ObjectReference{};
        return ObjectReference{KnownObject(node, what).name};
    }
    return std::string();
  }

  StepExpectation ReadStepExpectation(Node const& node, std::string const& what) const {
    Fields(node, what + "'s \"expect\"", {"result", "out"});
    StepExpectation expect;
    if (auto result = Optional(node, "result")) {
      expect.result = Code(*result, what + "'s expected \"result\"");
      expect.resultAt = _source.ValueAt(*result);
    }
    if (auto out = Optional(node, "out")) {
      expect.out = *out->value;
      expect.outAt = _source.ValueAt(*out);
    }
    return expect;
  }

  // ------------------------------------------------------------ expectations

  void ReadExpectations(Node const& node) {
    Fields(node, "\"expect\"",
           {"attributes", "instanceValues", "disciplines", "events", "traces", "extensionCalls", "balanced"});
    ScenarioExpectations& expect = _scenario.expect;
    if (auto attributes = Optional(node, "attributes")) {
      ForEachObject(*attributes, "\"attributes\"", [&](Node const& perObject, ObjectSpec const& object) {
        LateTypeSpec const& type = *FindLateType(object.lateType);
        Expect(perObject, perObject->is_object(), "the expected attributes of " + Quoted(object.name), "an object");
        for (auto const& member : perObject->items()) {
          Node value = perObject.Member(member.key());
          DeclaredAttribute(value, member.key(), type);
          expect.attributes[object.name][member.key()] = Expected{*value, _source.ValueAt(value)};
        }
      });
    }
    if (auto values = Optional(node, "instanceValues")) {
      ForEachObject(*values, "\"instanceValues\"", [&](Node const& perObject, ObjectSpec const& object) {
        Expect(perObject, perObject->is_object(), "the expected instance values of " + Quoted(object.name),
               "an object");
        for (auto const& member : perObject->items()) {
          Node value = perObject.Member(member.key());
          Expect(value, value->is_string() || value->is_null(), "the expected instance value " + Quoted(member.key()),
                 "a text or null");
          expect.instanceValues[object.name][member.key()] = Expected{*value, _source.ValueAt(value)};
        }
      });
    }
    if (auto disciplines = Optional(node, "disciplines")) {
      ForEachObject(*disciplines, "\"disciplines\"", [&](Node const& value, ObjectSpec const& object) {
        Text(value, "the expected discipline of " + Quoted(object.name));
        expect.disciplines[object.name] = Expected{*value, _source.ValueAt(value)};
      });
    }
    if (auto events = Optional(node, "events")) {
      for (Node const& event : Items(*events, "the expected \"events\"")) {
        Fields(event, "an expected event", {"category", "object", "type", "action"});
      }
      expect.events = Expected{*events->value, _source.ValueAt(*events)};
    }
    if (auto traces = Optional(node, "traces")) {
      for (Node const& trace : Items(*traces, "the expected \"traces\"")) {
        Fields(trace, "an expected trace line", {"heading", "text"});
        Text(Required(trace, "heading", "an expected trace line"), "a trace line's \"heading\"");
        Text(Required(trace, "text", "an expected trace line"), "a trace line's \"text\"");
      }
      expect.traces = Expected{*traces->value, _source.ValueAt(*traces)};
    }
    if (auto calls = Optional(node, "extensionCalls")) {
      for (Node const& call : Items(*calls, "the expected \"extensionCalls\""))
        Text(call, "an expected extension call");
      expect.extensionCalls = Expected{*calls->value, _source.ValueAt(*calls)};
    }
    if (auto balanced = Optional(node, "balanced")) {
      Flag(*balanced, "the expected \"balanced\"");
      expect.balanced = Expected{*balanced->value, _source.ValueAt(*balanced)};
    }
  }

  void ForEachObject(Node const& node, std::string const& what,
                     std::function<void(Node const&, ObjectSpec const&)> const& read) const {
    Expect(node, node->is_object(), what, "an object");
    for (auto const& member : node->items()) {
      Node perObject = node.Member(member.key());
      ObjectSpec const* object = FindObject(member.key());
      if (object == nullptr) Fail(_source.KeyAt(perObject), "unknown object " + Quoted(member.key()));
      read(perObject, *object);
    }
  }

  ScenarioSource const& _source;
  Scenario _scenario;
  std::set<std::string> _valueNames;
};

}  // namespace

std::optional<Scenario> ReadScenario(ScenarioSource const& source, ScenarioError& error) {
  try {
    return Reader(source).Read();
  } catch (Rejected const& rejected) {
    error = rejected.error;
    return std::nullopt;
  }
}

}  // namespace ZEPCli
