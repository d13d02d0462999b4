#include "ZEPExtensionModules.h"

#include "ZEPExtensionCatalog.h"
#include "ZEPPackageVersions.h"
#include "ZEPSandbox.h"

#include <algorithm>

namespace ZEPCli {

namespace {

std::string Quoted(std::string const& text) {
  return "\"" + text + "\"";
}

// Drops the first `first` items of its own copy: of five items with first = 3, the last two stay.
// The min turns a `first` beyond the end into an empty result.
template <class Item>
std::vector<Item> From(std::vector<Item> all, std::size_t first) {
  all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(first, all.size())));
  return all;
}

}  // namespace

bool ExtensionModules::Load(std::string const& path, std::string const& what, std::string& error) {
  std::string const module = what + " " + path;
  // A module's registrations are made while it loads, behind those before.
  std::size_t const classesBefore = ZEPSandbox::ExtensionClasses().size();
  std::size_t const conflictsBefore = ZEPSandbox::ExtensionClassConflicts().size();
  auto loaded = std::make_unique<LoadedModule>();
  std::string reason;
  if (!loaded->Load(path, reason)) {
    error = "cannot load " + module + ": " + reason;
    return false;
  }
  for (std::unique_ptr<LoadedModule> const& earlier : _modules) {
    if (earlier->IsSameModule(*loaded)) {
      error = module + " is loaded already, as " + earlier->Path();
      return false;
    }
  }
  _modules.push_back(std::move(loaded));
  // Before its registrations: a module of another version may have made
  // them with that version's sandbox host, or made them as if it were ours.
  error = OtherPackageVersion(module);
  if (!error.empty()) {
    error += "; build it against version " + std::to_string(RunningMajor());
    return false;
  }

  std::vector<ZEPSandbox::ExtensionClass> const classes = From(ZEPSandbox::ExtensionClasses(), classesBefore);
  std::vector<ZEPSandbox::ExtensionClass> const conflicts =
      From(ZEPSandbox::ExtensionClassConflicts(), conflictsBefore);
  if (classes.empty() && conflicts.empty()) {
    error = module + " registers no extension class (each is named with ZEP_SANDBOX_EXTENSION)";
    return false;
  }
  for (ZEPSandbox::ExtensionClass const& registered : classes) {
    if (IsLibraryClass(registered.name)) {
      error = module + " registers the class " + Quoted(registered.name) +
              ", which is the name of an adaptor library class";
      return false;
    }
    if (!IsLibraryClass(registered.base)) {
      error = module + " registers the class " + Quoted(registered.name) + " on the base " + Quoted(registered.base) +
              ", which is none of the adaptor library's classes (" + LibraryClassNames() + ")";
      return false;
    }
    _owners.push_back(Owner{registered.name, module});
  }
  for (ZEPSandbox::ExtensionClass const& again : conflicts) {
    auto owner =
        std::find_if(_owners.begin(), _owners.end(), [&](Owner const& known) { return known.className == again.name; });
    error = module + " registers the class " + Quoted(again.name);
    if (owner == _owners.end()) {
      error += ", which is registered already";
    } else if (owner->module == module) {
      error += " twice";
    } else {
      error += ", which " + owner->module + " registers already";
    }
    return false;
  }
  return true;
}

std::string ExtensionModules::ModuleOf(std::string const& className) const {
  for (Owner const& owner : _owners) {
    if (owner.className == className) return owner.module;
  }
  return "an unknown module";
}

// Popping from the back closes each handle in reverse order of loading.
void ExtensionModules::UnloadAll() {
  while (!_modules.empty()) _modules.pop_back();
  _owners.clear();
}

}  // namespace ZEPCli
