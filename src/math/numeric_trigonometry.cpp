// The trigonometric functions of numeric evaluation, in degrees or radians
// as DEGREES says. Sines and cosines are snapped to 0 and ±1 so that the
// angles a lesson uses (30, 90, 180 degrees) give the exact values a student
// expects, and the functions built on them see exact zeros at their poles.
#include <cmath>

#include "lisp/identifiers.h"
#include "lisp/stores.h"
#include "math/numeric.h"

namespace {

using namespace numeric_constant;

// Whether angles are taken and given in degrees.
bool degrees_on() { return value_cell(id::DEGREES) != NIL; }

// A sine or cosine with values next to ±1 and 0 made exact.
double snapped(double value) {
  if (value > SnapToOne) return 1.0;
  if (value < -SnapToOne) return -1.0;
  if (std::fabs(value) < SnapToZero) return 0.0;
  return value;
}

double snapped_sin(double radians) { return snapped(checked_sin(radians)); }
double snapped_cos(double radians) { return snapped(checked_cos(radians)); }

// The arcsine with its end points exact.
double arcsine(double x) {
  if (x == -1.0) return -HalfPi;
  if (x == 1.0) return HalfPi;
  return checked_asin(x);
}

// The arccosine with its end points exact.
double arccosine(double x) {
  if (x == -1.0) return Pi;
  if (x == 1.0) return 0.0;
  return checked_acos(x);
}

// The six direct functions of an angle in radians.
double direct_function(LispValue name, double radians) {
  switch (name) {
    case id::SIN:
      return snapped_sin(radians);
    case id::COS:
      return snapped_cos(radians);
    case id::TAN: {
      if (snapped_cos(radians) == 0.0) return report_domain_error("tan", 0.0);
      double t = checked_tan(radians);
      return std::fabs(t) < SnapToZero ? 0.0 : t;
    }
    case id::SEC: {
      double c = snapped_cos(radians);
      if (c == 0.0) return report_domain_error("sec", 0.0);
      return 1.0 / c;
    }
    case id::CSC: {
      double s = snapped_sin(radians);
      if (s == 0.0) return report_domain_error("csc", 0.0);
      return 1.0 / s;
    }
    default: {  // COT
      double s = snapped_sin(radians);
      if (s == 0.0) return report_domain_error("cot", 0.0);
      double q = snapped_cos(radians) / s;
      if (std::fabs(q - 1.0) < SnapToZero) return 1.0;
      if (std::fabs(q + 1.0) < SnapToZero) return -1.0;
      if (std::fabs(q) < SnapToZero) return 0.0;
      return q;
    }
  }
}

// The six inverse functions, giving radians.
double inverse_function(LispValue name, double x) {
  switch (name) {
    case id::ARCSIN:
      return arcsine(x);
    case id::ARCCOS:
      return arccosine(x);
    case id::ARCTAN:
      return checked_atan(x);
    case id::ARCSEC:
      if (x > -1.0 && x < 1.0) return report_domain_error("arcsec", 0.0);
      return arccosine(1.0 / x);
    case id::ARCCSC:
      if (x > -1.0 && x < 1.0) return report_domain_error("arccsc", 0.0);
      return arcsine(1.0 / x);
    default:  // ARCCOT
      if (x < 0.0) return checked_atan(1.0 / x) + Pi;
      if (x == 0.0) return HalfPi;
      return checked_atan(1.0 / x);
  }
}

// Whether name is one of the six direct functions, whose argument is an
// angle; the other six trigonometric names are their inverses.
bool is_direct_trigonometric_name(LispValue name) {
  switch (name) {
    case id::SIN:
    case id::COS:
    case id::TAN:
    case id::SEC:
    case id::CSC:
    case id::COT:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Names the walk hands to trigonometric_value.
bool is_trigonometric_name(LispValue name) {
  switch (name) {
    case id::ARCSIN:
    case id::ARCCOS:
    case id::ARCTAN:
    case id::ARCSEC:
    case id::ARCCSC:
    case id::ARCCOT:
      return true;
    default:
      return is_direct_trigonometric_name(name);
  }
}

// Converts the angle unit on the way in (direct functions) or out (inverse
// functions).
double trigonometric_value(LispValue name, double x) {
  bool degrees = degrees_on();
  if (is_direct_trigonometric_name(name)) return direct_function(name, degrees ? x * OneDegree : x);
  double angle = inverse_function(name, x);
  return degrees ? angle * OneRadian : angle;
}
