// Windows: rectangles of the screen with their own GraphicsContext, an
// optional one-pixel frame and an open/closed state. Opening a window has
// the key-guide service save what lies under it; closing puts that back.
// The windows are fixed records that exist for the whole run.
#pragma once

#include <cstdint>

#include "screen/frame_buffer.h"
#include "screen/graphics_context.h"

// The window record, fields in this order.
struct Window {
  std::uint16_t reserved[4];
  // The outer rectangle in screen coordinates (top > bottom).
  std::int16_t frame_left, frame_top, frame_right, frame_bottom;
  // Colours, write mode, pen, cursor, clip (the inner rectangle), line.
  GraphicsContext context;
  // Nominal size in character cells, for the text views of the owners.
  std::int16_t text_width, text_height;
  bool open;   // on the screen
  bool saved;  // the area under it has been handed to the save service
  std::uint16_t reserved_after_saved;
  bool framed;  // a one-pixel frame is drawn on the outer rectangle
  std::int16_t frame_colour;
  std::int16_t save_handle;  // the save service's handle for the area
};

// The main screen: x 0-319, y 12-199, colours 3 on 0, no frame. It is the
// base of the window list, always open and never closed; its context is
// the main screen context the lessons draw in.
extern Window MainWindow;

// The fixed windows, all framed.
extern Window PopupWindow;        // messages, help pages, status and tables
extern Window FullWindow;         // full-screen text (the calculator's E window)
extern Window GraphWindow;        // graphs (the calculator's F window)
extern Window MiddleWindow;       // prompts mid-screen (the calculator's T window)
extern Window CommandLineWindow;  // the calculator's input line
extern Window MessageBox;         // the one-line window: a single highlighted line
extern Window BottomLine;         // the bottom status or key line
extern Window BottomLineInverse;  // the same line in inverse colours

// The graph window's clip rectangle and its size in pixels, recorded each
// time its rectangle is set, for the graphing code.
struct GraphWindowArea {
  int left, top, right, bottom;
  int width, height;
};
extern GraphWindowArea GraphWindowClip;

// Stores the outer rectangle; sets the clip one pixel inside it when framed
// (the middle window one pixel further in); puts cursor and pen at the
// clip's top-left. The PopupWindow also gets colours 3 on 0 and replace
// mode back; the graph window's clip is recorded in GraphWindowClip.
void set_window_rectangle(Window& window, int left, int top, int right, int bottom);

// If closed: has the area under it saved (again, under its old handle, when
// it was saved before), draws the frame, marks it open, puts it on top of
// the window list and clears its inside. `video` is the frame buffer the
// saved area lies in.
void open_window(Window& window, std::uint8_t* video = drawing_target());
// If open: puts the saved area back and releases it, marks the window
// closed and not saved and takes it off the list. The main window stays.
void close_window(Window& window, std::uint8_t* video = drawing_target());
// Closes every window above the main window, the topmost first.
void close_all_windows();
// Opens the window if needed and puts it on top of the window list. When it
// was covered, the windows below it that overlap it (and those above them
// that overlap these) are repainted from the bottom up, and then the window
// itself, composed off-screen and shown at once.
void raise_window(Window& window);
// Whether an open window above `window` in the list overlaps it, so that
// raising it would show something new.
bool window_covered(const Window& window);
// Repaints the window alone, composed off-screen and shown in one copy.
void redraw_off_screen(Window& window);
// The window's own repaint: its owner's routine when it has one, else the
// frame and a cleared inside.
void repaint_window(Window& window);
// The one-pixel frame on the outer rectangle in the frame colour; the clip
// is left on the inner rectangle and colour and line width as they were.
void draw_frame(Window& window);

// The window list, bottom (the main window) first.
int window_list_count();
Window* window_list_entry(int index);
// Puts the main window alone at the bottom of the window list.
void reset_window_list();
// Puts every fixed window back as the program starts with it (closed, not
// saved, its first rectangle and colours) and resets the window list.
void reset_windows();
