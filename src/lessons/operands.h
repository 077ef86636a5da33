// The operand readers of the lesson interpreter, one per operand kind:
//   b  one unsigned byte
//   w  a 16-bit little-endian word (a code offset or a count)
//   e  an encoded expression, its form pushed on the ValueStack
//   i  an expression made an integer: an identifier's substituted form
//      (GET_SUBST), evaluated numerically, truncated toward zero and held
//      to -32768 .. 32767, NaN giving 0
//   r  the same, the double itself
// Every read goes through the code stream's checked reader.
#pragma once

int read_byte_operand();
int read_word_operand();
void read_form_operand();
int read_integer_operand();
double read_real_operand();

// The integer of an i operand from its real value: truncated toward zero,
// held to 16 bits signed, NaN as 0. No non-finite value reaches a
// conversion.
int integer_from_real(double value);
