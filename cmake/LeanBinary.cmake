# A lean release binary. `helper` is a short-lived process, so what it costs is start-up and the
# pages of its image that a request touches.
#
# The completion scripts' generators are compiled with -O2, not -Os and not -O3. A script is nearly
# all copied text, and under -Os each copy is a `rep movsb`, a step for each byte: with -Os the
# helper's bash script cost 56,700 instructions, with -O2 alone 46,000, and `cloud`'s 29 a byte
# against 22. -O3 is no faster than -O2 and writes about twice the code (113 KiB for the three
# generators and what they share, against 61 KiB with -O2 and 22 KiB with -Os). With the functions
# of a request laid out together (helper_symbol_order.txt), a script request stays at 1.10 times
# the floor's resident set.
target_compile_options(cairn_completion PRIVATE $<$<CONFIG:Release>:-O2>)
# The JSON dump is compiled at the default level: its writer puts a few bytes at a time, and
# compiled for size each of those small copies becomes a call, a third more instructions for the
# dump, while its code at the default level fills no more pages.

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
