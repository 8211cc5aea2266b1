// Running a program the way a careless or hostile caller would, through the tests' one process
// runner: an exact environment, standard output or error closed or left without a reader, and
// signals ignored or blocked on entry. And what every such run must give.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/run_process.hpp"

namespace hostile_testing {

using testing_support::Stream;

// Whether the programs under test are built with AddressSanitizer, whose runtime needs more memory
// and descriptors than the tightest limits leave.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
inline constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
inline constexpr bool kSanitized = false;
#endif

struct Caller {
  std::vector<std::string> environment{}; // exactly these "NAME=value" entries
  Stream out = Stream::Collected;
  Stream err = Stream::Collected;
  std::vector<std::string> ignoredSignals{}; // names as `trap` takes them, e.g. "PIPE"
  std::vector<int> blockedSignals{};
  long addressSpaceKiB = 0; // a limit on the program's address space (`ulimit -v`); 0 for none
  long fileSizeBlocks = 0;  // a limit on the size of files written, in 512-byte blocks (`ulimit -f`)
  long openFiles = 0;       // a limit on the descriptors open at once (`ulimit -n`)
  bool inputClosed = false; // standard input closed instead of on /dev/null
  // More descriptors left open, on /dev/null, e.g. {7, 8}.
  std::vector<int> openDescriptors{};
  // How long the caller waits before it kills the program; zero for as long as it takes.
  std::chrono::milliseconds waitLimit{0};
};

// Runs `program` with `arguments` as `caller` arranges and waits for it; standard input is
// /dev/null unless closed. Only collected, slow and file streams are filled in. A failure to start fails the
// current test.
testing_support::ProcessOutput runAs(const Caller& caller, const std::string& program,
                                     const std::vector<std::string>& arguments);

// Checks what every run must give, whatever its input: an exit instead of a signal, status 0, 1 or
// 64, text on at most one stream (standard output only with status 0), and a text that ends in
// exactly one newline. A help screen may end with its last entry's line feed before that newline.
void expectWellFormed(const testing_support::ProcessOutput& output);

} // namespace hostile_testing
