// The LISP stores: layout, pairs, identifiers, numbers and texts, with the
// allocation algorithms that run a collector when a store is full.
#include "lisp/stores.h"

#include <cmath>
#include <cstring>

#include "lisp/builtins.h"
#include "lisp/catch.h"
#include "lisp/collectors.h"
#include "lisp/exhaustion.h"
#include "lisp/identifiers.h"
#include "lisp/initial_names.h"
#include "lisp/machine_flags.h"
#include "lisp/natives.h"
#include "lisp/value_stack.h"
#include "platform/callouts.h"

// A LispValue's payload is an index into one of these stores: a pair, identifier, big-integer
// descriptor or floating cell number, or for a text its byte offset in TextArea.
PairStore PairSpace;
IdentifierStore Identifiers;
NamePoolStore NamePool;
BigNumStore BigNums;
FloatStore FloatTable;
TextStore TextArea;
std::array<std::uint8_t, ScratchAreaSize> ScratchArea;
CollectorRuns CollectorRunCount;

// While this is true, text_fits holds back CalculatorTextReserve bytes, so make_text collects or
// fails earlier than it would in LISP alone.
bool InCalculator = false;
bool DeferRunning = false;

namespace {

// Creates identifier `number` with the given name at the end of the pool.
void add_initial_identifier(int number, const char* name) {
  std::size_t length = std::strlen(name);
  Identifiers.print_name[number] = static_cast<std::uint16_t>(NamePool.used);
  std::memcpy(&NamePool.bytes[NamePool.used], name, length + 1);
  NamePool.used += static_cast<int>(length + 1);
  // An identifier starts with itself as its value, so evaluating a name nobody has set gives that
  // name.
  Identifiers.value[number] = identifier_value(number);
  Identifiers.plist[number] = NIL;
  Identifiers.function[number] = nullptr;
  Identifiers.arity[number] = 0;
}

void chain_all_pairs() {
  for (int p = 0; p < PairCount; ++p) {
    PairSpace.car[p] = NIL;
    // Free pairs are linked through their CDRs in ascending order, and a NIL CDR marks the last
    // one. allocate_pair depends on that mark to see that the store is full.
    PairSpace.cdr[p] = p + 1 < PairCount ? pair_value(p + 1) : NIL;
  }
  PairSpace.first_free = 0;
}

void clear_big_numbers() {
  for (BigDescriptor& d : BigNums.table) d = BigDescriptor{0, 0, 0, 0};
  BigNums.digits.fill(0);
  BigNums.fill = 0;
}

// Lowest-numbered free descriptor, or -1.
int free_big_descriptor() {
  for (int i = 0; i < BigDescriptorCount; ++i) {
    if (!BigNums.table[i].in_use) return i;
  }
  return -1;
}

// Lowest-numbered free floating cell, or -1.
int free_float_cell() {
  for (int i = 0; i < FloatCellCount; ++i) {
    if (!FloatTable.in_use[i]) return i;
  }
  return -1;
}

}  // namespace

void lisp_initialise() {
  clear_value_stack();
  clear_catch_stack();
  TextArea.fill = 0;
  TextArea.bytes.fill(0);
  clear_big_numbers();
  chain_all_pairs();

  NamePool.used = 0;
  NamePool.bytes.fill(0);
  add_initial_identifier(0, "NIL");
  // Identifier c is named by the single character with code c, so "A" is identifier 65. Code 0 has
  // no such name, since NUL ends a string, and number 0 belongs to NIL.
  for (int c = 1; c < 256; ++c) {
    const char name[2] = {static_cast<char>(c), 0};
    add_initial_identifier(c, name);
  }
  for (std::size_t i = 0; i < InitialNames.size(); ++i) {
    // A name's place in InitialNames fixes its number, the first being 256. The list must
    // therefore keep the order of the id constants and agree with id::InitialCount.
    add_initial_identifier(static_cast<int>(256 + i), InitialNames[i]);
  }
  Identifiers.count = id::InitialCount;
  for (int n = id::InitialCount; n < IdentifierCapacity; ++n) {
    Identifiers.value[n] = NIL;
    Identifiers.plist[n] = NIL;
    Identifiers.function[n] = nullptr;
    Identifiers.arity[n] = 0;
    Identifiers.print_name[n] = 0;
  }
  // This must follow the creation of the names, which made TRACE its own value.
  value_cell(id::TRACE) = NIL;

  FloatTable.cell.fill(0.0);
  FloatTable.in_use.fill(0);
  CollectorRunCount = CollectorRuns{0, 0, 0};
  // Binding comes after the identifier loops because they set every function cell to nullptr and
  // would wipe out earlier bindings.
  bind_lisp_natives();
}

