// A randomized oracle for GRAPH: random cubics and pole-free rational
// functions, scaled so that their curvature stays small, are graphed under
// the default limits and checked column by column against the function
// evaluated here in plain double arithmetic. Fixed seed, a fixed number of
// functions.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "graph/graph_commands_fixture.h"

namespace {

// The inner area of F under the default limits.
constexpr int InnerLeft = 170, InnerRight = 317, InnerBottom = 74, InnerTop = 197;
constexpr double PixelsPerUnitX = 148.0 / 20.0;
// How far a drawn pixel may lie from the function's rows.
constexpr int Tolerance = 2;
constexpr int FunctionsOfEachKind = 40;

// f(x) = (a x^3 + b x^2 + c x + d) / (x^2 + r), or without the
// denominator when r is 0.
struct TestFunction {
  double a, b, c, d, r;
  double operator()(double x) const {
    const double top = ((a * x + b) * x + c) * x + d;
    return r == 0.0 ? top : top / (x * x + r);
  }
};

// Three decimals, as typed.
double typed(double v) { return std::round(v * 1000.0) / 1000.0; }

// With its sign when `signed_term`, so that terms join as "-0.500x".
std::string decimal(double v, bool signed_term = true) {
  char text[32];
  std::snprintf(text, sizeof text, signed_term ? "%+.3f" : "%.3f", v);
  return text;
}

// The equation as the student would type it.
std::string equation_of(const TestFunction& f) {
  const std::string top = "(" + decimal(f.a, false) + "x^3" + decimal(f.b) + "x^2" + decimal(f.c) + "x" + decimal(f.d) + ")";
  std::string text = "y=" + top;
  if (f.r != 0.0) text += "/(x^2" + decimal(f.r) + ")";
  return text;
}

class GraphOracleTest : public GraphCommandsTest {
 protected:
  // Checks every inner column where the function stays inside the window
  // over the column (and its neighbours' halves); answers how many it
  // checked.
  static int check_columns(const TestFunction& f, const std::string& name) {
    int checked = 0;
    for (int column = InnerLeft; column <= InnerRight; ++column) {
      // Every x that maps to this column, under either rounding side.
      const double low = (column - InnerLeft - 0.5) / PixelsPerUnitX - 10.0;
      const double high = (column - InnerLeft + 1.5) / PixelsPerUnitX - 10.0;
      int row_low = 1 << 20, row_high = -(1 << 20);
      for (int i = 0; i <= 64; ++i) {
        const int row = world_to_pixel_y(f(low + (high - low) * i / 64.0));
        row_low = std::min(row_low, row);
        row_high = std::max(row_high, row);
      }
      if (row_low < InnerBottom + Tolerance || row_high > InnerTop - Tolerance) continue;
      ++checked;
      const int centre_row = world_to_pixel_y(f(pixel_to_world_x(column)));
      bool near_centre = false;
      for (int row = FrameBottom; row <= FrameTop; ++row) {
        if (!drawn(column, row)) continue;
        if (std::abs(row - centre_row) <= Tolerance) near_centre = true;
        EXPECT_TRUE(row >= row_low - Tolerance && row <= row_high + Tolerance)
            << name << ": column " << column << " row " << row << " outside " << row_low << ".." << row_high;
      }
      EXPECT_TRUE(near_centre) << name << ": nothing near row " << centre_row << " in column " << column;
    }
    return checked;
  }
};

TEST_F(GraphOracleTest, CubicsAndRationalFunctionsFollowTheirValues) {
  std::mt19937 random(20240615);
  auto uniform = [&](double low, double high) { return typed(std::uniform_real_distribution<double>(low, high)(random)); };
  run_line("SCALE 10");
  int checked = 0;
  for (int n = 0; n < 2 * FunctionsOfEachKind; ++n) {
    const bool rational = n >= FunctionsOfEachKind;
    TestFunction f{};
    if (rational) {
      // |f''| stays below about 2 with the denominator at least 4.
      f = {0, uniform(-0.5, 0.5), uniform(-4, 4), uniform(-8, 8), uniform(4, 20)};
    } else {
      // |f''| = |6 a x + 2 b| <= 0.8 over the window.
      f = {uniform(-0.01, 0.01), uniform(-0.1, 0.1), uniform(-2, 2), uniform(-5, 5), 0};
    }
    const std::string equation = equation_of(f);
    value_cell(id::GRAF_HISTORY) = NIL;
    run_line("CLR F");
    Errors().clear();
    graph(equation);
    ASSERT_TRUE(Errors().empty()) << equation;
    checked += check_columns(f, equation);
  }
  // Most columns of most functions lie inside the window.
  EXPECT_GT(checked, 2 * FunctionsOfEachKind * 40);
}

}  // namespace
