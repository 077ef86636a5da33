# The web front end's server module, velmar-web.so, built beside velmar:
# Debian's cpp-httplib (a shared library that pulls in OpenSSL, zlib and
# Brotli) is linked into the module only, which the program loads for
# --web alone, so that no other run maps it. Without cpp-httplib the
# program is built without a web front end (--web then says so).
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(CPP_HTTPLIB IMPORTED_TARGET cpp-httplib)
endif()
if(CPP_HTTPLIB_FOUND)
  add_library(velmar_web MODULE ${CMAKE_SOURCE_DIR}/src/platform/web_server/web_server_module.cpp)
  target_include_directories(velmar_web PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(velmar_web PRIVATE PkgConfig::CPP_HTTPLIB)
  set_target_properties(velmar_web PROPERTIES
    PREFIX ""
    OUTPUT_NAME velmar-web
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  add_dependencies(velmar velmar_web)
else()
  message(WARNING "cpp-httplib was not found: velmar is built without its web front end (apt-get install libcpp-httplib-dev)")
endif()