void lisp_reset() {
  clear_value_stack();
  clear_catch_stack();
  // Pairs, identifiers and numbers are kept, but every text is given up at once. New texts start
  // again at offset 0, so no earlier text value may be used after this.
  TextArea.fill = 0;
}

// ---- pairs -------------------------------------------------------------------

LispValue allocate_pair(LispValue a, LispValue d) {
  // The last free pair is never handed out: its NIL CDR is the end mark, and first_free must
  // always name a real cell. RECLAIM is a native that leaves a result on the ValueStack, hence the
  // LPOP.
  if (PairSpace.cdr[PairSpace.first_free] == NIL) {
    RECLAIM();
    LPOP();
  }
  if (PairSpace.cdr[PairSpace.first_free] == NIL) pair_space_exhausted();
  unsigned p = PairSpace.first_free;
  PairSpace.first_free = static_cast<std::uint16_t>(payload_of(PairSpace.cdr[p]) % PairCount);
  PairSpace.car[p] = a;
  PairSpace.cdr[p] = d;
  return pair_value(p);
}

// ---- identifiers -----------------------------------------------------------

int lookup_identifier(const char* name) {
  // The search runs from the newest identifier to the oldest and costs a comparison for each one
  // that does not match.
  for (int n = Identifiers.count - 1; n >= 0; --n) {
    if (std::strcmp(&NamePool.bytes[Identifiers.print_name[n]], name) == 0) return n;
  }
  return -1;
}

// The candidate must already stand NUL-terminated at `position` in the pool. If the name is known,
// `used` does not move and those bytes can be overwritten; otherwise the new identifier adopts
// them in place.
int intern(int position) {
  const char* candidate = &NamePool.bytes[position];
  int found = lookup_identifier(candidate);
  if (found >= 0) return found;
  if (Identifiers.count >= IdentifierCapacity) identifier_space_exhausted();
  int number = Identifiers.count;
  Identifiers.print_name[number] = static_cast<std::uint16_t>(position);
  Identifiers.value[number] = identifier_value(number);
  Identifiers.plist[number] = NIL;
  Identifiers.function[number] = nullptr;
  Identifiers.arity[number] = 0;
  NamePool.used = position + static_cast<int>(std::strlen(candidate)) + 1;
  if (NamePool.used >= NamePoolSize) name_pool_exhausted();
  // lookup_identifier searches only below `count`, so the new entry can be found only from here
  // on.
  Identifiers.count = number + 1;
  return number;
}

LispValue intern_name(const char* name) {
  int found = lookup_identifier(name);
  if (found >= 0) return identifier_value(found);
  if (Identifiers.count >= IdentifierCapacity) identifier_space_exhausted();
  std::size_t length = std::strlen(name);
  if (NamePool.used + static_cast<long>(length) + 1 > NamePoolSize) name_pool_exhausted();
  // The name is written past the used part of the pool, where it belongs to nobody until intern
  // adopts it and moves `used` beyond its NUL.
  std::memcpy(&NamePool.bytes[NamePool.used], name, length + 1);
  return identifier_value(intern(NamePool.used));
}

// ---- big integers ------------------------------------------------------------

