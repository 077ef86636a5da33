// The one table of error and message numbers and their texts, and the short
// table of progress notices. Numbers below 84 are DOS extended error numbers
// as DOS reports them; numbers from 84 up are the program's own.
#pragma once

#include <string>

// Numbers from 84 up belong to the program; below are DOS's.
inline constexpr int FirstProgramMessage = 84;
inline constexpr int LastTableMessage = 217;

// Message numbers that other code names.
inline constexpr int MsgWriteProtected = 19;
inline constexpr int MsgMemoryFullOrCannotComplete = 176;
inline constexpr int MsgWrongDisk = 215;

// Progress notice numbers.
inline constexpr int NoticeRetrying = 197;
inline constexpr int NoticeLoadingData = 204;
inline constexpr int NoticeLoadingDefers = 205;
inline constexpr int NoticeSavingDefers = 206;

// The table's own text for `number`, or nullptr when the number has no entry
// (176 and 215 have none here: their texts depend on the running state).
const char* message_table_entry(int number);

// The full text of message `number` as the user sees it: the table entry,
// the variant of 176 for inside or outside the calculator (`in_calculator`),
// 215 with `drive` as its drive letter, else "Unrecognized DOS error n." or
// "Unrecognized VELMAR error n.".
std::string message_text(int number, bool in_calculator, char drive);

// The text of progress notice `number`, or nullptr for a number that is not
// a notice.
const char* notice_text(int number);
