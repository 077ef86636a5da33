// Every exercise of every activity of the sample course, through the
// lesson runner: a fixed seed deals the numbers, SKIP goes to the practice
// page and PgDn to the problem; the test first finds the problem on the
// screen (its text, or for a drawn curve the points it passes through), so
// that the numbers are those the table names, then types answers and
// reads the verdict the last one got. The right answers are worked out
// from those numbers.
//
// Verdicts: a right answer (at the first try, or at the second after one
// wrong answer); a wrong one, which gets a hint and another try; a second
// wrong one, which gets the worked answer; an answer that cannot be read,
// which gets the parser's message and is not counted.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "graph/graph_state.h"
#include "graph/pixel_mapping.h"
#include "sample_course_fixture.h"
#include "support/test_names.h"

namespace {

// Texts standing left to right on one text row, in one colour: parts of a
// problem as the screen shows it (a drawn expression keeps its raised
// exponents and stacked fractions on rows of their own).
struct ShownRow {
  int colour;
  std::vector<std::string> parts;
};

struct WorldPoint {
  double x, y;
};

// A problem: the member, the seed that deals it, how many SKIPs lead from
// the first page to the practice page, its place in the dealt order, and
// what shows that it is there with the numbers the table names.
struct Problem {
  const char* member;
  int seed;
  int skips;
  int place;
  std::vector<ShownRow> shown;
  std::vector<WorldPoint> curve;  // points of a white curve in the practice graph
};

enum class Verdict { Right, RightAtSecond, Hint, Worked, Unreadable, Finished };

struct AnswerCase {
  const Problem* problem;
  std::vector<std::string> typed;  // key-script pieces, each typed after a pause
  Verdict verdict;                 // of the last one
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
  *os << c.problem->member << " " << c.problem->seed << " " << c.problem->place;
  for (const std::string& t : c.typed) *os << " " << t;
}

// ---- the problems, by member and seed -------------------------------------------------

const int Cyan = 1, White = 3;

// Using CALC: deals three of its four problems.
const Problem CalcSum{"usecalc", 1, 3, 1, {{Cyan, {"1", "1"}}, {Cyan, {"3", "7"}}}, {}};
const Problem CalcBrackets{"usecalc", 1, 3, 2, {{Cyan, {"x+9", "x+1"}}}, {}};
const Problem CalcValue{"usecalc", 1, 3, 3, {{Cyan, {"x", "-4x"}}, {White, {"when x = 3?"}}}, {}};
const Problem CalcSquare{"usecalc", 2, 3, 1, {{Cyan, {"x-5"}}}, {}};

// Like terms: four of five.
const Problem LikeTwo{"liketerm", 1, 2, 1, {{Cyan, {"3x+5x"}}}, {}};
const Problem LikeBracket{"liketerm", 1, 2, 2, {{Cyan, {"2", "x+1", "+7x"}}}, {}};
const Problem LikeNumber{"liketerm", 1, 2, 3, {{Cyan, {"10y+5-2y"}}}, {}};
const Problem LikeLetter{"liketerm", 1, 2, 4, {{Cyan, {"3m+7-m"}}}, {}};
const Problem LikeSquares{"liketerm", 2, 2, 3, {{Cyan, {"2x", "+5x+6x"}}}, {}};

// Fractions.
const Problem FractionLowest{"fraction", 1, 2, 1, {{Cyan, {"12"}}, {Cyan, {"66"}}}, {}};
const Problem FractionSquares{"fraction", 1, 2, 2, {{Cyan, {"x", "-36"}}, {Cyan, {"x-6"}}}, {}};
const Problem FractionUnits{"fraction", 1, 2, 3, {{Cyan, {"1", "1"}}, {Cyan, {"2", "5"}}}, {}};
const Problem FractionOverX{"fraction", 1, 2, 4, {{Cyan, {"1", "4"}}, {Cyan, {"x", "x"}}}, {}};
const Problem FractionFactor{"fraction", 2, 2, 3, {{Cyan, {"3x+3"}}}, {}};

// Radicals and exponents.
const Problem RootOut{"radicals", 1, 2, 1, {{Cyan, {"45"}}}, {}};
const Problem PowerQuotient{"radicals", 1, 2, 2, {{Cyan, {"x"}}, {Cyan, {"x"}}}, {}};
const Problem PowerProduct{"radicals", 1, 2, 3, {{White, {"Simplify"}}, {Cyan, {"x", "x"}}}, {}};
const Problem PowerFraction{"radicals", 1, 2, 4, {{Cyan, {"27"}}}, {}};
const Problem PowerOfPower{"radicals", 2, 2, 3, {{White, {"Simplify"}}, {Cyan, {"x"}}}, {}};

// Linear equations.
const Problem LinearMinus{"lineareq", 1, 2, 1, {{Cyan, {"2x-4", "=", "8"}}}, {}};
const Problem LinearPlus{"lineareq", 1, 2, 2, {{Cyan, {"5x+19", "=", "44"}}}, {}};
const Problem LinearBothSides{"lineareq", 1, 2, 3, {{Cyan, {"6x+1", "=", "2x+17"}}}, {}};
const Problem LinearBrackets{"lineareq", 1, 2, 4, {{Cyan, {"3", "x+3", "=", "15"}}}, {}};

// Factoring.
const Problem FactorSquares{"polyfact", 1, 3, 1, {{Cyan, {"x", "-25"}}}, {}};
const Problem FactorCommon{"polyfact", 1, 3, 2, {{Cyan, {"4x+10"}}}, {}};
const Problem FactorTrinomial{"polyfact", 1, 3, 3, {{Cyan, {"x", "+3x+2"}}}, {}};
const Problem FactorNegative{"polyfact", 1, 3, 4, {{Cyan, {"x", "+5x-6"}}}, {}};

// Quadratic equations.
const Problem QuadraticSquares{"quadeq", 1, 2, 1, {{Cyan, {"x", "-9", "=", "0"}}}, {}};
const Problem QuadraticFactors{"quadeq", 1, 2, 2, {{Cyan, {"x", "+x-6", "=", "0"}}}, {}};
const Problem QuadraticCommon{"quadeq", 1, 2, 3, {{Cyan, {"x", "+2x", "=", "0"}}}, {}};
const Problem QuadraticFormula{"quadeq", 1, 2, 4, {{Cyan, {"x", "+5x-1", "=", "0"}}}, {}};

// Graphing lines: the line drawn in the practice graph.
const Problem LineIntercept{"graphlin", 1, 3, 1, {}, {{0, -4}, {1, -1}, {2, 2}}};
const Problem LineSlope{"graphlin", 1, 3, 2, {}, {{0, -1}, {1, 0}, {3, 2}}};
const Problem LineEquation{"graphlin", 1, 3, 3, {}, {{0, -2}, {-1, 0}, {1, -4}}};
const Problem LineTable{"graphlin", 1, 3, 4, {{White, {"y", "=", "-3x+2", "fill in y"}}, {White, {"for x = 1."}}}, {}};

// Parabolas and circles.
const Problem CircleRadius{"conics", 1, 3, 1, {{Cyan, {"x-2", "y+1", "=", "4"}}}, {{4, -1}, {2, 1}, {0, -1}}};
const Problem ParabolaVertex{"conics", 1, 3, 2, {{Cyan, {"y", "=", "x+1", "+4"}}}, {{-1, 4}, {0, 5}}};
const Problem CircleEquation{"conics", 1, 3, 3, {{White, {"Centre (2, -1),"}}, {White, {"radius 4: type"}}}, {}};
const Problem ParabolaRoots{"conics", 1, 3, 4, {{Cyan, {"y", "=", "x", "-9"}}}, {{3, 0}, {-3, 0}, {2, -5}}};

// Derivatives: four of five.
const Problem DerivCubic{"derivs", 1, 3, 1, {{Cyan, {"2x", "+4x", "-4x+5"}}}, {}};
const Problem DerivSine{"derivs", 1, 3, 2, {{Cyan, {"4", "sin", "x"}}}, {}};
const Problem DerivPower{"derivs", 1, 3, 3, {{Cyan, {"9x"}}}, {}};
const Problem DerivSlope{"derivs", 1, 3, 4, {{Cyan, {"y", "=", "x", "-4x"}}, {White, {"at x = -1?"}}}, {}};
const Problem DerivProduct{"derivs", 2, 3, 3, {{Cyan, {"x+5", "x-4"}}}, {}};

// Integrals: four of five.
const Problem IntegralQuadratic{"integrls", 1, 3, 1, {{Cyan, {"6x", "+9 dx"}}}, {}};
const Problem IntegralSquare{"integrls", 1, 3, 2, {{Cyan, {"x", "dx"}}, {Cyan, {"0"}}}, {}};
const Problem IntegralLinear{"integrls", 1, 3, 3, {{Cyan, {"4x-4 dx"}}}, {}};
const Problem IntegralSimpson{"integrls", 1, 3, 4, {{White, {"Use SIMPSON in CALC"}}}, {}};
const Problem IntegralArea{"integrls", 2, 3, 3, {{Cyan, {"5x dx"}}, {Cyan, {"2"}}}, {}};

// Matrices: the entries stand in the grid's rows.
const Problem MatrixThree{"matrices", 1, 3, 1, {{White, {"1", "3", "2"}}, {White, {"0", "4", "3"}}, {White, {"2", "1", "1"}}},
                          {}};
const Problem MatrixTwo{"matrices", 1, 3, 2, {{White, {"2", "1"}}, {White, {"-3", "9"}}}, {}};
const Problem MatrixInverseRow{"matrices", 1, 3, 3, {{White, {"4", "1"}}, {White, {"11", "3"}}}, {}};
const Problem MatrixInverseCell{"matrices", 1, 3, 4, {{White, {"3", "1"}}, {White, {"5", "2"}}}, {}};

// Defers: three right answers end the practice.
const Problem DeferAdd{"defers", 1, 2, 1, {{White, {"Start with 35 and add 7 to it"}}, {White, {"7 times."}}}, {}};
const Problem DeferDouble{"defers", 1, 2, 2, {{White, {"Start with 2 and double it 5 times."}}}, {}};
const Problem DeferSquare{"defers", 1, 2, 3, {{White, {"Start with 3 and square it 3 times."}}}, {}};
const Problem DeferTenth{"defers", 2, 2, 1, {{White, {"Start with 100000 and take a tenth off,"}}}, {}};

using V = Verdict;
const AnswerCase Cases[] = {
    // Using CALC: a sum as one number, exactly; a product multiplied out,
    // in any order of its terms but not left as it was.
    {&CalcSum, {"10/21{Enter}"}, V::Right},
    {&CalcSum, {"20/42{Enter}"}, V::Right},
    {&CalcSum, {"0.476{Enter}"}, V::Hint},
    {&CalcSum, {"2/10{Enter}", "10/21{Enter}"}, V::RightAtSecond},
    {&CalcSum, {"10//21{Enter}"}, V::Unreadable},
    {&CalcBrackets, {"x^2+10x+9{Enter}"}, V::Right},
    {&CalcBrackets, {"9+10x+x^2{Enter}"}, V::Right},
    {&CalcBrackets, {"(x+9)(x+1){Enter}"}, V::Hint},
    {&CalcBrackets, {"x^2+9x+10{Enter}", "x^2+9{Enter}"}, V::Worked},
    {&CalcValue, {"-3{Enter}"}, V::Right},
    {&CalcValue, {"-6/2{Enter}"}, V::Right},
    {&CalcValue, {"3{Enter}"}, V::Hint},
    {&CalcValue, {"3-{Enter}", "{Enter}", "-3{Enter}"}, V::Right},
    {&CalcSquare, {"x^2-10x+25{Enter}"}, V::Right},
    {&CalcSquare, {"25-10x+x^2{Enter}"}, V::Right},
    {&CalcSquare, {"x^2-25{Enter}"}, V::Hint},
    {&CalcSquare, {"(x-5)(x-5){Enter}"}, V::Hint},

    // Like terms: the collected form, not the problem typed back.
    {&LikeTwo, {"8x{Enter}"}, V::Right},
    {&LikeTwo, {"8*x{Enter}"}, V::Right},
    {&LikeTwo, {"3x+5x{Enter}"}, V::Hint},
    {&LikeTwo, {"15x{Enter}", "8x{Enter}"}, V::RightAtSecond},
    {&LikeTwo, {"8x+{Enter}"}, V::Unreadable},
    {&LikeBracket, {"9x+2{Enter}"}, V::Right},
    {&LikeBracket, {"2+9x{Enter}"}, V::Right},
    {&LikeBracket, {"2x+2+7x{Enter}"}, V::Hint},
    {&LikeBracket, {"9x+1{Enter}"}, V::Hint},
    {&LikeNumber, {"8y+5{Enter}"}, V::Right},
    {&LikeNumber, {"5+8y{Enter}"}, V::Right},
    {&LikeNumber, {"12y+5{Enter}", "13y{Enter}"}, V::Worked},
    {&LikeLetter, {"2m+7{Enter}"}, V::Right},
    {&LikeLetter, {"7+2m{Enter}"}, V::Right},
    {&LikeLetter, {"3m+7{Enter}"}, V::Hint},
    {&LikeSquares, {"8x^2+5x{Enter}"}, V::Right},
    {&LikeSquares, {"5x+8x^2{Enter}"}, V::Right},
    {&LikeSquares, {"13x^2{Enter}"}, V::Hint},

    // Fractions: lowest terms, so the same value unreduced is refused.
    {&FractionLowest, {"2/11{Enter}"}, V::Right},
    {&FractionLowest, {"12/66{Enter}"}, V::Hint},
    {&FractionLowest, {"6/33{Enter}"}, V::Hint},
    {&FractionLowest, {"11/2{Enter}"}, V::Hint},
    {&FractionSquares, {"x+6{Enter}"}, V::Right},
    {&FractionSquares, {"6+x{Enter}"}, V::Right},
    {&FractionSquares, {"x-6{Enter}"}, V::Hint},
    {&FractionSquares, {"(x-6)(x+6)/(x-6){Enter}"}, V::Hint},
    {&FractionUnits, {"7/10{Enter}"}, V::Right},
    {&FractionUnits, {"14/20{Enter}"}, V::Hint},
    {&FractionUnits, {"2/7{Enter}"}, V::Hint},
    {&FractionUnits, {"7/{Enter}"}, V::Unreadable},
    {&FractionOverX, {"5/x{Enter}"}, V::Right},
    {&FractionOverX, {"5/(2x){Enter}"}, V::Hint},
    {&FractionOverX, {"1/x+4/x{Enter}"}, V::Hint},
    {&FractionFactor, {"x+1{Enter}"}, V::Right},
    {&FractionFactor, {"1+x{Enter}"}, V::Right},
    {&FractionFactor, {"x+3{Enter}"}, V::Hint},

    // Radicals and exponents: k&m with the square taken out; powers of x
    // by their base and exponent, whatever form the exponent has.
    {&RootOut, {"3&5{Enter}"}, V::Right},
    {&RootOut, {"3*&5{Enter}"}, V::Right},
    {&RootOut, {"&45{Enter}"}, V::Hint},
    {&RootOut, {"5&3{Enter}"}, V::Hint},
    {&PowerQuotient, {"x^4{Enter}"}, V::Right},
    {&PowerQuotient, {"x^(8/2){Enter}"}, V::Right},
    {&PowerQuotient, {"x^10{Enter}"}, V::Hint},
    {&PowerQuotient, {"4^x{Enter}"}, V::Hint},
    {&PowerProduct, {"x^5{Enter}"}, V::Right},
    {&PowerProduct, {"x^6{Enter}", "x^5{Enter}"}, V::RightAtSecond},
    {&PowerProduct, {"x^{Enter}"}, V::Unreadable},
    {&PowerFraction, {"9{Enter}"}, V::Right},
    {&PowerFraction, {"3^2{Enter}"}, V::Right},
    {&PowerFraction, {"18{Enter}"}, V::Hint},
    {&PowerOfPower, {"x^6{Enter}"}, V::Right},
    {&PowerOfPower, {"x^5{Enter}"}, V::Hint},

    // Linear equations: x alone on the left and the solution on the right.
    {&LinearMinus, {"x=6{Enter}"}, V::Right},
    {&LinearMinus, {"x=12/2{Enter}"}, V::Right},
    {&LinearMinus, {"6{Enter}"}, V::Hint},
    {&LinearMinus, {"x=2{Enter}", "x=4{Enter}"}, V::Worked},
    {&LinearMinus, {"x={Enter}"}, V::Unreadable},
    {&LinearPlus, {"x=5{Enter}"}, V::Right},
    {&LinearPlus, {"x=63/5{Enter}"}, V::Hint},
    {&LinearBothSides, {"x=4{Enter}"}, V::Right},
    {&LinearBothSides, {"x=16/4{Enter}"}, V::Right},
    {&LinearBothSides, {"x=18/8{Enter}"}, V::Hint},
    {&LinearBrackets, {"x=2{Enter}"}, V::Right},
    {&LinearBrackets, {"x=4{Enter}"}, V::Hint},

    // Factoring: the factors in either order; the expression multiplied
    // out, or factors with the same symbols but the wrong signs, refused.
    {&FactorSquares, {"(x-5)(x+5){Enter}"}, V::Right},
    {&FactorSquares, {"(x+5)(x-5){Enter}"}, V::Right},
    {&FactorSquares, {"x^2-25{Enter}"}, V::Hint},
    {&FactorSquares, {"(x-5)(x-5){Enter}"}, V::Hint},
    {&FactorCommon, {"2(2x+5){Enter}"}, V::Right},
    {&FactorCommon, {"2(5+2x){Enter}"}, V::Right},
    {&FactorCommon, {"4x+10{Enter}"}, V::Hint},
    {&FactorTrinomial, {"(x+1)(x+2){Enter}"}, V::Right},
    {&FactorTrinomial, {"(x+2)(x+1){Enter}"}, V::Right},
    {&FactorTrinomial, {"x^2+3x+2{Enter}"}, V::Hint},
    {&FactorTrinomial, {"(x+1)(x+2{Enter}"}, V::Unreadable},
    {&FactorNegative, {"(x+6)(x-1){Enter}"}, V::Right},
    {&FactorNegative, {"(x-1)(x+6){Enter}"}, V::Right},
    {&FactorNegative, {"(x-6)(x+1){Enter}"}, V::Hint},
    {&FactorNegative, {"x^2+5x-6{Enter}"}, V::Hint},

    // Quadratic equations: both solutions, in either order, as numbers or
    // as equations; decimals to 0.01 where they are not whole.
    {&QuadraticSquares, {"3, -3{Enter}"}, V::Right},
    {&QuadraticSquares, {"x=-3, x=3{Enter}"}, V::Right},
    {&QuadraticSquares, {"3{Enter}"}, V::Hint},
    {&QuadraticSquares, {"9, -9{Enter}"}, V::Hint},
    {&QuadraticFactors, {"2, -3{Enter}"}, V::Right},
    {&QuadraticFactors, {"-3, 2{Enter}"}, V::Right},
    {&QuadraticFactors, {"-2, 3{Enter}"}, V::Hint},
    {&QuadraticCommon, {"0, -2{Enter}"}, V::Right},
    {&QuadraticCommon, {"x=-2, x=0{Enter}"}, V::Right},
    {&QuadraticCommon, {"0, 2{Enter}"}, V::Hint},
    {&QuadraticFormula, {"0.19, -5.19{Enter}"}, V::Right},
    {&QuadraticFormula, {"(-5-&29)/2, (-5+&29)/2{Enter}"}, V::Right},
    {&QuadraticFormula, {"0.3, -5.3{Enter}"}, V::Hint},
    {&QuadraticFormula, {"0.19, -{Enter}"}, V::Unreadable},

    // Graphing lines: read from the line drawn.
    {&LineIntercept, {"-4{Enter}"}, V::Right},
    {&LineIntercept, {"-8/2{Enter}"}, V::Right},
    {&LineIntercept, {"4{Enter}"}, V::Hint},
    {&LineSlope, {"1{Enter}"}, V::Right},
    {&LineSlope, {"2/2{Enter}"}, V::Right},
    {&LineSlope, {"-1{Enter}", "0{Enter}"}, V::Worked},
    {&LineEquation, {"y=-2x-2{Enter}"}, V::Right},
    {&LineEquation, {"y=-2(x+1){Enter}"}, V::Right},
    {&LineEquation, {"-2x-2{Enter}"}, V::Hint},
    {&LineEquation, {"y=2x-2{Enter}"}, V::Hint},
    {&LineTable, {"-1{Enter}"}, V::Right},
    {&LineTable, {"2-3{Enter}"}, V::Right},
    {&LineTable, {"5{Enter}"}, V::Hint},

    // Parabolas and circles: the circle's equation in two variables, right
    // when its sides differ by what the expected ones differ by.
    {&CircleRadius, {"2{Enter}"}, V::Right},
    {&CircleRadius, {"4/2{Enter}"}, V::Right},
    {&CircleRadius, {"4{Enter}"}, V::Hint},
    {&ParabolaVertex, {"-1, 4{Enter}"}, V::Right},
    {&ParabolaVertex, {"-2/2, 8/2{Enter}"}, V::Right},
    {&ParabolaVertex, {"1, 4{Enter}"}, V::Hint},
    {&ParabolaVertex, {"4, -1{Enter}"}, V::Hint},
    {&CircleEquation, {"(x-2)^2+(y+1)^2=16{Enter}"}, V::Right},
    {&CircleEquation, {"x^2-4x+y^2+2y=11{Enter}"}, V::Right},
    {&CircleEquation, {"(x-2)^2+(y+1)^2=4{Enter}"}, V::Hint},
    {&CircleEquation, {"(x+2)^2+(y-1)^2=16{Enter}"}, V::Hint},
    {&CircleEquation, {"(x-2)^2+(y+1)^2{Enter}"}, V::Hint},
    {&ParabolaRoots, {"3, -3{Enter}"}, V::Right},
    {&ParabolaRoots, {"-3, 3{Enter}"}, V::Right},
    {&ParabolaRoots, {"3, 3{Enter}"}, V::Hint},
    {&ParabolaRoots, {"9, -9{Enter}"}, V::Hint},

    // Derivatives: any form with the values of the system's own derivative.
    {&DerivCubic, {"6x^2+8x-4{Enter}"}, V::Right},
    {&DerivCubic, {"2(3x^2+4x-2){Enter}"}, V::Right},
    {&DerivCubic, {"2x^3+4x^2-4x+5{Enter}"}, V::Hint},
    {&DerivCubic, {"6x^2+8x-4+5{Enter}", "6x^2+8x{Enter}"}, V::Worked},
    {&DerivSine, {"4cos(x){Enter}"}, V::Right},
    {&DerivSine, {"4*cos(x){Enter}"}, V::Right},
    {&DerivSine, {"-4cos(x){Enter}"}, V::Hint},
    {&DerivPower, {"27x^2{Enter}"}, V::Right},
    {&DerivPower, {"3*9x^2{Enter}"}, V::Right},
    {&DerivPower, {"27x^3{Enter}"}, V::Hint},
    {&DerivSlope, {"-6{Enter}"}, V::Right},
    {&DerivSlope, {"2(-1)-4{Enter}"}, V::Right},
    {&DerivSlope, {"6{Enter}"}, V::Hint},
    {&DerivProduct, {"2x+1{Enter}"}, V::Right},
    {&DerivProduct, {"1+2x{Enter}"}, V::Right},
    {&DerivProduct, {"x^2+x-20{Enter}"}, V::Hint},
    {&DerivProduct, {"2x+{Enter}"}, V::Unreadable},

    // Integrals: an antiderivative with any constant; values exactly or to
    // three decimals.
    {&IntegralQuadratic, {"2x^3+9x{Enter}"}, V::Right},
    {&IntegralQuadratic, {"2x^3+9x+C{Enter}"}, V::Right},
    {&IntegralQuadratic, {"2x^3+9x+7{Enter}"}, V::Right},
    {&IntegralQuadratic, {"6x^3+9x{Enter}"}, V::Hint},
    {&IntegralQuadratic, {"12x{Enter}"}, V::Hint},
    {&IntegralSquare, {"1/3{Enter}"}, V::Right},
    {&IntegralSquare, {"0.3333{Enter}"}, V::Right},
    {&IntegralSquare, {"0.33{Enter}"}, V::Hint},
    {&IntegralLinear, {"2x^2-4x{Enter}"}, V::Right},
    {&IntegralLinear, {"2x(x-2){Enter}"}, V::Right},
    {&IntegralLinear, {"4x^2-4x{Enter}"}, V::Hint},
    {&IntegralSimpson, {"3.1416{Enter}"}, V::Right},
    {&IntegralSimpson, {"#{Enter}"}, V::Right},
    {&IntegralSimpson, {"3.14{Enter}"}, V::Hint},
    {&IntegralArea, {"10{Enter}"}, V::Right},
    {&IntegralArea, {"20/2{Enter}"}, V::Right},
    {&IntegralArea, {"5{Enter}"}, V::Hint},

    // Matrices: a determinant, a row of an inverse (two numbers, in order)
    // and one entry typed into its cell.
    {&MatrixThree, {"3{Enter}"}, V::Right},
    {&MatrixThree, {"9/3{Enter}"}, V::Right},
    {&MatrixThree, {"-3{Enter}"}, V::Hint},
    {&MatrixTwo, {"21{Enter}"}, V::Right},
    {&MatrixTwo, {"15{Enter}", "21{Enter}"}, V::RightAtSecond},
    {&MatrixInverseRow, {"3, -1{Enter}"}, V::Right},
    {&MatrixInverseRow, {"6/2, -1{Enter}"}, V::Right},
    {&MatrixInverseRow, {"-1, 3{Enter}"}, V::Hint},
    {&MatrixInverseRow, {"3{Enter}"}, V::Hint},
    {&MatrixInverseCell, {"3{Enter}"}, V::Right},
    {&MatrixInverseCell, {"5{Enter}"}, V::Hint},
    {&MatrixInverseCell, {"3*{Enter}"}, V::Unreadable},

    // Defers: the number the repeated calculation ends with.
    {&DeferAdd, {"84{Enter}"}, V::Right},
    {&DeferAdd, {"35+49{Enter}"}, V::Right},
    {&DeferAdd, {"49{Enter}"}, V::Hint},
    {&DeferDouble, {"64{Enter}"}, V::Right},
    {&DeferDouble, {"2^6{Enter}"}, V::Right},
    {&DeferDouble, {"32{Enter}"}, V::Hint},
    {&DeferSquare, {"6561{Enter}"}, V::Right},
    {&DeferSquare, {"3^8{Enter}"}, V::Right},
    {&DeferSquare, {"729{Enter}"}, V::Hint},
    {&DeferTenth, {"59049{Enter}"}, V::Right},
    {&DeferTenth, {"3^10{Enter}"}, V::Right},
    {&DeferTenth, {"59050{Enter}"}, V::Hint},
};

// Whether the parts stand left to right on one text row.
bool row_shown(const Frame& frame, const ShownRow& row) {
  for (const TextPosition& first : find_text(frame.data(), row.parts[0], row.colour)) {
    int x = first.x;
    bool all = true;
    for (std::size_t i = 1; i < row.parts.size() && all; ++i) {
      const std::vector<TextPosition> at = find_text(frame.data(), row.parts[i], row.colour);
      const auto next = std::find_if(at.begin(), at.end(), [&](const TextPosition& p) { return p.y == first.y && p.x > x; });
      all = next != at.end();
      if (all) x = next->x;
    }
    if (all) return true;
  }
  return false;
}

// Whether a white pixel stands within two pixels of the world point of the
// practice graph (frame 168, 168 to 312, 24, -5 to 5 on both axes).
bool on_curve(const Frame& frame, WorldPoint point) {
  GraphState area = lesson_graph_start_state();
  set_graph_frame(area, 168, 168, 312, 24);
  set_graph_limits(area, -5, 5, -5, 5);
  CurrentGraphState = &area;
  const int x = world_to_pixel_x(point.x), y = world_to_pixel_y(point.y);
  CurrentGraphState = &LessonGraphState;
  for (int dx = -2; dx <= 2; ++dx) {
    for (int dy = -2; dy <= 2; ++dy) {
      if (pixel_at(frame.data(), x + dx, y + dy) == White) return true;
    }
  }
  return false;
}

class ExerciseTest : public SampleCourseTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(ExerciseTest, GetsItsVerdict) {
  const AnswerCase& c = GetParam();
  const Problem& p = *c.problem;
  std::vector<std::string> keys(static_cast<std::size_t>(p.skips), "{F3}");
  keys.insert(keys.end(), static_cast<std::size_t>(p.place - 1), "{PgDn}");
  keys.push_back("{snap problem}");
  keys.insert(keys.end(), c.typed.begin(), c.typed.end());
  const ProgramRun run = run_member(p.member, p.seed, paced(keys) + "{wait 5}");
  ASSERT_EQ(run.exit_code, 240) << run.err;

