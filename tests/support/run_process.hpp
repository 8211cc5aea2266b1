// Running a program in a test: given arguments, environment and standard input, its exit status
// and everything it wrote to standard output and standard error; or run the way a careless or
// hostile caller would: output streams closed or left without a reader, signals ignored or
// blocked on entry, the address space, file sizes or open descriptors limited; and with a bound on
// how long the test waits for it.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// What one of the program's output streams is connected to.
enum class Stream {
  Collected, // a pipe read to its end
  Closed,    // the descriptor is not open (`>&-`)
  NoReader,  // a pipe whose reading end is closed before the program starts
  OneByte,   // a pipe whose reader takes one byte and goes away (`| head -c1`)
  Full,      // /dev/full: every write fails with ENOSPC, as on a full disk
  Slow,      // a non-blocking pipe, as small as the system allows and full when the program starts,
             // read a little at a time
  File,      // a new regular file (`> file`), read once the program has ended
};

struct RunOptions {
  // Changes to the environment: a value sets the variable, nothing unsets it.
  std::map<std::string, std::optional<std::string>> environment{};
  // Start from an empty environment instead of the test's own, then apply `environment`.
  bool clearEnvironment = false;
  // Standard input; absent gives /dev/null.
  std::optional<std::string> input{};
  Stream out = Stream::Collected;
  Stream err = Stream::Collected;
  // Signals ignored on entry, by the names `trap` takes ("PIPE"); every other signal starts at
  // its default action.
  std::vector<std::string> ignoredSignals{};
  // Signals blocked on entry; none by default.
  std::vector<int> blockedSignals{};
  // A limit on the program's address space (`ulimit -v`); 0 for none.
  long addressSpaceKiB = 0;
  // A limit on the size of the files the program writes, in blocks of 512 bytes (`ulimit -f`,
  // as sh counts it); 0 for none.
  long fileSizeBlocks = 0;
  // A limit on the number of descriptors the program may have open (`ulimit -n`); 0 for none.
  long openFiles = 0;
  // Standard input closed (`0<&-`) instead of on /dev/null; only without `input`.
  bool inputClosed = false;
  // More descriptors left open, on /dev/null, e.g. {7, 8}.
  std::vector<int> openDescriptors{};
  // How long the test waits for the program: once that has passed, the program is killed with
  // SIGKILL. Zero waits as long as it takes.
  std::chrono::milliseconds waitLimit{0};
};

struct ProcessOutput {
  int status = -1;      // the exit status, or -1 when a signal ended the process
  int signal = 0;       // the signal that ended the process, else 0
  bool overran = false; // the program outlived the wait limit and was killed
  std::string out{};
  std::string err{};
};

// Runs the executable at `path` with `arguments` (without the program name) as `options` arrange,
// waits for it and collects the output streams that are `Collected`, `Slow` or `File`. A failure to start it
// fails the current test.
ProcessOutput runProcess(const std::string& path, const std::vector<std::string>& arguments,
                         const RunOptions& options = {});

// `runProcess` on the built helper binary.
ProcessOutput runHelper(const std::vector<std::string>& arguments, const RunOptions& options = {});

// `runProcess` on the helper built to start the executable at `toolPath` in place of launchctl.
ProcessOutput runHelperWithTool(const std::string& toolPath, const std::vector<std::string>& arguments,
                                const RunOptions& options = {});

} // namespace testing_support
