/*
 * Prepares the sandbox host and builds on it the objects and values that the benchmark operations
 * work with. ResetSandbox clears the host and defines two late types; MakeScene then creates
 * objects of those types by name, so it has to run after ResetSandbox. The scene holds a part with
 * its two adaptors, one value of each kind, and lists of the requested length both as plain
 * collections and as knowledge lists. A scene with at least one list item also gets a second
 * object whose dates are reached without an adaptor. Any refused step ends the process through
 * Require.
 */
#include "ZEPBenchScene.h"

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPPLMClientCoreKeyCreation.h"
#include "ZEPSandbox.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace ZEPBench {

// ResetSandbox spells these names again as literals when it defines the types, so a name changed
// here must be changed there too.
ZEPString const kBoolean("V_boolean");
ZEPString const kInteger("V_integer");
ZEPString const kReal("V_real");
ZEPString const kString("V_string");
ZEPString const kDate("V_date");
ZEPString const kIntegers("V_integers");
ZEPString const kTexts("V_texts");
ZEPString const kDates("V_dates");

namespace {

char const kLateType[] = "BenchPart";
char const kDatedType[] = "BenchDated";
// Used twice: ResetSandbox defines the dated type under this name and AddDated registers the
// scene's key under it, so the two uses must stay the same.
char const kDatedModeler[] = "BENCH";
char const kAttributesName[] = "ZEPEPsiModelAttributesPsiAdaptor2";
char const kPropertiesName[] = "ZEPPrdPsiPLMPropertiesForApplicationAdaptor";

// A benchmark on a host that refused its set-up would measure nothing.
void Require(bool holds, char const* what) {
  if (holds) return;
  std::fprintf(stderr, "bench: the sandbox refused the set-up: %s\n", what);
  // Ends the whole process without unwinding, so a half-built scene is never returned and its
  // destructor does not run.
  std::exit(1);
}

// A modeler of the scene's own, so that its key binds beside the library's.
void AddDated(Scene& scene) {
  scene.dated = ZEPSandbox::CreateComponent(kDatedType, {});
  void* face = nullptr;
  // The handle is tested first, so an empty one is never asked for its face.
  Require(!!scene.dated && SUCCEEDED(scene.dated->QueryInterface(IID_ZEPIPLMClientCoreSpecializedEntity, &face)),
          "the dated object");
  auto* entity = static_cast<ZEPIPLMClientCoreSpecializedEntity*>(face);
  scene.key = ZEPPLMClientCoreKeyCreation();
  scene.registration = std::make_unique<ZEPPLMClientCoreKeyRegistration>(kDatedModeler, scene.key);
  scene.manager = std::make_unique<ZEPPLMClientCoreAttrMgr>(entity, scene.key);
  // Gives back the reference that QueryInterface handed out; scene.dated goes on holding the
  // object.
  entity->Release();
  // The 1 asks for a multi-valued collection, as the adaptor's list writes do. It is built on the
  // manager, which is why the scene keeps both.
  scene.datedDates = std::make_unique<ZEPPLMClientCoreAttrCollection>(*scene.manager, kDates, 1);
  // Starting at -1 makes a read that answers success without storing a size fail the check below.
  int size = -1;
  Require(SUCCEEDED(scene.datedDates->GetSize(size)) && size == 0, "the dated object's collection");
  scene.times.resize(static_cast<std::size_t>(scene.count));
  // Counts from 1 to match the items of the knowledge date list: with a count of 3, times[0] is
  // kFirstDate + 1 and times[2] is kFirstDate + 3.
  for (int i = 1; i <= scene.count; ++i) {
    Require(scene.times[static_cast<std::size_t>(i - 1)].Settime_t(kFirstDate + i) != 0, "the dates");
  }
}

}  // namespace

