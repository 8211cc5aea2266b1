// Writing a whole text to a descriptor, for a program's runs as for the layer's own output.
#pragma once

#include <string_view>

namespace cairn {

// Writes every byte of `text` to `descriptor`: a write that a signal interrupts is retried, a short
// write goes on with the rest, and a stream that is not ready ("try again" on a non-blocking
// stream) is waited for until it takes more. Gives 0 when everything was written, else the error
// number of the failure (ENOSPC for a full disk, EPIPE when the reader went away...), which a run
// can give back as `report::systemFailure(error)`. Allocates nothing.
int writeFully(int descriptor, std::string_view text) noexcept;

} // namespace cairn
