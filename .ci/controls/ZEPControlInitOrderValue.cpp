#include <cstdlib>

namespace {

// Made at load: its value is only known when the program runs.
int const valueMadeAtLoad = std::getenv("PATH") != nullptr ? 2 : 3;

}  // namespace

int ValueMadeElsewhere() {
  return valueMadeAtLoad;
}
