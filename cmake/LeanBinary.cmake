# A lean release binary. `helper` is a short-lived process, so what it costs is start-up and the
# pages of its image that a request touches.
#
# The JSON dump is written once per installation, not on every call: its generator is compiled
# for size, so that the request touches few pages.
#
# The completion scripts' generators are compiled with -O2, not -O3 and not -Os. Under -Os every
# copy of a text into the script is a `rep movsb`, which costs one step a byte, and the scripts are
# nearly all copied text: -Os costs the helper's bash script 56,700 instructions against 46,000
# with -O2, and `cloud`'s 29 a byte against 22. -O3 is no faster than -O2 and writes 113 KiB of
# code where -O2 writes 60 KiB and -Os 22 KiB; with the functions of a request laid out together
# (helper_symbol_order.txt), a script request touches 770 KiB with -O2, below the 850 KiB of the
# -Os build.
target_compile_options(helper_cli_completion PRIVATE $<$<CONFIG:Release>:-O2>)
target_compile_options(helper_cli_dump PRIVATE $<$<CONFIG:Release>:-Os>)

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
