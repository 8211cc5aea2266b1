// The helper binary under argument vectors of every shape: invalid UTF-8, the longest single
// argument the system passes, and 100,000 arguments.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "tests/hostile/helper_texts.hpp"
#include "tests/hostile/hostile_process.hpp"
#include "tests/hostile/tool_folder.hpp"

namespace {

using namespace hostile_testing;
using testing_support::ProcessOutput;

// The longest single argument that exec passes on: Linux allows each one 32 pages, its NUL
// included; macOS limits only the whole vector, to 1 MiB.
#ifdef __linux__
constexpr std::size_t kLongestArgument = 32 * 4096 - 1;
#else
constexpr std::size_t kLongestArgument = 1000 * 1000;
#endif
constexpr std::size_t kManyArguments = 100000;
// Groups of letters as long as an argument may be, as many as the whole vector holds: 15 on Linux,
// where the vector may hold 2 MiB by default.
#ifdef __linux__
constexpr std::size_t kLongestGroups = 15;
#else
constexpr std::size_t kLongestGroups = 1;
#endif

struct Case {
  const char* name;
  std::vector<std::string> arguments;
  int status;
  std::string out;
  std::string err;
  long addressSpaceKiB = 0; // a limit on the helper's address space; 0 for none
};

void expectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProcessOutput result = runAs({.addressSpaceKiB = c.addressSpaceKiB}, kHelper, c.arguments);
    expectWellFormed(result);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
  }
}

// `count` copies of `word`, after `before`.
std::vector<std::string> repeated(std::vector<std::string> before, std::size_t count,
                                  const std::string& word) {
  before.insert(before.end(), count, word);
  return before;
}

// "'w', 'w', ..., 'w'" for `count` copies of `word`.
std::string quotedList(std::size_t count, const std::string& word) {
  std::string list;
  for (std::size_t i = 0; i < count; ++i)
    list += (i == 0 ? "'" : ", '") + word + "'";
  return list;
}

TEST(HostileArguments, InvalidUtf8IsTakenByteForByte) {
  expectCases({
      {"a lone byte", {"\xff"}, 64, "", "Error: Unexpected argument '\xff'\n" + kRootUsage},
      {"a long option", {"--\xff"}, 64, "", "Error: Unknown option '--\xff'\n" + kRootUsage},
      {"a group of two bytes", {"-\xff\xfe"}, 64, "", "Error: Unknown option '-\xff\xfe'\n" + kRootUsage},
      {"a truncated sequence as a help word", {"help", "\xe9"}, 0, kRootHelp, ""},
      {"a near miss with a stray byte",
       {"reload-launch-agent", "--service-identifier", "a", "--service-identifer\xff"},
       64,
       "",
       "Error: Unknown option '--service-identifer\xff'. Did you mean '--service-identifier'?\n" +
           kReloadUsage},
      {"a shell name",
       {"--generate-completion-script", "\xc3("},
       64,
       "",
       "Error: Can't generate completion scripts for '\xc3('.\n"
       "Please use --generate-completion-script=<shell> with one of:\n"
       "    zsh bash fish\n" +
           kRootUsage},
      {"a call-back without its separator", {"---completion", "\xff"}, 64, "", kInvalidState},
  });
}

TEST(HostileArguments, TakesTheLongestArgumentTheSystemPasses) {
  const std::string letters(kLongestArgument - 1, 'x');
  const std::string word(kLongestArgument, 'x');
  expectCases({
      {"an unknown long option",
       {"--" + std::string(kLongestArgument - 2, 'x')},
       64,
       "",
       "Error: Unknown option '--" + std::string(kLongestArgument - 2, 'x') + "'\n" + kRootUsage},
      {"a group of single letters",
       {"-" + letters},
       64,
       "",
       "Error: Unknown option '-" + letters + "'\n" + kRootUsage},
      {"an extra value",
       {"reload-launch-agent", "--service-identifier", "a", word},
       64,
       "",
       "Error: Unexpected argument '" + word + "'\n" + kReloadUsage},
      {"a help word", {"help", word}, 0, kRootHelp, ""},
      {"a help name among the letters",
       {"-" + std::string(kLongestArgument - 2, 'x') + "h"},
       0,
       kRootHelp,
       ""},
  });
}

TEST(HostileArguments, TakesAHundredThousandArguments) {
  expectCases({
      {"extra values", repeated({"reload-launch-agent", "--service-identifier", "a"}, kManyArguments, "b"),
       64, "",
       "Error: 100000 unexpected arguments: " + quotedList(kManyArguments, "b") + "\n" + kReloadUsage},
      {"terminators, the first one ending the options", repeated({}, kManyArguments, "--"), 64, "",
       "Error: 99999 unexpected arguments: " + quotedList(kManyArguments - 1, "--") + "\n" + kRootUsage},
      {"help words past the deepest command",
       repeated({"help", "reload-launch-agent"}, kManyArguments - 2, "x"), 0, kReloadHelp, ""},
      {"a call-back", repeated({"---completion"}, kManyArguments, "-"), 64, "", kInvalidState},
  });
}

