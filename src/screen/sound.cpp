// Tone and error beep.
#include "screen/sound.h"

#include "platform/bios.h"
#include "screen/keyboard.h"
#include "screen/timing.h"

bool ErrorBeepEnabled = true;

namespace {

constexpr int TimerInputHz = 1193180;
constexpr int ToneDelayUnits = 200;
constexpr int ErrorBeepDivisor = 800;

}  // namespace

void tone(int divisor) {
  // Timer channel 2 takes a 16-bit divisor; 0 stands for 65536.
  int counts = divisor & 0xFFFF;
  if (counts == 0) counts = 0x10000;
  const int milliseconds = static_cast<int>(static_cast<long>(ToneDelayUnits) * DelayUnitCycles * 1000 / TimerInputHz);
  // The stand-in speaker returns once the tone is over, so the tone's
  // length is its wait.
  speaker_tone(TimerInputHz / counts, milliseconds);
}

void error_beep() {
  flush_keys();
  if (ErrorBeepEnabled) tone(ErrorBeepDivisor);
}
