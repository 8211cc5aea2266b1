/*
 * Sends text to the captured string when one was given, otherwise to the descriptor, turning a
 * failed write into an outcome.
 */
#include "output.hpp"

#include "cairn/write.hpp"

namespace pantry {

std::optional<cairn::Outcome> Output::write(std::string_view text) const {
  if (captured_ != nullptr) {
    captured_->append(text);
    return std::nullopt;
  }
  if (const int error = cairn::writeFully(descriptor_, text); error != 0)
    return cairn::report::systemFailure(error);
  return std::nullopt;
}

} // namespace pantry
