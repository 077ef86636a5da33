// The stand-in speaker: a window plays the tone as a square wave;
// everywhere the tone takes its time on the clock.
#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/frontend.h"

void speaker_tone(int hertz, int milliseconds) {
  if (milliseconds <= 0) return;
  if (hertz > 0) front_end_tone(hertz, milliseconds);
  clock_wait_until(clock_now() + TimerCycles{static_cast<unsigned>(milliseconds)} * TimerInputHz / 1000);
}
