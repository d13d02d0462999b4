// Planted fault for the thread sanitizer: two threads write one plain
// integer without any synchronisation.

#include <thread>

namespace {

int counter = 0;

void Count() {
  for (int i = 0; i < 1000; ++i) counter = counter + 1;
}

}  // namespace

int main() {
  std::thread first(Count);
  std::thread second(Count);
  first.join();
  second.join();
  return counter > 0 ? 0 : 1;
}
