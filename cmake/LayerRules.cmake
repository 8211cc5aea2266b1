# The layer ladder as data: each product library records its folder, and the folders that a
# library's sources may include from are its own and those of every product library it links,
# directly or through others. `tests/build` checks every include of the product against them.

# helper_layer_folder(target folder): `target`'s sources live in `folder` (relative to the root).
function(helper_layer_folder target folder)
  set_property(GLOBAL APPEND PROPERTY HELPER_LAYER_TARGETS ${target})
  set_target_properties(${target} PROPERTIES HELPER_LAYER_FOLDER "${folder}")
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
    if(TARGET "${link}" AND NOT link MATCHES "::")
      _helper_reachable_folders(${link} below)
      list(APPEND folders ${below})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# helper_write_layer_rules(file): one line per product folder, "<folder>:<allowed> <allowed> ...".
function(helper_write_layer_rules file)
  get_property(targets GLOBAL PROPERTY HELPER_LAYER_TARGETS)
  set(lines "")
  foreach(target IN LISTS targets)
    get_target_property(folder ${target} HELPER_LAYER_FOLDER)
    _helper_reachable_folders(${target} allowed)
    list(JOIN allowed " " allowed)
    string(APPEND lines "${folder}:${allowed}\n")
  endforeach()
  file(GENERATE OUTPUT "${file}" CONTENT "${lines}")
endfunction()
