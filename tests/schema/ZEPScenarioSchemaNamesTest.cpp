// The names the scenario schema knows are the reader's: each call with its
// arguments, the host operations a fault can name, the result codes by name.
// A call, operation or code added to one and not the other fails here,
// without the validator that the table of files needs.

#include "ZEPCallCatalog.h"
#include "ZEPResult.h"
#include "ZEPResultCodes.h"
#include "ZEPSandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>

namespace {

using nlohmann::json;

json const& Schema() {
  static json const schema = [] {
    std::ifstream file(ZEP_SCENARIO_SCHEMA);
    return json::parse(file);
  }();
  return schema;
}

json const& Def(std::string const& name) {
  return Schema().at("$defs").at(name);
}

// The member's shape: what is left without the texts an editor shows.
json Shape(json node) {
  if (node.is_object()) {
    node.erase("title");
    node.erase("description");
    for (auto& member : node.items()) member.value() = Shape(member.value());
  } else if (node.is_array()) {
    for (auto& item : node) item = Shape(item);
  }
  return node;
}

json ArgumentShape(ZEPCli::ArgumentKind kind) {
  using K = ZEPCli::ArgumentKind;
  auto array = [](json items) { return json{{"type", "array"}, {"items", std::move(items)}}; };
  switch (kind) {
    case K::Text:
      return {{"type", "string"}};
    case K::Integer:
      return {{"$ref", "#/$defs/int32"}};
    case K::Short:
      return {{"type", "integer"}, {"minimum", -32768}, {"maximum", 32767}};
    case K::Seconds:
      return {{"type", "integer"}};
    case K::Real:
      return {{"type", "number"}};
    case K::Boolean:
      return {{"type", "boolean"}};
    case K::Texts:
      return array({{"type", "string"}});
    case K::Integers:
      return array({{"$ref", "#/$defs/int32"}});
    case K::Booleans:
      return array({{"type", "boolean"}});
    case K::Reals:
      return array({{"type", "number"}});
    case K::Bytes:
      return array({{"type", "integer"}, {"minimum", 0}, {"maximum", 255}});
    case K::Value:
      return {{"$ref", "#/$defs/valueOrNull"}};
    case K::ObjectOrNull:
      return {{"$ref", "#/$defs/objectOrNull"}};
  }
  return nullptr;
}

std::set<std::string> Texts(json const& array) {
  std::set<std::string> texts;
  for (json const& item : array) texts.insert(item.get<std::string>());
  return texts;
}

TEST(ScenarioSchemaNames, FaultOperationsAreTheOnesTheSandboxCanFault) {
  std::vector<std::string> const operations = ZEPSandbox::FaultableOperations();
  EXPECT_EQ(Texts(Def("fault").at("properties").at("operation").at("enum")),
            std::set<std::string>(operations.begin(), operations.end()));
}

TEST(ScenarioSchemaNames, CodeNamesAreTheHostsNamedCodes) {
  HRESULT const codes[] = {S_OK,         S_FALSE,        E_NOTIMPL,    E_NOINTERFACE, E_FAIL,
                           E_UNEXPECTED, E_ACCESSDENIED, E_INVALIDARG, E_OUTOFMEMORY};
  std::set<std::string> named;
  for (HRESULT code : codes) {
    std::string const name = ZEPSandbox::ResultName(code);
    ASSERT_FALSE(name.empty()) << code;
    EXPECT_EQ(ZEPCli::ParseResultCode(name), std::optional<long>(code)) << name;
    named.insert(name);
  }
  for (char const* def : {"resultCode", "wideCode"}) {
    SCOPED_TRACE(def);
    EXPECT_EQ(Texts(Def(def).at("anyOf").at(0).at("enum")), named);
  }
}

// Each call of the schema is one the reader knows, and its step takes exactly
// the reader's fields: the required ones required, the arguments of their
// kind, "out" expected only of a call that hands one back.
TEST(ScenarioSchemaNames, EachCallTakesTheReadersFields) {
  json const& calls = Def("step").at("properties").at("call").at("enum");
  json const& steps = Def("steps").at("$defs");
  ASSERT_EQ(calls.size(), steps.size());
  ASSERT_EQ(Def("step").at("allOf").size(), steps.size());
  for (json const& name : calls) {
    SCOPED_TRACE(name.get<std::string>());
    ZEPCli::CallSpec const* call = ZEPCli::FindCall(name.get<std::string>());
    ASSERT_NE(call, nullptr);
    json const& step = steps.at(name.get<std::string>());
    EXPECT_EQ(step.at("additionalProperties"), false);

    std::set<std::string> fields = {"call", "note", "faults", "expect"};
    std::set<std::string> required = {"call"};
    if (ZEPCli::CallsAnObject(call->family)) {
      fields.insert({"object", "extension"});
      required.insert("object");
    }
    for (ZEPCli::ArgumentSpec const& argument : call->arguments) {
      fields.insert(argument.field);
      if (argument.required) required.insert(argument.field);
      EXPECT_EQ(Shape(step.at("properties").at(argument.field)), ArgumentShape(argument.kind)) << argument.field;
    }
    std::set<std::string> properties;
    for (auto const& member : step.at("properties").items()) properties.insert(member.key());
    EXPECT_EQ(properties, fields);
    EXPECT_EQ(Texts(step.at("required")), required);
    EXPECT_EQ(step.at("properties").at("expect").at("$ref"),
              call->answersOut ? "#/$defs/stepExpectOut" : "#/$defs/stepExpect");
  }
}

}  // namespace
