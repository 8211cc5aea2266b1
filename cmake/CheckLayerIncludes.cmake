# Fails when a product source includes a project header from a folder its library does not link:
# a lower rung including a higher one, or a sibling including a sibling. The build runs it before
# it compiles the product (see LayerRules.cmake).
#   cmake -DRULES=<rules file> -DROOT=<source root> -P CheckLayerIncludes.cmake
# The rules file has one line per folder: "<folder>:<allowed folder> <allowed folder> ...".
cmake_minimum_required(VERSION 3.25)
file(STRINGS "${RULES}" rules)
set(violations "")
foreach(rule IN LISTS rules)
  string(FIND "${rule}" ":" colon)
  string(SUBSTRING "${rule}" 0 ${colon} folder)
  math(EXPR start "${colon} + 1")
  string(SUBSTRING "${rule}" ${start} -1 allowed)
  separate_arguments(allowed)
  file(GLOB sources "${ROOT}/${folder}/*.hpp" "${ROOT}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      if(NOT line MATCHES "\"(([a-z_]+/)*[a-z_]+)/[^/\"]+\"")
        continue() # a header beside the source
      endif()
      set(included "${CMAKE_MATCH_1}")
      if(NOT included IN_LIST allowed)
        file(RELATIVE_PATH shown "${ROOT}" "${source}")
        string(APPEND violations "  ${shown}: ${line} (${folder} may include from: ${allowed})\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(violations)
  message(FATAL_ERROR "Includes against the layer order:\n${violations}")
endif()
