#ifndef ZEPSandbox_h
#define ZEPSandbox_h

// The sandbox host's control surface: what tests, the command line and the
// benchmarks use to set up a host, drive faults into it and read what
// happened. The adaptor library never calls it; an extension module
// registers its classes and records its calls through ZEPSandboxExtension.h,
// and has no way here: the package installs this header apart, for the
// targets ZEPSandboxControl and ZEPSandboxTesting that programs link. While
// zep-sandbox runs a step, every function here that changes or drains the
// sandbox's state refuses a call that comes from neither the program nor the
// sandbox itself, and the run fails on it (ZEPSandboxSteps.h).
//
// Identity. Every host object has a label that the journal, the ledger and
// the event log use: a component is "<LateType>#<n>" ("Part#1"); its members
// are "<component>/<name>" ("Part#1/ZEPEPsiModelAttributesPsiAdaptor2",
// "Part#1/ZEPIPLMClientCoreSpecializedEntity", "Part#1/ZEPIPLMClientCoreEntity",
// "Part#1/ZEPIInstance"); the implementation carries the component's label.
// Knowledge values are "<TypeName>Value#<n>" ("IntegerValue#3",
// "LengthValue#4", "ListValue#5", "UntypedValue#6"), types "Type:<name>"
// ("Type:Integer"), the dictionaries "ParmDictionary" and "TypeDictionary".
// Numbers count from 1 per sandbox process and are not reused after Reset.
//
// The journal. Every host operation that a module calls is recorded, in
// order, as one JournalEntry:
//   operation  the host operation's qualified name:
//              "ZEPBaseUnknown::QueryInterface", "ZEPBaseUnknown::AddRef",
//              "ZEPBaseUnknown::Release", "ZEPBaseUnknown::GetImpl",
//              "ZEPBaseUnknown::IsA",
//              "ZEPPLMClientCoreKeyCreation",
//              "ZEPPLMClientCoreKeyRegistration::ZEPPLMClientCoreKeyRegistration",
//              "ZEPPLMClientCoreKeyRegistration::~ZEPPLMClientCoreKeyRegistration",
//              "ZEPIPLMClientCoreSpecializedEntity::GetBaseEntity",
//              "ZEPPLMClientCoreAttrMgr::ZEPPLMClientCoreAttrMgr",
//              "ZEPPLMClientCoreAttrMgr::~ZEPPLMClientCoreAttrMgr",
//              "ZEPPLMClientCoreAttrMgr::GetBoolean" (and each getter and setter),
//              "ZEPPLMClientCoreAttrCollection::ZEPPLMClientCoreAttrCollection",
//              "ZEPPLMClientCoreAttrCollection::~ZEPPLMClientCoreAttrCollection",
//              "ZEPPLMClientCoreAttrCollection::GetSize" (and each operation),
//              "ZEPCkePLMCoreServices::AddDisciplineOntoObject",
//              "ZEPPLMCommonPrivateEventServices::ZEPPLMCommonPrivateEventServices",
//              "ZEPPLMCommonPrivateEventServices::~ZEPPLMCommonPrivateEventServices",
//              "ZEPPLMCommonPrivateEventServices::LogPLMEvent",
//              "ZEPPLMClientCoreInformSEOnActionAdaptor::BeforeDelete" (each base
//              notification that runs; AfterAttributeModification also for
//              the client core's notification during a write, see
//              HostChoices),
//              "ZEPCkeGlobalFunctions::GetParmDictionary",
//              "ZEPGlobalFunctions::GetTypeDictionary",
//              "ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue",
//              "ZEPIParmDictionary::GetRealType" (and each type operation),
//              "ZEPITypeDictionary::FindTypeByName", "ZEPIType::GetTypeName",
//              "ZEPIType::IsKindOfType", "ZEPICkeParm::GetParmType",
//              "ZEPIValue::GetIntegerValue" (and each read),
//              "ZEPIList::GetItemCount", "ZEPIList::GetItem",
//              "ZEPIInstance::SetNamedValue", "ZEPIInstance::SetNamedListValue",
//              "ZEPIInstance::GetNamedValue",
//              "ZEPKweInstanceExtensionAdapter::GetValue" (and the other two),
//              "ZEPTrace::ZEPTrace", "ZEPTrace::~ZEPTrace",
//              "ZEPFLPAbstractTracesServices::TraError",
//              "ZEPFLPTracesStream::operator<<", "ZEPFLPTracesStream::endl";
//              and, only while JournalStringLifetimes(true), the constructors
//              and destructors "ZEPString::ZEPString", "ZEPString::~ZEPString",
//              "ZEPUnicodeString::ZEPUnicodeString",
//              "ZEPUnicodeString::~ZEPUnicodeString".
//   object     the label of the object called (empty for static services,
//              free functions and the client core's plain classes, whose
//              object is their entity's label when they have one)
//   argument   the main name the call carries: the interface name of a
//              QueryInterface, the attribute name, the category, the type or
//              discipline name, the item position, the text of a string
//   detail     the value written or read, as text; for a key, never the key
//              itself but its label ("key#2"); for IsKindOfType, whose
//              object is the type tested and argument the asked type's name,
//              the answer: "yes" or "no"
//   result     the code answered, when the operation answers one
// AddRef and Release show the count after the call in `detail`. A call the
// sandbox makes on its own behalf (a manager keeping its entity usable, the
// event log naming an object, the reference GetBaseEntity hands out) is not
// journaled.
//
// Faults. InjectFault makes a host operation answer a chosen code: the
// operation name as the journal writes it, the argument it must carry (empty:
// any), and which matching call (1: the first matching call after the
// injection, 2: the second, ...; 0: every matching call). Without effect the
// operation answers the code at once and does nothing else; with effect it
// does its work first and then answers the code. Only operations that answer
// a result code can be faulted. A faulted call is journaled with the code it
// answered. The code is a long: the discipline retrieval
// "ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue"
// answers a long and takes any; every other operation answers a 32-bit code
// and takes only a code in the range of one (a negative HRESULT such as
// E_FAIL converts to the long of the same value).
//
// The ledger. Every AddRef and Release is counted per object, the
// dictionaries' included. MarkLedger and UnbalancedSince tell which
// references a stretch of code took and did not give back; of a dictionary,
// neither counts the sandbox's own first reference nor those the loaded
// adaptor library keeps until unload (HeldReference::Holder), so a reference
// a module or a test takes on one and keeps is seen like any other. A mark
// may be taken at any time, in a fresh process before the first Reset too:
// the permanent knowledge types (the basic and predefined ones, which every
// Reset keeps) are in every mark with the references they hold, so their
// first making is never seen as references taken.
//
// Misuse. A Release that gives up a reference its caller never took is
// refused (it answers 0 and changes nothing) and recorded with the object
// (ReleaseFaults): one on an object whose count is zero, while it is
// destroyed ("<label>") or after ("<label> (released after it was
// destroyed)"); one that would take away the last reference of a
// component's member, which its component holds until it is destroyed
// ("<label> (released once too often: the reference left is its
// component's)"); one that would take away a dictionary's references of the
// sandbox or the library ("<label> (released once too often: the references
// left are the sandbox's own and those the loaded library keeps)"). While
// the ledger is on, a destroyed object's memory is kept in quarantine,
// poisoned but for its ZEPBaseUnknown part (an address-sanitizer build
// reports any other read of it), until the next Reset or the end of the
// process (64 MiB at most, the oldest freed first), so that a Release that
// comes too late lands on its tomb and is recorded.