void ResetSandbox() {
  using Kind = ZEPSandbox::AttributeKind;
  ZEPSandbox::Reset();
  // The last field of each entry is true for the attributes that hold lists.
  HRESULT hr = ZEPSandbox::DefineLateType(kLateType, {{"V_boolean", Kind::Boolean, false},
                                                      {"V_integer", Kind::Integer, false},
                                                      {"V_real", Kind::Real, false},
                                                      {"V_string", Kind::String, false},
                                                      {"V_date", Kind::Date, false},
                                                      {"V_integers", Kind::Integer, true},
                                                      {"V_texts", Kind::String, true},
                                                      {"V_dates", Kind::Date, true},
                                                      {"V_nature", Kind::String, false}});
  Require(SUCCEEDED(hr), "the late type");
  hr = ZEPSandbox::DefineLateType(kDatedType, {{"V_dates", Kind::Date, true}}, kDatedModeler);
  Require(SUCCEEDED(hr), "the dated late type");
  ZEPSandbox::SetTraceEcho(false);
  // Reset turns the journal back on; the benchmarks measure the work, not
  // its record.
  ZEPSandbox::SetJournalEnabled(false);
}

// `count` must not be negative: converted to std::size_t it would become a huge number and reserve
// would throw. Zero is allowed and gives empty lists.
std::unique_ptr<Scene> MakeScene(int count) {
  auto scene = std::make_unique<Scene>();
  scene->part = ZEPSandbox::CreateComponent(
      kLateType, {ZEPSandbox::MakeExtension<ZEPEPsiModelAttributesPsiAdaptor2, ZEPIPsiModelAttributes>(kAttributesName),
                  ZEPSandbox::MakeExtension<ZEPPrdPsiPLMPropertiesForApplicationAdaptor>(kPropertiesName)});
  Require(!!scene->part, "the product object");
  scene->attributes = static_cast<ZEPIPsiModelAttributes*>(
      ZEPSandbox::FindExtensionAs<ZEPEPsiModelAttributesPsiAdaptor2>(scene->part, kAttributesName));
  scene->properties =
      ZEPSandbox::FindExtensionAs<ZEPPrdPsiPLMPropertiesForApplicationAdaptor>(scene->part, kPropertiesName);
  Require(scene->attributes != nullptr && scene->properties != nullptr, "the adaptors");
  Require(scene->date.Settime_t(kFirstDate) != 0, "the date");

  scene->booleanValue = ZEPSandbox::MakeBoolean(1);
  scene->integerValue = ZEPSandbox::MakeInteger(42);
  scene->realValue = ZEPSandbox::MakeReal(2.5);
  scene->stringValue = ZEPSandbox::MakeString("a product");
  // The date is passed as text holding decimal seconds, the form the knowledge dispatch converts
  // back to a number.
  scene->dateValue = ZEPSandbox::MakeDate("1700000000");
  scene->natureValue = ZEPSandbox::MakeString("mechanical");

  scene->count = count;
  std::vector<ZEPIValue_var> integers, texts, dates, mixed;
  for (std::vector<ZEPIValue_var>* items : {&integers, &texts, &dates, &mixed})
    items->reserve(static_cast<std::size_t>(count));
  // With a count of 3 the integers are 1, 2, 3, the texts "text 1" to "text 3", and the mixed list
  // 1, 2, 3.5. Mixing kinds takes at least two items: with a count of 1 that list is the single
  // real 1.5.
  for (int i = 1; i <= count; ++i) {
    std::string const text = "text " + std::to_string(i);
    integers.push_back(ZEPSandbox::MakeInteger(i));
    texts.push_back(ZEPSandbox::MakeString(text));
    dates.push_back(ZEPSandbox::MakeDate(std::to_string(kFirstDate + i)));
    // Integers, and a real last: the walk takes every item before it is refused.
    mixed.push_back(i < count ? ZEPSandbox::MakeInteger(i) : ZEPSandbox::MakeReal(i + 0.5));
    scene->integers.Append(i);
    scene->texts.Append(ZEPUnicodeString(text.c_str()));
  }
  scene->integerList = ZEPSandbox::MakeList(integers);
  scene->textList = ZEPSandbox::MakeList(texts);
  scene->dateList = ZEPSandbox::MakeList(dates);
  scene->mixedList = ZEPSandbox::MakeList(mixed);
  Require(!!scene->integerList && !!scene->textList && !!scene->dateList && !!scene->mixedList, "the lists");
  // With a count of zero AddDated is skipped, so dated, manager and datedDates stay unset and must
  // not be used.
  if (count > 0) AddDated(*scene);
  return scene;
}

}  // namespace ZEPBench
