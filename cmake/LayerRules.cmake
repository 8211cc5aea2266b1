# The layer ladder as data: each product library records its folder, and the folders that a
# library's sources may include from are its own and those of every product library it links,
# directly or through others (cli/text -> cli/model -> cli/help, cli/parse, cli/dump ->
# cli/completion -> cli/exit -> cli/entry). The library's public headers (include/cairn) include
# only each other, and every rung may include them. A program on the library (the helper, the
# example) includes its own headers and the public ones, never a rung's. The build checks every
# include of the product against them before it compiles a product library, and `tests/build`
# checks it again.

# helper_layer_folder(target folder [PUBLIC_ONLY]): `target`'s sources live in `folder` (relative
# to the root); PUBLIC_ONLY: `target` is a program on the library, which sees only its public
# headers.
function(helper_layer_folder target folder)
  cmake_parse_arguments(ARG "PUBLIC_ONLY" "" "" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY HELPER_LAYER_TARGETS ${target})
  set_target_properties(${target} PROPERTIES HELPER_LAYER_FOLDER "${folder}"
                                             HELPER_LAYER_PUBLIC_ONLY "${ARG_PUBLIC_ONLY}")
endfunction()

# The folders of `target` and of every product library below it.
function(_helper_reachable_folders target out)
  set(folders "")
  get_target_property(folder ${target} HELPER_LAYER_FOLDER)
  if(folder)
    list(APPEND folders "${folder}")
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(links ${target} LINK_LIBRARIES)
  endif()
  foreach(link IN LISTS links)
    if(NOT TARGET "${link}")
      continue()
    endif()
    # `cairn::cairn` and `cairn::<rung>` name the product's own libraries; other targets with
    # "::" are third-party ones.
    get_target_property(aliased "${link}" ALIASED_TARGET)
    if(aliased)
      set(link "${aliased}")
    endif()
    if(NOT link MATCHES "::")
      _helper_reachable_folders(${link} below)
      list(APPEND folders ${below})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# helper_write_layer_rules(file): one line per product folder, "<folder>:<allowed> <allowed> ...";
# and the build step that refuses an include against them: every product library waits for it,
# and it runs again whenever a source of the product or the rules change.
function(helper_write_layer_rules file)
  get_property(targets GLOBAL PROPERTY HELPER_LAYER_TARGETS)
  set(lines "include/cairn:cairn\n")
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/include/cairn/*.hpp")
  foreach(target IN LISTS targets)
    get_target_property(folder ${target} HELPER_LAYER_FOLDER)
    get_target_property(public_only ${target} HELPER_LAYER_PUBLIC_ONLY)
    if(public_only)
      set(allowed "${folder}")
    else()
      _helper_reachable_folders(${target} allowed)
    endif()
    list(APPEND allowed cairn)
    list(JOIN allowed " " allowed)
    string(APPEND lines "${folder}:${allowed}\n")
    file(GLOB folder_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.hpp"
         "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
    list(APPEND sources ${folder_sources})
  endforeach()
  file(GENERATE OUTPUT "${file}" CONTENT "${lines}")

  set(check "${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake")
  set(stamp "${CMAKE_BINARY_DIR}/layer_includes.checked")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND "${CMAKE_COMMAND}" "-DRULES=${file}" "-DROOT=${PROJECT_SOURCE_DIR}" -P "${check}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
    DEPENDS "${file}" "${check}" ${sources}
    COMMENT "Checking the product's includes against the layer order"
    VERBATIM)
  add_custom_target(helper_layer_includes DEPENDS "${stamp}")
  foreach(target IN LISTS targets)
    add_dependencies(${target} helper_layer_includes)
  endforeach()
endfunction()
