// Planted fault for the leak checks: a heap block that nothing points to at
// the end.

#include <cstring>

int main() {
  char* volatile block = new char[64];
  std::memset(block, 1, 64);
  block = nullptr;
  return 0;
}
