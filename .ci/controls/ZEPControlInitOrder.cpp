// Planted fault for the address sanitizer's initialisation-order check: this
// file's object is made from another file's object, which is itself made at
// load. Which one is made first is unspecified; the strict check reports the
// access whatever the order, even when the other object happens to be made
// already.

int ValueMadeElsewhere();

namespace {

int const valueMadeHere = ValueMadeElsewhere() + 1;

}  // namespace

int main() {
  return valueMadeHere > 0 ? 0 : 1;
}
