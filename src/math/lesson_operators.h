// The operator table of lesson expressions: the identifier and start arity
// of each operator code 0x00 .. 0x78. The lesson decoder turns a code into
// its identifier, the start arities are set from it, and the lesson
// assembler looks codes up in it, so the one table serves all three.
// Some identifiers stand at more than one code (NIL, EQUAL, GET_ALGREAD).
#pragma once

#include <array>
#include <cstdint>

#include "lisp/identifiers.h"
#include "lisp/value.h"

// No fixed number of arguments: the decoder yields the bare identifier.
inline constexpr std::uint8_t NoArity = 255;

struct LessonOperator {
  LispValue identifier;
  std::uint8_t arity;  // the start arity: 0 .. 5, or NoArity
};

inline constexpr int LessonOperatorCount = 0x79;

// Indexed by operator code.
inline constexpr std::array<LessonOperator, LessonOperatorCount> LessonOperators = {{
    {id::NIL, 0},         {id::SUM, 2},         {id::DIF, 2},          {id::PROD, 2},        // 0x00
    {id::QUOT, 2},        {id::PWR, 2},         {id::SIN, 1},          {id::COS, 1},         // 0x04
    {id::TAN, 1},         {id::LOG, 1},         {id::LN, 1},           {id::LOGA, 2},        // 0x08
    {id::ARCTAN, 1},      {id::EXP, 1},         {id::ch(16), 0},       {id::ch('e'), 0},     // 0x0C
    {id::WRITE_FORM, 1},  {id::SIGN, 1},        {id::NEG, 1},          {id::SIMP, 1},        // 0x10
    {id::ABS, 1},         {id::FUNC, 1},        {id::ARCCOS, 1},       {id::ARCSIN, 1},      // 0x14
    {id::SEC, 1},         {id::CSC, 1},         {id::COT, 1},          {id::MIN, 2},         // 0x18
    {id::MAX, 2},         {id::BACK, 1},        {id::CYAN, 1},         {id::MAGENTA, 1},     // 0x1C
    {id::WHITE, 1},       {id::FIXED_POINT, 1}, {id::QUOTE, 1},        {id::LIST, 1},        // 0x20
    {id::ARCSEC, 1},      {id::ARCCSC, 1},      {id::ARG1, 1},         {id::ARG2, 1},        // 0x24
    {id::CHOOSE, 1},      {id::DEFINT, 4},      {id::DERIV1, 2},       {id::DIFF, 2},        // 0x28
    {id::EQC, NoArity},   {id::GEC, NoArity},   {id::GTC, NoArity},    {id::INDEFINT, 2},    // 0x2C
    {id::LEC, NoArity},   {id::LIMIT, 4},       {id::LTC, NoArity},    {id::MDERIV2, 3},     // 0x30
    {id::MDERIV3, 3},     {id::NEC, NoArity},   {id::RAND, 2},         {id::NIL, 0},         // 0x34
    {id::ARCCOT, 1},      {id::SENTENCE, 3},    {id::SIGMA, 4},        {id::SUBSCRIPT, 2},   // 0x38
    {id::TAB1, 2},        {id::TAB2, 2},        {id::UNDEF, 1},        {id::SUBST, 1},       // 0x3C
    {id::CANCEL, 1},      {id::FACTOR, 1},      {id::NIL, 0},          {id::EVAND, 1},       // 0x40
    {id::CONST_Q, 1},     {id::EQP, 2},         {id::EQUAL, 2},        {id::EVENP, 1},       // 0x44
    {id::FRACTION_Q, 1},  {id::GEP, 2},         {id::GTP, 2},          {id::INTEGER_Q, 1},   // 0x48
    {id::LEP, 2},         {id::LTP, 2},         {id::EQUAL, 2},        {id::MEMB_COL, 4},    // 0x4C
    {id::MEMB_ROW, 4},    {id::MENU_TEST, 1},   {id::NEG_Q, 1},        {id::NEP, 2},         // 0x50
    {id::NONNULL, 1},     {id::NOT, 1},         {id::NULL_, 1},        {id::NUMP, 1},        // 0x54
    {id::ODDP, 1},        {id::ONEP, 1},        {id::EVOR, 1},         {id::POSITIVE_Q, 1},  // 0x58
    {id::RAT_Q, 1},       {id::SENTP, 1},       {id::YES, 0},          {id::UNDEFP, 1},      // 0x5C
    {id::UNIVARATEP, 1},  {id::IDP, 1},         {id::ZEROP, 1},        {id::BASE, 1},        // 0x60
    {id::CLEAR_SUBST, 1}, {id::CLEAR_VALUE, 1}, {id::DENOM, 1},        {id::EXPONENT, 1},    // 0x64
    {id::GET_ALGREAD, 1}, {id::GET_EVAL, 1},    {id::GET_ALGREAD, 1},  {id::GET_SUBST, 1},   // 0x68
    {id::LS, 1},          {id::NUMER, 1},       {id::RS, 1},           {id::RATNUM, 2},      // 0x6C
    {id::LEXEQP, 2},      {id::EQEXPRP, 4},     {id::KEY_TEST, 0},     {id::DOT, 1},         // 0x70
    {id::PAREN, 1},       {id::HSPACE, 1},      {id::DEGREE, 1},       {id::DEFINT2, 4},     // 0x74
    {id::SUMDIF, 2},                                                                         // 0x78
}};

