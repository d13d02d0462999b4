#ifndef ZEPBenchScene_h
#define ZEPBenchScene_h

// What the benchmarks and the instruction probe run on: the sandbox host with
// its journal off, and product objects that carry the model-attributes and
// the application-properties adaptors, with the values handed to them made
// ahead.

#include "ZEPBaseUnknown.h"
#include "ZEPIPsiModelAttributes.h"
#include "ZEPIValue.h"
#include "ZEPListValZEPUnicodeString.h"
#include "ZEPPLMClientCoreAttrCollection.h"
#include "ZEPPLMClientCoreAttrMgr.h"
#include "ZEPPLMClientCoreKeyRegistration.h"
#include "ZEPPrdPsiPLMPropertiesForApplicationAdaptor.h"
#include "ZEPRawCollint.h"
#include "ZEPString.h"
#include "ZEPTime.h"
#include "ZEPUnicodeString.h"
#include "ZEPVar.h"

#include <memory>
#include <vector>

namespace ZEPBench {

// The attributes of the benchmarks' late type "BenchPart": one single-valued
// attribute of each kind, multi-valued integers, texts and dates, and the
// nature.
extern ZEPString const kBoolean;
extern ZEPString const kInteger;
extern ZEPString const kReal;
extern ZEPString const kString;
extern ZEPString const kDate;
extern ZEPString const kIntegers;
extern ZEPString const kTexts;
extern ZEPString const kDates;

// The date list's dates are the seconds after this one.
constexpr long long kFirstDate = 1700000000;

// One product object and what is handed to it.
struct Scene {
  ZEPBaseUnknown_var part;
  // Faces of the part's extensions, not counted: the part holds them.
  ZEPIPsiModelAttributes* attributes = nullptr;
  ZEPPrdPsiPLMPropertiesForApplicationAdaptor* properties = nullptr;

  // The scalar writes' values.
  unsigned char boolean = 1;
  int integer = 42;
  double real = 2.5;
  ZEPUnicodeString text{"a product"};
  ZEPTime date;

  // One knowledge value of each kind, and the nature.
  ZEPIValue_var booleanValue;
  ZEPIValue_var integerValue;
  ZEPIValue_var realValue;
  ZEPIValue_var stringValue;
  ZEPIValue_var dateValue;
  ZEPIValue_var natureValue;

  // The lists of `count` items: knowledge lists of integers (1 to count),
  // texts, dates (seconds as text) and one that is not uniform (integers at
  // the odd positions, reals at the even ones); the integers and the texts
  // also as host collections.
  int count = 0;
  ZEPIValue_var integerList;
  ZEPIValue_var textList;
  ZEPIValue_var dateList;
  ZEPIValue_var mixedList;
  ZEPRawCollint integers;
  ZEPListValZEPUnicodeString texts;

  // With list items only: a second object, of the modeler "BENCH", whose
  // V_dates the sandbox's own collection edits with a key of the scene's;
  // the date list's dates as the collection takes them.
  ZEPBaseUnknown_var dated;
  ZEPUnicodeString key;
  std::unique_ptr<ZEPPLMClientCoreKeyRegistration> registration;
  std::unique_ptr<ZEPPLMClientCoreAttrMgr> manager;
  std::unique_ptr<ZEPPLMClientCoreAttrCollection> datedDates;
  std::vector<ZEPTime> times;
};

// Back to an empty sandbox that knows the late type, with the journal off.
void ResetSandbox();

// A new product object of the late type with its inputs; `count` items for
// the list operations. The sandbox must have been reset.
std::unique_ptr<Scene> MakeScene(int count);

}  // namespace ZEPBench

#endif