LispValue allocate_big(int digit_bytes) {
  int descriptor = free_big_descriptor();
  if (descriptor >= 0) BigNums.table[descriptor].in_use = 1;
  // A collection runs when either resource is short, a descriptor or digit room. Both are tested
  // again afterwards, and the descriptor is searched for afresh because INTGC may have changed the
  // table.
  if (descriptor < 0 || BigDigitPoolSize - BigNums.fill < digit_bytes) {
    INTGC();
    LPOP();
    if (BigDigitPoolSize - BigNums.fill < digit_bytes) big_digit_pool_exhausted();
    descriptor = free_big_descriptor();
    if (descriptor < 0) big_descriptors_exhausted();
    BigNums.table[descriptor].in_use = 1;
  }
  BigDescriptor& d = BigNums.table[descriptor];
  d.length = static_cast<std::uint16_t>(digit_bytes);
  d.sign = 0;
  d.digits = static_cast<std::uint16_t>(BigNums.fill);
  // Digits are handed out from the end of the used part: with `fill` at 40, a 3-byte number gets
  // bytes 40 to 42 and `fill` becomes 43. The digit bytes are not set here; the caller must write
  // them.
  BigNums.fill += digit_bytes;
  return make_tagged(tag::BigInt, static_cast<unsigned>(descriptor));
}

LispValue make_integer_from_magnitude(const std::uint8_t* magnitude, int length, bool negative) {
  while (length > 0 && magnitude[length - 1] == 0) --length;
  // A value within the small range is never stored as a big integer, whatever leading zeros it
  // came with. The bytes 44, 1, 0 shrink to two and give 44 + 256 = 300. An empty magnitude is 0.
  if (length <= 2) {
    int value = length == 0 ? 0 : magnitude[0] + (length == 2 ? magnitude[1] * 256 : 0);
    if (value <= SmallIntMax) return small_int(negative ? -value : value);
  }
  // More digits than the whole pool holds can never be stored.
  if (length > BigDigitPoolSize) big_digit_pool_exhausted();
  // The magnitude may live in a store a collection rewrites: copy it first.
  std::uint8_t copy[BigDigitPoolSize];
  std::memcpy(copy, magnitude, static_cast<std::size_t>(length));
  LispValue big = allocate_big(length);
  // The digit address is taken only after allocate_big, since a collection inside it may move
  // digits.
  std::memcpy(big_digits(big), copy, static_cast<std::size_t>(length));
  big_descriptor(big).sign = negative ? 1 : 0;
  return big;
}

LispValue make_integer(long value) {
  if (fits_small_int(value)) return small_int(static_cast<int>(value));
  // Negating in unsigned arithmetic gives the right magnitude even for the most negative long,
  // whose positive counterpart a long cannot hold.
  unsigned long long magnitude =
      value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  std::uint8_t bytes[sizeof magnitude];
  int length = 0;
  while (magnitude != 0) {
    // The low byte comes first, as the digit pool stores it: 70000 gives 112, 17, 1.
    bytes[length++] = static_cast<std::uint8_t>(magnitude & 0xFF);
    magnitude >>= 8;
  }
  return make_integer_from_magnitude(bytes, length, value < 0);
}

LispValue make_integer_from_double(double value) {
  if (!std::isfinite(value)) non_finite_integer();
  double whole = std::trunc(value);
  // The fraction is dropped towards zero, so -2.9 becomes -2. This bound fits a long even where
  // that has 32 bits; larger values are split into bytes below.
  if (std::fabs(whole) <= 2147483647.0) return make_integer(static_cast<long>(whole));
  bool negative = whole < 0;
  double rest = std::fabs(whole);
  std::uint8_t bytes[BigDigitPoolSize];
  int length = 0;
  while (rest >= 1.0 && length < BigDigitPoolSize) {
    // Dividing by 256 only changes a double's exponent, so quotient and remainder are exact and no
    // digit suffers from rounding. 4294967296 gives four 0 bytes and then 1.
    double quotient = std::floor(rest / 256.0);
    bytes[length++] = static_cast<std::uint8_t>(rest - quotient * 256.0);
    rest = quotient;
  }
  return make_integer_from_magnitude(bytes, length, negative);
}

