#ifndef ZEPHostExport_h
#define ZEPHostExport_h

// Marks what the host exports to the modules it loads. The host is built
// with -fvisibility=hidden, so anything without this stays private to it.
#define ZEP_HOST_API __attribute__((visibility("default")))

#endif
