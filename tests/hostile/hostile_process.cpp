// Running a program as a hostile caller, and the checks every such run must pass.
#include "tests/hostile/hostile_process.hpp"

#include <gtest/gtest.h>

namespace hostile_testing {

using testing_support::ProcessOutput;

// Copies each setting of `caller` into the runner's options under the same name, except the
// environment, whose "NAME=value" entries must first be split into names and values.
ProcessOutput runAs(const Caller& caller, const std::string& program,
                    const std::vector<std::string>& arguments) {
  testing_support::RunOptions options{.clearEnvironment = true,
                                      .out = caller.out,
                                      .err = caller.err,
                                      .ignoredSignals = caller.ignoredSignals,
                                      .blockedSignals = caller.blockedSignals,
                                      .addressSpaceKiB = caller.addressSpaceKiB,
                                      .fileSizeBlocks = caller.fileSizeBlocks,
                                      .openFiles = caller.openFiles,
                                      .inputClosed = caller.inputClosed,
                                      .openDescriptors = caller.openDescriptors,
                                      .waitLimit = caller.waitLimit};
  for (const std::string& entry : caller.environment) {
    // Only the first '=' splits, so "A=b=c" gives the name "A" the value "b=c". A name listed
    // twice keeps its last value.
    std::size_t equals = entry.find('=');
    // Without '=' the whole entry becomes a name with an empty value, just as "NAME=" does. The
    // test for npos is needed because npos + 1 wraps to 0, which would make the entry its own
    // value.
    options.environment[entry.substr(0, equals)] =
        equals == std::string::npos ? "" : entry.substr(equals + 1);
  }
  return testing_support::runProcess(program, arguments, options);
}

// The checks are EXPECTs, so one that fails does not hide the later ones.
void expectWellFormed(const ProcessOutput& output) {
  EXPECT_EQ(output.signal, 0) << "ended by a signal";
  EXPECT_TRUE(output.status == 0 || output.status == 1 || output.status == 64) << "status " << output.status;
  // Silence on both streams passes too.
  EXPECT_TRUE(output.out.empty() || output.err.empty()) << "text on both streams";
  if (output.status != 0) {
    EXPECT_EQ(output.out, "") << "a failure on standard output";
  }
  if (!output.out.empty()) {
    EXPECT_TRUE(output.out.ends_with("\n")) << "standard output lacks its final newline";
    // Two final newlines pass here, while standard error below may end in only one.
    EXPECT_FALSE(output.out.ends_with("\n\n\n")) << "standard output ends in blank lines";
  }
  if (!output.err.empty()) {
    EXPECT_TRUE(output.err.ends_with("\n") && !output.err.ends_with("\n\n"))
        << "standard error does not end in exactly one newline";
  }
}

} // namespace hostile_testing
