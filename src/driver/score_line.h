// The score line of a scored activity: the lesson's format text filled in
// with the lesson's score figures S1..S8.
//
// The format is lesson data, so it is never handed to the C library's
// formatter as it stands: a %s, %n or %d there would read or write memory.
// Only %% and the real conversions `%` [flags -+ #0] [width up to 99]
// [. precision up to 99] [l] f F e E g G take part, each taking the next of
// S1..S8; any other conversion, and a ninth real one, is written as it
// stands. The line holds at most 255 characters.
#pragma once

#include <array>
#include <string>
#include <string_view>

inline constexpr int ScoreValueCount = 8;
inline constexpr int ScoreLineLimit = 255;

using ScoreValues = std::array<double, ScoreValueCount>;

// The score line of `format` with `values`.
std::string format_score_line(std::string_view format, const ScoreValues& values);
