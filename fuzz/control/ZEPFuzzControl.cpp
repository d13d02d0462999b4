// Planted fault for the fuzz gate: an input that begins with "ZEP!" makes a
// read past the end of a heap block. libFuzzer must find it within seconds.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  if (size < 4 || std::memcmp(data, "ZEP!", 4) != 0) return 0;
  std::vector<std::uint8_t> const copy(data, data + size);
  volatile std::uint8_t const beyond = copy.data()[size];
  return beyond == 0 ? 0 : 1;
}
