// Writing on the main window for the teacher's screens: a text at a place,
// a text on a background of its own, and a menu written with its resting
// place.
#pragma once

#include "lessons/menus.h"

// Writes `text` at (x, y) of the main window.
void write_at(int x, int y, const char* text);
// Writes `text` at (x, y) on background `paper`, the window's background
// put back afterwards.
void write_on(int paper, int x, int y, const char* text);
// Writes a menu's text at (x, y) into fresh menu items and answers them,
// item 0 (the resting place) 16 pixels left of item 1.
MenuItemList write_menu(int x, int y, const char* text);
