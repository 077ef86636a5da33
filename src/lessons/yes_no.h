// The one-line Yes/No question in the bottom strip.
#pragma once

// The questions the system asks.
inline constexpr const char* MenuQuestion = "MENU: Are you sure?";
inline constexpr const char* ExitQuestion = "EXIT: Are you sure?";
inline constexpr const char* SaveDefersQuestion = "Want to save defers?";
inline constexpr const char* ContinueQuestion = "Want to continue?";

// Asks `question` in the inverse bottom line over the key-guide strip, with
// Yes and No as a menu of two; Y, y, N and n answer at once. True for Yes.
bool ask_yes_no(const char* question);
