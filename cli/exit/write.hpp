// Writing a whole text to a descriptor, whatever kind of stream it is, and what a failure to
// write does to the status the process ends with.
#pragma once

#include <span>
#include <string_view>

#include "cairn/write.hpp"

namespace cairn {

// `writeFully` (every byte of a text to a descriptor) is public: cairn/write.hpp.

// Writes `parts` one after the other and a newline with `writeFully`, composed without allocating
// into one write when they are short enough (4 KiB in all), else part by part. Gives 0 or the
// error number of the failure.
int writeLineFully(int descriptor, std::span<const std::string_view> parts) noexcept;

// Makes every failed write of the process return its error instead of ending the process with a
// signal, from now on: a reader that went away gives EPIPE rather than SIGPIPE, and a file grown to
// the process's file-size limit gives EFBIG rather than SIGXFSZ. Children started afterwards
// inherit the ignored signals unless they reset them.
void ignoreWriteSignals() noexcept;

// Writes `text` to `descriptor` with `writeFully` and gives the status to end with.
// `intendedStatus` stays when every byte was written, and when the reader went away (EPIPE: not
// reading all of the output is the reader's choice). Any other failure is reported on standard
// error as "<errorLabel>: <the system's description of the failure>" and a newline, written once
// (nothing is added when standard error is the stream that failed), and turns an intended status
// of 0 into `failureStatus`; a failure status that was intended stays.
// `deliver(1, "text\n", "Error", 0, 1)` with standard output on a full disk writes
// "Error: No space left on device" to standard error and gives 1; over the file-size limit (with
// `ignoreWriteSignals`), "Error: File too large".
int deliver(int descriptor, std::string_view text, std::string_view errorLabel, int intendedStatus,
            int failureStatus);

} // namespace cairn
