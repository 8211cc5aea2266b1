# The files of a program built on cairn, each installed where its ecosystem looks for it: the
# program, its completion scripts for bash, zsh and fish, and its manual page. Included by the
# library's own build and by the installed package (cairnConfig.cmake).
#
# cairn_install_program_files(<program> [MANUAL_TOOL <tool>])
#   <program>  an executable target built on cairn; the name it is installed as (its OUTPUT_NAME,
#              else the target's name) names its scripts and its page.
#   <tool>     an executable target that writes the program's manual page (section 1) into the
#              file that its one argument names.
# At build time (with the target `<program>_program_files`, part of `all`) the built program writes
# each script (`<program> --generate-completion-script <shell>`) and the tool writes the page, into
# <the calling folder's build folder>/generated, which the program's property
# CAIRN_PROGRAM_FILES_DIR names. `cmake --install` places:
#   <bindir>/<name>                                       the program
#   <datadir>/bash-completion/completions/<name>         found by bash-completion
#   <datadir>/zsh/site-functions/_<name>                  found on zsh's fpath
#   <datadir>/fish/vendor_completions.d/<name>.fish       found by fish
#   <mandir>/man1/<name>.1                                found by man (with MANUAL_TOOL)
include_guard(GLOBAL)
include(GNUInstallDirs)

function(cairn_install_program_files program)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "MANUAL_TOOL" "")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "cairn_install_program_files: unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  get_target_property(name ${program} OUTPUT_NAME)
  if(NOT name)
    set(name "${program}")
  endif()
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/generated")
  file(MAKE_DIRECTORY "${dir}")
  set_target_properties(${program} PROPERTIES CAIRN_PROGRAM_FILES_DIR "${dir}")

  set(generated "")
  foreach(shell bash zsh fish)
    set(out "${dir}/${name}.${shell}")
    add_custom_command(
      OUTPUT "${out}"
      COMMAND sh -c "\"$1\" --generate-completion-script \"$2\" > \"$3\"" sh $<TARGET_FILE:${program}> ${shell} "${out}"
      DEPENDS ${program}
      COMMENT "Generating the ${shell} completion script of ${name}"
      VERBATIM)
    list(APPEND generated "${out}")
  endforeach()
  if(ARG_MANUAL_TOOL)
    set(page "${dir}/${name}.1")
    add_custom_command(
      OUTPUT "${page}"
      COMMAND ${ARG_MANUAL_TOOL} "${page}"
      DEPENDS ${ARG_MANUAL_TOOL}
      COMMENT "Generating the manual page of ${name}"
      VERBATIM)
    list(APPEND generated "${page}")
  endif()
  add_custom_target(${program}_program_files ALL DEPENDS ${generated})

  install(TARGETS ${program} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
  install(FILES "${dir}/${name}.bash" DESTINATION "${CMAKE_INSTALL_DATADIR}/bash-completion/completions"
          RENAME "${name}")
  install(FILES "${dir}/${name}.zsh" DESTINATION "${CMAKE_INSTALL_DATADIR}/zsh/site-functions" RENAME "_${name}")
  install(FILES "${dir}/${name}.fish" DESTINATION "${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d")
  if(ARG_MANUAL_TOOL)
    install(FILES "${page}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
  endif()
endfunction()
