# The installable package of the library, `cairn`: every rung, the interface target and the public
# headers, with the files that let another project say `find_package(cairn CONFIG REQUIRED)` and
# link `cairn::cairn`.
#
# They form the install component `cairn`, which a full install leaves out, so that the helper's
# install is the helper alone:
#   cmake --install <build folder> --component cairn --prefix <prefix>
# places
#   <libdir>/libcairn_<rung>.a                     the rungs
#   <includedir>/cairn/*.hpp                       the public headers
#   <libdir>/cmake/cairn/cairnConfig.cmake         read by find_package
#   <libdir>/cmake/cairn/cairnConfigVersion.cmake
#   <libdir>/cmake/cairn/cairnTargets*.cmake       the imported targets cairn::cairn, cairn::cairn_<rung>
#   <libdir>/cmake/cairn/Findutf8proc.cmake        how the package finds its dependency
#   <libdir>/cmake/cairn/cairnProgramFiles.cmake   cairn_install_program_files()
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(CAIRN_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/cairn")
get_property(cairn_rungs GLOBAL PROPERTY CAIRN_RUNGS)
install(TARGETS ${cairn_rungs} cairn EXPORT cairnTargets
        ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT cairn EXCLUDE_FROM_ALL)
install(DIRECTORY "${PROJECT_SOURCE_DIR}/include/cairn" DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}"
        COMPONENT cairn EXCLUDE_FROM_ALL FILES_MATCHING PATTERN "*.hpp")
install(EXPORT cairnTargets NAMESPACE cairn:: DESTINATION "${CAIRN_INSTALL_CMAKEDIR}"
        COMPONENT cairn EXCLUDE_FROM_ALL)

configure_package_config_file("${CMAKE_CURRENT_LIST_DIR}/cairnConfig.cmake.in"
  "${CMAKE_CURRENT_BINARY_DIR}/cairnConfig.cmake"
  INSTALL_DESTINATION "${CAIRN_INSTALL_CMAKEDIR}")
# A program written against 1.x builds against any later 1.y: the major version changes with every
# change of the public headers that breaks a program on them, and a minor one only adds. An older
# library than the one asked for, or another major version, is refused.
write_basic_package_version_file("${CMAKE_CURRENT_BINARY_DIR}/cairnConfigVersion.cmake"
  VERSION "${PROJECT_VERSION}"
  COMPATIBILITY SameMajorVersion)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/cairnConfig.cmake" "${CMAKE_CURRENT_BINARY_DIR}/cairnConfigVersion.cmake"
              "${CMAKE_CURRENT_LIST_DIR}/Findutf8proc.cmake" "${CMAKE_CURRENT_LIST_DIR}/cairnProgramFiles.cmake"
        DESTINATION "${CAIRN_INSTALL_CMAKEDIR}" COMPONENT cairn EXCLUDE_FROM_ALL)