TEST(HostileArguments, EndsWithAMessageWhenMemoryRunsOut) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer's own memory does not fit an address-space limit";
  // A long group of letters needs more memory than a short request. Under each limit at which the
  // helper can start at all, the request fails cleanly until it fits.
  const std::vector<std::string> greedy = {"reload-launch-agent",
                                           "-" + std::string(kLongestArgument - 1, 'x')};
  for (long limit = 4096; limit <= 262144; limit += 4096) {
    SCOPED_TRACE("address space limit " + std::to_string(limit) + " KiB");
    if (runAs({.addressSpaceKiB = limit}, kHelper, {"--help"}).status != 0) continue;
    ProcessOutput result = runAs({.addressSpaceKiB = limit}, kHelper, greedy);
    expectWellFormed(result);
    if (result.status != 1) {
      EXPECT_EQ(result.status, 64);
      EXPECT_EQ(result.err,
                "Error: Missing expected argument '--service-identifier <service-identifier>'\n"
                "Help:  --service-identifier <service-identifier>  The service identifier of the service.\n" +
                    kReloadUsage);
      break;
    }
    EXPECT_EQ(result.err, "Error: Cannot allocate memory\n");
  }
}

TEST(HostileArguments, AnswersWithinMemoryThatGrowsWithTheSizeOfTheCommandLine) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer's own memory does not fit an address-space limit";
  constexpr long kLimit = 262144;
  // A memory checker that runs the helper needs more than the limit for itself.
  if (runAs({.addressSpaceKiB = kLimit}, kHelper, {"--help"}).status != 0)
    GTEST_SKIP() << "the helper does not start under the limit here";
  // Every letter is a possible option name.
  const std::string group = "-" + std::string(kLongestArgument - 1, 'x');
  expectCases({
      {"groups of letters", repeated({}, kLongestGroups, group), 64, "",
       "Error: Unknown option '" + group + "'\n" + kRootUsage, kLimit},
  });
}

#ifdef __linux__
// This process's stack limit raised to at least `bytes` while it lives: on Linux the argument
// vector that exec passes on may take a quarter of it.
class RaisedStackLimit {
public:
  explicit RaisedStackLimit(rlim_t bytes) {
    if (getrlimit(RLIMIT_STACK, &saved_) != 0) return;
    if (saved_.rlim_cur == RLIM_INFINITY || saved_.rlim_cur >= bytes) {
      raised_ = true;
      return;
    }
    if (saved_.rlim_max != RLIM_INFINITY && saved_.rlim_max < bytes) return;
    rlimit wanted = saved_;
    wanted.rlim_cur = bytes;
    raised_ = changed_ = setrlimit(RLIMIT_STACK, &wanted) == 0;
  }
  RaisedStackLimit(const RaisedStackLimit&) = delete;
  RaisedStackLimit& operator=(const RaisedStackLimit&) = delete;
  ~RaisedStackLimit() {
    if (changed_) setrlimit(RLIMIT_STACK, &saved_);
  }
  bool raised() const { return raised_; }

private:
  rlimit saved_{};
  bool raised_ = false;
  bool changed_ = false;
};

TEST(HostileArguments, AnswersALongHelpRequestWithinSixtyFourMebibytes) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer's own memory does not fit an address-space limit";
  constexpr long kLimit = 65536;
  if (runAs({.addressSpaceKiB = kLimit}, kHelper, {"--help"}).status != 0)
    GTEST_SKIP() << "the helper does not start under the limit here";
  // 450,000 words of 5 bytes with their pointers: 5.9 MB, which a stack limit of 64 MiB lets pass.
  RaisedStackLimit stack(64 * 1024 * 1024);
  if (!stack.raised()) GTEST_SKIP() << "the stack limit cannot be raised to pass the arguments";
  // Every word after the first names the `help` command again, which has no children: the help
  // of `helper help`, as without the limit.
  expectCases({
      {"help words", repeated({}, 450000, "help"), 0, testing_support::readGolden("help/help-80.txt") + "\n",
       "", kLimit},
  });
}
#endif

struct ReloadCase {
  std::vector<std::string> arguments;
  int status;
  std::string err;
  std::string log;
};

void expectReload(const ToolFolder& tool, const ReloadCase& c) {
  tool.clearLog();
  ProcessOutput result = tool.runHelper({.environment = {"HOME=" + tool.folder() + "/home"}}, c.arguments);
  expectWellFormed(result);
  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, c.err);
  EXPECT_EQ(tool.log(), c.log);
}

TEST(HostileArguments, ReloadsWithTheLastOfManyIdentifiers) {
  ToolFolder tool;
  tool.script("exit 0");
  // 50,000 arguments: as many of these longer words as every system passes.
  constexpr std::size_t kIdentifiers = 25000;
  std::vector<std::string> arguments = {"reload-launch-agent"};
  for (std::size_t i = 0; i < kIdentifiers; ++i) {
    arguments.push_back("--service-identifier");
    arguments.push_back(i + 1 == kIdentifiers ? "last" : "x");
  }
  const std::string plist = tool.folder() + "/home/Library/LaunchAgents/last.plist";
  expectReload(tool, {arguments, 0, "", "call unload " + plist + "\ncall load " + plist + "\n"});
}

TEST(HostileArguments, ToolCannotStartWithAPropertyListPathTooLongToPass) {
  ToolFolder tool;
  tool.script("exit 0");
  // The path is longer than the longest identifier, so exec refuses it: the launch fails.
  expectReload(tool, {{"reload-launch-agent", "--service-identifier", std::string(kLongestArgument, 'x')},
                      1,
                      "Error: Argument list too long\n",
                      ""});
}

} // namespace
