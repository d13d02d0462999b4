#ifndef ZEPSandboxKeyLabels_h
#define ZEPSandboxKeyLabels_h

// The client core's key labels, for every text the sandbox records or
// shows. Private to the sandbox.

#include <string>

// The label of an issued key ("key#2") or "unknown key", for journal
// details; never the key.
std::string ZEPSandboxKeyLabel(std::string const& keyText);
// `text` with every occurrence of every issued key replaced by the key's
// label. Everything the sandbox records or shows goes through it.
std::string ZEPSandboxHideKeys(std::string text);
// The same in place: a text without a key is left untouched.
void ZEPSandboxHideKeysIn(std::string& text);

#endif
