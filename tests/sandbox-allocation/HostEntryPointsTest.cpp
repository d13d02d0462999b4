// Every host entry point the adaptor library calls, on its main path, swept
// under allocation failure: the sandbox is a host like any other, whose own
// memory may run out.

#include "AllocationSweep.h"
#include "ZEPAllocationFailure.h"

#include "ZEPCkePLMCoreServices.h"
#include "ZEPCkeTypeProtectedServices.h"
#include "ZEPFLPAbstractTracesServices.h"
#include "ZEPPLMClientCoreKeyCreation.h"
#include "ZEPTime.h"

#include <cctype>

namespace AllocationSweep {
namespace {

using Call = std::function<long(Fixture&, Scratch&)>;

void Nothing(Fixture&, Scratch&) {}
// Enough for rows whose results sit in Scratch handles, which give them back when Sweep resets the
// scratch.
void NothingBack(Fixture&, Scratch&, bool) {}

// Leaves `observe` and `keepsReference` at their defaults. A row that needs them sets them through
// rows.back(), which has to follow its own push_back directly, or the setting lands on another
// row.
EntryPoint Row(std::string name, Answer answer, long success, std::function<void(Fixture&, Scratch&)> prepare,
               Call call, std::function<void(Fixture&, Scratch&, bool)> cleanup = NothingBack) {
  return EntryPoint{std::move(name), answer, success, std::move(prepare), std::move(call), std::move(cleanup)};
}

ZEPTime At(long long seconds) {
  ZEPTime time;
  time.Settime_t(seconds);
  return time;
}

// Serves both as a preparation and, in the "AttrMgr constructor" row, as the swept call itself, so
// whatever is added here is put under allocation failure there.
void MakeManager(Fixture& f, Scratch& s) {
  s.manager = std::make_unique<ZEPPLMClientCoreAttrMgr>(f.entity, f.product.Key());
}

// The texts a call on an attribute hands the host.
void Arguments(Scratch& s, char const* attribute) {
  s.name.emplace(attribute);
  // A short text may fit inside a string object's own buffer, and copying it would then give the
  // sweep no allocation to fail.
  s.text = "a text value, longer than a short text";
  s.date = At(3600);
}

// A manager, with the arguments, made before the sweep.
std::function<void(Fixture&, Scratch&)> ManagerOn(char const* attribute) {
  // Captures the pointer, not the characters. The attribute names have to outlive the table, as
  // the string literals passed here do.
  return [attribute](Fixture& f, Scratch& s) {
    MakeManager(f, s);
    Arguments(s, attribute);
  };
}

// A manager and a collection on `attribute`, made before the sweep.
std::function<void(Fixture&, Scratch&)> CollectionOn(char const* attribute) {
  return [attribute](Fixture& f, Scratch& s) {
    MakeManager(f, s);
    Arguments(s, attribute);
    // Built from the manager, so MakeManager comes first. Scratch declares the manager before the
    // collection, which means the collection is destroyed before it.
    s.collection = std::make_unique<ZEPPLMClientCoreAttrCollection>(*s.manager, *s.name, 1);
  };
}

// Makes one real value and one list of two integers, then takes `parm` from the value and `list`
// from the list value, so that rows can reach them through the interface they test.
void TheValues(Fixture&, Scratch& s) {
  s.value = ZEPSandbox::MakeReal(2.5, "Length");
  s.parm = ZEPICkeParm_var(s.value.Get());
  s.listValue = ZEPSandbox::MakeList({ZEPSandbox::MakeInteger(1), ZEPSandbox::MakeInteger(2)});
  s.list = ZEPIList_var(s.listValue.Get());
  s.text = ZEPUnicodeString("V_length, a name longer than a short text");
}

// Needs TheValues first, because the type is asked of `parm`. It leaves the type of the 2.5 length
// in `type` and the dictionary's plain real type in `found`, the pair that the IsKindOfType row
// compares.
void LengthType(Fixture& f, Scratch& s) {
  TheValues(f, s);
  s.answeredType = s.parm->GetParmType();
  s.type = ZEPIType_var(s.answeredType.Get());
  s.found = ZEPIType_var(ZEPCkeGlobalFunctions::GetParmDictionary()->GetRealType().Get());
}

void OpenTraceLine(Fixture&, Scratch& s) {
  // No endl is sent, so the line is still open when the swept call adds to it or ends it. The
  // stream comes back by reference and Scratch keeps only its address, without owning it.
  s.stream = &(ZEPFLPAbstractTracesServices<ZEPPrdTracesServices>::TraError("AllocationSweep::OpenTraceLine")
               << "an open line");
}

// Builds the table of rows out of names, codes and functions; no sandbox object is made until a
// test runs them. A call may not assert while a failure is armed, so a call that checks its result
// turns a wrong one into E_FAIL, which Sweep then reports against the expected code.
std::vector<EntryPoint> EntryPoints() {
  std::vector<EntryPoint> rows;
  // ---- object model
  rows.push_back(Row(
      "QueryInterface", Answer::Code, S_OK, Nothing,
      [](Fixture& f, Scratch& s) {
        // A non-null mark. Had a failed query left the pointer alone, cleanup would still find
        // 0xCC here and its check for null would fail.
        s.face = reinterpret_cast<void*>(0xCC);
        return long{f.part->QueryInterface(IID_ZEPIPLMClientCoreSpecializedEntity, &s.face)};
      },
      [](Fixture&, Scratch& s, bool tookEffect) {
        // A query out of memory writes a null face.
        EXPECT_EQ(tookEffect, s.face != nullptr);
        // A failed query gave no reference, and its face is expected to be null, so there is
        // nothing to release.
        if (tookEffect) static_cast<ZEPBaseUnknown*>(s.face)->Release();
      }));
  // The count rises even when the journal entry is lost, so cleanup releases in every round
  // without looking at its flag.
  rows.push_back(Row(
      "AddRef", Answer::Bookkeeping, S_OK, Nothing,
      [](Fixture& f, Scratch&) {
        f.part->AddRef();
        return long{S_OK};
      },
      [](Fixture& f, Scratch&, bool) { f.part->Release(); }));
  // The extra reference taken beforehand is the one the swept Release gives back. The part keeps
  // its own count, and no cleanup is needed.
  rows.push_back(Row(
      "Release", Answer::Bookkeeping, S_OK, [](Fixture& f, Scratch&) { f.part->AddRef(); },
      [](Fixture& f, Scratch&) {
        f.part->Release();
        return long{S_OK};
      }));
  // Detach leaves the only reference in the raw `object` pointer, and the swept Release destroys
  // the object. The pointer dangles afterwards, so no cleanup may touch it.
  rows.push_back(Row(
      "Release of the last reference", Answer::Bookkeeping, S_OK,
      [](Fixture&, Scratch& s) { s.object = ZEPSandbox::MakeInteger(4).Detach(); },
      [](Fixture&, Scratch& s) {
        s.object->Release();
        return long{S_OK};
      }));
  // A dictionary's count changes under the services' lock, with its holder
  // told apart.
  rows.push_back(Row(
      "Release of a dictionary's reference", Answer::Bookkeeping, S_OK,
      [](Fixture&, Scratch& s) { s.parmDictionary = ZEPCkeGlobalFunctions::GetParmDictionary(); },
      [](Fixture&, Scratch& s) {
        // Clearing the handle is what gives the reference back; the handle is then empty, and
        // destroying the scratch releases nothing more.
        s.parmDictionary = nullptr;
        return long{S_OK};
      }));
  // The code of a Bookkeeping row is checked in failed rounds too, so the answer has to be
  // non-null even when the journal entry could not be made.
  rows.push_back(Row("IsA", Answer::Bookkeeping, S_OK, Nothing,
                     [](Fixture& f, Scratch&) { return f.part->IsA() != nullptr ? long{S_OK} : long{E_FAIL}; }));
  // Compares identity: the implementation behind the entity's interface has to be the very object
  // that `part` holds.
  rows.push_back(Row("GetImpl", Answer::Bookkeeping, S_OK, Nothing, [](Fixture& f, Scratch&) {
    return f.entity->GetImpl(0) == f.part.Get() ? long{S_OK} : long{E_FAIL};
  }));
  // ---- client core
  rows.push_back(Row("AttrMgr constructor", Answer::Throws, S_OK, Nothing, [](Fixture& f, Scratch& s) {
    // The allocation made by make_unique is swept along with the constructor's own. Whichever
    // fails, `manager` stays empty and there is nothing to clean up.
    MakeManager(f, s);
    return long{S_OK};
  }));
  // One row's worth of a manager call: its label, the attribute it works on, and the call itself.
  // The attribute's kind has to suit the call, as V_count does for the integer calls.
  struct Access {
    char const* name;
    char const* attribute;
    std::function<long(ZEPPLMClientCoreAttrMgr&, Scratch&)> call;
  };
  for (Access const &access : std::vector<Access>{
           {"GetInteger", "V_count",
            [](ZEPPLMClientCoreAttrMgr&m, Scratch&s) {
              // The integer read is dropped; this row judges the code alone.
              int value = 0;
              return long{m.GetInteger(*s.name, value)};
            }},
           {"GetString", "V_name",
            [](ZEPPLMClientCoreAttrMgr&m, Scratch&s) { return long{m.GetString(*s.name, s.text)}; }},
           {"SetBoolean", "V_flag",
            [](ZEPPLMClientCoreAttrMgr&m, Scratch&s) { return long{m.SetBoolean(*s.name, 1)}; }},
           {"SetInteger", "V_count",
            [](ZEPPLMClientCoreAttrMgr&m, Scratch&s) { return long{m.SetInteger(*s.name, 9)}; }},
           {"SetDouble", "V_mass",
            [](ZEPPLMClientCoreAttrMgr&m, Scratch&s) { return long{m.SetDouble(*s.name, 1.5)}; }},
           {"SetString", "V_name",
            [](ZEPPLMClientCoreAttrMgr&m, Scratch&s) { return long{m.SetString(*s.name, s.text)}; }},
           {"SetDate", "V_created",
            [](ZEPPLMClientCoreAttrMgr&m, Scratch&s) { return long{m.SetDate(*s.name, s.date)}; }},
       }) {
    // The call is copied into the row's lambda. A reference would dangle, because the vector
    // behind `access` is gone once the loop ends while the rows live on into the tests.
    rows.push_back(Row(std::string("AttrMgr ") + access.name, Answer::Code, S_OK, ManagerOn(access.attribute),
                       [call = access.call](Fixture&, Scratch& s) { return call(*s.manager, s); }));
  }
  // The manager and the name are made in the preparation, so only the making of the collection is
  // swept.
  rows.push_back(
      Row("AttrCollection constructor", Answer::Throws, S_OK, ManagerOn("V_counts"), [](Fixture&, Scratch& s) {
        s.collection = std::make_unique<ZEPPLMClientCoreAttrCollection>(*s.manager, *s.name, 1);
        return long{S_OK};
      }));
  struct Edit {
    char const* name;
    char const* attribute;
    std::function<long(ZEPPLMClientCoreAttrCollection&, Scratch&)> call;
  };
  // The snapshot lists the values of each attribute, so an edit left half done shows: after a
  // failed AppendInteger the line has to read "attribute V_counts: 1 2 3 4 5 6 7 8" as before, if
  // the earlier rounds changed nothing.
  for (Edit const &edit : std::vector<Edit>{
           {"GetSize", "V_counts", [](ZEPPLMClientCoreAttrCollection&c, Scratch&s) { return long{c.GetSize(s.size)}; }},
           {"AppendInteger", "V_counts",
            [](ZEPPLMClientCoreAttrCollection&c, Scratch&) { return long{c.AppendInteger(9)}; }},
           {"AppendString", "V_names",
            [](ZEPPLMClientCoreAttrCollection&c, Scratch&s) { return long{c.AppendString(s.text)}; }},
           {"InsertDate", "V_dates",
            [](ZEPPLMClientCoreAttrCollection&c, Scratch&s) { return long{c.InsertDate(2, s.date)}; }},
           {"Remove", "V_counts", [](ZEPPLMClientCoreAttrCollection&c, Scratch&) { return long{c.Remove(1)}; }},
       }) {
    rows.push_back(Row(
        std::string("AttrCollection ") + edit.name, Answer::Code, S_OK, CollectionOn(edit.attribute),
        [call = edit.call](Fixture&, Scratch& s) { return call(*s.collection, s); },
        [](Fixture&, Scratch& s, bool tookEffect) {
          // A size read out of memory leaves the caller's size alone.
          if (!tookEffect) {
            // Scratch starts the size at -1. The rows other than GetSize do not write it, so the
            // check holds for them as well.
            EXPECT_EQ(-1, s.size);
          }
        }));
  }
  rows.push_back(Row(
      "GetBaseEntity", Answer::Code, S_OK, Nothing,
      [](Fixture& f, Scratch& s) { return long{f.entity->GetBaseEntity(f.product.Key(), s.base)}; },
      [](Fixture&, Scratch& s, bool tookEffect) {
        EXPECT_EQ(tookEffect, s.base != nullptr);
        // Goes by the pointer and not by the flag, so a base handed out by a call that reported
        // failure is still given back.
        if (s.base != nullptr) s.base->Release();
      }));
  // Names the discipline type that the fixture defined. The call moves the text away, which works
  // because each round prepares a new one.
  rows.push_back(Row(
      "AddDisciplineOntoObject", Answer::Code, S_OK, [](Fixture&, Scratch& s) { s.text = "MechanicalDiscipline"; },
      [](Fixture& f, Scratch& s) {
        // The name passed by value is moved in, so that no copy of the caller's
        // is swept with the service.
        return long{ZEPCkePLMCoreServices::AddDisciplineOntoObject(f.entity, f.product.Key(), std::move(s.text), 0)};
      }));
  // The category string is built inside the call, so its allocations are swept too, and a failure
  // in any of them is expected to surface as std::bad_alloc.
  rows.push_back(Row("PLM event services constructor", Answer::Throws, S_OK, Nothing, [](Fixture&, Scratch& s) {
    s.events = std::make_unique<ZEPPLMCommonPrivateEventServices>(ZEPString("an event category, not a short one"));
    return long{S_OK};
  }));
  rows.push_back(Row(
      "LogPLMEvent", Answer::Code, S_OK,
      [](Fixture&, Scratch& s) {
        // Made beforehand, unlike in the constructor's row, so that only the logging is swept. The
        // snapshot lists events, so a failed call may leave none behind.
        s.events = std::make_unique<ZEPPLMCommonPrivateEventServices>(ZEPString("an event category, not a short one"));
      },
      [](Fixture& f, Scratch& s) { return long{s.events->LogPLMEvent(f.part, ZEPPLMModelerEventModifyAttribute)}; }));
  // The key is created in the preparation because the observer below asks about it both before and
  // after the call.
  rows.push_back(Row(
      "KeyRegistration constructor", Answer::Throws, S_OK,
      [](Fixture&, Scratch& s) { s.key = ZEPPLMClientCoreKeyCreation(); },
      [](Fixture&, Scratch& s) {
        s.registration = std::make_unique<ZEPPLMClientCoreKeyRegistration>(ZEPUnicodeString("ALLOCATION"), s.key);
        return long{S_OK};
      }));
  // The common snapshot has no line for a key's binding. With this one, a failed registration that
  // still bound the key would show as a difference.
  rows.back().observe = [](Fixture&, Scratch& s) { return "key bound to " + ZEPSandbox::KeyModeler(s.key); };
  // ---- knowledge layer
  // The dictionaries are permanent objects, made on their first use: the
  // sweep begins once they are there.
  auto const dictionariesMade = [](Fixture&, Scratch&) {
    // The returned handles are dropped at once; the calls are made for their effect of creating
    // the dictionaries.
    ZEPCkeGlobalFunctions::GetParmDictionary();
    ZEPGlobalFunctions::GetTypeDictionary();
  };
  rows.push_back(Row("GetParmDictionary", Answer::Throws, S_OK, dictionariesMade, [](Fixture&, Scratch& s) {
    s.parmDictionary = ZEPCkeGlobalFunctions::GetParmDictionary();
    return s.parmDictionary.Get() != nullptr ? long{S_OK} : long{E_FAIL};
  }));
  rows.push_back(Row(
      "ZEPIParmDictionary::GetIntegerType", Answer::Throws, S_OK,
      [](Fixture&, Scratch& s) { s.parmDictionary = ZEPCkeGlobalFunctions::GetParmDictionary(); },
      [](Fixture&, Scratch& s) {
        s.answeredType = s.parmDictionary->GetIntegerType();
        return s.answeredType.Get() != nullptr ? long{S_OK} : long{E_FAIL};
      }));
  rows.push_back(Row("GetTypeDictionary", Answer::Throws, S_OK, dictionariesMade, [](Fixture&, Scratch& s) {
    s.typeDictionary = ZEPGlobalFunctions::GetTypeDictionary();
    return s.typeDictionary.Get() != nullptr ? long{S_OK} : long{E_FAIL};
  }));
  rows.push_back(Row(
      "FindTypeByName", Answer::Code, S_OK,
      [](Fixture&, Scratch& s) {
        s.typeDictionary = ZEPGlobalFunctions::GetTypeDictionary();
        // A product type defined by the fixture, so the undisturbed lookup has something to find.
        s.text = "BracketProduct";
      },
      [](Fixture&, Scratch& s) { return long{s.typeDictionary->FindTypeByName(s.text, s.found)}; },
      [](Fixture&, Scratch& s, bool tookEffect) { EXPECT_EQ(tookEffect, s.found.Get() != nullptr); }));
  rows.push_back(Row(
      "RetrieveDisciplineTypeFromAttributeValue", Answer::Code, S_OK,
      [](Fixture&, Scratch& s) { s.text = "mechanical design"; },
      [](Fixture&, Scratch& s) {
        return ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue(s.text, s.found);
      },
      [](Fixture&, Scratch& s, bool tookEffect) { EXPECT_EQ(tookEffect, s.found.Get() != nullptr); }));
  rows.push_back(Row("ZEPICkeParm::GetParmType", Answer::Throws, S_OK, TheValues, [](Fixture&, Scratch& s) {
    s.answeredType = s.parm->GetParmType();
    return s.answeredType.Get() != nullptr ? long{S_OK} : long{E_FAIL};
  }));
  rows.push_back(Row("ZEPIType::GetTypeName", Answer::Throws, S_OK, LengthType, [](Fixture&, Scratch& s) {
    s.text = s.type->GetTypeName();
    return long{S_OK};
  }));
  rows.push_back(Row("ZEPIType::IsKindOfType", Answer::Throws, S_OK, LengthType, [](Fixture&, Scratch& s) {
    // The length type has to count as a kind of the plain real type, so a zero answer becomes
    // E_FAIL.
    return s.type->IsKindOfType(s.found) != 0 ? long{S_OK} : long{E_FAIL};
  }));
  struct Read {
    char const* name;
    std::function<long(ZEPIValue const&)> call;
  };
  // The reads share one value, the real 2.5. The real read gives 2.5, the integer and Boolean
  // reads give 0 and not a truncated 2, and the text has three characters, as "2.5" does.
  for (Read const& read : std::vector<Read>{
           {"GetIntegerValue", [](ZEPIValue const& v) { return v.GetIntegerValue() == 0 ? long{S_OK} : long{E_FAIL}; }},
           {"GetRealValue", [](ZEPIValue const& v) { return v.GetRealValue() == 2.5 ? long{S_OK} : long{E_FAIL}; }},
           {"GetTextValue",
            [](ZEPIValue const& v) { return v.GetTextValue().GetLengthInChar() == 3 ? long{S_OK} : long{E_FAIL}; }},
           {"GetBooleanValue", [](ZEPIValue const& v) { return v.GetBooleanValue() == 0 ? long{S_OK} : long{E_FAIL}; }},
       }) {
    rows.push_back(Row(std::string("ZEPIValue::") + read.name, Answer::Throws, S_OK, TheValues,
                       [call = read.call](Fixture&, Scratch& s) { return call(*s.value); }));
  }
  rows.push_back(Row("ZEPIList::GetItemCount", Answer::Throws, S_OK, TheValues,
                     [](Fixture&, Scratch& s) { return s.list->GetItemCount() == 2 ? long{S_OK} : long{E_FAIL}; }));
  rows.push_back(Row(
      "ZEPIList::GetItem", Answer::Code, S_OK, TheValues,
      [](Fixture&, Scratch& s) { return long{s.list->GetItem(2, s.item)}; },
      [](Fixture&, Scratch& s, bool tookEffect) { EXPECT_EQ(tookEffect, s.item.Get() != nullptr); }));
  rows.push_back(Row("ZEPIInstance::SetNamedValue", Answer::Code, S_OK, TheValues,
                     [](Fixture& f, Scratch& s) { return long{f.instance->SetNamedValue(s.text, s.value)}; }));
  // The instance still holds the value after the undisturbed call, so the balance over the whole
  // round is not checked for this row. What a failed call took is checked all the same.
  rows.back().keepsReference = true;
  rows.push_back(Row("ZEPIInstance::SetNamedListValue", Answer::Code, S_OK, TheValues,
                     [](Fixture& f, Scratch& s) { return long{f.instance->SetNamedListValue(s.text, s.listValue)}; }));
  rows.back().keepsReference = true;
  rows.push_back(Row(
      "ZEPKweInstanceExtensionAdapter::GetValue", Answer::Throws, S_OK,
      [](Fixture& f, Scratch& s) {
        TheValues(f, s);
        // Stores the value that the swept call reads back, under the same name in each round. The
        // code is not looked at here; if nothing was stored, the read finds null and the row
        // answers E_FAIL.
        f.instance->SetNamedValue(s.text, s.value);
      },
      [](Fixture& f, Scratch& s) {
        // The raw pointer comes with a reference that belongs to the caller. ZEPAdoptReference
        // lets the handle take it over; counting it once more would leave a reference that nobody
        // gives back.
        s.item = ZEPIValue_var(f.adapter->GetValue(s.text), ZEPAdoptReference());
        return s.item.Get() != nullptr ? long{S_OK} : long{E_FAIL};
      }));
  rows.back().keepsReference = true;
  // InstanceAdapter overrides nothing, so the host's base answers, and E_NOTIMPL is its
  // undisturbed result. A failed allocation still has to show as E_OUTOFMEMORY.
  rows.push_back(Row("ZEPKweInstanceExtensionAdapter::SetValue", Answer::Code, E_NOTIMPL, TheValues,
                     [](Fixture& f, Scratch& s) { return long{f.adapter->SetValue(s.text, s.value)}; }));
  rows.push_back(Row("ZEPKweInstanceExtensionAdapter::ListSupportedTypes", Answer::Code, E_NOTIMPL, Nothing,
                     [](Fixture& f, Scratch&) {
                       // Lives inside the call, so making and destroying the list both happen
                       // while the failure is armed.
                       ZEPListValZEPIType_var types;
                       return long{f.adapter->ListSupportedTypes(types)};
                     }));
  rows.push_back(Row(
      "ZEPIInstance::GetNamedValue", Answer::Throws, S_OK,
      [](Fixture& f, Scratch& s) {
        TheValues(f, s);
        f.instance->SetNamedValue(s.text, s.value);
      },
      [](Fixture& f, Scratch& s) {
        // Adopts the returned reference in the same way as the adapter's GetValue row, this time
        // reading through the instance interface.
        s.item = ZEPIValue_var(f.instance->GetNamedValue(s.text), ZEPAdoptReference());
        return s.item.Get() != nullptr ? long{S_OK} : long{E_FAIL};
      }));
  rows.back().keepsReference = true;
  // ---- system types, with their lifetimes journaled
  auto const textsJournaled = [](Fixture&, Scratch& s) {
    // Switched on before the texts are set. What that adds to the journal comes before the
    // snapshot, so it is part of the state that the call is compared with.
    ZEPSandbox::JournalStringLifetimes(true);
    s.text = "a text with a name in it, longer than a short text";
    s.key = "name";
  };
  // Undoes the switch made by textsJournaled. Sweep runs cleanup in failed rounds as well, so
  // string journaling does not stay on after a round.
  auto const textsUnjournaled = [](Fixture&, Scratch&, bool) { ZEPSandbox::JournalStringLifetimes(false); };
  rows.push_back(Row(
      "ZEPString constructor", Answer::Throws, S_OK, textsJournaled,
      [](Fixture&, Scratch& s) {
        // If the constructor throws, the optional is left empty, so no half-made string remains in
        // the scratch.
        s.name.emplace("V_a_name_longer_than_a_short_text");
        return long{S_OK};
      },
      textsUnjournaled));
  rows.push_back(Row(
      "ZEPUnicodeString copy", Answer::Throws, S_OK, textsJournaled,
      [](Fixture&, Scratch& s) {
        s.copy.emplace(s.text);
        return s.copy->GetLengthInChar() == s.text.GetLengthInChar() ? long{S_OK} : long{E_FAIL};
      },
      textsUnjournaled));
  rows.push_back(Row(
      "ZEPUnicodeString::ReplaceSubString", Answer::Throws, S_OK, textsJournaled,
      [](Fixture&, Scratch& s) {
        // "name" occurs once in the prepared text, so the expected count is 1.
        return s.text.ReplaceSubString(s.key, s.replacement) == 1 ? long{S_OK} : long{E_FAIL};
      },
      textsUnjournaled));
  // The text replaced in is the caller's: out of memory, it is as it was.
  rows.back().observe = [](Fixture&, Scratch& s) { return std::string("text ") + s.text.ConvertToChar(); };
  // ---- the client core's answers to its own notifications
  struct Notification {
    char const* name;
    long answer;
    std::function<long(ZEPPLMClientCoreInformSEOnActionAdaptor&, Scratch&)> call;
  };
  // ActionAdaptor overrides nothing, so these calls reach the host's own implementations, which
  // are expected to answer S_OK when undisturbed.
  for (Notification const &notification : std::vector<Notification>{
           {"BeforeDelete", S_OK,
            [](ZEPPLMClientCoreInformSEOnActionAdaptor&a, Scratch&) { return long{a.BeforeDelete()}; }},
           {"BeforeSynchronize", S_OK,
            [](ZEPPLMClientCoreInformSEOnActionAdaptor&a, Scratch&s) { return long{a.BeforeSynchronize(s.text, 2)}; }},
           {"BeforeBreak", S_OK,
            [](ZEPPLMClientCoreInformSEOnActionAdaptor&a, Scratch&s) { return long{a.BeforeBreak(s.text)}; }},
           {"AfterDuplicate", S_OK,
            [](ZEPPLMClientCoreInformSEOnActionAdaptor&a, Scratch&) { return long{a.AfterDuplicate(nullptr)}; }},
           {"BeforeReplace", S_OK,
            [](ZEPPLMClientCoreInformSEOnActionAdaptor&a, Scratch&) { return long{a.BeforeReplace()}; }},
       }) {
    // `action` is not counted; it stays valid because the fixture's `part` keeps the extension
    // alive throughout the sweep.
    rows.push_back(Row(
        std::string("ZEPPLMClientCoreInformSEOnActionAdaptor::") + notification.name, Answer::Code, notification.answer,
        [](Fixture&, Scratch& s) { s.text = "a repository, named at more length than a short text"; },
        [call = notification.call](Fixture& f, Scratch& s) { return call(*f.action, s); }));
  }
  // The flag passed to cleanup is true only in the last round of a Throws row, so the label is
  // looked up once, for the key that was really issued.
  rows.push_back(Row(
      "ZEPPLMClientCoreKeyCreation", Answer::Throws, S_OK, Nothing,
      [](Fixture&, Scratch& s) {
        s.key = ZEPPLMClientCoreKeyCreation();
        return long{S_OK};
      },
      [](Fixture&, Scratch& s, bool tookEffect) {
        // A creation out of memory issues nothing: the next key's label follows the last one's.
        if (tookEffect) {
          EXPECT_NE("unknown key", ZEPSandbox::KeyLabel(s.key));
        }
      }));
  // ---- traces
  rows.push_back(Row("ZEPTrace constructor", Answer::Throws, S_OK, Nothing, [](Fixture&, Scratch& s) {
    // The snapshot lists the trace channels, so a constructor that throws may not leave its
    // channel registered.
    s.trace = std::make_unique<ZEPTrace>("a channel, with a name longer than short", "what it traces", ZEPTraModeOn,
                                         "stderr", 4096);
    return long{S_OK};
  }));
  rows.push_back(Row("TraError", Answer::Throws, S_OK, Nothing, [](Fixture&, Scratch&) {
    // The returned stream is dropped, since the row sweeps only the opening of an error line.
    // After a throw the list of trace lines has to be unchanged.
    ZEPFLPAbstractTracesServices<ZEPPrdTracesServices>::TraError("AllocationSweep::TraError, a long method name");
    return long{S_OK};
  }));
  rows.push_back(Row("ZEPFLPTracesStream::operator<<", Answer::Throws, S_OK, OpenTraceLine, [](Fixture&, Scratch& s) {
    *s.stream << "more of the line, longer than a short text";
    return long{S_OK};
  }));
  // Ends the line that OpenTraceLine left open. If that runs out of memory, the trace lines in the
  // snapshot have to be the same as before the call.
  rows.push_back(Row("ZEPFLPTracesStream::endl", Answer::Throws, S_OK, OpenTraceLine, [](Fixture&, Scratch& s) {
    *s.stream << endl;
    return long{S_OK};
  }));
  return rows;
}

// GoogleTest does not accept spaces or colons in a parameter's name, so they are dropped:
// "ZEPIValue::GetRealValue" becomes "ZEPIValueGetRealValue". Row names have to differ in their
// letters or digits, because duplicate test names are rejected.
std::string TestName(::testing::TestParamInfo<EntryPoint> const& info) {
  std::string name;
  for (char c : info.param.name) {
    // The cast is needed because std::isalnum is undefined for a negative char.
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  }
  return name;
}

// Fixture already brings in the test base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class HostEntryPoint : public Fixture, public ::testing::WithParamInterface<EntryPoint> {};

// Out of memory at any point of its own work, an entry point answers as its
// kind says and leaves the sandbox as it was; once memory is back it works.
TEST_P(HostEntryPoint, HoldsUnderEveryAllocationFailure) {
  // Without the injector no allocation would fail, and the sweep would end after one plain
  // successful call, having shown nothing.
  if (!ZEPAllocationFailure::InEffect()) GTEST_SKIP() << ZEPAllocationFailure::kNotInEffect;
  Sweep(GetParam());
}

// Makes one test for each row, so a row added to EntryPoints is swept without further
// registration.
INSTANTIATE_TEST_SUITE_P(Sandbox, HostEntryPoint, ::testing::ValuesIn(EntryPoints()), TestName);

}  // namespace
}  // namespace AllocationSweep
