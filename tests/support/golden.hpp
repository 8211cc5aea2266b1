// Golden files: long expected texts kept under tests/golden. HELPER_UPDATE_GOLDEN=1 rewrites
// them from the actual output, for review as a diff.
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

// The contents of tests/golden/`relativePath`.
std::string readGolden(std::string_view relativePath);

// Fails the current test with a line diff when `actual` differs from the golden file.
void expectMatchesGolden(std::string_view actual, std::string_view relativePath);

// Checks what a program wrote to one stream: `expected` is the text itself, or "golden:" and a
// golden file whose text the writing ended with one newline, e.g. "golden:help/root-80.txt".
void expectWritten(std::string_view actual, std::string_view expected);

// The path of a file kept with the tests (relative to the tests folder).
std::string testSourcePath(std::string_view relativePath);

} // namespace testing_support