#include "ZEPBaseUnknown.h"
#include "ZEPIID.h"
#include "ZEPIValue.h"
#include "ZEPResult.h"
#include "ZEPSandboxExtension.h"
#include "ZEPUnicodeString.h"
#include "ZEPVar.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#ifndef ZEP_SANDBOX_API
#define ZEP_SANDBOX_API __attribute__((visibility("default")))
#endif

namespace ZEPSandbox {

// ---------------------------------------------------------------- lifecycle

// Back to an empty host: no late types, components, values, discipline or
// product types, faults, journal, extension calls, events or trace lines;
// services available again; the default host choices. What a loaded module
// may still hold survives: issued keys and their registrations, the
// registered extension classes, the dictionaries, the basic knowledge types
// and the trace channels. Components whose members are still referenced are
// detached (IsNull answers non-zero and their faces refuse work) and listed by the ledger.
// The memory of destroyed objects kept in quarantine is freed (see "Misuse").
ZEP_SANDBOX_API void Reset();

// ---------------------------------------------------------------- data model

enum class AttributeKind { Boolean, Integer, Real, String, Date };

struct AttributeDeclaration {
  std::string name;
  AttributeKind kind;
  bool multiValued;
};

// Declares a late type and the attributes its objects have. E_INVALIDARG for
// an empty or already declared late type, an empty or repeated attribute
// name, or an empty modeler name.
ZEP_SANDBOX_API HRESULT DefineLateType(std::string const& lateType, std::vector<AttributeDeclaration> const& attributes,
                                       std::string const& modeler = "PRODUCT");

// ---------------------------------------------------------------- components

// The face of one interface of an extension: its identifier and the cast
// from the extension object to that interface.
struct ExtensionInterface {
  IID const* iid;
  void* (*face)(ZEPBaseUnknown* extension);
};

// How to make one extension of a component. `name` is what IsA() answers on
// it and the last part of its label.
struct ExtensionSpec {
  std::string name;
  std::function<ZEPBaseUnknown*()> create;  // a new object holding one reference
  std::vector<ExtensionInterface> interfaces;
  // The adaptor library's class that the object made must be or derive
  // from ("ZEPEPsiModelAttributesPsiAdaptor2"), as a registration names it;
  // empty for none. The object's class is checked against it and against
  // each interface, by its type information.
  std::string base{};
};

template <class Extension, class Interface>
void* CastExtensionTo(ZEPBaseUnknown* extension) {
  return static_cast<Interface*>(static_cast<Extension*>(extension));
}

// An extension made with `new Extension` and answering for each of
// `Interfaces`, e.g. MakeExtension<ZEPEPsiModelAttributesPsiAdaptor2,
// ZEPIPsiModelAttributes>("ZEPEPsiModelAttributesPsiAdaptor2").
template <class Extension, class... Interfaces>
ExtensionSpec MakeExtension(std::string name) {
  return ExtensionSpec{
      std::move(name),
      [] { return static_cast<ZEPBaseUnknown*>(new Extension()); },
      {ExtensionInterface{&ZEPInterfaceTraits<Interfaces>::Id(), &CastExtensionTo<Extension, Interfaces>}...}};
}

// Which of the host's own faces a component gets. Turning one off is how a
// test makes "the object has no specialized entity" or "no knowledge
// instance".
//
// The broken promises are answers no real host may give, for a test of what
// a module survives. They change only what a module's call answers: the
// sandbox's own records (labels, events, the ledger) keep the true type and
// implementation, and QueryInterface routes as ever.
struct ComponentOptions {
  bool specializedEntity = true;
  bool baseEntity = true;
  bool knowledgeInstance = true;
  // IsA() on the component's implementation answers null (journaled "null").
  bool nullIsA = false;
  // GetImpl() on every member of the component answers null.
  bool nullGetImpl = false;
};

// Makes a component of a declared late type: its implementation, the host's
// faces that `options` asks for, and the extensions in order. QueryInterface
// answers the first member that provides an interface: the host's faces, then
// the extensions. Answers a handle on the implementation; an empty one, and
// why in `oRefusal`, when the late type is not declared, an extension's
// create function answers null, or it makes an object whose class is not
// the base the extension names or one of its interfaces nor derived from them (a
// hand-written registration's function making another class):
//   the extension "gauge" is made as a ZEPPrdPsiPLMPropertiesForApplicationAdaptor,
//   which is not a ZEPEPsiModelAttributesPsiAdaptor2 (its base)
// An extension that records a call in its constructor (RecordExtensionCall)
// is labelled as it will be once attached ("Part#1/gauge"). The sandbox
// keeps the component until Reset or DestroyComponent.
ZEP_SANDBOX_API ZEPBaseUnknown_var CreateComponent(std::string const& lateType,
                                                   std::vector<ExtensionSpec> const& extensions,
                                                   ComponentOptions const& options = ComponentOptions());
ZEP_SANDBOX_API ZEPBaseUnknown_var CreateComponent(std::string const& lateType,
                                                   std::vector<ExtensionSpec> const& extensions,
                                                   ComponentOptions const& options, std::string& oRefusal);

// The extension of that name on the component of `anyMember`, not counted;
// null when there is none.
ZEP_SANDBOX_API ZEPBaseUnknown* FindExtension(ZEPBaseUnknown const* anyMember, std::string const& name);

template <class Extension>
Extension* FindExtensionAs(ZEPBaseUnknown const* anyMember, std::string const& name) {
  return static_cast<Extension*>(FindExtension(anyMember, name));
}

// Gives up the sandbox's references on the component's members and detaches
// it (see Reset).
ZEP_SANDBOX_API void DestroyComponent(ZEPBaseUnknown const* anyMember);

// LabelOf, the object's label, is declared with the registration of
// extension classes (ZEPSandboxExtension.h), so that a recording extension
// can name what it receives.

// ---------------------------------------------------------------- extension classes

// The classes that modules registered (ZEP_SANDBOX_EXTENSION), in the order
// of registration, one per name: a name's first registration. They are
// valid while their module is loaded.
ZEP_SANDBOX_API std::vector<ExtensionClass> ExtensionClasses();
// The registrations of a name that was registered already, in order. Kept
// until their module is unloaded, never found by FindExtensionClass.
ZEP_SANDBOX_API std::vector<ExtensionClass> ExtensionClassConflicts();
// The class registered under `name`; nullopt when there is none.
ZEP_SANDBOX_API std::optional<ExtensionClass> FindExtensionClass(std::string const& name);

struct ExtensionCall {
  // LabelOf the extension when it recorded ("Part#1/RecordingModelAttributes"),
  // in its constructor the label it is made for (see CreateComponent)
  std::string extension;
  std::string call;  // as recorded: "SetIntegerSva(V_count, 3)"
};

// What extensions recorded with RecordExtensionCall, in order, since the
// last Reset or ClearExtensionCalls.
ZEP_SANDBOX_API std::vector<ExtensionCall> ExtensionCalls();
ZEP_SANDBOX_API void ClearExtensionCalls();

// ---------------------------------------------------------------- attributes

struct DateValue {
  long long seconds;  // since 1970-01-01 00:00:00 UTC
  bool operator==(DateValue const& other) const { return seconds == other.seconds; }
};

// One stored value: unsigned char for booleans, int, double, std::string
// (UTF-8) and DateValue, by the attribute's kind.
using AttributeScalar = std::variant<unsigned char, int, double, std::string, DateValue>;

// Sets an attribute's values for a test's starting state, without journal,
// faults, key or event: one value for a single-valued attribute, any number
// for a multi-valued one. E_INVALIDARG when the object is no component, the
// name is not declared, a value is of another kind, or a single-valued
// attribute is given other than one value; nothing changes then.
ZEP_SANDBOX_API HRESULT WriteAttribute(ZEPBaseUnknown const* anyMember, std::string const& name,
                                       std::vector<AttributeScalar> const& values);

// The attribute's values in position order; an unset single-valued attribute
// has none. nullopt when the object is no component or the name is not
// declared.
ZEP_SANDBOX_API std::optional<std::vector<AttributeScalar>> ReadAttribute(ZEPBaseUnknown const* anyMember,
                                                                          std::string const& name);

// Every declared attribute of the component with its values, in declaration
// order.
ZEP_SANDBOX_API std::vector<std::pair<std::string, std::vector<AttributeScalar>>> ReadAttributes(
    ZEPBaseUnknown const* anyMember);

// The discipline type name that AddDisciplineOntoObject put on the object,
// empty when none.
ZEP_SANDBOX_API std::string DisciplineOf(ZEPBaseUnknown const* anyMember);

// ---------------------------------------------------------------- knowledge

// The basic types are always there: "Integer", "Real", "String", "Boolean",
// "Date", and the two family roots "RealFamily" and "StringFamily". Real is a
// kind of RealFamily, String a kind of StringFamily. Present from the start
// and after every Reset: "Length" and "Angle" (kinds of Real),
// "Identifier" (a kind of StringFamily, not of String) and "Feature" (a
// kind of nothing, so in no row of a dispatch). DefineKnowledgeType adds
// more; an empty parent makes a root. E_INVALIDARG for a name in use or an
// unknown parent.
ZEP_SANDBOX_API HRESULT DefineKnowledgeType(std::string const& name, std::string const& parent);

// Values with the knowledge-parameter face (ZEPICkeParm, ZEPIValue).
ZEP_SANDBOX_API ZEPIValue_var MakeInteger(int value);
// `type` is "Real" or any kind of RealFamily.
ZEP_SANDBOX_API ZEPIValue_var MakeReal(double value, std::string const& type = "Real");
// `type` is "String" or any kind of StringFamily.
ZEP_SANDBOX_API ZEPIValue_var MakeString(std::string const& text, std::string const& type = "String");
ZEP_SANDBOX_API ZEPIValue_var MakeBoolean(unsigned char value);
// A date value holds its text; its reads interpret that text.
ZEP_SANDBOX_API ZEPIValue_var MakeDate(std::string const& text);
// A value of any known type with the given text form; empty for an unknown
// type.
ZEP_SANDBOX_API ZEPIValue_var MakeValueOfType(std::string const& type, std::string const& text);
// A value that offers ZEPIValue only, no ZEPICkeParm.
ZEP_SANDBOX_API ZEPIValue_var MakeValueWithoutParm(std::string const& text);
// A value whose ZEPICkeParm answers an empty type.
ZEP_SANDBOX_API ZEPIValue_var MakeUntypedValue(std::string const& text);
// A list (ZEPIList and ZEPIValue faces) of the given items, in order. An
// empty handle among them is an item that cannot be fetched: GetItem answers
// E_FAIL and an empty handle at its position. `itemCount`, when given, is the
// count GetItemCount answers instead of the items' number (any int: above,
// below, zero, negative); GetItem still holds only the items and answers
// E_INVALIDARG and an empty handle at any other position. Walking a stated
// INT_MAX costs only the GetItem calls while the journal is off and no fault
// is injected.
ZEP_SANDBOX_API ZEPIValue_var MakeList(std::vector<ZEPIValue_var> const& items,
                                       std::optional<int> itemCount = std::nullopt);

// The discipline type that RetrieveDisciplineTypeFromAttributeValue finds for
// the text; the type is made (a kind of nothing) when unknown. E_INVALIDARG
// for an empty text or name.
ZEP_SANDBOX_API HRESULT DefineDisciplineType(std::string const& attributeValueText, std::string const& typeName);
// A product type that the type dictionary's FindTypeByName finds. E_INVALIDARG
// for an empty or used name.
ZEP_SANDBOX_API HRESULT DefineProductType(std::string const& name);

// What the knowledge instance of the component holds, name to the value's
// text form (lists as "[item, item]"), in name order.
ZEP_SANDBOX_API std::map<std::string, std::string> InstanceValues(ZEPBaseUnknown const* anyMember);

// ---------------------------------------------------------------- services

// While false, GetParmDictionary (or GetTypeDictionary) answers an empty
// handle.
ZEP_SANDBOX_API void SetParmDictionaryAvailable(bool available);
ZEP_SANDBOX_API void SetTypeDictionaryAvailable(bool available);

// ---------------------------------------------------------------- host choices
//
// Where the host's declarations leave a host free, the sandbox answers one
// way by default and the other way on request, so that a module can be run
// under each. Reset gives the defaults back. The choices hold for the whole
// process and every thread; change them between calls, not during one.
//
// Reference counting is no choice here: each member of a component keeps
// its own count, which only the faces of that one member share (the host's
// faces and the library's classes answer one interface each), so it counts
// as a host that counts each face apart does. A count shared by all the
// faces of a component would only forgive a release made on the wrong face,
// and the ledger could no longer tell which face a module kept.
struct HostChoices {
  enum class Replacement { EveryOccurrence, FirstOccurrence };
  enum class NumberText { WholeText, LeadingNumber };

