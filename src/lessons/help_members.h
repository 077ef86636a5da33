// The loading half of the help viewer: a help member of the lesson data
// file decoded into the lesson segment, with the lesson's own first bytes
// kept aside in WindowBuffer until the page has run.
#pragma once

// Reads "huffman" and `name` (each with the file opened and closed around
// it), keeps the first HelpLimit bytes of LessonSegment at HelpKeptStart of
// WindowBuffer and decodes the member into LessonSegment. A member above
// HelpLimit bytes, compressed or decoded, is refused before decoding. False
// on every failure, with LessonSegment exactly as it was.
bool load_help_member(const char* name);

// Runs the loaded page and puts the lesson's kept bytes back. Until the
// lesson interpreter runs pages, it puts the bytes back and reports that
// help pages are not available yet.
void run_help_member();

// Puts the kept bytes of the lesson back into LessonSegment.
void restore_kept_lesson();
