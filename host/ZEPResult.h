#ifndef ZEPResult_h
#define ZEPResult_h

#include <cstdint>

// The host's 32-bit result code: negative is failure, zero and positive are
// success. A positive success code is information for the caller and must be
// passed on as it came unless an operation says otherwise.
typedef std::int32_t HRESULT;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);

// Success and failure of a 32-bit code. A wider integer does not compile
// here: the one wide answer the host gives (the discipline retrieval's long)
// would be cut to 32 bits, and a positive wide code could read as a failure,
// so a wide code is compared whole where it is read.
constexpr bool ZEPSucceeded(HRESULT hr) {
  return hr >= 0;
}
bool ZEPSucceeded(long) = delete;
bool ZEPSucceeded(unsigned long) = delete;
bool ZEPSucceeded(long long) = delete;
bool ZEPSucceeded(unsigned long long) = delete;

#define SUCCEEDED(hr) (::ZEPSucceeded(hr))
#define FAILED(hr) (!::ZEPSucceeded(hr))

// The host's one-byte boolean.
typedef unsigned char ZEPBoolean;

#endif
