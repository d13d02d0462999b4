// Planted fault for the undefined-behaviour sanitizer: a signed integer
// overflow. Only a build that stops at the first report fails on it.

#include <climits>

int main() {
  volatile int largest = INT_MAX;
  int const beyond = largest + 1;
  return beyond < 0 ? 0 : 1;
}
