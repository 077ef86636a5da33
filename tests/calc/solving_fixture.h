// The solver run on typed equations as the command loop and the graph
// commands run it: the solving routine on the parsed expression, its
// outcome, the solutions' right sides and the steps read back as data.
// Builds on the calculator-screen fixture.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/calc_screen_fixture.h"
#include "calc/solving.h"
#include "math/forms.h"
#include "math/parser_support.h"

// What one run of the solver left.
struct SolverRun {
  bool abandoned = false;  // a throw left the routine
  int outcome = -1;        // SLV4ERR, -1 when it is no small integer
  std::vector<std::string> solutions;  // right sides, newest first
  std::vector<std::string> steps;      // newest first
};

class SolvingTest : public CalcScreenTest {
 protected:
  void SetUp() override {
    CalcScreenTest::SetUp();
    value_cell(id::IMAGINARY) = id::ch('i');
    for (LispValue cleared : {id::SOLUTIONS, id::SSTEPS, id::SLV4ERR}) value_cell(cleared) = NIL;
  }

  static const std::vector<int>& errors() { return calc_screen_test::Errors; }
  static std::string shown(LispValue v) { return parser_support::show(v); }

  // The shown elements of a list.
  static std::vector<std::string> shown_list(LispValue list, bool right_sides) {
    std::vector<std::string> out;
    for (; is_pair(list); list = cdr_of(list)) {
      const LispValue item = car_of(list);
      out.push_back(shown(right_sides && has_head(item, id::SENTENCE) ? car_or_self(cdr_of(cdr_of(cdr_of(item))))
                                                                       : item));
    }
    return out;
  }

  // Runs `native` (solve_for or SOLVEFOR) on the typed expression and the
  // variable `v`, and reads back what the solver left.
  static SolverRun solve(void (*native)(), const std::string& typed, LispValue v) {
    const int depth = StackTop;
    const LispValue x = expression(typed);
    SolverRun run;
    run.abandoned = CalcScreenTest::run(native, {x, v}) == id::SMERROR;
    const LispValue code = value_cell(id::SLV4ERR);
    run.outcome = is_small_int(code) ? small_int_value(code) : -1;
    run.solutions = shown_list(value_cell(id::SOLUTIONS), true);
    run.steps = shown_list(value_cell(id::SSTEPS), false);
    StackTop = depth;
    return run;
  }

  static SolverRun solve(const std::string& typed, char v = 'x') { return solve(solve_for, typed, id::ch(v)); }
};
