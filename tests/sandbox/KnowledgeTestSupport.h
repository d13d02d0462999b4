#ifndef KnowledgeTestSupport_h
#define KnowledgeTestSupport_h

// Small helpers of the knowledge-layer suites: types by name, the type of a
// value, the label of what a handle holds.

#include "ZEPSandbox.h"

#include "ZEPGlobalFunctions.h"
#include "ZEPICkeParm.h"
#include "ZEPIType.h"

#include <string>

namespace KnowledgeTest {

// The known type of that name through the type dictionary; empty when
// unknown.
inline ZEPIType_var TypeNamed(std::string const& name) {
  ZEPIType_var type;
  ZEPITypeDictionary_var dictionary = ZEPGlobalFunctions::GetTypeDictionary();
  if (dictionary != nullptr) dictionary->FindTypeByName(name.c_str(), type);
  return type;
}

// The label of the value's type ("Type:Real"), empty for a value without a
// parameter face or without a type.
inline std::string TypeLabelOf(ZEPIValue_var const& value) {
  ZEPICkeParm_var parm(value);
  if (parm == nullptr) return std::string();
  ZEPICkeType_var type = parm->GetParmType();
  return type != nullptr ? ZEPSandbox::LabelOf(type) : std::string();
}

inline std::string Text(ZEPUnicodeString const& text) {
  return text.ConvertToChar();
}

}  // namespace KnowledgeTest

#endif
