# A lean release binary. `helper` is a short-lived process, so what it costs is start-up and the
# pages of its image that a request touches.
#
# How the library's rungs are compiled for it (the completion scripts' generators at -O2, the JSON
# dump at the default level) is in cli/CMakeLists.txt, since it holds wherever the library is built.

# The static link on Linux (HELPER_STATIC_LINK, on in the release preset): no dynamic loader
# resolves libstdc++ and libc at each start. With lld the functions are laid out in the order of
# cmake/helper_symbol_order.txt (written by bench/order_symbols.sh): the code of `--help` and of
# the errors first, then what each other request adds. Without lld the default layout is kept.
if(NOT HELPER_STATIC_LINK)
  return()
endif()

target_link_options(helper PRIVATE -static LINKER:--gc-sections)

include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" HELPER_HAVE_LLD)
if(HELPER_HAVE_LLD)
  set(helper_symbol_order "${CMAKE_CURRENT_LIST_DIR}/helper_symbol_order.txt")
  target_link_options(helper PRIVATE -fuse-ld=lld "LINKER:--symbol-ordering-file=${helper_symbol_order}"
                      LINKER:--no-warn-symbol-ordering)
  set_property(TARGET helper APPEND PROPERTY LINK_DEPENDS "${helper_symbol_order}")
else()
  message(STATUS "lld not found: the helper keeps the default layout of its image")
endif()
