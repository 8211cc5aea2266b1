# Third-party libraries, all from the system's package manager (apt-get or Homebrew).

# utf8proc ships no CMake package on every system; find it directly.
find_path(UTF8PROC_INCLUDE_DIR utf8proc.h REQUIRED)
find_library(UTF8PROC_LIBRARY NAMES utf8proc REQUIRED)
add_library(utf8proc::utf8proc UNKNOWN IMPORTED)
set_target_properties(utf8proc::utf8proc PROPERTIES
  IMPORTED_LOCATION "${UTF8PROC_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${UTF8PROC_INCLUDE_DIR}")

find_package(nlohmann_json 3.10 REQUIRED)

if(HELPER_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(HELPER_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
