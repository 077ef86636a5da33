// The main loop: LISP set-up, the settings, the course or the calculator
// alone, and the exit screen.
#pragma once

// Runs the system once started; answers the run's result (the exit code).
int run_main_loop();
// The calculator without a lesson data file; answers 0.
int run_calculator_only();
// Lays out the LISP stores and binds every native of the system.
void initialise_lisp_machine();
