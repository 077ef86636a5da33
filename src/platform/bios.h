// The stand-in PC: CGA display memory and registers, BIOS keyboard, time of
// day and interval timer, speaker, printer port and the teletype service.
// The system's screen and keyboard layer is written against these, as the
// original was written against the real hardware; the front ends (headless
// or a desktop window) show the display memory and feed the key words.
#pragma once

#include <array>
#include <cstdint>

// ---- CGA display ----------------------------------------------------------
// 16384 bytes in the CGA layout: two banks of 8000 bytes (even scan lines
// from offset 0, odd from 0x2000), 80 bytes a line, four pixels a byte with
// the leftmost pixel in the top two bits. Scan line 0 is the top of the
// screen; the system's y = 0 is the bottom row, scan line 199.
inline constexpr int CgaMemorySize = 16384;
extern std::array<std::uint8_t, CgaMemorySize> CgaMemory;

// The value last given to the BIOS palette service (function 0x0B,
// subfunction 0): bits 0-3 the background colour (0 black, 1 blue), bit 4
// the high-intensity palette. The palette itself is always cyan, magenta and
// white. Entering graphics mode gives 0x10: black, high intensity.
extern std::uint8_t CgaColourSelect;
// Current BIOS video mode: 4 (320x200 four colours) or 3 (80x25 text).
extern int BiosVideoMode;
// The CRT controller's horizontal position value (Ctrl+L / Ctrl+R), 39..46;
// 45 is the centre.
extern int CrtHorizontalPosition;

// Sets the video mode. Like the real BIOS it clears the display memory and
// puts the teletype cursor home; the frame left by graphics mode is kept
// aside so that an end-of-run snapshot still shows it.
void bios_set_video_mode(int mode);
void bios_set_colour_select(std::uint8_t value);
// The front end shows what changed in the display memory.
void display_refresh();

// ---- text screen and teletype ----------------------------------------------
inline constexpr int TextColumns = 80;
inline constexpr int TextRows = 25;
// The 80x25 character screen of text mode.
extern std::array<std::array<char, TextColumns>, TextRows> TextScreen;
// BIOS teletype output: in text mode to the text screen; in graphics mode to
// the frame buffer on a 40x20 grid of the system font in `colour`.
void bios_teletype(std::uint8_t ch, int colour);

// ---- keyboard ---------------------------------------------------------------
// A BIOS key word: scan code in the high byte, character in the low byte.
// The stand-in returns the words of the standard BIOS read service: the grey
// cursor keys give the same words as the keypad ones (Up 0x4800, never
// 0x48E0), keypad Enter 0x1C0D. Ctrl-Break queues 0x0000.
using BiosKeyWord = std::uint16_t;
// Whether a key word is waiting (the BIOS "key available" service).
bool bios_key_available();
// Waits for and removes the next key word.
BiosKeyWord bios_read_key();
// Discards the key words already in the buffer (never keys still to come).
// A flush must use this: a loop of key-available tests and reads would take
// every key a key script still holds.
void bios_flush_keys();
// Stores a key word in the buffer as if it had been typed (the BIOS
// keyboard-write service); false when the buffer (15 words) is full.
bool bios_store_key(BiosKeyWord word);
// The buffer holds 15 words: a key typed now would be lost.
bool bios_key_buffer_full();
// The BIOS keyboard flag byte (Num Lock 0x20, Caps Lock 0x40, ...).
std::uint8_t bios_keyboard_flags();
void bios_set_keyboard_flags(std::uint8_t flags);

// Called by the platform on Ctrl-Break, before the key word 0x0000 is queued
// (nullptr: nobody is told).
extern void (*ctrl_break_handler)();

// ---- time ---------------------------------------------------------------------
// BIOS time-of-day ticks (18.2 a second) since midnight, and whether midnight
// has passed since the last read.
std::uint32_t bios_ticks(bool& midnight_passed);
// The running count of the interval timer's channel 0 (counts down).
std::uint16_t timer_channel0_count();
// Lets `ticks` ticks of clock time pass (headless: at once, on a virtual
// clock).
void platform_sleep_ticks(std::uint32_t ticks);
// Lets `counts` counts of the interval timer's 1193180 Hz input pass: the
// fine-grained wait behind the delay primitive (n periods of 0x816 counts).
// Delays must wait through this rather than by watching
// timer_channel0_count, which in headless runs is a seeded random sequence.
void platform_sleep_timer_counts(std::uint32_t counts);

// ---- speaker and printer ---------------------------------------------------------
// Sounds a tone of `hertz` for `milliseconds` (0 Hz is silence) and returns
// when it is over: the clock has advanced by `milliseconds`.
void speaker_tone(int hertz, int milliseconds);
// Status bytes the stand-in printer answers with.
inline constexpr std::uint8_t PrinterReadyStatus = 0x90;     // selected, not busy
inline constexpr std::uint8_t PrinterAbsentStatus = 0x08;    // I/O error, not selected
inline constexpr std::uint8_t PrinterFailedStatus = 0x09;    // time-out, I/O error
// BIOS printer status byte of port 1 (0x90 masked with 0xB8 means ready).
std::uint8_t printer_status();
// Sends one byte; false when the printer timed out or failed.
bool printer_send(std::uint8_t byte);
