/*
 * Turns typed attribute setter calls into one-line texts and records them. The helpers at the top
 * build the text, and both classes share them, so a given call reads the same whether it is then
 * carried out or refused. RecordingModelAttributes records and then forwards to the library's
 * class, returning its result unchanged. RefusingModelAttributes sends its setters through Refuse,
 * which records and returns the stored code. Recording comes first in both, so a call leaves its
 * record even when it then fails.
 */
#include "ZEPSandboxExtensionClasses.h"

namespace ZEPSandboxExtensionsDetail {

namespace {

// `rest` is everything after the name, already rendered, and may itself hold several arguments:
// for SetDateMva it is the date, a comma and the position.
std::string Named(char const* operation, ZEPString const& name, std::string const& rest) {
  return std::string(operation) + "(" + name.CastToCharPtr() + ", " + rest + ")";
}

// Shows the number and not true or false, so a byte other than 0 or 1 stays visible: 2 is recorded
// as "2".
std::string BooleanText(unsigned char value) {
  return std::to_string(static_cast<int>(value));
}

// An empty list gives "[]"; two texts a and b give ["a", "b"], so a comma inside a text can be
// told from one between items.
std::string Texts(ZEPListValZEPUnicodeString const& values) {
  return ListText(values, [](ZEPUnicodeString const& text) { return QuotedText(text); });
}
std::string Booleans(ZEPListValZEPBoolean const& values) {
  return ListText(values, [](unsigned char value) { return BooleanText(value); });
}
std::string Reals(ZEPRawColldouble const& values) {
  return ListText(values, [](double value) { return RealText(value); });
}
// Values 4 and 7 give "[4, 7]".
std::string Integers(ZEPRawCollint const& values) {
  return ListText(values, [](int value) { return std::to_string(value); });
}
// The position is written as received, without a range check, so an out-of-range one still shows
// in the record.
std::string DateAt(ZEPTime const& value, int position) {
  return DateText(value) + ", " + std::to_string(position);
}

}  // namespace

HRESULT RecordingModelAttributes::SetStringSva(ZEPString const& name, ZEPUnicodeString const& value) {
  ZEPSandbox::RecordExtensionCall(this, Named("SetStringSva", name, QuotedText(value)));
  // The class name in front of the call is essential: an unqualified SetStringSva would dispatch
  // back to this override and recurse without end. The other forwarding setters depend on the same
  // thing.
  return ZEPEPsiModelAttributesPsiAdaptor2::SetStringSva(name, value);
}
HRESULT RecordingModelAttributes::SetStringMva(ZEPString const& name, ZEPListValZEPUnicodeString const& values) {
  ZEPSandbox::RecordExtensionCall(this, Named("SetStringMva", name, Texts(values)));
  return ZEPEPsiModelAttributesPsiAdaptor2::SetStringMva(name, values);
}
HRESULT RecordingModelAttributes::SetBooleanSva(ZEPString const& name, unsigned char value) {
  ZEPSandbox::RecordExtensionCall(this, Named("SetBooleanSva", name, BooleanText(value)));
  return ZEPEPsiModelAttributesPsiAdaptor2::SetBooleanSva(name, value);
}
HRESULT RecordingModelAttributes::SetBooleanMva(ZEPString const& name, ZEPListValZEPBoolean const& values) {
  ZEPSandbox::RecordExtensionCall(this, Named("SetBooleanMva", name, Booleans(values)));
  return ZEPEPsiModelAttributesPsiAdaptor2::SetBooleanMva(name, values);
}
HRESULT RecordingModelAttributes::SetDoubleSva(ZEPString const& name, double value) {
  ZEPSandbox::RecordExtensionCall(this, Named("SetDoubleSva", name, RealText(value)));
  return ZEPEPsiModelAttributesPsiAdaptor2::SetDoubleSva(name, value);
}
HRESULT RecordingModelAttributes::SetDoubleMva(ZEPString const& name, ZEPRawColldouble const& values) {
  ZEPSandbox::RecordExtensionCall(this, Named("SetDoubleMva", name, Reals(values)));
  return ZEPEPsiModelAttributesPsiAdaptor2::SetDoubleMva(name, values);
}
HRESULT RecordingModelAttributes::SetIntegerSva(ZEPString const& name, int value) {
  ZEPSandbox::RecordExtensionCall(this, Named("SetIntegerSva", name, std::to_string(value)));
  return ZEPEPsiModelAttributesPsiAdaptor2::SetIntegerSva(name, value);
}
HRESULT RecordingModelAttributes::SetIntegerMva(ZEPString const& name, ZEPRawCollint const& values) {
  ZEPSandbox::RecordExtensionCall(this, Named("SetIntegerMva", name, Integers(values)));
  return ZEPEPsiModelAttributesPsiAdaptor2::SetIntegerMva(name, values);
}
HRESULT RecordingModelAttributes::SetDateSva(ZEPString const& name, ZEPTime const& value) {
  ZEPSandbox::RecordExtensionCall(this, Named("SetDateSva", name, DateText(value)));
  return ZEPEPsiModelAttributesPsiAdaptor2::SetDateSva(name, value);
}
HRESULT RecordingModelAttributes::SetDateMva(ZEPString const& name, ZEPTime const& value, int position) {
  ZEPSandbox::RecordExtensionCall(this, Named("SetDateMva", name, DateAt(value, position)));
  return ZEPEPsiModelAttributesPsiAdaptor2::SetDateMva(name, value, position);
}
// Leaves two records, because the write goes through this class's own SetStringSva: first
// SetDiscipline("X"), then SetStringSva(V_discipline, "X"). The result is that of the string
// setter; the base class's SetDiscipline is not called.
HRESULT RecordingModelAttributes::SetDiscipline(ZEPUnicodeString const& discipline) {
  ZEPSandbox::RecordExtensionCall(this, "SetDiscipline(" + QuotedText(discipline) + ")");
  return SetStringSva("V_discipline", discipline);
}

// The code is returned exactly as configured. Even if it were a success code, the setters would
// still write nothing, since none of them calls the base class.
HRESULT RefusingModelAttributes::Refuse(std::string const& call) {
  ZEPSandbox::RecordExtensionCall(this, call);
  return _refusal;
}

// The text is built before Refuse runs, and the value is used for nothing else. SetDiscipline has
// no override in this class, so it keeps the behaviour it inherits.
HRESULT RefusingModelAttributes::SetStringSva(ZEPString const& name, ZEPUnicodeString const& value) {
  return Refuse(Named("SetStringSva", name, QuotedText(value)));
}
HRESULT RefusingModelAttributes::SetStringMva(ZEPString const& name, ZEPListValZEPUnicodeString const& values) {
  return Refuse(Named("SetStringMva", name, Texts(values)));
}
HRESULT RefusingModelAttributes::SetBooleanSva(ZEPString const& name, unsigned char value) {
  return Refuse(Named("SetBooleanSva", name, BooleanText(value)));
}
HRESULT RefusingModelAttributes::SetBooleanMva(ZEPString const& name, ZEPListValZEPBoolean const& values) {
  return Refuse(Named("SetBooleanMva", name, Booleans(values)));
}
HRESULT RefusingModelAttributes::SetDoubleSva(ZEPString const& name, double value) {
  return Refuse(Named("SetDoubleSva", name, RealText(value)));
}
HRESULT RefusingModelAttributes::SetDoubleMva(ZEPString const& name, ZEPRawColldouble const& values) {
  return Refuse(Named("SetDoubleMva", name, Reals(values)));
}
HRESULT RefusingModelAttributes::SetIntegerSva(ZEPString const& name, int value) {
  return Refuse(Named("SetIntegerSva", name, std::to_string(value)));
}
HRESULT RefusingModelAttributes::SetIntegerMva(ZEPString const& name, ZEPRawCollint const& values) {
  return Refuse(Named("SetIntegerMva", name, Integers(values)));
}
HRESULT RefusingModelAttributes::SetDateSva(ZEPString const& name, ZEPTime const& value) {
  return Refuse(Named("SetDateSva", name, DateText(value)));
}
HRESULT RefusingModelAttributes::SetDateMva(ZEPString const& name, ZEPTime const& value, int position) {
  return Refuse(Named("SetDateMva", name, DateAt(value, position)));
}

}  // namespace ZEPSandboxExtensionsDetail
