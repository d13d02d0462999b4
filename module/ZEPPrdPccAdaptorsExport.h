#ifndef ZEPPrdPccAdaptorsExport_h
#define ZEPPrdPccAdaptorsExport_h

// Marks what the product modeler's adaptor library exports. The library is
// built with -fvisibility=hidden; every adaptor class is exported whole, its
// private and protected operations included, so that extensions derived in
// other modules link against each of them.
#define ZEP_PRD_API __attribute__((visibility("default")))

#endif
