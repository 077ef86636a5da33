// The collectors of the pair space, the big integers, the floating numbers
// and the texts. All find live data from the same roots: the ValueStack
// elements and every existing identifier's value cell and property list.
// Walks use an explicit work list and visit each pair once, so neither a
// 5119-pair list nor a cycle can exhaust the machine stack.
#include "lisp/collectors.h"

#include <algorithm>
#include <bitset>
#include <cstring>

#include "lisp/builtins.h"
#include "lisp/identifiers.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"

namespace {

using PairMarks = std::bitset<PairCount>;

// Slots still to visit: each pair adds its two fields once.
std::array<LispValue*, 2 * PairCount + 1> PendingSlots;

// Visits every non-pair value slot reachable from `root` in depth-first
// order, CAR before CDR, handing each slot to `visit` (which may rewrite it).
template <class Visit>
void walk_from(LispValue& root, PairMarks& seen, Visit& visit) {
  int pending = 0;
  PendingSlots[pending++] = &root;
  while (pending > 0) {
    LispValue* slot = PendingSlots[--pending];
    if (is_pair(*slot)) {
      unsigned p = payload_of(*slot) % PairCount;
      if (seen.test(p)) continue;
      seen.set(p);
      PendingSlots[pending++] = &PairSpace.cdr[p];
      PendingSlots[pending++] = &PairSpace.car[p];
    } else {
      visit(*slot);
    }
  }
}

// The roots in the order of the big-integer and text walks: the ValueStack
// from the top down, then the identifiers from the highest number down,
// value cell before property list.
template <class Visit>
void walk_roots_downward(Visit visit) {
  PairMarks seen;
  for (int s = StackTop; s >= 1; --s) walk_from(ValueStack[s], seen, visit);
  for (int n = Identifiers.count - 1; n >= 0; --n) {
    walk_from(Identifiers.value[n], seen, visit);
    walk_from(Identifiers.plist[n], seen, visit);
  }
}

// The roots in the order of the floating-number walk: bottom up.
template <class Visit>
void walk_roots_upward(Visit visit) {
  PairMarks seen;
  for (int s = 1; s <= StackTop; ++s) walk_from(ValueStack[s], seen, visit);
  for (int n = 0; n < Identifiers.count; ++n) {
    walk_from(Identifiers.value[n], seen, visit);
    walk_from(Identifiers.plist[n], seen, visit);
  }
}

// Length of the text at `offset`, never reading past the TextArea.
std::size_t text_length_at(unsigned offset) {
  offset %= TextAreaSize;
  return strnlen(&TextArea.bytes[offset], TextAreaSize - offset);
}

}  // namespace

void RECLAIM() {
  ++CollectorRunCount.reclaim;
  // The walk's visited set is exactly the set of reachable pairs.
  PairMarks marked;
  auto ignore = [](LispValue&) {};
  for (int s = 1; s <= StackTop; ++s) walk_from(ValueStack[s], marked, ignore);
  for (int n = 0; n < Identifiers.count; ++n) {
    walk_from(Identifiers.value[n], marked, ignore);
    walk_from(Identifiers.plist[n], marked, ignore);
  }

  const int terminator = PairCount - 1;
  PairSpace.cdr[terminator] = NIL;
  PairSpace.first_free = terminator;
  int count = 0;
  for (int p = PairCount - 2; p >= 1; --p) {
    if (marked.test(p)) continue;
    PairSpace.car[p] = NIL;
    PairSpace.cdr[p] = pair_value(PairSpace.first_free);
    PairSpace.first_free = static_cast<std::uint16_t>(p);
    ++count;
  }
  LPUSH(make_integer(count));
}

void INTGC() {
  ++CollectorRunCount.intgc;
  for (BigDescriptor& d : BigNums.table) d.in_use = 0;
  walk_roots_downward([](LispValue& v) {
    if (is_big_int(v)) big_descriptor(v).in_use = 1;
  });

  int fill = 0;
  int free_descriptors = 0;
  for (int n = BigDescriptorCount - 1; n >= 0; --n) {
    BigDescriptor& d = BigNums.table[n];
    if (d.in_use) {
      int length = d.length;
      if (d.digits + length > BigDigitPoolSize) length = BigDigitPoolSize - d.digits;
      if (fill + length > BigDigitPoolSize) length = BigDigitPoolSize - fill;
      std::memcpy(&ScratchArea[fill], &BigNums.digits[d.digits], static_cast<std::size_t>(length));
      d.digits = static_cast<std::uint16_t>(fill);
      fill += length;
    } else {
      ++free_descriptors;
      d.digits = 0;
      d.length = 0;
    }
  }
  std::memcpy(BigNums.digits.data(), ScratchArea.data(), BigDigitPoolSize);
  BigNums.fill = fill;

  LPUSH(make_integer(free_descriptors));
  LPUSH(make_integer(BigDigitPoolSize - fill));
  CONS();
}

void collect_floats() {
  FloatTable.in_use.fill(0);
  walk_roots_upward([](LispValue& v) {
    if (is_float(v)) FloatTable.in_use[payload_of(v) % FloatCellCount] = 1;
  });
  int free_cells = 0;
  for (std::uint8_t flag : FloatTable.in_use) free_cells += flag ? 0 : 1;
  LPUSH(make_integer(free_cells));
}

void compact_texts() {
  ++CollectorRunCount.text;
  ScratchArea.fill(0);
  char* scratch = reinterpret_cast<char*>(ScratchArea.data());
  int fill = 0;

  // Move pass: each text goes to the first identical string already in the
  // scratch, or is appended; its slot becomes a moved mark.
  walk_roots_downward([&](LispValue& v) {
    if (!is_text(v)) return;
    unsigned old_offset = payload_of(v);
    const char* chars = &TextArea.bytes[old_offset];
    std::size_t length = text_length_at(old_offset);
    int found = -1;
    for (int o = 0; o < fill; o += static_cast<int>(std::strlen(scratch + o)) + 1) {
      if (std::strlen(scratch + o) == length && std::memcmp(scratch + o, chars, length) == 0) {
        found = o;
        break;
      }
    }
    if (found < 0 && fill >= ScratchAreaSize - 1) {
      // Only stale texts (made before a LISP reset) can overflow the
      // scratch; they become the empty string kept in its last byte.
      found = ScratchAreaSize - 1;
    } else if (found < 0) {
      length = std::min(length, static_cast<std::size_t>(ScratchAreaSize - fill - 1));
      std::memcpy(scratch + fill, chars, length);
      scratch[fill + length] = 0;
      found = fill;
      fill += static_cast<int>(length) + 1;
    }
    v = make_tagged(tag::Special, static_cast<unsigned>(found));
  });

  // Restore pass: moved marks become text values again.
  walk_roots_downward([](LispValue& v) {
    if (tag_of(v) == tag::Special) v = make_tagged(tag::Text, payload_of(v));
  });

  std::memcpy(TextArea.bytes.data(), scratch, TextAreaSize);
  TextArea.fill = fill;
  LPUSH(make_integer(TextAreaSize - fill));
}

void bind_collector_natives() {
  function_cell(id::RECLAIM) = RECLAIM;
  function_cell(id::INTGC) = INTGC;
}
