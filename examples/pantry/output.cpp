#include "output.hpp"

#include <unistd.h>

#include <cerrno>

namespace pantry {

std::optional<cairn::Outcome> Output::write(std::string_view text) const {
  if (captured_ != nullptr) {
    captured_->append(text);
    return std::nullopt;
  }
  // A write may take fewer bytes than it is given (a pipe, a signal): the rest is written again.
  while (!text.empty()) {
    const ssize_t written = ::write(descriptor_, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return cairn::report::systemFailure(errno);
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return std::nullopt;
}

} // namespace pantry
