// The message table and the progress notices, and the building of a
// message's text from its number.
#include "driver/messages.h"

#include <cstdio>

namespace {

// Turns a message or notice number into the line of text the user sees. Two constant tables pair
// numbers with fixed texts, and one linear search serves both. message_text has an answer for
// every number: first the two texts that depend on its arguments, then the message table, and last
// a generated line. The notices are kept apart behind notice_text, which can answer nullptr, so
// its caller must be ready for that. The tables never change, so the calls can come in any order.
struct MessageEntry {
  int number;
  // Each byte takes one character cell on screen: the message box allows 8 pixels a byte plus a
  // margin of 4, so "Disk Full." with its 10 bytes gives a box 84 pixels wide. After a \x escape
  // the next character must not be a hex digit, or it is read as part of the escape; in message
  // 118 a blank ends it.
  const char* text;
};

// Every number with a text of its own. Several numbers share a text; 176 and
// 215 are built in message_text. 29 (a DOS write fault, critical-error code
// 10) is given a text so that a write fault is named rather than reported as
// an unrecognised error.
constexpr MessageEntry MessageTable[] = {
    {1, "DOS: Invalid Function number."},
    {2, "File Not Found."},
    {3, "Path Not Found."},
    {4, "Too Many Files."},
    {5, "DOS: Access denied."},
    {6, "DOS: Invalid handle."},
    {7, "DOS: Memory control blocks destroyed."},
    {8, "DOS: Insufficient Memory."},
    {9, "DOS: Invalid memory block address."},
    {10, "DOS: Invalid environment."},
    {11, "Invalid Data."},
    {12, "DOS: Invalid access code."},
    {13, "DOS: Invalid data."},
    {15, "Incorrect Drive."},
    {16, "DOS: Attempt to remove current directory."},
    {17, "DOS: Not same device."},
    {18, "DOS: No more files."},
    {19, "Diskette Write Protected."},
    {20, "Incorrect Drive."},
    {21, "Disk Not Ready."},
    {22, "DOS: Unknown command."},
    {23, "Invalid Data."},
    {24, "DOS: Bad request structure length."},
    {25, "Invalid Data."},
    {26, "Disk Not Ready."},
    {27, "Invalid Data."},
    {28, "Please check your printer."},
    {29, "DOS: Write fault."},
    {30, "Invalid Data."},
    {31, "Disk Not Ready."},
    {32, "DOS: Sharing violation."},
    {33, "DOS: Lock Violation."},
    {34, "Disk Not Ready."},
    {35, "Disk Full."},
    {36, "Disk Full."},
    {80, "File Exists."},
    {96, "You cannot delete the teacher name."},
    {97, "That name has already been used."},
    {98, "Bookmark invalid for this course."},
    {99, "Discrepancy in student name."},
    {103, "Size too large in big2long."},
    {104, "INTERNAL ERROR; RESTART PROGRAM."},
    {105, "DCOMP got a bad opcode."},
    {106, "Lesson interpreter got a bad opcode"},
    {110, "File not found in DAT file."},
    {115, "Incorrect argument for SIMPSON."},
    {116, "Parameter must be a variable."},
    {117, "Parameter should be positive integer."},
    // 0x1B is the font's less-than-or-equal glyph.
    {118, "Use a positive integer \x1b 100."},
    {119, "Expression is not a definite integral."},
    {120, "Row does not exist."},
    {121, "Cannot find that file."},
    {122, "Cannot go on. Try FACTOR or SIMP."},
    {123, "Cannot integrate a matrix."},
    {124, "Could not open file."},
    {125, "Incorrect coordinate for this window."},
    {126, "Cannot solve that form."},
    {127, "Cannot understand expression."},
    {128, "Colors are 0, 1, 2, or 3."},
    {130, "Current expression is not a matrix."},
    {131, "Expression must contain one variable."},
    {132, "Defer empty or not found."},
    {133, "Dimensions not compatible."},
    {134, "Matrices must have same dimensions."},
    {135, "Matrix can have 3 rows and 4 columns."},
    {136, "Expression cannot be retrieved."},
    {137, "Expression does not fit."},
    {138, "Term/coefficient does not exist."},
    {139, "Command does not apply to expression."},
    {140, "Expression contains variables."},
    {142, "Row/column does not exist."},
    {143, "Infinitely many solutions."},
    {144, "MEMORY FULL FOR LARGE NUMBERS."},
    {145, "MEMORY FULL FOR LARGE NUMBERS."},
    {146, "Defer name is incorrect."},
    {147, "Incorrect expression for TREE."},
    {148, "Incorrect form for differentiation."},
    {149, "Incorrect variable of integration."},
    {150, "Inverse not defined."},
    {151, "Limits must be different."},
    {152, "MOD requires positive integers."},
    {154, "Must be an equation for graph."},
    {156, "None found."},
    {157, "Expression not defined."},
    {158, "Not enough variables."},
    {159, "Expression is not a matrix."},
    {160, "Expression is not a square matrix."},
    {161, "Not a valid operation."},
    {162, "No defers to save."},
    {163, "No defer files found."},
    {164, "Incorrect expression for FCTORIAL."},
    {165, "No history to undo."},
    {166, "No help available."},
    {167, "Solution does not exist."},
    {168, "Operation is not defined."},
    {169, "Value is not computable."},
    {170, "Condition variable has no value."},
    {171, "Condition must be a sentence."},
    {173, "Cannot define sentence as function."},
    {174, "Incorrect expression for TABLE."},
    {175, "MEMORY FULL; HISTORY CLEARED."},
    {177, "MEMORY FULL; DELETE OR SHORTEN DEFERS."},
    {178, "Cannot graph."},
    {179, "Transpose of this matrix is too big."},
    {180, "Type SAVE and a filename."},
    {181, "Unable to differentiate."},
    {182, "Value is not computable."},
    {183, "Use a positive integer."},
    {184, "Use equation with 1 or 2 variables."},
    {185, "Use E, T, or F for the window name."},
    {186, "Use a positive integer > 1."},
    {187, "Must be 0 or positive integers < 32768."},
    {188, "Use a positive integer < 4096."},
    {189, "Variable is not in expression."},
    {190, "Variable does not match either axis."},
    {191, "Parameter must be a letter."},
    {192, "SOLVEFOR command has not been used."},
    {193, "Window would be too large."},
    {194, "Window would be too small."},
    {195, "Variable does not match axes."},
    {196, "Variables do not match axes."},
    {198, "Use a file name."},
    {199, "Expression contains i."},
    {200, "'e' represents a number."},
    {201, "'i' represents a number."},
    {202, "Axis variables must be different."},
    {203, "Incorrect parameter."},
    {207, "Parameter contains a function."},
    {208, "Nothing was graphed."},
    {209, "CANNOT COMPLETE THIS OPERATION."},
    {210, "No sum or difference was factored."},
    {211, "RECIPROCAL does not apply to matrices."},
    {212, "Evaluation will be in radians."},
    {213, "Problem with printer."},
    {216, "Numerical evaluation fails."},
    {217, "File name is incorrect."},
};

// message_text does not search this table, so 204, the loading notice, would come out of
// show_error as an unrecognized error. show_please_wait looks here first and turns to message_text
// only for a number it does not find.
constexpr MessageEntry NoticeTable[] = {
    {NoticeRetrying, "Retrying last operation . . ."},
    {NoticeLoadingData, "Please wait . . . loading data."},
    {NoticeLoadingDefers, "Please wait . . . loading defers."},
    {NoticeSavingDefers, "Please wait . . . saving defers."},
};

// Finds `number` in a table of entries; nullptr when it is not there.
template <std::size_t N>
const char* find_entry(const MessageEntry (&table)[N], int number) {
  // The first match wins, so a second entry with the same number would never be reached. The
  // search does not rely on ascending order, and N is taken from the array itself, so a new entry
  // needs no count changed.
  for (const MessageEntry& entry : table) {
    if (entry.number == number) return entry.text;
  }
  // Callers use nullptr as the sign to go on to their next source of text, so a miss must not
  // become an empty string.
  return nullptr;
}

}  // namespace

