// The operations of ZEPIPsiModelAttributes, called on the step's
// model-attributes extension through that interface, as a host calls them.

#include "ZEPIPsiModelAttributes.h"
#include "ZEPStepRunner.h"
#include "ZEPTextForms.h"

#include <map>

namespace ZEPCli {

namespace {

using Call = void (*)(StepContext&, ZEPIPsiModelAttributes&);
using json = nlohmann::json;

// The step's "attribute" text as the name that the attribute calls take first. The property calls
// further down do not use it.
ZEPString Attribute(StepContext& context) {
  return ZEPString(context.Text("attribute").c_str());
}

// Only a character pointer is handed over, so the text ends at its first zero byte.
ZEPUnicodeString Unicode(std::string const& text) {
  return ZEPUnicodeString(text.c_str());
}

// Takes seconds in time_t form, the same form DateOut reads back.
ZEPTime Date(long long seconds) {
  ZEPTime date;
  date.Settime_t(seconds);  // the range was checked at set-up
  return date;
}

// Shows 0 as false and 1 as true. Another byte, say 7, is shown as the number 7, so a report does
// not pass it off as a plain true.
json BooleanOut(unsigned char value) {
  if (value <= 1) return json(value == 1);
  return json(static_cast<int>(value));
}

// These collections count from 1, so the loop runs from 1 up to and including Size(). An empty
// collection gives an empty array, not null.
template <class Item, class Render>
json ListOut(ZEPCollection<Item> const& items, Render render) {
  json list = json::array();
  for (int position = 1; position <= items.Size(); ++position) list.push_back(render(items[position]));
  return list;
}

// Copies the characters into a std::string, so the JSON value does not depend on the string object
// it came from.
json TextOut(ZEPUnicodeString const& text) {
  return json(std::string(text.ConvertToChar()));
}

// Goes through DateText, so a date appears in the report as text and not as a count of seconds.
json DateOut(ZEPTime const& date) {
  return json(DateText(date.Gettime_t()));
}

// A setter of one plain value: the step's "value" as the setter takes it.
void SetStringSva(StepContext& c, ZEPIPsiModelAttributes& target) {
  // Arguments are read and converted before Invoke, which leaves only the interface call inside
  // the lambda. The lambda refers to these locals, so Invoke has to run it before it returns; the
  // getters rely on this too, as they read their value right afterwards.
  ZEPString name = Attribute(c);
  ZEPUnicodeString value = Unicode(c.Text("value"));
  c.Invoke([&] { return target.SetStringSva(name, value); });
}

// Appends the texts in the step's order, so the first text gets position 1. An empty "values"
// still makes the call, with an empty list.
void SetStringMva(StepContext& c, ZEPIPsiModelAttributes& target) {
  ZEPString name = Attribute(c);
  ZEPListValZEPUnicodeString values;
  for (std::string const& text : c.Texts("values")) values.Append(Unicode(text));
  c.Invoke([&] { return target.SetStringMva(name, values); });
}

// The interface takes a byte for a boolean; only 1 and 0 are sent, the two values that BooleanOut
// shows as true and false.
void SetBooleanSva(StepContext& c, ZEPIPsiModelAttributes& target) {
  ZEPString name = Attribute(c);
  unsigned char value = c.Flag("value") ? 1 : 0;
  c.Invoke([&] { return target.SetBooleanSva(name, value); });
}

// Each flag becomes a byte of 1 or 0, as in SetBooleanSva.
void SetBooleanMva(StepContext& c, ZEPIPsiModelAttributes& target) {
  ZEPString name = Attribute(c);
  ZEPListValZEPBoolean values;
  for (bool flag : c.Booleans("values")) values.Append(flag ? 1 : 0);
  c.Invoke([&] { return target.SetBooleanMva(name, values); });
}

void SetDoubleSva(StepContext& c, ZEPIPsiModelAttributes& target) {
  ZEPString name = Attribute(c);
  double value = c.Real("value");
  c.Invoke([&] { return target.SetDoubleSva(name, value); });
}

void SetDoubleMva(StepContext& c, ZEPIPsiModelAttributes& target) {
  ZEPString name = Attribute(c);
  ZEPRawColldouble values;
  for (double value : c.Reals("values")) values.Append(value);
  c.Invoke([&] { return target.SetDoubleMva(name, values); });
}

// The cast to int checks nothing, so the step's number has to fit an int by the time it gets here.
void SetIntegerSva(StepContext& c, ZEPIPsiModelAttributes& target) {
  ZEPString name = Attribute(c);
  int value = static_cast<int>(c.Integer("value"));
  c.Invoke([&] { return target.SetIntegerSva(name, value); });
}

// Narrows each number to int on its own, under the same range condition as SetIntegerSva.
void SetIntegerMva(StepContext& c, ZEPIPsiModelAttributes& target) {
  ZEPString name = Attribute(c);
  ZEPRawCollint values;
  for (long long value : c.Integers("values")) values.Append(static_cast<int>(value));
  c.Invoke([&] { return target.SetIntegerMva(name, values); });
}

// The step gives the bytes as numbers, each expected in 0 to 255, since the cast keeps just the
// low eight bits: 255 stays 255, but 256 would become 0. The size is passed along with the data,
// so zero bytes inside the value count like others.
void SetBinary(StepContext& c, ZEPIPsiModelAttributes& target) {
  ZEPString name = Attribute(c);
  std::vector<unsigned char> bytes;
  for (long long byte : c.Integers("value")) bytes.push_back(static_cast<unsigned char>(byte));
  ZEPBinary value(bytes.data(), static_cast<int>(bytes.size()));
  c.Invoke([&] { return target.SetBinary(name, value); });
}

void SetDateSva(StepContext& c, ZEPIPsiModelAttributes& target) {
  ZEPString name = Attribute(c);
  ZEPTime value = Date(c.Integer("value"));
  c.Invoke([&] { return target.SetDateSva(name, value); });
}

// Unlike the other Mva setters, this one passes a single date and its position instead of a whole
// list. The position goes on as the step gave it.
void SetDateMva(StepContext& c, ZEPIPsiModelAttributes& target) {
  ZEPString name = Attribute(c);
  ZEPTime value = Date(c.Integer("value"));
  int position = static_cast<int>(c.Integer("position"));
  c.Invoke([&] { return target.SetDateMva(name, value, position); });
}

// Hands on the pointer that the context finds for "value" without testing it here.
void InitialSetValue(StepContext& c, ZEPIPsiModelAttributes& target) {
  ZEPString name = Attribute(c);
  ZEPIValue* value = c.Value("value");
  c.Invoke([&] { return target.InitialSetValue(name, value); });
}

// The getters: the out-value is shown as the call left it, starting from
// zero or empty.
void GetStringSva(StepContext& c, ZEPIPsiModelAttributes& target) {
  // The value is declared before the call and shown after it whatever the call returned, since
  // nothing here tests the result. A call that fails without touching it therefore shows an empty
  // text.
  ZEPString name = Attribute(c);
  ZEPUnicodeString value;
  c.Invoke([&] { return target.GetStringSva(name, value); });
  c.Out(TextOut(value));
}

// ListOut renders each item with TextOut, so the report has an array of strings in collection
// order.
void GetStringMva(StepContext& c, ZEPIPsiModelAttributes& target) {
  ZEPString name = Attribute(c);
  ZEPListValZEPUnicodeString values;
  c.Invoke([&] { return target.GetStringMva(name, values); });
  c.Out(ListOut(values, TextOut));
}

// Starts at 0, so a call that leaves the value alone is shown as false.
void GetBooleanSva(StepContext& c, ZEPIPsiModelAttributes& target) {
  ZEPString name = Attribute(c);
  unsigned char value = 0;
  c.Invoke([&] { return target.GetBooleanSva(name, value); });
  c.Out(BooleanOut(value));
}

void GetBooleanMva(StepContext& c, ZEPIPsiModelAttributes& target) {
  ZEPString name = Attribute(c);
  ZEPListValZEPBoolean values;
  c.Invoke([&] { return target.GetBooleanMva(name, values); });
  c.Out(ListOut(values, BooleanOut));
}

void GetDoubleSva(StepContext& c, ZEPIPsiModelAttributes& target) {
  ZEPString name = Attribute(c);
  double value = 0.0;
  c.Invoke([&] { return target.GetDoubleSva(name, value); });
  c.RealsOut(RealJson(value));
}

void GetDoubleMva(StepContext& c, ZEPIPsiModelAttributes& target) {
  ZEPString name = Attribute(c);
  ZEPRawColldouble values;
  c.Invoke([&] { return target.GetDoubleMva(name, values); });
  c.RealsOut(ListOut(values, RealJson));
}

// An untouched value shows as 0, so only the call's result tells it from a 0 that was really read.
void GetIntegerSva(StepContext& c, ZEPIPsiModelAttributes& target) {
  ZEPString name = Attribute(c);
  int value = 0;
  c.Invoke([&] { return target.GetIntegerSva(name, value); });
  c.Out(json(value));
}

void GetIntegerMva(StepContext& c, ZEPIPsiModelAttributes& target) {
  ZEPString name = Attribute(c);
  ZEPRawCollint values;
  c.Invoke([&] { return target.GetIntegerMva(name, values); });
  c.Out(ListOut(values, [](int value) { return json(value); }));
}

// Writes the bytes as an array of numbers, the form in which SetBinary takes them, so both can be
// compared directly. An empty value gives an empty array.
void GetBinary(StepContext& c, ZEPIPsiModelAttributes& target) {
  ZEPString name = Attribute(c);
  ZEPBinary value;
  c.Invoke([&] { return target.GetBinary(name, value); });
  json bytes = json::array();
  for (int index = 0; index < value.GetSize(); ++index) bytes.push_back(static_cast<int>(value.GetData()[index]));
  c.Out(bytes);
}

// Starts from a default-constructed time, which is what the report shows if the call does not set
// it.
void GetDateSva(StepContext& c, ZEPIPsiModelAttributes& target) {
  ZEPString name = Attribute(c);
  ZEPTime value;
  c.Invoke([&] { return target.GetDateSva(name, value); });
  c.Out(DateOut(value));
}

// Reads one date at the step's position, the counterpart of SetDateMva; the output is a single
// date text, not an array.
void GetDateMva(StepContext& c, ZEPIPsiModelAttributes& target) {
  ZEPString name = Attribute(c);
  ZEPTime value;
  int position = static_cast<int>(c.Integer("position"));
  c.Invoke([&] { return target.GetDateMva(name, value, position); });
  c.Out(DateOut(value));
}

// The properties of the model attributes.
template <HRESULT (ZEPIPsiModelAttributes::*Setter)(ZEPUnicodeString const&)>
void SetTextProperty(StepContext& c, ZEPIPsiModelAttributes& target) {
  // One body serves the four text setters. The setter is a template argument and not a captured
  // value, so each instance is a plain function that fits the Call pointer type. The text comes
  // from the step's "text", not from "value".
  ZEPUnicodeString text = Unicode(c.Text("text"));
  c.Invoke([&] { return (target.*Setter)(text); });
}

// The out-value is a text here, not a boolean byte as in the two property getters below.
void GetisUptodateProperty(StepContext& c, ZEPIPsiModelAttributes& target) {
  ZEPUnicodeString value;
  c.Invoke([&] { return target.GetisUptodateProperty(value); });
  c.Out(TextOut(value));
}

// Properties belong to the extension as a whole, so the step gives no attribute name, only the
// flag.
void SetTerminalProperty(StepContext& c, ZEPIPsiModelAttributes& target) {
  unsigned char value = c.Flag("value") ? 1 : 0;
  c.Invoke([&] { return target.SetTerminalProperty(value); });
}

void GetTerminalProperty(StepContext& c, ZEPIPsiModelAttributes& target) {
  unsigned char value = 0;
  c.Invoke([&] { return target.GetTerminalProperty(value); });
  c.Out(BooleanOut(value));
}

void SetOnceInstanciableProperty(StepContext& c, ZEPIPsiModelAttributes& target) {
  unsigned char value = c.Flag("value") ? 1 : 0;
  c.Invoke([&] { return target.SetOnceInstanciableProperty(value); });
}

void GetOnceInstanciableProperty(StepContext& c, ZEPIPsiModelAttributes& target) {
  unsigned char value = 0;
  c.Invoke([&] { return target.GetOnceInstanciableProperty(value); });
  c.Out(BooleanOut(value));
}

// The table is built on the first use and shared by later calls. Names are matched exactly,
// including case. A new operation needs a function with the Call signature and a row here; without
// the row its name is treated as unknown.
std::map<std::string, Call> const& Calls() {
  static std::map<std::string, Call> const calls = {
      {"SetStringSva", SetStringSva},
      {"SetStringMva", SetStringMva},
      {"GetStringSva", GetStringSva},
      {"GetStringMva", GetStringMva},
      {"SetBooleanSva", SetBooleanSva},
      {"SetBooleanMva", SetBooleanMva},
      {"GetBooleanSva", GetBooleanSva},
      {"GetBooleanMva", GetBooleanMva},
      {"SetDoubleSva", SetDoubleSva},
      {"SetDoubleMva", SetDoubleMva},
      {"GetDoubleSva", GetDoubleSva},
      {"GetDoubleMva", GetDoubleMva},
      {"SetIntegerSva", SetIntegerSva},
      {"SetIntegerMva", SetIntegerMva},
      {"GetIntegerSva", GetIntegerSva},
      {"GetIntegerMva", GetIntegerMva},
      {"SetBinary", SetBinary},
      {"GetBinary", GetBinary},
      {"SetDateSva", SetDateSva},
      {"SetDateMva", SetDateMva},
      {"GetDateSva", GetDateSva},
      {"GetDateMva", GetDateMva},
      {"InitialSetValue", InitialSetValue},
      {"SetNature", SetTextProperty<&ZEPIPsiModelAttributes::SetNature>},
      {"SetUsage", SetTextProperty<&ZEPIPsiModelAttributes::SetUsage>},
      {"SetCustoDiscipline", SetTextProperty<&ZEPIPsiModelAttributes::SetCustoDiscipline>},
      {"SetDiscipline", SetTextProperty<&ZEPIPsiModelAttributes::SetDiscipline>},
      {"GetisUptodateProperty", GetisUptodateProperty},
      {"SetTerminalProperty", SetTerminalProperty},
      {"GetTerminalProperty", GetTerminalProperty},
      {"SetOnceInstanciableProperty", SetOnceInstanciableProperty},
      {"GetOnceInstanciableProperty", GetOnceInstanciableProperty},
  };
  return calls;
}

}  // namespace

// Looks up the step's call name and runs the matching function on the step's extension. False
// means that nothing was called, because the name is not in the table or the step has no
// extension.
bool RunModelAttributesCall(StepContext& context) {
  auto call = Calls().find(context.CallName());
  ZEPBaseUnknown* extension = context.Extension();
  if (call == Calls().end() || extension == nullptr) return false;
  // Every model-attributes extension is a ZEPEPsiModelAttributesPsiAdaptor2
  // or derives from it, and so is a ZEPIPsiModelAttributes.
  call->second(context, *static_cast<ZEPIPsiModelAttributes*>(extension));
  // True says only that the call was made; whether it succeeded is in the result that went through
  // Invoke.
  return true;
}

}  // namespace ZEPCli
