# Outside libraries of the stand-in platform (src/platform only): libpng for
# the snapshots, SDL2 for the desktop window. Without SDL2 velmar is built
# with the headless front end alone.
find_package(PNG REQUIRED)
set(VELMAR_PLATFORM_LIBS PNG::PNG)

find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(SDL2 IMPORTED_TARGET sdl2)
endif()
if(SDL2_FOUND)
  list(APPEND VELMAR_PLATFORM_LIBS PkgConfig::SDL2)
  set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/frontend_desktop.cpp
    PROPERTIES COMPILE_DEFINITIONS VELMAR_DESKTOP=1)
else()
  message(WARNING "SDL2 was not found: velmar is built without its desktop window (apt-get install libsdl2-dev)")
endif()
