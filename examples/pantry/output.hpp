// Where pantry's runs write what they did: a descriptor (standard output, for the program), or a
// text that a test reads. It reaches the runs as the program's context.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cairn/outcome.hpp"

namespace pantry {

class Output {
public:
  // Writes to the open descriptor `descriptor`.
  explicit Output(int descriptor) : descriptor_(descriptor) {}
  // Appends to `captured`, which must outlive the output.
  explicit Output(std::string& captured) : captured_(&captured) {}

  // Writes `text` whole: nothing when every byte was written, else the system failure of the write
  // that failed (a full disk, a closed pipe), for the run to give back as its outcome.
  std::optional<cairn::Outcome> write(std::string_view text) const;

private:
  int descriptor_ = -1;
  std::string* captured_ = nullptr;
};

} // namespace pantry
