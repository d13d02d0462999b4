// A library that takes the soname of one of the package's own at another
// major version, as a module built against that version brings it in.

extern "C" __attribute__((visibility("default"))) int ZEPOtherMajorVersion() {
  return 2;
}
