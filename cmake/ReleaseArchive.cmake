# The release archive: <name>-<version>.tar.gz, the source with every file under one folder
# <name>-<version>/, which is what a package manager's formula downloads, unpacks and builds.
#
# Included by CMakeLists.txt, this file adds the target `release-archive`, which writes the archive
# into the build folder. Run as a script, it writes the archive:
#   cmake -DSOURCE_DIR=<checkout> -DNAME=<name> -DVERSION=<version> -DOUTPUT_DIR=<folder>
#         -P cmake/ReleaseArchive.cmake
# The archive holds the files that git tracks in the checkout, as the working tree has them: a
# release is made from a clean checkout of its commit, and the tests archive the change they test
# before it is committed (a new file once it is added).

if(NOT CMAKE_SCRIPT_MODE_FILE)
  # helper_release_archive_command(out folder): the command that writes the archive of this
  # project into `folder`.
  function(helper_release_archive_command out folder)
    set(${out} "${CMAKE_COMMAND}" "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}" "-DNAME=${PROJECT_NAME}"
               "-DVERSION=${PROJECT_VERSION}" "-DOUTPUT_DIR=${folder}" -P "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
        PARENT_SCOPE)
  endfunction()
  helper_release_archive_command(command "${CMAKE_BINARY_DIR}")
  add_custom_target(release-archive
    COMMAND ${command}
    COMMENT "Writing ${PROJECT_NAME}-${PROJECT_VERSION}.tar.gz"
    VERBATIM)
  return()
endif()

cmake_minimum_required(VERSION 3.25)
foreach(variable SOURCE_DIR NAME VERSION OUTPUT_DIR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "ReleaseArchive.cmake needs -D${variable}=...")
  endif()
endforeach()

find_package(Git QUIET)
if(NOT GIT_EXECUTABLE)
  message(FATAL_ERROR "git is needed to list the files of the release archive")
endif()
execute_process(
  COMMAND "${GIT_EXECUTABLE}" -c core.quotePath=off ls-files --cached
  WORKING_DIRECTORY "${SOURCE_DIR}"
  OUTPUT_VARIABLE listed
  RESULT_VARIABLE status
  ERROR_VARIABLE error)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SOURCE_DIR} is not a git checkout, whose files the release archive holds: ${error}")
endif()
string(REPLACE "\n" ";" listed "${listed}")
list(REMOVE_DUPLICATES listed)
list(SORT listed)

set(folder "${NAME}-${VERSION}")
set(staging "${OUTPUT_DIR}/${folder}")
file(REMOVE_RECURSE "${staging}")
set(members "")
foreach(path IN LISTS listed)
  # A file that git still lists but the working tree no longer has is left out.
  if(path STREQUAL "" OR IS_DIRECTORY "${SOURCE_DIR}/${path}" OR NOT EXISTS "${SOURCE_DIR}/${path}")
    continue()
  endif()
  get_filename_component(parent "${staging}/${path}" DIRECTORY)
  # file(COPY) keeps the permissions, so that the scripts stay executable.
  file(COPY "${SOURCE_DIR}/${path}" DESTINATION "${parent}")
  list(APPEND members "${folder}/${path}")
endforeach()

set(archive "${OUTPUT_DIR}/${folder}.tar.gz")
string(REPLACE ";" "\n" members "${members}")
file(WRITE "${OUTPUT_DIR}/${folder}.files" "${members}\n")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E tar czf "${archive}" --format=pax "--files-from=${folder}.files"
  WORKING_DIRECTORY "${OUTPUT_DIR}"
  RESULT_VARIABLE status)
file(REMOVE_RECURSE "${staging}" "${OUTPUT_DIR}/${folder}.files")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "could not write ${archive}")
endif()
message(STATUS "Wrote ${archive}")
