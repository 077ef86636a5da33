// The measures of forms kept for the length of one display call, one
// record per pair of the pair store.
#include <array>

#include "lisp/stores.h"
#include "math/display.h"
#include "math/display_layout.h"

namespace {

std::array<display::KeptMeasures, PairCount> KeptRecords{};
// Scopes open now; the number of the outermost one; the pair collections
// counted when the kept records were last known to be good.
int OpenScopes = 0;
std::uint32_t CurrentScope = 0;
int ScopeCollections = 0;

// A fresh scope number: every record kept so far belongs to an older one.
void begin_fresh_scope() {
  ++CurrentScope;
  ScopeCollections = CollectorRunCount.reclaim;
}

}  // namespace

namespace display {

MeasureScope::MeasureScope() {
  if (OpenScopes++ == 0) begin_fresh_scope();
}

MeasureScope::~MeasureScope() { --OpenScopes; }

KeptMeasures* kept_measures(LispValue form) {
  if (OpenScopes == 0 || !is_pair(form)) return nullptr;
  if (CollectorRunCount.reclaim != ScopeCollections) begin_fresh_scope();
  KeptMeasures& record = KeptRecords[payload_of(form) % PairCount];
  if (record.scope != CurrentScope) record = KeptMeasures{CurrentScope, 0, false, false, 0, AtomBox};
  return &record;
}

}  // namespace display
