// Knowledge values and lists. Every value is held as its text form; each read
// interprets that text, so a value made from a text (a date, a value of any
// type) reads the same way as one made from a number.

#include "ZEPSandboxCall.h"
#include "ZEPSandboxKnowledge.h"
#include "ZEPSandboxObjects.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

// The part every value of this layer shares, reachable from any of its faces
// by dynamic_cast.
class ZEPSandboxValueText {
 public:
  explicit ZEPSandboxValueText(std::string text) : _text(std::move(text)) {}
  virtual ~ZEPSandboxValueText() = default;
  std::string const& Text() const { return _text; }

 private:
  std::string _text;
};

std::string LabelIfJournaled(ZEPBaseUnknown const* object) {
  return ZEPSandboxJournalOn() ? ZEPSandboxObjects::LabelOf(object) : std::string();
}

template <class Face>
class ZEPSandboxTextValue : public Face, public ZEPSandboxValueText {
 public:
  explicit ZEPSandboxTextValue(std::string text) : ZEPSandboxValueText(std::move(text)) {}

  int GetIntegerValue() const override {
    return ZEPSandboxAtomically([&] {
      ZEPSandboxCall call("ZEPIValue::GetIntegerValue", LabelIfJournaled(this));
      int const value = ZEPSandboxKnowledge::ReadInteger(Text());
      if (ZEPSandboxJournalOn()) call.SetDetail(ZEPSandboxKnowledge::IntegerText(value));
      return value;
    });
  }

  double GetRealValue() const override {
    return ZEPSandboxAtomically([&] {
      ZEPSandboxCall call("ZEPIValue::GetRealValue", LabelIfJournaled(this));
      double const value = ZEPSandboxKnowledge::ReadReal(Text());
      if (ZEPSandboxJournalOn()) call.SetDetail(ZEPSandboxKnowledge::RealText(value));
      return value;
    });
  }

  ZEPUnicodeString GetTextValue() const override {
    return ZEPSandboxAtomically([&] {
      ZEPSandboxCall call("ZEPIValue::GetTextValue", LabelIfJournaled(this), std::string(),
                          ZEPSandboxJournalOn() ? Text() : std::string());
      return ZEPUnicodeString(Text().c_str());
    });
  }

  unsigned char GetBooleanValue() const override {
    return ZEPSandboxAtomically([&] {
      ZEPSandboxCall call("ZEPIValue::GetBooleanValue", LabelIfJournaled(this));
      unsigned char const value = ZEPSandboxKnowledge::ReadBoolean(Text());
      if (ZEPSandboxJournalOn()) call.SetDetail(ZEPSandboxKnowledge::BooleanText(value));
      return value;
    });
  }
};

class ZEPSandboxParmValue final : public ZEPSandboxTextValue<ZEPICkeParm> {
 public:
  // Takes over the caller's reference on `type`.
  ZEPSandboxParmValue(ZEPSandboxType* type, std::string text)
      : ZEPSandboxTextValue<ZEPICkeParm>(std::move(text)), _type(type) {}

  ZEPICkeType_var GetParmType() const override {
    return ZEPSandboxAtomically([&] {
      ZEPSandboxCall call(
          "ZEPICkeParm::GetParmType", LabelIfJournaled(this), std::string(),
          _type != nullptr && ZEPSandboxJournalOn() ? ZEPSandboxObjects::LabelOf(_type) : std::string());
      if (_type == nullptr) return ZEPICkeType_var();
      ZEPSandboxKnowledge::Hold(_type);
      return ZEPICkeType_var(_type, ZEPAdoptReference());
    });
  }

 private:
  ~ZEPSandboxParmValue() override {
    if (_type != nullptr) ZEPSandboxKnowledge::Drop(_type);
  }

  ZEPSandboxType* _type;
};

class ZEPSandboxPlainValue final : public ZEPSandboxTextValue<ZEPIValue> {
 public:
  explicit ZEPSandboxPlainValue(std::string text) : ZEPSandboxTextValue<ZEPIValue>(std::move(text)) {}

 private:
  ~ZEPSandboxPlainValue() override = default;
};

std::string ListText(std::vector<ZEPIValue*> const& items) {
  std::string text = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += ", ";
    text += ZEPSandboxKnowledge::TextOf(items[i]);
  }
  return text + "]";
}

// A list may state a count other than its items' number: GetItemCount answers
// the stated count, GetItem holds only the items. Walking a stated INT_MAX
// costs each GetItem call and no more: unobserved (journal off, no fault
// injected), a fetch goes straight to its answer, with no argument text, no
// journal entry and no fault matching.
class ZEPSandboxList final : public ZEPSandboxTextValue<ZEPIList> {
 public:
  // Takes a reference of its own on each item that is there.
  ZEPSandboxList(std::vector<ZEPIValue*> const& items, int count)
      : ZEPSandboxTextValue<ZEPIList>(ListText(items)), _items(items), _count(count) {
    for (ZEPIValue* item : _items) {
      if (item != nullptr) ZEPSandboxKnowledge::Hold(item);
    }
  }

