# Findutf8proc: the utf8proc library (Unicode grapheme clusters and case), found by its header and
# its library file. Debian ships no CMake package for it, and one that another system ships may
# name its target otherwise, so cairn looks for the files themselves: its own build and its
# installed package both use this module.
#
# Set utf8proc_USE_STATIC_LIBS to prefer the static archive (a static link cannot take the shared
# object). Defines the imported target utf8proc::utf8proc, and utf8proc_FOUND, utf8proc_VERSION,
# utf8proc_INCLUDE_DIR and utf8proc_LIBRARY.

find_path(utf8proc_INCLUDE_DIR utf8proc.h)
if(utf8proc_USE_STATIC_LIBS)
  find_library(utf8proc_LIBRARY NAMES libutf8proc.a utf8proc)
else()
  find_library(utf8proc_LIBRARY NAMES utf8proc)
endif()
mark_as_advanced(utf8proc_INCLUDE_DIR utf8proc_LIBRARY)

if(utf8proc_INCLUDE_DIR AND EXISTS "${utf8proc_INCLUDE_DIR}/utf8proc.h")
  file(STRINGS "${utf8proc_INCLUDE_DIR}/utf8proc.h" utf8proc_version_lines
       REGEX "^#define UTF8PROC_VERSION_(MAJOR|MINOR|PATCH) [0-9]+")
  set(utf8proc_VERSION "")
  foreach(part MAJOR MINOR PATCH)
    if(utf8proc_version_lines MATCHES "UTF8PROC_VERSION_${part} ([0-9]+)")
      list(APPEND utf8proc_VERSION "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(JOIN utf8proc_VERSION "." utf8proc_VERSION)
  unset(utf8proc_version_lines)
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(utf8proc
  REQUIRED_VARS utf8proc_LIBRARY utf8proc_INCLUDE_DIR
  VERSION_VAR utf8proc_VERSION)

if(utf8proc_FOUND AND NOT TARGET utf8proc::utf8proc)
  add_library(utf8proc::utf8proc UNKNOWN IMPORTED)
  set_target_properties(utf8proc::utf8proc PROPERTIES
    IMPORTED_LOCATION "${utf8proc_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${utf8proc_INCLUDE_DIR}")
endif()
