# cpack -G DEB, for the top-level project only: two Debian packages, tabrino (the programs and
# their manual pages) and tabrino-dev (the forms engine's headers, libraries, CMake package and
# pkg-config files).
set(CPACK_PACKAGE_NAME tabrino)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program development)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME tabrino)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME tabrino-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "the forms engine of Tabrino, for C++ programs
Screen forms of numbered fields bound to a program's variables (byte, word, integer, long,
real, date, yes/no, text), with masks, ranges, validation messages, links and hooks, on a
terminal; with a headless back end for tests.")
# What building against the static libraries needs: the terminfo library and pkg-config.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libncurses-dev, pkg-config")
set(CPACK_PACKAGE_VENDOR "Tabrino developers")
set(CPACK_PACKAGE_CONTACT "Tabrino developers <tabrino@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "print numbered labels from one screen form")
set(CPACK_PACKAGE_DESCRIPTION "Tabrino prints numbered labels from one screen form in a terminal:
a filing code, a date, the first and the last label number, the printer column and four lines
of text. It writes the labels to the file LPT1, which may be a link to a printer device or a
named pipe into the print spooler. With it comes tabrino-form, which asks the fields of a
form file (TOML) on the terminal for a shell script and writes their values, each checked by
its type, range and rules, to standard output as shell assignments, JSON or lines.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# dpkg-shlibdeps reads the dependencies off the program where it is installed; elsewhere this
# list stands: the packages of the shared libraries the program loads. libc6 holds libc, libm
# and the loader; libtinfo6 the terminfo reader (the program uses no other part of ncurses),
# libstdc++ and libgcc_s only when they are not linked in (cmake/TabrinoProgram.cmake).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6")
if(NOT tabrino_lean_programs OR NOT TABRINO_TINFO_STATIC)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libtinfo6")
endif()
if(NOT tabrino_lean_programs)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libgcc-s1, libstdc++6")
endif()
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/package_config.cmake)
include(CPack)
