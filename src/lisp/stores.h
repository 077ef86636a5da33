// The fixed stores of the LISP machine: pairs, identifiers and their names,
// big integers, floating numbers and texts, with their exact capacities.
// Nothing is allocated from a general heap while the system runs; a store
// that fills up runs its collector and, failing that, its exhaustion failure.
#pragma once

#include <array>
#include <cstdint>

#include "lisp/value.h"

inline constexpr int PairCount = 5120;
inline constexpr int IdentifierCapacity = 1024;
inline constexpr int NamePoolSize = 4000;
inline constexpr int BigDescriptorCount = 512;
inline constexpr int BigDigitPoolSize = 2048;
inline constexpr int FloatCellCount = 32;
inline constexpr int TextAreaSize = 8192;
inline constexpr int ScratchAreaSize = 8192;
// Bytes of the TextArea kept free for the calculator while it runs.
inline constexpr int CalculatorTextReserve = 500;

// A native LISP function: no machine arguments, everything on the ValueStack.
using NativeFunction = void (*)();

// 5120 pairs as two parallel arrays. Free pairs are chained through their
// CDRs; the chain's last pair (CDR NIL) is never handed out.
struct PairStore {
  std::array<LispValue, PairCount> car;
  std::array<LispValue, PairCount> cdr;
  std::uint16_t first_free;  // a pair number, not a tagged value
};

// The identifier tables, indexed by identifier number.
struct IdentifierStore {
  std::array<std::uint16_t, IdentifierCapacity> print_name;  // offset into NamePool
  std::array<LispValue, IdentifierCapacity> value;
  std::array<LispValue, IdentifierCapacity> plist;
  std::array<NativeFunction, IdentifierCapacity> function;
  // Arity byte read by the expression parser and the lesson decoder.
  std::array<std::uint8_t, IdentifierCapacity> arity;
  int count;
};

struct NamePoolStore {
  std::array<char, NamePoolSize> bytes;
  int used;
};

struct BigDescriptor {
  std::uint16_t digits;  // offset of the least significant byte in the digit pool
  std::uint16_t length;  // digit bytes, at least 1
  std::uint8_t in_use;
  std::uint8_t sign;  // 1 when negative
};

struct BigNumStore {
  std::array<BigDescriptor, BigDescriptorCount> table;
  std::array<std::uint8_t, BigDigitPoolSize> digits;  // the BigDigitPool
  int fill;
};

struct FloatStore {
  std::array<double, FloatCellCount> cell;
  std::array<std::uint8_t, FloatCellCount> in_use;
};

struct TextStore {
  std::array<char, TextAreaSize> bytes;
  int fill;
};

extern PairStore PairSpace;
extern IdentifierStore Identifiers;
extern NamePoolStore NamePool;
extern BigNumStore BigNums;
extern FloatStore FloatTable;
extern TextStore TextArea;
extern std::array<std::uint8_t, ScratchAreaSize> ScratchArea;

// Run counters of the collectors; nothing reads them but tests.
struct CollectorRuns {
  int reclaim, intgc, text;
};
extern CollectorRuns CollectorRunCount;

// Lays out all stores afresh: empty ValueStack, free chain through all pairs,
// no big integers or texts, and the 742 initial identifiers.
void lisp_initialise();
// The LISP reset at each lesson member start: empty ValueStack and catch
// context, text fill 0. Texts made before are void afterwards.
void lisp_reset();

// ---- pair access -------------------------------------------------------
inline LispValue& car_of(LispValue pair) { return PairSpace.car[payload_of(pair) % PairCount]; }
inline LispValue& cdr_of(LispValue pair) { return PairSpace.cdr[payload_of(pair) % PairCount]; }
// The CAR of a pair, or the value itself for an atom (the CAR rule).
inline LispValue car_or_self(LispValue v) { return is_pair(v) ? car_of(v) : v; }
// The CDR of a pair, or NIL for an atom.
inline LispValue cdr_or_nil(LispValue v) { return is_pair(v) ? cdr_of(v) : NIL; }

// Allocates a pair (a . d). A collection may run first, so a and d must be
// reachable from the roots (normally on the ValueStack) when they are pairs,
// texts or numbers that live in a store.
LispValue allocate_pair(LispValue a, LispValue d);

// ---- identifier access ---------------------------------------------------
inline unsigned identifier_number(LispValue v) { return payload_of(v) % IdentifierCapacity; }
inline const char* identifier_name(LispValue v) {
  return &NamePool.bytes[Identifiers.print_name[identifier_number(v)]];
}
inline LispValue& value_cell(LispValue v) { return Identifiers.value[identifier_number(v)]; }
inline LispValue& plist_of(LispValue v) { return Identifiers.plist[identifier_number(v)]; }
inline NativeFunction& function_cell(LispValue v) { return Identifiers.function[identifier_number(v)]; }
inline std::uint8_t& arity_of(LispValue v) { return Identifiers.arity[identifier_number(v)]; }

// Finds the identifier with exactly this name; -1 when there is none.
int lookup_identifier(const char* name);
// Interns the NUL-terminated candidate written at NamePool.bytes[position]
// (the free end of the pool); returns its identifier number, creating it
// when new. Fails with the identifier or name-pool failure.
int intern(int position);
// Writes `name` at the free end of the pool and interns it. A name that does
// not fit before the pool's end takes the name-pool failure.
LispValue intern_name(const char* name);

// ---- numbers ---------------------------------------------------------------
LispValue make_integer(long value);
LispValue make_integer_from_double(double value);
long big2long(LispValue integer);
double integer_to_double(LispValue integer);
// Decimal digits of a big integer (leading '-' when negative) written into
// the ScratchArea as a NUL-terminated string, which is returned.
const char* big_to_decimal(LispValue big);
LispValue make_float(double value);
inline double float_value(LispValue v) { return FloatTable.cell[payload_of(v) % FloatCellCount]; }

// Big integers: allocation of a descriptor with n digit bytes (sign 0); the
// digits are left for the caller to fill. Normalising turns a magnitude below
// 4096 into a small integer and drops high zero bytes.
LispValue allocate_big(int digit_bytes);
inline BigDescriptor& big_descriptor(LispValue v) { return BigNums.table[payload_of(v) % BigDescriptorCount]; }
inline std::uint8_t* big_digits(LispValue v) { return &BigNums.digits[big_descriptor(v).digits % BigDigitPoolSize]; }
// Builds a normalised integer from a little-endian base-256 magnitude and a
// sign; the bytes need not be reachable from the roots.
LispValue make_integer_from_magnitude(const std::uint8_t* magnitude, int length, bool negative);

// ---- texts -------------------------------------------------------------------
LispValue make_text(const char* bytes);
// The NUL-terminated bytes of a text, valid until the next text compaction.
inline const char* text_chars(LispValue text) { return &TextArea.bytes[payload_of(text) % TextAreaSize]; }
