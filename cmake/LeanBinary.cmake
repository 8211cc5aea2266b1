# A lean release binary. `helper` is a short-lived process, so what it costs is start-up and the
# pages of its image that a request touches.
#
# How the library's rungs are compiled for it (the completion scripts' generators at -O2, the JSON
# dump at the default level) is in cli/CMakeLists.txt, since it holds wherever the library is built.

# The static link on Linux (HELPER_STATIC_LINK, on in the release preset): no dynamic loader
# resolves libstdc++ and libc at each start. With lld the functions are laid out in the order of
# cmake/helper_symbol_order.txt (written by bench/order_symbols.sh): the code of `--help` and of
# the errors first, then what each other request adds. Without lld the default layout is kept.
# helper_lean_link(target [ORDER <symbol ordering file>]): links `target` so; the file is read by
# lld alone.
function(helper_lean_link target)
  cmake_parse_arguments(ARG "" "ORDER" "" ${ARGN})
  if(NOT HELPER_STATIC_LINK)
    return()
  endif()
  target_link_options(${target} PRIVATE -static LINKER:--gc-sections)
  if(ARG_ORDER AND HELPER_HAVE_LLD)
    target_link_options(${target} PRIVATE -fuse-ld=lld "LINKER:--symbol-ordering-file=${ARG_ORDER}"
                        LINKER:--no-warn-symbol-ordering)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${ARG_ORDER}")
  endif()
endfunction()

if(HELPER_STATIC_LINK)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" HELPER_HAVE_LLD)
  if(NOT HELPER_HAVE_LLD)
    message(STATUS "lld not found: the helper keeps the default layout of its image")
  endif()
endif()
helper_lean_link(helper ORDER "${CMAKE_CURRENT_LIST_DIR}/helper_symbol_order.txt")
