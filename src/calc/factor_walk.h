// The factors of a product in reading order, as GETF$ACTOR counts them: a
// product gives the factors of its first operand followed by those of its
// second, a negation -1 followed by the factors of its operand, anything
// else is one factor. The integrator's test for a constant multiple of its
// variable and the equation solver's splitting of products read the same
// list.
#pragma once

// (x) -> the list of the factors of x in reading order.
void product_factors();
