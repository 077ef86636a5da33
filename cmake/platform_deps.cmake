# Outside libraries of the stand-in platform (src/platform only): libpng for
# the snapshots, linked; SDL2 for the desktop window, whose headers are used
# at build time while the library itself is loaded at run time, when a
# window opens (so that runs without a window never map it). Without SDL2's
# headers velmar is built with the headless front end alone.
find_package(PNG REQUIRED)
set(VELMAR_PLATFORM_LIBS PNG::PNG)

find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(SDL2 IMPORTED_TARGET sdl2)
endif()
if(SDL2_FOUND)
  set(VELMAR_DESKTOP_SOURCES ${CMAKE_SOURCE_DIR}/src/platform/frontend_desktop.cpp
                             ${CMAKE_SOURCE_DIR}/src/platform/sdl_library.cpp)
  set_source_files_properties(${VELMAR_DESKTOP_SOURCES} PROPERTIES
    COMPILE_DEFINITIONS VELMAR_DESKTOP=1
    INCLUDE_DIRECTORIES "${SDL2_INCLUDE_DIRS}"
    COMPILE_OPTIONS "${SDL2_CFLAGS_OTHER}")
else()
  message(WARNING "SDL2's headers were not found: velmar is built without its desktop window (apt-get install libsdl2-dev)")
endif()

# dlopen for the front ends' libraries loaded at run time.
list(APPEND VELMAR_PLATFORM_LIBS ${CMAKE_DL_LIBS})
