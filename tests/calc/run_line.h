// Running one calculator line from a test as the command loop does.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "lisp/builtins.h"
#include "lisp/catch.h"
#include "lisp/identifiers.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"

// Runs `line` with DOSM inside a catch for SMERROR and answers the result
// (NIL for an abandoned command); the stack is as before.
inline LispValue run_line_caught(const std::string& line) {
  const int depth = StackTop;
  LPUSH(id::SMERROR);
  LPUSH(id::DOSM);
  LPUSH(make_text(line.c_str()));
  LIST2();
  CATCH();
  const LispValue result = LPOP();
  EXPECT_EQ(StackTop, depth) << "the line left the stack unbalanced: " << line;
  StackTop = depth;
  return result;
}
