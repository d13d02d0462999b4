#ifndef ZEPPLMClientCoreKeyRegistration_h
#define ZEPPLMClientCoreKeyRegistration_h

#include "ZEPHostExport.h"
#include "ZEPUnicodeString.h"

// Binds an issued key to a modeler for the registration's lifetime: while it
// lives the key opens that modeler's objects; its destruction revokes the
// key. A modeler has one live binding at a time: a registration for a
// modeler bound already binds nothing, its key opens nothing ever, and its
// destruction leaves the first binding alone. A key that was never issued,
// or is registered already, gains nothing either. There is no result code:
// a refused key is simply denied access everywhere.
class ZEP_HOST_API ZEPPLMClientCoreKeyRegistration {
 public:
  ZEPPLMClientCoreKeyRegistration(ZEPUnicodeString const& modelerName, ZEPUnicodeString const& key);
  virtual ~ZEPPLMClientCoreKeyRegistration();

  ZEPPLMClientCoreKeyRegistration(ZEPPLMClientCoreKeyRegistration const&) = delete;
  ZEPPLMClientCoreKeyRegistration& operator=(ZEPPLMClientCoreKeyRegistration const&) = delete;

 private:
  long long _registration;
};

#endif
