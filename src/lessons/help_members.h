// The help viewer's lesson side: a help member of the lesson data file
// decoded into the lesson segment and run there by the lesson interpreter,
// with the lesson's own first bytes, its length and the interpreter's
// positions kept in a save area of their own until the page has run.
#pragma once

// Reads "huffman" and `name` (each with the file opened and closed around
// it), keeps the first HelpLimit bytes of LessonSegment, LessonLength, the
// code position and the answer-rules position aside, and decodes the
// member into LessonSegment. A member above HelpLimit bytes, compressed or
// decoded, is refused before decoding. False on every failure, with
// LessonSegment exactly as it was.
bool load_help_member(const char* name);

// Runs the loaded page from offset 0 and puts what was kept back, on every
// way out: a hot key that leaves the page (F9, MENU, an unwind) must not
// leave the lesson running on in the help member's bytes.
void run_help_member();

// Puts the kept lesson back: its bytes, its length and the positions.
void restore_kept_lesson();
