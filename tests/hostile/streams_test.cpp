// The helper binary writing into closed streams and into pipes that nobody reads: no signal ends
// it, and its status is the one it has with both streams open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/hostile/helper_texts.hpp"
#include "tests/hostile/hostile_process.hpp"
#include "tests/hostile/tool_folder.hpp"

namespace {

using namespace hostile_testing;
using testing_support::ProcessOutput;

struct Case {
  const char* name;
  std::vector<std::string> arguments;
  Stream out;
  Stream err;
  int status;
};

TEST(HostileStreams, KeepTheStatusWhenOutputCannotBeWritten) {
  const std::vector<std::string> help = {"--help"};
  const std::vector<std::string> failure = {"--bogus"};
  const Case cases[] = {
      {"help, output closed", help, Stream::Closed, Stream::Collected, 0},
      {"help, output without a reader", help, Stream::NoReader, Stream::Collected, 0},
      {"help, output read for one byte", help, Stream::OneByte, Stream::Collected, 0},
      {"script, output without a reader",
       {"--generate-completion-script", "bash"},
       Stream::NoReader,
       Stream::Collected,
       0},
      {"dump, output read for one byte", {"--experimental-dump-help"}, Stream::OneByte, Stream::Collected, 0},
      {"failure, error closed", failure, Stream::Collected, Stream::Closed, 64},
      {"failure, error without a reader", failure, Stream::Collected, Stream::NoReader, 64},
      {"failure, error read for one byte", failure, Stream::Collected, Stream::OneByte, 64},
      {"help, both closed", help, Stream::Closed, Stream::Closed, 0},
      {"failure, both without a reader", failure, Stream::NoReader, Stream::NoReader, 64},
      // The root's help comes from its run, not from the parse.
      {"root alone, output closed", {}, Stream::Closed, Stream::Collected, 0},
      {"root alone, output without a reader", {}, Stream::NoReader, Stream::Collected, 0},
      {"script, output closed",
       {"--generate-completion-script", "bash"},
       Stream::Closed,
       Stream::Collected,
       0},
      {"dump, output closed", {"--experimental-dump-help"}, Stream::Closed, Stream::Collected, 0},
      {"dump, output without a reader", {"--experimental-dump-help"}, Stream::NoReader, Stream::Collected, 0},
      {"missing option, error closed", {"reload-launch-agent"}, Stream::Collected, Stream::Closed, 64},
      {"missing option, error without a reader",
       {"reload-launch-agent"},
       Stream::Collected,
       Stream::NoReader,
       64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Whoever started the helper may have ignored SIGPIPE, or left it at its default.
    for (const std::vector<std::string>& ignored :
         {std::vector<std::string>{}, std::vector<std::string>{"PIPE"}}) {
      ProcessOutput result =
          runAs({.out = c.out, .err = c.err, .ignoredSignals = ignored}, kHelper, c.arguments);
      EXPECT_EQ(result.signal, 0);
      EXPECT_EQ(result.status, c.status);
      // Nothing moves to the other stream.
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err, "");
    }
  }
}

TEST(HostileStreams, ReloadKeepsItsStatusWithClosedStreams) {
  ToolFolder tool;
  const std::string home = "HOME=" + tool.folder();
  struct ReloadCase {
    const char* name;
    std::string body;
    Stream out;
    Stream err;
    int status;
  };
  const ReloadCase cases[] = {
      {"success, output closed", "echo loaded", Stream::Closed, Stream::Collected, 0},
      {"success, both closed", "echo loaded", Stream::Closed, Stream::Closed, 0},
      {"failed load, error closed", "[ \"$1\" = load ] && exit 1; exit 0", Stream::Collected, Stream::Closed,
       1},
      {"failed load, error without a reader", "[ \"$1\" = load ] && exit 1; exit 0", Stream::Collected,
       Stream::NoReader, 1},
  };
  for (const ReloadCase& c : cases) {
    SCOPED_TRACE(c.name);
    tool.script(c.body);
    ProcessOutput result = tool.runHelper({.environment = {home}, .out = c.out, .err = c.err},
                                          {"reload-launch-agent", "--service-identifier", "agent"});
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
  }
}

} // namespace
