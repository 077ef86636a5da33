// The help of the calculator: the general help pages, the help member of
// one command (F1 on a typed line), and the list of the commands that begin
// with a letter.
#pragma once

// (current) -> NIL: the general help, page "help0".
void HELP();

// Shows help member `member` in the pop-up window with the lesson
// interpreter; message 166 when the member cannot be loaded.
void show_help(const char* member);

// The help for the command word at the start of `line`: that command's
// help member, or the list of the commands beginning with the line's first
// letter, or "No command begins with %c.".
void command_help(const char* line);

// The help member's name of the command or topic `name` (the `$` left
// out, cut to 8 characters) into `member`, which holds 9 bytes.
void help_member_name(const char* name, char (&member)[9]);
