// The helper binary writing into closed streams, full disks, pipes that nobody reads and pipes
// read slowly: no signal ends it; a reader that goes away changes nothing, a failed write is
// reported, and a slow reader gets every byte.
#include <unistd.h>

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
      {"failure, both without a reader", failure, Stream::NoReader, Stream::NoReader, 64},
      // The root's help comes from its run, not from the parse.
      {"root alone, output without a reader", {}, Stream::NoReader, Stream::Collected, 0},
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

TEST(HostileStreams, AFailedWriteIsReportedAndIsNoSuccess) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "this system has no /dev/full";
  const std::vector<std::string> help = {"--help"};
  const std::vector<std::string> dump = {"--experimental-dump-help"};
  const std::vector<std::string> script = {"--generate-completion-script", "bash"};
  const std::string noSpace = "Error: No space left on device\n";
  const std::string badDescriptor = "Error: Bad file descriptor\n";
  const std::string tooLarge = "Error: File too large\n";
  struct FailureCase {
    const char* name;
    std::vector<std::string> arguments;
    Stream out;
    Stream err;
    int status;
    std::string errText;
    long fileSizeBlocks = 0; // a limit on the size of files, in blocks of 512 bytes
  };
  const FailureCase cases[] = {
      {"help, output on a full disk", help, Stream::Full, Stream::Collected, 1, noSpace},
      {"dump, output on a full disk", dump, Stream::Full, Stream::Collected, 1, noSpace},
      {"script, output on a full disk", script, Stream::Full, Stream::Collected, 1, noSpace},
      {"help, output closed", help, Stream::Closed, Stream::Collected, 1, badDescriptor},
      {"dump, output closed", dump, Stream::Closed, Stream::Collected, 1, badDescriptor},
      {"script, output closed", script, Stream::Closed, Stream::Collected, 1, badDescriptor},
      // The root's help comes from its run, not from the parse.
      {"root alone, output closed", {}, Stream::Closed, Stream::Collected, 1, badDescriptor},
      // With standard error failing too, nothing is left to tell the failure to.
      {"help, output on a full disk, error closed", help, Stream::Full, Stream::Closed, 1, ""},
      {"help, both closed", help, Stream::Closed, Stream::Closed, 1, ""},
      {"help, both on a full disk", help, Stream::Full, Stream::Full, 1, ""},
      // A failure keeps its status when its own message cannot be written.
      {"failure, error on a full disk", {"--bogus"}, Stream::Collected, Stream::Full, 64, ""},
      // A file that reaches the limit on file sizes takes what fits, then fails; no signal ends
      // the helper.
      {"dump, output to a file over the size limit", dump, Stream::File, Stream::Collected, 1, tooLarge, 1},
      {"script, output to a file over the size limit", script, Stream::File, Stream::Collected, 1, tooLarge,
       1},
      {"script, output to a file over the size limit, error on a full disk", script, Stream::File,
       Stream::Full, 1, "", 1},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    ProcessOutput result =
        runAs({.out = c.out, .err = c.err, .fileSizeBlocks = c.fileSizeBlocks}, kHelper, c.arguments);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.status, c.status);
    // A file holds as much as its limit allows.
    EXPECT_EQ(result.out.size(),
              c.out == Stream::File ? static_cast<std::size_t>(c.fileSizeBlocks) * 512 : 0);
    EXPECT_EQ(result.err, c.errText);
  }
}

TEST(HostileStreams, ASlowNonBlockingReaderReceivesEveryByte) {
  // 100,000 extra arguments: an error text far larger than any pipe holds.
  std::vector<std::string> extras = {"reload-launch-agent", "--service-identifier", "a"};
  std::string listed;
  for (int i = 0; i < 100000; ++i) {
    extras.emplace_back("x");
    listed += i == 0 ? "'x'" : ", 'x'";
  }
  ProcessOutput failure = runAs({.err = Stream::Slow}, kHelper, extras);
  EXPECT_EQ(failure.status, 64);
  const std::string expected = "Error: 100000 unexpected arguments: " + listed + "\n" + kReloadUsage;
  EXPECT_EQ(failure.err.size(), expected.size());
  EXPECT_TRUE(failure.err == expected); // not printed: almost 700,000 bytes

  // Each text on standard output arrives whole, as a pipe read at once receives it.
  const std::vector<std::string> requests[] = {
      {"--generate-completion-script", "bash"},
      {"--generate-completion-script", "zsh"},
      {"--generate-completion-script", "fish"},
      {"--experimental-dump-help"},
      {"--help"},
  };
  for (const std::vector<std::string>& arguments : requests) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    ProcessOutput whole = runAs({}, kHelper, arguments);
    ProcessOutput slow = runAs({.out = Stream::Slow}, kHelper, arguments);
    ASSERT_EQ(whole.status, 0);
    EXPECT_GT(whole.out.size(), 0u);
    EXPECT_EQ(slow.status, 0);
    EXPECT_EQ(slow.out, whole.out);
    EXPECT_EQ(slow.err, "");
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