long big2long(LispValue integer) {
  if (is_small_int(integer)) return small_int_value(integer);
  const BigDescriptor& d = big_descriptor(integer);
  // A longer number shows message 103 and is then cut to its low four bytes, so 4294967301 answers
  // 5.
  if (d.length > 4) callouts.show_message(103);
  const std::uint8_t* digits = big_digits(integer);
  std::uint32_t magnitude = 0;
  for (int i = (d.length < 4 ? d.length : 4) - 1; i >= 0; --i) magnitude = magnitude * 256 + digits[i];
  // The sign is applied in unsigned arithmetic, so a magnitude of 2147483648 with the sign set
  // becomes -2147483648 without signed overflow.
  std::uint32_t applied = d.sign ? 0u - magnitude : magnitude;
  return static_cast<std::int32_t>(applied);
}

double integer_to_double(LispValue integer) {
  if (is_small_int(integer)) return small_int_value(integer);
  const BigDescriptor& d = big_descriptor(integer);
  const std::uint8_t* digits = big_digits(integer);
  double value = 0.0;
  // Digits are taken from the most significant down. A number needing more than a double's 53
  // significant bits comes out rounded.
  for (int i = d.length - 1; i >= 0; --i) value = value * 256.0 + digits[i];
  return d.sign ? -value : value;
}

const char* big_to_decimal(LispValue big) {
  const BigDescriptor& d = big_descriptor(big);
  std::uint8_t work[BigDigitPoolSize];
  int length = d.length;
  // The division by ten destroys its operand, so it works on a copy. The answer lies in
  // ScratchArea and lasts only until that area is next written, for instance by another call.
  std::memcpy(work, big_digits(big), static_cast<std::size_t>(length));
  // Digits come out least significant first; they are reversed at the end.
  char* out = reinterpret_cast<char*>(ScratchArea.data());
  int count = 0;
  while (length > 0) {
    unsigned remainder = 0;
    for (int i = length - 1; i >= 0; --i) {
      // The remainder is at most 9, so `current` is at most 2559 and its tenth fits a byte. For
      // 300, bytes 44, 1, the passes yield 0, 0, 3, which the reversal turns into "300".
      unsigned current = remainder * 256 + work[i];
      work[i] = static_cast<std::uint8_t>(current / 10);
      remainder = current % 10;
    }
    out[count++] = static_cast<char>('0' + remainder);
    while (length > 0 && work[length - 1] == 0) --length;
  }
  if (count == 0) out[count++] = '0';
  // The sign is added last so that the reversal brings it to the front.
  if (d.sign) out[count++] = '-';
  for (int i = 0, j = count - 1; i < j; ++i, --j) {
    char t = out[i];
    out[i] = out[j];
    out[j] = t;
  }
  out[count] = 0;
  return out;
}

// ---- floating numbers ----------------------------------------------------------

LispValue make_float(double value) {
  // Each call takes a cell of its own, even for a value already in the table.
  int cell = free_float_cell();
  if (cell < 0) {
    collect_floats();
    LPOP();
    cell = free_float_cell();
    if (cell < 0) float_table_exhausted();
  }
  FloatTable.in_use[cell] = 1;
  FloatTable.cell[cell] = value;
  return make_tagged(tag::Float, static_cast<unsigned>(cell));
}

// ---- texts ---------------------------------------------------------------------

namespace {
bool text_fits(long n) {
  long room = TextAreaSize - TextArea.fill - (InCalculator ? CalculatorTextReserve : 0);
  return n <= room;
}
}  // namespace

LispValue make_text(const char* bytes) {
  long n = static_cast<long>(std::strlen(bytes)) + 1;
  // The bytes may lie in the TextArea itself, which compaction rewrites.
  char copy[TextAreaSize];
  if (!text_fits(n)) {
    // A text longer than the whole area is not copied, as it would overrun the buffer; it cannot
    // pass the second text_fits either.
    if (n <= TextAreaSize) {
      std::memcpy(copy, bytes, static_cast<std::size_t>(n));
      bytes = copy;
    }
    compact_texts();
    LPOP();
    if (!text_fits(n)) text_space_exhausted();
  }
  // The offset is read only now because compaction may have lowered `fill`.
  int offset = TextArea.fill;
  std::memmove(&TextArea.bytes[offset], bytes, static_cast<std::size_t>(n));
  TextArea.fill += static_cast<int>(n);
  return make_tagged(tag::Text, static_cast<unsigned>(offset));
}
