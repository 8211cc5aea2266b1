// The build-time tool that writes a program's manual page: the page in the file it names, or a
// status and a message that say why not.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "cairn/manual.hpp"
#include "tests/support/helper_shaped_tree.hpp"
#include "tests/support/temporary_folder.hpp"

namespace {

// Calls `runManualTool` in this process over a table of command lines and checks the status and
// standard error of each. The row that succeeds is also read back from the temporary folder and
// must equal what `manualPage` gives for the same tree and text. All rows share that folder and
// the one page path.
constexpr cairn::ManualText kText = {
    .date = "2026-12-19", .source = "helper 1.0.0", .manual = "User Commands"};

// The type name `Echo` already gives the command name `echo`, so this alias repeats it and makes
// the tree's definition faulty.
constexpr std::string_view kEchoAliases[] = {"echo"};
constexpr cairn::CommandSpec kEcho = {.typeName = "Echo", .moduleName = "M", .aliases = kEchoAliases};
constexpr const cairn::CommandSpec* kFaultyChildren[] = {&kEcho};
constexpr cairn::CommandSpec kFaulty = {
    .typeName = "Faulty", .moduleName = "M", .subcommands = kFaultyChildren};

TEST(ManualTool, WritesThePageOrSaysWhyNot) {
  testing_support::TemporaryFolder folder("manual-tool");
  const std::string page = folder.pathOf("page.1");
  // Nothing here creates the folder `missing`, so the file below it cannot be opened.
  const std::string unwritable = folder.pathOf("missing/page.1");
  struct Case {
    const char* name;
    std::vector<std::string> words; // after the tool's own path
    const cairn::CommandSpec* root;
    int status;
    std::string message; // the start of what it writes to standard error
  };
  const Case cases[] = {
      {"the page", {page}, &helper_shape::kHelper, 0, ""},
      {"no file named", {}, &helper_shape::kHelper, 2, "usage: page-tool <output file>\n"},
      {"two files named", {page, page}, &helper_shape::kHelper, 2, "usage: page-tool <output file>\n"},
      {"a file that cannot be made", {unwritable}, &helper_shape::kHelper, 1, unwritable + ": "},
      {"a defective tree",
       {page},
       &kFaulty,
       1,
       "page-tool: The command \"M.Echo\" can't have an alias with the same name as the command itself.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A full path, while the expected messages say only `page-tool`, its last component.
    std::vector<std::string> words = {"/build/bin/page-tool"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    // These pointers reach into the strings of `words`, which must not change until the tool has
    // returned.
    std::vector<char*> argv;
    for (std::string& word : words)
      argv.push_back(word.data());
    testing::internal::CaptureStderr();
    const int status = cairn::runManualTool(static_cast<int>(argv.size()), argv.data(), *c.root, kText);
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status);
    // Only the start is compared, as the system's own reason follows the path. An empty message
    // therefore matches anything, so success is checked again below.
    EXPECT_EQ(written.substr(0, c.message.size()), c.message);
    if (c.status == 0) {
      EXPECT_EQ(written, "");
      EXPECT_EQ(folder.read("page.1"), std::get<std::string>(cairn::manualPage(*c.root, kText)));
    }
  }
}

} // namespace
