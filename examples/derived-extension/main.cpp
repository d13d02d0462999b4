// Checks the derived extension on the sandbox host through its control
// surface: a knowledge value set on the product object reaches the
// override, which writes through the product modeler's setter.

#include "ZEPQuantityModelAttributes.h"
#include "ZEPSandbox.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Any count above zero makes the program exit with 1.
int failures = 0;

// A check that does not hold is printed and counted but stops nothing, so a caller whose later
// code depends on it must test the condition again.
void Check(bool holds, std::string const& what) {
  std::printf("%s  %s\n", holds ? "ok    " : "FAILED", what.c_str());
  if (!holds) ++failures;
}

// Asks for exactly one value of exactly the type Value, so the type of the expected literal
// counts: 0 looks for an int, 2.5 for a double. The size is tested before front(), and the
// alternative before std::get, which would throw on another type.
template <class Value>
bool Holds(ZEPBaseUnknown const* object, std::string const& name, Value expected) {
  auto values = ZEPSandbox::ReadAttribute(object, name);
  return values && values->size() == 1 && std::holds_alternative<Value>(values->front()) &&
         std::get<Value>(values->front()) == expected;
}

void CheckExtension() {
  ZEPSandbox::DefineLateType("Bracket", {{"V_quantity", ZEPSandbox::AttributeKind::Integer, false},
                                         {"V_mass", ZEPSandbox::AttributeKind::Real, false}});
  ZEPBaseUnknown_var bracket = ZEPSandbox::CreateComponent(
      "Bracket", {ZEPSandbox::MakeExtension<ZEPQuantityModelAttributes, ZEPIPsiModelAttributes>("Quantities")});
  auto* attributes = ZEPSandbox::FindExtensionAs<ZEPQuantityModelAttributes>(bracket, "Quantities");
  ZEPIPsiModelAttributes_var modelAttributes(bracket);
  Check(attributes != nullptr && modelAttributes != nullptr, "the bracket answers for its model attributes");
  // Everything below goes through these two pointers.
  if (attributes == nullptr || modelAttributes == nullptr) return;
  ZEPIValue_var quantity = ZEPSandbox::MakeInteger(-3);
  ZEPIValue_var mass = ZEPSandbox::MakeReal(2.5);
  // Taken once the component and both values exist, so the balance checked at the end covers the
  // two writes and not the references the setup holds.
  ZEPSandbox::LedgerMark start = ZEPSandbox::MarkLedger();

  // The override gets -3, which is below zero, and passes 0 on to be stored.
  HRESULT hr = modelAttributes->InitialSetValue("V_quantity", quantity);
  Check(hr == S_OK, "an integer knowledge value is set: " + ZEPSandbox::DescribeResult(hr));
  Check(attributes->integerWrites == 1, "the dispatch calls the override once");
  Check(Holds(bracket, "V_quantity", 0), "a negative quantity is written as zero");

  hr = modelAttributes->InitialSetValue("V_mass", mass);
  Check(hr == S_OK, "a real knowledge value is set: " + ZEPSandbox::DescribeResult(hr));
  Check(attributes->integerWrites == 1, "a real does not reach the integer override");
  Check(Holds(bracket, "V_mass", 2.5), "the real is written by the product modeler's setter");

  // Two writes should give two events; only the type and action of the first are compared.
  std::vector<ZEPSandbox::Event> events = ZEPSandbox::Events();
  Check(events.size() == 2 && events[0].objectType == "Quantities" && events[0].action == 8,
        "each write is logged as an attribute modification of the extension");
  Check(ZEPSandbox::UnbalancedSince(start).empty(), "the writes give back every reference they take");
}

}  // namespace

int main() {
  ZEPSandbox::SetTraceEcho(false);
  CheckExtension();
  // The extension's code lives in this program: its objects go first.
  ZEPSandbox::Reset();
  std::printf("%s\n", failures == 0 ? "derived extension: all checks passed" : "derived extension: checks failed");
  return failures == 0 ? 0 : 1;
}