  int GetItemCount() const override {
    return ZEPSandboxAtomically([&] {
      ZEPSandboxCall call("ZEPIList::GetItemCount", LabelIfJournaled(this), std::string(),
                          ZEPSandboxJournalOn() ? std::to_string(_count) : std::string());
      return _count;
    });
  }

  HRESULT GetItem(int position, ZEPIValue_var& oItem) const override {
    if (!ZEPSandboxCallsObserved()) return Fetch(position, oItem, nullptr);
    return ZEPSandboxAnswer([&] {
      ZEPSandboxCall call("ZEPIList::GetItem", LabelIfJournaled(this), std::to_string(position));
      if (call.Refused()) return call.Result();
      return call.Finish(Fetch(position, oItem, &call));
    });
  }

 private:
  ~ZEPSandboxList() override {
    for (ZEPIValue* item : _items) {
      if (item != nullptr) ZEPSandboxKnowledge::Drop(item);
    }
  }

  int GetCount() const { return static_cast<int>(_items.size()); }

  // The genuine answer; `call`, when the call is observed, gets the item's
  // label as its detail.
  HRESULT Fetch(int position, ZEPIValue_var& oItem, ZEPSandboxCall* call) const {
    if (position < 1 || position > GetCount()) {
      oItem = nullptr;
      return E_INVALIDARG;
    }
    ZEPIValue* item = _items[static_cast<std::size_t>(position - 1)];
    if (item == nullptr) {
      oItem = nullptr;
      return E_FAIL;
    }
    if (call != nullptr && ZEPSandboxJournalOn()) call->SetDetail(ZEPSandboxObjects::LabelOf(item));
    ZEPSandboxKnowledge::Hold(item);
    oItem = ZEPIValue_var(item, ZEPAdoptReference());
    return S_OK;
  }

  std::vector<ZEPIValue*> _items;
  int _count;
};

template <class Value, class Face>
void DescribeValue(Value* value, std::string const& stem, IID const& faceIid) {
  ZEPSandboxObjects::Describe(*value, stem, stem,
                              {ZEPSandboxFace{faceIid, value, static_cast<Face*>(value)},
                               ZEPSandboxFace{IID_ZEPIValue, value, static_cast<ZEPIValue*>(value)}});
}

// The whole text must be the number; no blanks, no trailing characters.
template <class Number>
bool ParseWhole(std::string const& text, Number& oNumber) {
  if (text.empty()) return false;
  char const* const end = text.data() + text.size();
  std::from_chars_result const read = std::from_chars(text.data(), end, oNumber);
  return read.ec == std::errc() && read.ptr == end;
}

}  // namespace

namespace ZEPSandboxKnowledge {

std::string TextOf(ZEPIValue const* value) {
  if (value == nullptr) return std::string();
  ZEPSandboxValueText const* own = dynamic_cast<ZEPSandboxValueText const*>(value);
  if (own != nullptr) return own->Text();
  return value->GetTextValue().ConvertToChar();
}

int ReadInteger(std::string const& text) {
  int whole = 0;
  if (ParseWhole(text, whole)) return whole;
  // A real text ("1e+05", "3") that holds a whole number in range.
  double real = 0.0;
  if (!ParseWhole(text, real) || !std::isfinite(real) || std::trunc(real) != real) return 0;
  if (real < static_cast<double>(std::numeric_limits<int>::min()) ||
      real > static_cast<double>(std::numeric_limits<int>::max())) {
    return 0;
  }
  return static_cast<int>(real);
}

double ReadReal(std::string const& text) {
  double real = 0.0;
  return ParseWhole(text, real) ? real : 0.0;
}

unsigned char ReadBoolean(std::string const& text) {
  return text == "true" ? 1 : 0;
}

std::string IntegerText(int value) {
  return std::to_string(value);
}

std::string RealText(double value) {
  char buffer[32];
  std::to_chars_result const written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, written.ptr);
}

std::string BooleanText(unsigned char value) {
  return value != 0 ? "true" : "false";
}

ZEPIValue* CreateParmValue(ZEPSandboxType* type, std::string const& text) {
  ZEPSandboxParmValue* value = new ZEPSandboxParmValue(type, text);
  if (type != nullptr) ZEPSandboxKnowledge::Hold(type);
  DescribeValue<ZEPSandboxParmValue, ZEPICkeParm>(value, type != nullptr ? type->Name() + "Value" : "UntypedValue",
                                                  IID_ZEPICkeParm);
  return value;
}

ZEPIValue* CreatePlainValue(std::string const& text) {
  ZEPSandboxPlainValue* value = new ZEPSandboxPlainValue(text);
  ZEPSandboxObjects::Describe(*value, "PlainValue", "PlainValue",
                              {ZEPSandboxFace{IID_ZEPIValue, value, static_cast<ZEPIValue*>(value)}});
  return value;
}

ZEPIValue* CreateList(std::vector<ZEPIValue*> const& items, std::optional<int> count) {
  ZEPSandboxList* list = new ZEPSandboxList(items, count ? *count : static_cast<int>(items.size()));
  DescribeValue<ZEPSandboxList, ZEPIList>(list, "ListValue", IID_ZEPIList);
  return list;
}

}  // namespace ZEPSandboxKnowledge
