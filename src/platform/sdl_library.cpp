// Finding the SDL2 library and its functions at run time.
#if VELMAR_DESKTOP

#include "platform/sdl_library.h"

#include <dlfcn.h>

#include <cstring>

SdlFunctions Sdl{};

namespace {

// The library once every function was found in it; it stays loaded for
// the rest of the run.
void* LoadedLibrary = nullptr;

// Finds `symbol` in the library and stores its address in `function`;
// false when the library has no such symbol.
template <typename Function>
bool find_function(void* library, const char* symbol, Function& function) {
  void* address = dlsym(library, symbol);
  if (!address) return false;
  // dlsym answers functions as object pointers of the same size.
  static_assert(sizeof address == sizeof function);
  std::memcpy(&function, &address, sizeof function);
  return true;
}

}  // namespace

bool load_sdl_library(const std::string& file, std::string& message) {
  if (LoadedLibrary) return true;
  const std::string name = file.empty() ? SdlLibraryName : file;
  void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* reason = dlerror();
    message = "the SDL2 library " + name + " cannot be loaded (" + (reason ? reason : "not found") + ")";
    return false;
  }
  SdlFunctions found{};
  const char* missing = nullptr;
#define VELMAR_SDL_FIND(function) \
  if (!missing && !find_function(library, "SDL_" #function, found.function)) missing = "SDL_" #function;
  VELMAR_SDL_FUNCTIONS(VELMAR_SDL_FIND)
#undef VELMAR_SDL_FIND
  if (missing) {
    message = "the library " + name + " is not SDL2: it has no " + missing;
    dlclose(library);
    return false;
  }
  Sdl = found;
  LoadedLibrary = library;
  return true;
}

#endif
