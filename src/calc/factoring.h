// Factoring: integers into primes; sums and differences into a greatest
// common factor times what remains, and polynomials in one variable into
// linear factors with rational roots, quadratic factors with integer
// coefficients and, where they have the roots the COMPLEX mode allows, the
// linear factors of those quadratics. FACTORED holds the last sum factored
// as a product, which FSTEPS replays; FACTVAR the variable of the
// polynomial being factored.
//
// Natives follow the stack convention; comments give (arguments) -> result.
// Factoring never reports an error: what cannot be factored comes back as
// it was.
#pragma once

// (x) -> the factored form of x, by its form: integers into primes, sums
// and differences, negations, products, quotients, powers, both sides of a
// relation, a decimal as its exact value; anything else unchanged.
void FACTOR();
// (x) -> x with the greatest common factor of its terms taken out (GCF$ACTOR);
// quotients part by part; also stored in FACTORED.
void MFACTOR();
// (x) -> the prime factorization with equal factors collected into powers.
void PFACTOR();
// (x) -> x: shows the steps of the last factorization of a sum (the
// multiplied-out value, then each product from the outside in); error 210
// when there is none.
void FSTEPS();
// (list) -> the product of the expressions of the list, nested to the
// left; one element gives itself; a form given in place of a list (a
// special form or a negation) is returned unchanged.
void BUILDPROD();
// (list) -> the product of a factor list kept newest first: the product of
// the rest times the first, so that the factors stand in the order found;
// one element gives itself, none 1.
void product_of_list();