  // ZEPUnicodeString::ReplaceSubString: every occurrence, left to right in
  // one pass (the default); or only the first. It answers how many it
  // replaced either way.
  Replacement replaceSubString = Replacement::EveryOccurrence;
  // ZEPUnicodeString::ConvertToNum with "%I64d": the whole text is the
  // number, blanks around it allowed (the default); or a number that begins
  // the text is read (blanks, an optional sign, at least one digit) and
  // whatever follows it is left unread ("86400abc" reads 86400). Out of
  // range, no digit or another format fails either way.
  NumberText convertToNum = NumberText::WholeText;
  // On: once an attribute manager's Set* or an attribute collection's
  // Append*, InsertDate or Remove has written and answers success, the
  // client core calls AfterAttributeModification(<attribute name>) on the
  // object's ZEPPLMClientCoreInformSEOnActionAdaptor face, if it has one,
  // before the write returns, and ignores its answer. The delivery is
  // journaled as that operation on the face, with the detail "notification"
  // and the face's answer; it cannot be faulted. A write made while a
  // notification is being delivered on the same thread notifies no one.
  bool notifyDuringWrite = false;
};

ZEP_SANDBOX_API void SetHostChoices(HostChoices const& choices);
ZEP_SANDBOX_API HostChoices GetHostChoices();

// ---------------------------------------------------------------- keys
//
// A modeler has at most one live binding. A registration of an issued key
// for a modeler without one binds it; a registration for a modeler bound
// already binds nothing and the key is dead for good (access denied
// everywhere), and destroying that registration leaves the first binding
// alone. A key is bound at most once: destroying its registration revokes it
// for good. Every read and write checks the key at that moment, so a manager
// or collection made before the revocation opens nothing after it. Only a
// ModelerKey taking over a binding binds a bound modeler.

// "key#<n>" for the n-th issued key, "unknown key" otherwise. Never the key.
ZEP_SANDBOX_API std::string KeyLabel(ZEPUnicodeString const& key);
// The modeler the key is registered for now; empty when it is not (never
// registered, revoked, refused, or suspended by a take-over).
ZEP_SANDBOX_API std::string KeyModeler(ZEPUnicodeString const& key);
// `text` with every occurrence of every issued key replaced by its label
// ("id=key#3"). The journal, trace lines, events, extension calls and the
// command line's reports are recorded or written through it.
ZEP_SANDBOX_API std::string HideKeys(std::string const& text);

// A key of a test's own, issued and registered through the control surface
// (not journaled), for as long as the object lives; its end revokes the key.
//   ModelerKey tooling("TOOLING");  a modeler of the test's own: bound unless
//                                   that modeler has a live binding already
//                                   (then refused, as any registration is)
//   ModelerKey mine("PRODUCT", ModelerKey::TakeOver);  takes the modeler's
//                                   live binding, if any, explicitly: the
//                                   binding taken (the adaptor library's) is
//                                   suspended, its key opening nothing, until
//                                   this object ends and gives it back
// When no key can be issued (see SetRandomSource), Key() is empty and the
// object binds nothing.
class ZEP_SANDBOX_API ModelerKey {
 public:
  enum Binding { OwnModeler, TakeOver };
  explicit ModelerKey(std::string const& modeler, Binding binding = OwnModeler);
  ~ModelerKey();
  ModelerKey(ModelerKey const&) = delete;
  ModelerKey& operator=(ModelerKey const&) = delete;

