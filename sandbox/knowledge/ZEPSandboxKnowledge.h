#ifndef ZEPSandboxKnowledge_h
#define ZEPSandboxKnowledge_h

// The knowledge layer's own objects as the rest of the layer and the control
// surface use them: types and their tables, values, instance data. Private to
// the sandbox; a loaded module sees only the host interfaces.

#include "ZEPICkeParm.h"
#include "ZEPICkeType.h"
#include "ZEPIList.h"
#include "ZEPIValue.h"
#include "ZEPResult.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct ZEPSandboxComponent;

namespace ZEPSandboxKnowledge {

// The layer's own references (a value's on its type, a list's on its items,
// an instance's on its values, and the one it hands out with a result):
// counted in the ledger like any other, never journaled.
void Hold(ZEPBaseUnknown* object);
void Drop(ZEPBaseUnknown* object);

// A reference the layer took to hand out, given back with Drop unless it
// was handed out: what an answer that runs out of memory before it hands
// its result over leaves behind.
template <class Object>
class Taken {
 public:
  explicit Taken(Object* counted) noexcept : _object(counted) {}
  ~Taken() {
    if (_object != nullptr) Drop(_object);
  }
  Taken(Taken const&) = delete;
  Taken& operator=(Taken const&) = delete;

  Object* Get() const noexcept { return _object; }
  Object* HandOut() noexcept {
    Object* object = _object;
    _object = nullptr;
    return object;
  }

 private:
  Object* _object;
};

}  // namespace ZEPSandboxKnowledge

// ---------------------------------------------------------------- types

class ZEPSandboxType final : public ZEPICkeType {
 public:
  // A new type holding one reference (the caller's); it keeps its own
  // reference on `parent` (null: a root).
  static ZEPSandboxType* Create(std::string const& name, ZEPSandboxType* parent, bool basic);

  ZEPUnicodeString GetTypeName() const override;
  unsigned char IsKindOfType(ZEPIType_var const& type) const override;
  unsigned char IsBasicType() const override;

  std::string const& Name() const { return _name; }
  // This type is `other` or descends from it; not journaled.
  bool IsKindOf(ZEPSandboxType const* other) const;

 private:
  ZEPSandboxType(std::string const& name, ZEPSandboxType* parent, bool basic);
  ~ZEPSandboxType() override;

  std::string _name;
  ZEPSandboxType* _parent;
  bool _basic;
};

// The type behind a type handle of any face, or null for a handle that holds
// no type of this layer.
ZEPSandboxType const* ZEPSandboxTypeOf(ZEPIType const* type);

namespace ZEPSandboxKnowledge {

enum class Basic { Integer, Real, String, Boolean, Date, RealFamily, StringFamily };

// Permanent: the same object for the life of the process, not counted.
ZEPSandboxType* BasicType(Basic basic);

// The known type of that name, counted (the caller adopts the reference), or
// null.
ZEPSandboxType* FindType(std::string const& name);

// E_INVALIDARG for an empty or used name, or a non-empty parent that is
// unknown.
HRESULT DefineType(std::string const& name, std::string const& parent);
HRESULT DefineProductType(std::string const& name);
HRESULT DefineDisciplineType(std::string const& attributeValueText, std::string const& typeName);

// The discipline type recorded for the text, counted, or null.
ZEPSandboxType* FindDisciplineType(std::string const& attributeValueText);
bool IsDisciplineTypeName(std::string const& typeName);

// Drops every type that the predefined set does not hold and the discipline
// table; a type still referenced lives on outside the tables.
void ResetTypes();
// Makes the basic and predefined types if they are not made yet. They are in
// the reference ledger whenever they are made, the journal on or off.
void MakePermanentTypes();

// ---------------------------------------------------------------- values

// The text form of any value: this layer's without a journal entry, any
// other through its GetTextValue. Empty for null.
std::string TextOf(ZEPIValue const* value);

// The reads of a value held as its text form: a text that is not of the
// read's kind answers 0, 0.0 or 0.
int ReadInteger(std::string const& text);
double ReadReal(std::string const& text);
unsigned char ReadBoolean(std::string const& text);

std::string IntegerText(int value);
std::string RealText(double value);
std::string BooleanText(unsigned char value);

// New values holding one reference (the caller's). `type` null makes an
// untyped value (its parameter face answers no type).
ZEPIValue* CreateParmValue(ZEPSandboxType* type, std::string const& text);
ZEPIValue* CreatePlainValue(std::string const& text);
// Null items are items that cannot be fetched. `count` is what GetItemCount
// answers (the items' number when absent); GetItem holds only the items.
ZEPIValue* CreateList(std::vector<ZEPIValue*> const& items, std::optional<int> count);

// ---------------------------------------------------------------- instances

// What a knowledge instance holds, shared between the instance object and its
// component (component.knowledgeData), so the sandbox can read and clear it
// without calling the instance.
class InstanceData {
 public:
  InstanceData() = default;
  ~InstanceData();
  InstanceData(InstanceData const&) = delete;
  InstanceData& operator=(InstanceData const&) = delete;

  // Takes a reference of its own on `value` and gives up the one on what the
  // name held.
  void Put(std::string const& name, ZEPIValue* value);
  // Counted, or null.
  ZEPIValue* Get(std::string const& name) const;
  std::map<std::string, std::string> Texts() const;
  void Clear();

 private:
  mutable std::mutex _lock;
  std::map<std::string, ZEPIValue*> _values;
};

// The instance data of the component of `anyMember`, or null.
std::shared_ptr<InstanceData> InstanceDataOf(ZEPBaseUnknown const* anyMember);

// Gives up every value that any instance holds.
void ClearAllInstances();

// ---------------------------------------------------------------- services

void SetParmDictionaryAvailable(bool available);
void SetTypeDictionaryAvailable(bool available);

}  // namespace ZEPSandboxKnowledge

// Clears the layer's state on ZEPSandbox::Reset (called after every
// component is destroyed).
void ZEPSandboxResetKnowledge();
// Whether a name is a discipline type the layer knows, for the client
// core's services.
bool ZEPSandboxIsDisciplineType(std::string const& typeName);

#endif
