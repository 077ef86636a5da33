// The program entry. Every non-local exit of the system is caught at its own
// restart point; what still arrives here ends the program.
#include <cstdio>

#include "driver/startup.h"
#include "platform/frontend.h"
#include "platform/unwind.h"

namespace {
// Exit code of an unwind that no restart point caught (a machine-stack
// exhaustion or a throw that escaped every frame before their handlers
// exist); provisional, see the README.
constexpr int StrayUnwindExit = 70;
}  // namespace

int main(int argc, char** argv) {
  try {
    return velmar_main(argc, argv);
  } catch (const PlatformExit& exit) {
    // The run is finished already where the exit was raised; this only
    // makes sure of it (a web page hears how the program ended).
    finish_platform_run(exit.code);
    std::fflush(stdout);
    return exit.code;
  } catch (const FatalUnwind& unwind) {
    finish_platform_run(unwind.value);
    return unwind.value;
  } catch (...) {
    std::fprintf(stderr, "velmar: an unwind reached no restart point\n");
    finish_platform_run(StrayUnwindExit);
    return StrayUnwindExit;
  }
}
