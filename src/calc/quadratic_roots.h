// The two roots of a quadratic a·v² + b·v + c = 0 by the quadratic formula,
// for the splitting of quadratic factors and for the equation solver,
// which may pass coefficients that hold variables.
#pragma once

// (a b c) -> (root1 root2): with d = (b² − 4ac)^(1/2), root1 = (−b + d)/(2a)
// and root2 = (−b − d)/(2a), simplified with COMPLEX on (put back
// afterwards, a throw included, with EXPAND); a root without variables is simplified
// twice more. An a of 0 gives UNDEFINED roots.
void quadratic_roots();
