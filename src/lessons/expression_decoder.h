// The lesson interpreter's expression decoder: the encoded expression at
// the code position turned into the LISP form it stands for.
#pragma once

// Decodes the expression at CodePosition and pushes its form; the code
// position moves past it. A byte that is no code, a text without its NUL
// or above 81 characters, forms nested more than 200 deep, or a member that
// ends inside the expression unwind to FatalRestart with 105.
void decode_expression();
