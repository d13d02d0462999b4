#ifndef ZEPThrowingHost_h
#define ZEPThrowingHost_h

// Makes one host call throw std::bad_alloc, as a host whose allocation fails
// there does: the loader suite's program puts itself in front of the
// sandbox host for the calls that make the library's function-local statics
// (the parameter dictionary's fetch, the text constructor of ZEPString) and
// hands every other call on to the sandbox.
namespace ZEPThrowingHost {

// The next GetParmDictionary throws.
void ThrowAtNextDictionaryFetch();

// The next ZEPString made from exactly `text` throws.
void ThrowAtNextStringOf(char const* text);

// Nothing throws from now on.
void Disarm();

}  // namespace ZEPThrowingHost

#endif
