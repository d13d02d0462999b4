/*
 * Passes key, random-source and event calls on to the client core, and ties a key's registration
 * to the life of a ModelerKey. The constructor issues a key, registers it and keeps the
 * registration number, which Revoke or the destructor later hands back. The constructor and
 * SetRandomSource ask the step guard first; Revoke and the readings do not.
 */
#include "ZEPSandbox.h"

#include "ControlGuard.h"
#include "ZEPSandboxClientCore.h"
#include "ZEPSandboxKeyLabels.h"

#include <utility>

namespace ZEPSandbox {

std::string KeyLabel(ZEPUnicodeString const& key) {
  return ZEPSandboxKeyLabel(key.ConvertToChar());
}

std::string KeyModeler(ZEPUnicodeString const& key) {
  return ZEPSandboxKeyModeler(key.ConvertToChar());
}

std::string HideKeys(std::string const& text) {
  return ZEPSandboxHideKeys(text);
}

ModelerKey::ModelerKey(std::string const& modeler, Binding binding) : _registration(0), _registered(false) {
  std::string const call = "ZEPSandbox::ModelerKey(\"" + modeler + (binding == TakeOver ? "\", TakeOver)" : "\")");
  if (ZEPSandboxControl::Refused(call, __builtin_return_address(0))) return;
  std::string text;
  std::string detail;
  // On refusal or failure _registered stays false, so the destructor has nothing to end.
  if (!ZEPSandboxIssueKey(text, detail)) return;
  _key = ZEPUnicodeString(text.c_str());
  std::string label;
  _registration = ZEPSandboxRegisterKey(modeler, text, binding == TakeOver, label);
  _registered = true;
}

ModelerKey::~ModelerKey() {
  Revoke();
}

void ModelerKey::Revoke() {
  if (!_registered) return;
  // Cleared first, so the destructor after an explicit Revoke does nothing.
  _registered = false;
  std::string modeler;
  std::string label;
  ZEPSandboxEndRegistration(_registration, modeler, label);
}

void SetRandomSource(RandomSource source) {
  if (ZEPSandboxControl::Refused("ZEPSandbox::SetRandomSource()", __builtin_return_address(0))) return;
  ZEPSandboxSetRandomSource(std::move(source));
}

std::vector<Event> Events() {
  return ZEPSandboxRecordedEvents();
}

std::size_t EventCount() {
  return ZEPSandboxRecordedEventCount();
}

}  // namespace ZEPSandbox