// Knows the fixed texts only: for the two numbers that message_text builds itself this answers
// nullptr, although they do have a text.
const char* message_table_entry(int number) { return find_entry(MessageTable, number); }

std::string message_text(int number, bool in_calculator, char drive) {
  // The same number reads differently by place: inside the calculator only the operation is given
  // up, while outside it the text announces a restart of the sequence. This is the one use of
  // in_calculator.
  if (number == MsgMemoryFullOrCannotComplete) {
    return in_calculator ? "CANNOT COMPLETE THIS OPERATION." : "MEMORY FULL; RESTARTING SEQUENCE.";
  }
  // The std::string must come first: a bare literal plus a char would move the pointer instead of
  // appending the letter. With drive 'A' the result is "Wrong disk in drive A."
  if (number == MsgWrongDisk) return std::string("Wrong disk in drive ") + drive + ".";
  if (const char* text = message_table_entry(number)) return text;
  // The longest result has "VELMAR" and an 11-character number such as -2147483648: 38 characters
  // and the terminator, 39 bytes of the 48.
  char buffer[48];
  // Reached by a number with no entry, such as 14. FirstProgramMessage divides the DOS numbers
  // from the program's own, the same border at which show_error decides whether to close the
  // pop-up window.
  std::snprintf(buffer, sizeof buffer, "Unrecognized %s error %d.",
                number < FirstProgramMessage ? "DOS" : "VELMAR", number);
  // The return type copies the characters into a string, so nothing points into the local buffer
  // once the function ends.
  return buffer;
}

// The pointer leads to constant text that lasts for the whole run; the caller neither frees nor
// changes it.
const char* notice_text(int number) { return find_entry(NoticeTable, number); }
