// The main loop: LISP set-up, the settings, the course or the calculator
// alone, and the exit screen.
#pragma once

// What the main loop runs on its first arrival.
enum class FirstArrival {
  // The course when the lesson data file opens, otherwise the calculator.
  CourseOrCalculator,
  // The calculator alone whatever the lesson data file (batch mode).
  CalculatorAlone,
  // One lesson member of the lesson data file, with nobody signed on
  // (--member).
  OneMember,
};

// Runs the system once started; answers the run's result (the exit code).
int run_main_loop(FirstArrival entry = FirstArrival::CourseOrCalculator);
// The calculator without a lesson data file; answers 0.
int run_calculator_only();
// Lays out the LISP stores and binds every native of the system.
void initialise_lisp_machine();
