// What a whole response comes to: the stream it is written to, the bytes and the status the
// process ends with.
#pragma once

#include <string>

namespace cairn {

// The descriptor a response goes to.
enum class OutputStream { StandardOutput, StandardError };

// Everything a process ends with: the stream, the status, and the bytes written to the stream
// (the final newline included; none at all for an empty text).
struct RenderedOutcome {
  OutputStream stream = OutputStream::StandardOutput;
  int status = 0;
  std::string bytes{};
  friend bool operator==(const RenderedOutcome&, const RenderedOutcome&) = default;
};

} // namespace cairn
