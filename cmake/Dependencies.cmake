# Third-party libraries, all from the system's package manager (apt-get or Homebrew).

# utf8proc: by cmake/Findutf8proc.cmake, the module that the installed package uses too.
list(APPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}")
if(HELPER_STATIC_LINK)
  # A static link takes the archive; the shared object cannot be linked into it.
  set(utf8proc_USE_STATIC_LIBS ON)
endif()
find_package(utf8proc MODULE REQUIRED)

# RapidJSON reads the JSON description back in the tests and the fuzzers; the program writes it
# itself. It is headers alone, and its CMake package names no target in every packaged release;
# find the headers directly. An imported target's include folder is a system one, so the headers'
# own warnings do not fail a build with warnings as errors.
if(HELPER_BUILD_TESTS OR HELPER_BUILD_FUZZERS)
  find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
  add_library(rapidjson::rapidjson INTERFACE IMPORTED)
  set_target_properties(rapidjson::rapidjson PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${RAPIDJSON_INCLUDE_DIR}")
endif()

set(HELPER_GTEST_SOURCE_DIR "" CACHE PATH
    "Build GoogleTest from these sources (e.g. /usr/src/googletest) instead of the installed libraries, so that its ABI matches the standard library in use")
if(HELPER_BUILD_TESTS)
  if(HELPER_GTEST_SOURCE_DIR)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory("${HELPER_GTEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
    # The sources define the GTest:: targets themselves.
  else()
    find_package(GTest REQUIRED)
  endif()
endif()
if(HELPER_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
if(HELPER_SANITIZE AND TARGET rapidjson::rapidjson)
  # RapidJSON's internal stack adds its first push to a null pointer before it allocates (in
  # 1.1.0, the packaged release), which the pointer-overflow check stops on; the code that
  # includes it goes without that one check.
  set_property(TARGET rapidjson::rapidjson PROPERTY INTERFACE_COMPILE_OPTIONS -fno-sanitize=pointer-overflow)
endif()
