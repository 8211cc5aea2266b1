// Running a program in a test: given arguments, environment and standard input, its exit status
// and everything it wrote to standard output and standard error.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct RunOptions {
  // Changes to the environment: a value sets the variable, nothing unsets it.
  std::map<std::string, std::optional<std::string>> environment{};
  // Start from an empty environment instead of the test's own, then apply `environment`.
  bool clearEnvironment = false;
  // Standard input; absent gives /dev/null.
  std::optional<std::string> input{};
};

struct ProcessOutput {
  int status = -1; // the exit status, or -1 when a signal ended the process
  int signal = 0;  // the signal that ended the process, else 0
  std::string out{};
  std::string err{};
};

// Runs the executable at `path` with `arguments` (without the program name), waits for it and
// collects both output streams. The child starts with default signal dispositions and no
// blocked signal. A failure to start it fails the current test.
ProcessOutput runProcess(const std::string& path, const std::vector<std::string>& arguments,
                         const RunOptions& options = {});

// `runProcess` on the built helper binary.
ProcessOutput runHelper(const std::vector<std::string>& arguments, const RunOptions& options = {});

} // namespace testing_support
