// The registered extension classes and the calls extensions record.

#include "ZEPSandbox.h"

#include "ControlGuard.h"

#include "ZEPSandboxObjects.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace ZEPSandbox {

namespace {

// Built on first use and never destroyed: a module's registrations may be
// made before this file's statics and withdrawn after them, at exit.
struct Extensions {
  std::mutex mutex;
  std::vector<ExtensionClass const*> registrations;  // in order, conflicts included
  // Each entry carries the label taken when the call was recorded, so reading the list later does
  // not touch the extension.
  std::vector<ExtensionCall> calls;
};

Extensions& TheExtensions() {
  static Extensions* extensions = new Extensions;
  return *extensions;
}

// Compares the characters, not the pointers, since equal names from different modules may lie at
// different addresses. Neither name is null: registration refuses those.
bool SameName(ExtensionClass const* first, ExtensionClass const* second) {
  return std::strcmp(first->name, second->name) == 0;
}

// Whether a registration before `position` has the same name.
bool IsConflict(std::vector<ExtensionClass const*> const& registrations, std::size_t position) {
  // The range stops before the position itself, so the first holder of a name is no conflict. With
  // names A, B, A only position 2 is one.
  auto end = registrations.begin() + static_cast<std::ptrdiff_t>(position);
  return std::any_of(registrations.begin(), end,
                     [&](ExtensionClass const* earlier) { return SameName(earlier, registrations[position]); });
}

// Splits the list in two: false gives the first registration of each name, true the later ones.
std::vector<ExtensionClass> Registered(bool conflicts) {
  Extensions& extensions = TheExtensions();
  std::lock_guard<std::mutex> lock(extensions.mutex);
  std::vector<ExtensionClass> found;
  for (std::size_t position = 0; position < extensions.registrations.size(); ++position) {
    if (IsConflict(extensions.registrations, position) == conflicts)
      found.push_back(*extensions.registrations[position]);
  }
  return found;
}

}  // namespace

void RegisterExtensionClass(ExtensionClass const* registration) {
  if (registration == nullptr || registration->name == nullptr || registration->base == nullptr) return;
  Extensions& extensions = TheExtensions();
  std::lock_guard<std::mutex> lock(extensions.mutex);
  // Keeps the pointer, not a copy, so the object must stay alive until it is withdrawn.
  extensions.registrations.push_back(registration);
}

void WithdrawExtensionClass(ExtensionClass const* registration) {
  Extensions& extensions = TheExtensions();
  std::lock_guard<std::mutex> lock(extensions.mutex);
  auto& registrations = extensions.registrations;
  // Removes by address, so another registration of the same name stays. Conflicts are worked out
  // on each read: with two registrations of A, withdrawing the first makes the second the
  // registered one.
  registrations.erase(std::remove(registrations.begin(), registrations.end(), registration), registrations.end());
}

std::vector<ExtensionClass> ExtensionClasses() {
  return Registered(false);
}

std::vector<ExtensionClass> ExtensionClassConflicts() {
  return Registered(true);
}

std::optional<ExtensionClass> FindExtensionClass(std::string const& name) {
  Extensions& extensions = TheExtensions();
  std::lock_guard<std::mutex> lock(extensions.mutex);
  for (ExtensionClass const* registration : extensions.registrations) {
    // The first match in order is the one ExtensionClasses lists, so a conflicting registration is
    // not returned while the earlier one stands.
    if (registration->name == name) return *registration;
  }
  return std::nullopt;
}

void RecordExtensionCall(ZEPBaseUnknown const* extension, std::string const& call) {
  // Labelled outside the lock: LabelOf takes the object model's own. An
  // extension that records in its constructor has no label yet: it gets the
  // one it is made for, the same in every run.
  std::string const* making = ZEPSandboxObjects::MakingExtension::Label();
  bool const unlabelled = ZEPSandboxObjects::StateOf(extension) == nullptr;
  ExtensionCall record{unlabelled && making != nullptr ? *making : LabelOf(extension), HideKeys(call)};
  Extensions& extensions = TheExtensions();
  std::lock_guard<std::mutex> lock(extensions.mutex);
  extensions.calls.push_back(std::move(record));
}

std::vector<ExtensionCall> ExtensionCalls() {
  Extensions& extensions = TheExtensions();
  std::lock_guard<std::mutex> lock(extensions.mutex);
  // The copy is made before the guard unlocks, so calls recorded afterwards do not change it.
  return extensions.calls;
}

void ClearExtensionCalls() {
  if (ZEPSandboxControl::Refused("ZEPSandbox::ClearExtensionCalls()", __builtin_return_address(0))) return;
  Extensions& extensions = TheExtensions();
  std::lock_guard<std::mutex> lock(extensions.mutex);
  extensions.calls.clear();
}

}  // namespace ZEPSandbox
