// The exhaustion failures of the stores. Each does its store's last action,
// reports its message through the calculator's error reporter and performs
// the system restart; none returns.
#pragma once

[[noreturn]] void pair_space_exhausted();
[[noreturn]] void big_digit_pool_exhausted();
[[noreturn]] void big_descriptors_exhausted();
[[noreturn]] void float_table_exhausted();
[[noreturn]] void text_space_exhausted();
[[noreturn]] void identifier_space_exhausted();
[[noreturn]] void name_pool_exhausted();
// A NaN or infinite double cannot become an integer.
[[noreturn]] void non_finite_integer();
