// Checks of a rendered outcome: its status and the bytes of each stream.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "cli/exit/exit.hpp"
#include "tests/support/golden.hpp"

namespace testing_support {

// Checks the status and both streams of `rendered`; an expected stream is the text itself or
// "golden:" and its golden file.
inline void expectRendered(const cairn::RenderedOutcome& rendered, int status, const std::string& out,
                           const std::string& err) {
  EXPECT_EQ(rendered.status, status);
  const bool toOut = rendered.stream == cairn::OutputStream::StandardOutput;
  expectWritten(toOut ? rendered.bytes : "", out);
  expectWritten(toOut ? "" : rendered.bytes, err);
}

} // namespace testing_support
