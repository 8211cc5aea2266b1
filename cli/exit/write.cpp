// Writing a whole text to a descriptor, and reporting a failure to do so.
#include "cli/exit/write.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <string>
#include <system_error>

namespace cairn {
namespace {

// Some systems refuse single writes above INT_MAX bytes; no stream takes more at once anyway.
constexpr std::size_t kLargestWrite = std::size_t{1} << 30;
constexpr std::size_t kComposedLineSize = 4096;

// Waits until `descriptor` can take more bytes; gives 0, or the error number of a failed wait.
// A stream that has failed (its reader gone, say) also counts as ready: the next write tells how.
int waitUntilWritable(int descriptor) noexcept {
  pollfd watched{descriptor, POLLOUT, 0};
  while (::poll(&watched, 1, -1) < 0) {
    if (errno != EINTR && errno != EAGAIN) return errno;
  }
  return 0;
}

} // namespace

int writeFully(int descriptor, std::string_view text) noexcept {
  while (!text.empty()) {
    ssize_t written = ::write(descriptor, text.data(), std::min(text.size(), kLargestWrite));
    if (written < 0) {
      int error = errno;
      if (error == EINTR) continue;
      if (error == EAGAIN || error == EWOULDBLOCK) {
        if (int waitError = waitUntilWritable(descriptor); waitError != 0) return waitError;
        continue;
      }
      return error;
    }
    // A stream that takes nothing of a non-empty write would be written to forever.
    if (written == 0) return EIO;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

int writeLineFully(int descriptor, std::span<const std::string_view> parts) noexcept {
  std::array<char, kComposedLineSize> line;
  std::size_t length = 1;
  for (std::string_view part : parts)
    length += part.size();
  if (length <= line.size()) {
    char* end = line.data();
    for (std::string_view part : parts)
      end = std::copy(part.begin(), part.end(), end);
    *end = '\n';
    return writeFully(descriptor, std::string_view(line.data(), length));
  }
  for (std::string_view part : parts)
    if (int error = writeFully(descriptor, part); error != 0) return error;
  return writeFully(descriptor, "\n");
}

void ignoreWriteSignals() noexcept {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

int deliver(int descriptor, std::string_view text, std::string_view errorLabel, int intendedStatus,
            int failureStatus) {
  int error = writeFully(descriptor, text);
  if (error == 0 || error == EPIPE) return intendedStatus;
  if (descriptor != STDERR_FILENO) {
    std::string report = errorLabel.empty() ? std::string() : std::string(errorLabel) + ": ";
    report += std::generic_category().message(error);
    report += '\n';
    // Standard error failing as well leaves nothing to tell it to.
    static_cast<void>(writeFully(STDERR_FILENO, report));
  }
  return intendedStatus == 0 ? failureStatus : intendedStatus;
}

} // namespace cairn