  ZEPUnicodeString const& Key() const { return _key; }
  // Ends the registration now, as the destructor would: the key is revoked.
  void Revoke();

 private:
  ZEPUnicodeString _key;
  long long _registration;
  bool _registered;
};

// What keys are drawn from: fills `words` and answers true, or answers false
// and says why in `oWhy`. By default the system's random device. A source
// that fails issues no key: ZEPPLMClientCoreKeyCreation answers an empty
// text, its journal entry's detail and an error trace line say "no key
// issued: the random source failed: <why>". A source that keeps giving keys
// issued already fails the same way. Reset gives back the default.
using RandomSource = std::function<bool(std::uint32_t* words, std::size_t count, std::string& oWhy)>;
// An empty function: the default.
ZEP_SANDBOX_API void SetRandomSource(RandomSource source);

// ---------------------------------------------------------------- faults

struct Fault {
  std::string operation;
  std::string argument;  // empty: any
  int nth = 1;           // 0: every matching call
  long code = E_FAIL;
  bool takesEffect = false;
};

// Whether the operation can answer `code`: any code for an operation that
// answers a long, a code in the range of a 32-bit HRESULT otherwise.
ZEP_SANDBOX_API bool AcceptsFaultCode(std::string const& operation, long code);
// Whether the operation answers a result code that a fault can replace; an
// operation the sandbox does not have, or one that answers a count, a text or
// an object, cannot be faulted. The whole list, sorted, by FaultableOperations.
ZEP_SANDBOX_API bool CanFault(std::string const& operation);
ZEP_SANDBOX_API std::vector<std::string> FaultableOperations();
// Ends every injected fault and answers, for each fault injected since the
// last taking (or Reset), whether it fired at least once, in the order
// injected; a fault ended by ClearFaults keeps its answer until then.
ZEP_SANDBOX_API std::vector<bool> TakeFaultsFired();
// S_OK, or E_INVALIDARG when the operation cannot answer the code; nothing is
// injected then.
ZEP_SANDBOX_API HRESULT InjectFault(Fault const& fault);
ZEP_SANDBOX_API void ClearFaults();

// ---------------------------------------------------------------- journal

struct JournalEntry {
  std::string operation;
  std::string object;
  std::string argument;
  std::string detail;
  std::optional<long> result;  // a 32-bit code sign-extended, or the long answered
};

ZEP_SANDBOX_API std::vector<JournalEntry> Journal();
ZEP_SANDBOX_API void ClearJournal();
// On by default. Off, nothing is recorded (benchmarks): no journal entry,
// and objects made meanwhile stay out of the ledger. Sets what
// SetCallsJournaled sets, too.
ZEP_SANDBOX_API void SetJournalEnabled(bool enabled);
// On by default. Off, calls make no journal entry, while the ledger still
// takes in every object made, and faults, misuse, events and trace lines are
// recorded as with it on: for a run that reads the journal of a few calls
// only. Reset turns both back on.
ZEP_SANDBOX_API void SetCallsJournaled(bool journaled);
// Off by default: string constructors and destructors are many.
ZEP_SANDBOX_API void JournalStringLifetimes(bool enabled);

// ---------------------------------------------------------------- ledger

struct HeldReference {
  std::string object;  // label
  long references;     // taken minus given back
  // Whose they are. The callers' (tests, modules, the host's own objects)
  // are what a balance counts. The loaded adaptor library keeps a reference
  // on the parameter dictionary in each of its function-local static handles
  // (one for single values, one for lists), from the first call of that
  // dispatch until it is unloaded: LiveObjects lists those as an entry of
  // their own, named kHeldByLoadedLibrary, and no balance counts them; a
  // reference that anything else takes on a dictionary is a caller's.
  enum class Holder { Callers, LoadedLibrary };
  Holder holder = Holder::Callers;
};

// How the kit and zep-sandbox name an entry of Holder::LoadedLibrary.
constexpr char kHeldByLoadedLibrary[] = "held by the loaded library until unload";

struct LedgerMark {
  std::vector<HeldReference> counts;  // one per label, in the order of labels
};

ZEP_SANDBOX_API LedgerMark MarkLedger();
// Per object, the callers' references taken since the mark and not given
// back (or given back more than taken); empty when balanced. Objects made and
// destroyed since the mark are balanced.
ZEP_SANDBOX_API std::vector<HeldReference> UnbalancedSince(LedgerMark const& mark);
// Objects alive now with their callers' references, in the order of labels;
// a dictionary's references that the loaded library keeps follow its entry
// as one of their own.
ZEP_SANDBOX_API std::vector<HeldReference> LiveObjects();
// Misuse, each a fault of the caller: releases refused (see "Misuse" at the
// top), each with the object; reads of a host collection's operator[]
// outside its positions, which answered a default item ("operator[](0) of a
// collection of 3 items"). The kit's fixture and zep-sandbox fail on either.
// Each loaded object (the program, each shared library or module) that reads
// has its own view of the records: a reading answers what was recorded since
// the last reading by code of the same object (its first, every record of
// the process), and drains nothing for the others. A test's own reading takes the records from its fixture, since both
// are the program's; a module's reading hides nothing from the program.
ZEP_SANDBOX_API std::vector<std::string> ReleaseFaults();
ZEP_SANDBOX_API std::vector<std::string> OutOfRangeReads();

// What the sandbox could not record for want of memory, drained by the
// reading, for each reader apart as the misuse is. The operations that answer a code answer E_OUTOFMEMORY and leave
// nothing behind when their own allocation fails; these are the records of
// operations that answer none and must not throw (AddRef, Release, a
// destructor's journal entry, a notification during a write), which go on
// without them. A check that reads the journal, the misuse or the
// quarantine is sound only while all are zero: the kit's fixture fails a
// test otherwise. The ledger's counts and the quarantine's
// stores never take memory from operator new, so none of them is lost
// while malloc has memory.
struct LostRecords {
  long journalEntries = 0;   // journal entries not made
  long releaseFaults = 0;    // refused Releases not recorded
  long outOfRangeReads = 0;  // out-of-range reads not recorded
  long tombs = 0;            // destroyed objects freed at once, without a tomb for a late Release
  long notifications = 0;    // AfterAttributeModification deliveries not made
  bool Any() const { return journalEntries + releaseFaults + outOfRangeReads + tombs + notifications != 0; }
};
ZEP_SANDBOX_API LostRecords TakeLostRecords();

// ---------------------------------------------------------------- events

struct Event {
  std::string category;
  std::string objectType;  // IsA() of the logged object
  std::string objectId;    // its label
  int action;
};

ZEP_SANDBOX_API std::vector<Event> Events();
// How many events Events would answer now, without reading them.
ZEP_SANDBOX_API std::size_t EventCount();

// ---------------------------------------------------------------- traces

struct TraceLine {
  std::string heading;  // the method name the line was opened with
  std::string text;     // what was written after it
};

struct TraceChannel {
  std::string name;
  std::string description;
  int mode;
  std::string output;
  int bufferSize;
};

ZEP_SANDBOX_API std::vector<TraceLine> TraceLines();
// Each completed error line also goes to stderr while on (the default).
ZEP_SANDBOX_API void SetTraceEcho(bool enabled);
// The channels alive now, oldest first.
ZEP_SANDBOX_API std::vector<TraceChannel> TraceChannels();

// "0x80070057 invalid argument", "0x00000000 success", "0x00000001 success
// (S_FALSE)", ...; an unknown code as "0x........ failure" or "... success".
// A code outside the range of a 32-bit HRESULT shows all sixteen hex digits
// and says so: "0x0000000100000000 success (wide code)",
// "0x0000000080070057 success (wide code)" (not E_INVALIDARG, which is
// negative), "0xFFFFFFFF00000000 failure (wide code)".
ZEP_SANDBOX_API std::string DescribeResult(long code);

// The host's name of a result code ("E_INVALIDARG"), or an empty text for a
// code the host does not name; and the code of such a name, or nullopt.
ZEP_SANDBOX_API std::string ResultName(long code);
ZEP_SANDBOX_API std::optional<long> ResultNamed(std::string const& name);

}  // namespace ZEPSandbox

#endif
