/*
 * Compares what a test produced with an expected text, given directly or as a file under the
 * golden folder of the test sources. expectWritten chooses between the two and hands golden names
 * to expectMatchesGolden, which compares whole contents byte for byte or, in update mode,
 * overwrites the file instead. A mismatch is a non-fatal failure, so the calling test goes on.
 */
#include "tests/support/golden.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace testing_support {
namespace {

// Even an empty text gives one line, and a final newline gives an empty last one: "a\n" becomes
// "a" and "", so a missing final newline shows in the diff.
std::vector<std::string> lines(std::string_view text) {
  std::vector<std::string> result;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('\n', start);
    result.emplace_back(
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return result;
}

} // namespace

std::string testSourcePath(std::string_view relativePath) {
  return std::string(HELPER_TEST_SOURCE_DIR) + "/" + std::string(relativePath);
}

std::string readGolden(std::string_view relativePath) {
  std::ifstream in(testSourcePath("golden/" + std::string(relativePath)), std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

void expectMatchesGolden(std::string_view actual, std::string_view relativePath) {
  std::string path = testSourcePath("golden/" + std::string(relativePath));
  // Comes before the read, so that a golden file that does not exist yet can be created.
  if (const char* update = std::getenv("HELPER_UPDATE_GOLDEN");
      update != nullptr && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "missing golden file " << path << " (run with HELPER_UPDATE_GOLDEN=1 to create it)";
    return;
  }
  std::ostringstream contents;
  contents << in.rdbuf();
  std::string expected = contents.str();
  if (expected == actual) return;
  std::vector<std::string> want = lines(expected);
  std::vector<std::string> got = lines(actual);
  std::ostringstream diff;
  // Lines are paired by position, so one inserted line can make those after it differ too; a null
  // pointer marks the side that has run out.
  for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    const std::string* w = i < want.size() ? &want[i] : nullptr;
    const std::string* g = i < got.size() ? &got[i] : nullptr;
    if (w && g && *w == *g) continue;
    diff << "line " << (i + 1) << ":\n";
    if (w) diff << "  - [" << *w << "]\n";
    if (g) diff << "  + [" << *g << "]\n";
  }
  ADD_FAILURE() << "output differs from " << path << "\n" << diff.str();
}

void expectWritten(std::string_view actual, std::string_view expected) {
  constexpr std::string_view kGolden = "golden:";
  if (!expected.starts_with(kGolden)) {
    EXPECT_EQ(actual, expected);
    return;
  }
  EXPECT_TRUE(actual.ends_with('\n')) << "the text does not end with the newline of writing";
  // Golden files are stored without the newline of writing. Only one comes off: "x\n\n" is
  // compared as "x\n".
  if (actual.ends_with('\n')) actual.remove_suffix(1);
  expectMatchesGolden(actual, expected.substr(kGolden.size()));
}

} // namespace testing_support
