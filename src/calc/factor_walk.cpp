// The reading-order factor list of a product, shared by GETF$ACTOR, the
// integrator and the solver; it is the walk the simplifier's roots use.
#include "calc/factor_walk.h"

#include "math/simplify_internal.h"

// (x) -> the factors of x
void product_factors() { simplify::prefix_factors(); }