  const Frame problem = snapshot("problem");
  for (const ShownRow& row : p.shown) {
    std::string parts;
    for (const std::string& part : row.parts) parts += " [" + part + "]";
    EXPECT_TRUE(row_shown(problem, row)) << "the problem does not show" << parts;
  }
  for (const WorldPoint& point : p.curve) {
    EXPECT_TRUE(on_curve(problem, point)) << "no curve through (" << point.x << ", " << point.y << ")";
  }

  const Frame end = snapshot("end");
  const bool right = shows(end, "Right!", Cyan);
  const bool right_at_second = shows(end, "Right, at the second try.", Cyan);
  const bool not_quite = shows(end, "Not quite.", 2);
  const bool worked = shows(end, "Not quite. The answer is", 2) || shows(end, "Not quite. It is", 2);
  const bool unreadable = shows(end, "Cannot understand expression.", 0);
  EXPECT_EQ(right, c.verdict == Verdict::Right);
  EXPECT_EQ(right_at_second, c.verdict == Verdict::RightAtSecond);
  EXPECT_EQ(not_quite && !worked, c.verdict == Verdict::Hint);
  EXPECT_EQ(worked, c.verdict == Verdict::Worked);
  EXPECT_EQ(unreadable, c.verdict == Verdict::Unreadable);
}

INSTANTIATE_TEST_SUITE_P(SampleCourse, ExerciseTest, testing::ValuesIn(Cases), NameFromPrintedCase());

// The hint of a problem is also its help entry: F1 while the answer is
// typed shows it, and the answer can still be given.
TEST_F(SampleCourseTest, HelpDuringAnAnswerShowsTheHint) {
  ASSERT_EQ(run_member("liketerm", 1, paced({"{F3}", "{F3}", "{F1}", "{snap hint}", "8x{Enter}"}) + "{wait 5}").exit_code,
            240);
  EXPECT_TRUE(shows(snapshot("hint"), "Hint: add 3 and 5.", 2));
  EXPECT_TRUE(shows(snapshot("end"), "Right!", Cyan));
}

// Three right answers end the defers' practice: the score page follows
// instead of the fourth problem.
TEST_F(SampleCourseTest, ThreeRightAnswersEndTheDefersPractice) {
  ASSERT_EQ(run_member("defers", 1,
                       paced({"{F3}", "{F3}", "84{Enter}", "{Enter}", "64{Enter}", "{Enter}", "6561{Enter}", "{Enter}"}) +
                           "{wait 5}")
                .exit_code,
            240);
  const Frame end = snapshot("end");
  EXPECT_TRUE(shows(end, "YOUR SCORE", 0));
  EXPECT_TRUE(shows(end, "Right at the first try:  3"));
}

}  // namespace
