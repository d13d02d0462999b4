// Planted fault for the address sanitizer: a read of freed heap memory.

int main() {
  int* values = new int[4]{1, 2, 3, 4};
  // Through a volatile, so that the compiler can neither see nor drop the read.
  int* volatile freed = values;
  delete[] values;
  return freed[1] == 2 ? 0 : 1;
}
