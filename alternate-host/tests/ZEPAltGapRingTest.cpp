// The ring of a multi-valued attribute's values: every edit keeps the values
// in order, and edits at either end or next to the last one cost a bounded
// number of value moves, whatever their mix.

#include "../clientcore/ZEPAltGapRing.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using ZEPAlternateHostInternal::GapRing;

// A value that counts how often the ring moves or copies it.
struct Counted {
  static long moves;
  int value = 0;
  Counted() = default;
  explicit Counted(int v) : value(v) {}
  Counted(Counted const& other) : value(other.value) { ++moves; }
  Counted& operator=(Counted const& other) {
    value = other.value;
    ++moves;
    return *this;
  }
  Counted& operator=(Counted&& other) noexcept {
    value = other.value;
    ++moves;
    return *this;
  }
};
long Counted::moves = 0;

std::vector<int> Contents(GapRing<Counted> const& ring) {
  std::vector<int> values;
  for (int i = 0; i < ring.Size(); ++i) values.push_back(ring.At(i).value);
  return values;
}

// Random edits anywhere, at the ends and next to each other, against a plain
// sequence.
TEST(GapRing, KeepsTheValuesInOrderUnderAnyMixOfEdits) {
  std::mt19937 random(7);
  GapRing<Counted> ring;
  std::vector<int> expected;
  int last = 0;
  for (int step = 0; step < 20000; ++step) {
    int const size = static_cast<int>(expected.size());
    int const where = static_cast<int>(random() % 4);
    int position = where == 0 ? 0 : where == 1 ? size : where == 2 ? last : static_cast<int>(random() % (size + 1));
    if (size > 0 && random() % 5 < 2) {
      if (position == size) --position;
      ring.Erase(position);
      expected.erase(expected.begin() + position);
    } else {
      ring.Insert(position, Counted(step));
      expected.insert(expected.begin() + position, step);
    }
    last = position;
    ASSERT_EQ(static_cast<int>(expected.size()), ring.Size()) << "step " << step;
  }
  EXPECT_EQ(expected, Contents(ring));
  ring.Clear();
  EXPECT_EQ(0, ring.Size());
}

// The moves of a sequence of edits, growth included, per edit.
template <class Edits>
double MovesPerEdit(int edits, Edits run) {
  GapRing<Counted> ring;
  Counted::moves = 0;
  run(ring);
  return static_cast<double>(Counted::moves) / edits;
}

TEST(GapRing, EditsAtEitherEndOrNextToTheLastCostBoundedMoves) {
  int const n = 4096;
  struct Case {
    char const* description;
    int edits;
    void (*run)(GapRing<Counted>&, int);
  };
  Case const cases[] = {
      {"appends", n,
       [](GapRing<Counted>& ring, int count) {
         for (int i = 0; i < count; ++i) ring.Insert(ring.Size(), Counted(i));
       }},
      {"inserts at the front", n,
       [](GapRing<Counted>& ring, int count) {
         for (int i = 0; i < count; ++i) ring.Insert(0, Counted(i));
       }},
      {"front and back in turn", n,
       [](GapRing<Counted>& ring, int count) {
         for (int i = 0; i < count; ++i) ring.Insert(i % 2 == 0 ? 0 : ring.Size(), Counted(i));
       }},
      {"a list replaced: n appended behind n, the old removed from the last down", 3 * n,
       [](GapRing<Counted>& ring, int count) {
         for (int i = 0; i < count; ++i) ring.Insert(ring.Size(), Counted(i));
         for (int i = 0; i < count; ++i) ring.Insert(ring.Size(), Counted(i));
         for (int position = count - 1; position >= 0; --position) ring.Erase(position);
       }},
      {"a date replaced at each position: insert there, remove the next", 3 * n,
       [](GapRing<Counted>& ring, int count) {
         for (int i = 0; i < count; ++i) ring.Insert(ring.Size(), Counted(i));
         for (int position = 0; position < count; ++position) {
           ring.Insert(position, Counted(-position));
           ring.Erase(position + 1);
         }
       }},
      {"removals from the front and the back in turn", 2 * n,
       [](GapRing<Counted>& ring, int count) {
         for (int i = 0; i < count; ++i) ring.Insert(ring.Size(), Counted(i));
         for (int i = 0; i < count; ++i) ring.Erase(i % 2 == 0 ? 0 : ring.Size() - 1);
       }},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.description);
    // Growth copies each value about twice over; a gap that stays at one end
    // makes the other end's edits cost the whole size (thousands per edit).
    EXPECT_LT(MovesPerEdit(row.edits, [&](GapRing<Counted>& ring) { row.run(ring, n); }), 6.0);
  }
}

}  // namespace
