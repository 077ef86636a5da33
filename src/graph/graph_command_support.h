// What the graph commands share: their message numbers, the reading of
// typed parameters, and the F window brought to the front.
#pragma once

namespace graph_command {

inline constexpr int MsgCannotUnderstand = 127;   // "Cannot understand expression."
inline constexpr int MsgBadColour = 128;          // "Colors are 0, 1, 2, or 3."
inline constexpr int MsgSameLimits = 151;         // "Limits must be different."
inline constexpr int MsgIncorrectParameter = 203; // "Incorrect parameter."
inline constexpr int MsgSameAxes = 202;           // "Axis variables must be different."

// Reports message `number` through the calculator's error reporter.
void report(int number);

// The number the parameter in ValueStack slot `slot` stands for: stored
// variables put in (the slot keeps that form), then evaluated numerically.
// A value that cannot be had is reported (216, 169 or 182) and answers
// false.
bool numeric_parameter(int slot, double& value);
// The first `count` parameters from slot `first` on, each as above, into
// `values`; stops at the first refusal, which is reported.
bool numeric_parameters(int first, int count, double* values);
// The parameter in `slot` with stored variables put in and simplified, in
// place.
void simplify_parameter(int slot);

// Switches the axes and labels on after FClosed and brings the F window to
// the front, opening it when it is closed. Answers whether its contents
// were drawn afresh on the way (it was closed, or covered and repainted),
// that is under the limits in force now.
bool bring_graph_window_forward();

}  // namespace graph_command
