#ifndef ZEPPropertiesTestSupport_h
#define ZEPPropertiesTestSupport_h

// What the application-properties suites share: a product part with model
// attributes, a knowledge instance and the properties extension; derived
// extensions that record the steps they replace; and the adaptor's private
// steps, reached directly.

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPPrdPsiPLMPropertiesForApplicationAdaptor.h"
#include "ZEPSandbox.h"
#include "ZEPSandboxTest.h"

#include <map>
#include <string>
#include <type_traits>
#include <vector>

constexpr char const kPropertiesName[] = "ZEPPrdPsiPLMPropertiesForApplicationAdaptor";
constexpr char const kModelAttributesName[] = "ZEPEPsiModelAttributesPsiAdaptor2";

// A properties extension whose way of writing one property records the
// name and value it is given and answers the queued codes in turn (S_OK
// once they run out).
class RecordingProperties : public ZEPPrdPsiPLMPropertiesForApplicationAdaptor {
 public:
  struct Call {
    std::string name;
    ZEPIValue* value;
  };
  std::vector<Call> calls;
  std::vector<HRESULT> answers;

 private:
  HRESULT SetApplicativePropertyValue(ZEPString const& name, ZEPIValue* value) override {
    calls.push_back(Call{name.CastToCharPtr(), value});
    return calls.size() <= answers.size() ? answers[calls.size() - 1] : S_OK;
  }
};

// A properties extension whose forced discipline records the text and
// answers `forcedResult`.
class ForcingProperties : public ZEPPrdPsiPLMPropertiesForApplicationAdaptor {
 public:
  std::vector<std::string> forced;
  HRESULT forcedResult = S_OK;

 private:
  HRESULT ForceSetDiscipline(ZEPUnicodeString& discipline) override {
    forced.push_back(discipline.ConvertToChar());
    return forcedResult;
  }
};

// Model attributes that take a forced discipline: the discipline property
// writes "V_discipline" as text. The custom discipline only records, so a
// call of the wrong property shows.
class AcceptingModelAttributes : public ZEPEPsiModelAttributesPsiAdaptor2 {
 public:
  std::vector<std::string> disciplines;
  std::vector<std::string> customDisciplines;

  HRESULT SetDiscipline(ZEPUnicodeString const& discipline) override {
    disciplines.push_back(discipline.ConvertToChar());
    return SetStringSva("V_discipline", discipline);
  }
  HRESULT SetCustoDiscipline(ZEPUnicodeString const& discipline) override {
    customDisciplines.push_back(discipline.ConvertToChar());
    return S_OK;
  }
};

// Member pointers to the adaptor's private steps; a call through one is a
// virtual call.
namespace ZEPPropertiesSteps {

using Adaptor = ZEPPrdPsiPLMPropertiesForApplicationAdaptor;

using SetApplicativePropertyValueMember = HRESULT (Adaptor::*)(ZEPString const&, ZEPIValue*);
using ForceSetDisciplineMember = HRESULT (Adaptor::*)(ZEPUnicodeString&);
using SetDisciplineMember = HRESULT (Adaptor::*)(ZEPIValue*);

SetApplicativePropertyValueMember SetApplicativePropertyValue();
ForceSetDisciplineMember ForceSetDiscipline();
SetDisciplineMember SetDiscipline();

}  // namespace ZEPPropertiesSteps

// The part: late type "Part" with the three property attributes (single
// texts), its model attributes and its properties extension.
class ZEPPropertiesTest : public ZEPSandboxTest {
 protected:
  using Adaptor = ZEPPrdPsiPLMPropertiesForApplicationAdaptor;

  void SetUp() override;
  // A fresh sandbox for the next row of a table.
  void Restart();

  // The part's properties extension, of class Properties; the part lacks
  // its model attributes when ModelAttributes is void.
  template <class Properties = ZEPPrdPsiPLMPropertiesForApplicationAdaptor,
            class ModelAttributes = ZEPEPsiModelAttributesPsiAdaptor2>
  Properties* MakePart(ZEPSandbox::ComponentOptions const& options = ZEPSandbox::ComponentOptions()) {
    std::vector<ZEPSandbox::ExtensionSpec> extensions;
    if constexpr (!std::is_void<ModelAttributes>::value) {
      extensions.push_back(ZEPSandbox::MakeExtension<ModelAttributes, ZEPIPsiModelAttributes>(kModelAttributesName));
    }
    extensions.push_back(ZEPSandbox::MakeExtension<Properties>(kPropertiesName));
    part = ZEPSandbox::CreateComponent("Part", extensions, options);
    return ZEPSandbox::FindExtensionAs<Properties>(part, kPropertiesName);
  }

  template <class ModelAttributes>
  ModelAttributes* ModelAttributesOf() const {
    return ZEPSandbox::FindExtensionAs<ModelAttributes>(part, kModelAttributesName);
  }

  // The attribute's text, "<unset>" when it holds none.
  std::string AttributeText(std::string const& name) const;
  // The knowledge instance's text under the name, "<none>" when it records
  // nothing.
  std::string InstanceText(std::string const& name) const;

  // The private steps, called through the virtual table.
  static HRESULT SetDisciplineStep(Adaptor* adaptor, ZEPIValue* value);
  static HRESULT ForceSetDisciplineStep(Adaptor* adaptor, ZEPUnicodeString& text);

  ZEPBaseUnknown_var part;
};

// The journal's steps ("operation(argument)") that are listed, by their
// operation or as the whole step, in journal order.
std::vector<std::string> StepsOf(std::vector<ZEPSandbox::JournalEntry> const& journal,
                                 std::vector<std::string> const& operations);

// Every step of the journal in order, "operation(argument)", where a
// handle's lifetime is the point: AddRef and Release only of the objects
// given a role, as "AddRef <role>" and "Release <role>"; the 8-bit strings'
// lifetimes left out (a static name is made once per process).
std::vector<std::string> LifetimeSteps(std::vector<ZEPSandbox::JournalEntry> const& journal,
                                       std::map<std::string, std::string> const& roles);

#endif
