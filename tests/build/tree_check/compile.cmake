# Compiles SOURCE with COMPILER and FLAGS (one string, split as a shell would) for its diagnostics
# only. With EXPECT (texts joined by "|") the compile must fail and its output hold every text;
# without it the compile must succeed.
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
execute_process(COMMAND "${COMPILER}" ${flags} -fsyntax-only "${SOURCE}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT DEFINED EXPECT)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "The compile failed:\n${output}")
  endif()
  return()
endif()
if(status EQUAL 0)
  message(FATAL_ERROR "The compile succeeded; it should fail with: ${EXPECT}")
endif()
string(REPLACE "|" ";" texts "${EXPECT}")
foreach(text IN LISTS texts)
  string(FIND "${output}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "The compile failed without \"${text}\" in its output:\n${output}")
  endif()
endforeach()
