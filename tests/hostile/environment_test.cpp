// The helper binary under hostile values of every variable it reads: COLUMNS, LINES, SHELL,
// CLI_SHELL and CLI_SHELL_VERSION (HOME is with the child faults).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/hostile/helper_texts.hpp"
#include "tests/hostile/hostile_process.hpp"

namespace {

using namespace hostile_testing;
using testing_support::ProcessOutput;

struct Case {
  std::vector<std::string> environment;
  std::vector<std::string> arguments;
  int status;
  std::string out;
  std::string err;
};

void expectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // The cases have no names, so the environment and arguments identify the one that failed.
    SCOPED_TRACE(testing::PrintToString(c.environment) + " " + testing::PrintToString(c.arguments));
    ProcessOutput result = runAs({.environment = c.environment}, kHelper, c.arguments);
    expectWellFormed(result);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
  }
}

// The root screen when no description fits: only labels, usage and hint remain.
const std::string kRootHelpWithoutRoom = "\n"
                                         "\n"
                                         "USAGE: helper <subcommand>\n"
                                         "\n"
                                         "OPTIONS:\n"
                                         "  -h, --help\n"
                                         "\n"
                                         "SUBCOMMANDS:\n"
                                         "  reload-launch-agent\n"
                                         "\n"
                                         "  See 'helper help <subcommand>' for detailed help.\n";

// Zero and negative widths are in range and leave no room for descriptions, down to the smallest
// 64-bit value. A value one above the largest, an empty one, a leading space or a stray byte
// leaves the screen as it is by default.
TEST(HostileEnvironment, ColumnsCountsOnlyAsAWholeDecimalWithinRange) {
  const std::vector<std::string> help = {"--help"};
  // `+5` counts as 5, which puts each word of the overview on its own line. `substr(2)` drops the
  // two line breaks that stand for the empty overview in the screen without room, so that the
  // wrapped one can take their place. In the last case the unreadable LINES must not disturb the
  // width of 40.
  expectCases({
      {{"COLUMNS=9223372036854775807"}, help, 0, kRootHelp, ""},
      {{"COLUMNS=9223372036854775808"}, help, 0, kRootHelp, ""}, // out of range: ignored
      {{"COLUMNS=-9223372036854775808"}, help, 0, kRootHelpWithoutRoom, ""},
      {{"COLUMNS=-0"}, help, 0, kRootHelpWithoutRoom, ""},
      {{"COLUMNS= 80"}, help, 0, kRootHelp, ""},
      {{"COLUMNS=\xff"}, help, 0, kRootHelp, ""},
      {{"COLUMNS="}, help, 0, kRootHelp, ""},
      {{"COLUMNS=+5"},
       help,
       0,
       "OVERVIEW:\nHelper\nCLI\nfor\nCorvallo\n\n" + kRootHelpWithoutRoom.substr(2),
       ""},
      {{"COLUMNS=40", "LINES=\xff\xfe"},
       help,
       0,
       "OVERVIEW: Helper CLI for Corvallo\n"
       "\n"
       "USAGE: helper <subcommand>\n"
       "\n"
       "OPTIONS:\n"
       "  -h, --help              Show help\n"
       "                          information.\n"
       "\n"
       "SUBCOMMANDS:\n"
       "  reload-launch-agent     Reload the\n"
       "                          launch agent\n"
       "\n"
       "  See 'helper help <subcommand>' for detailed help.\n",
       ""},
  });
}

TEST(HostileEnvironment, ShellWithoutAUsableNameFailsToAutodetect) {
  const std::string cannotDetect = "Error: Can't autodetect a supported shell.\n"
                                   "Please use --generate-completion-script=<shell> with one of:\n"
                                   "    zsh bash fish\n" +
                                   kRootUsage;
  const std::vector<std::string> request = {"--generate-completion-script"};
  // The shell's name is the last part of the path, and `/` and `//` have none. The name must match
  // as a whole: `zsh` followed by a stray byte is not zsh.
  expectCases({
      {{}, request, 64, "", cannotDetect},
      {{"SHELL="}, request, 64, "", cannotDetect},
      {{"SHELL=/"}, request, 64, "", cannotDetect},
      {{"SHELL=//"}, request, 64, "", cannotDetect},
      {{"SHELL=/bin/\xff"}, request, 64, "", cannotDetect},
      {{"SHELL=/bin/zsh\xff"}, request, 64, "", cannotDetect},
  });
}

TEST(HostileEnvironment, ShellNamesItsScriptWhateverItsPathLooksLike) {
  for (const std::string shell : {"zsh", "bash", "fish"}) {
    // The script for the shell named outright is the reference for the detected ones, so no script
    // text is kept here.
    ProcessOutput named = runAs({}, kHelper, {"--generate-completion-script", shell});
    // Ends the test at once, since comparing with the output of a failed request would prove
    // nothing.
    ASSERT_EQ(named.status, 0) << shell;
    // For zsh these are `zsh`, `/usr/local/bin/zsh/` and `//zsh`: a bare name, a trailing slash
    // and a doubled one, all to be read as zsh.
    for (const std::string& variable :
         {"SHELL=" + shell, "SHELL=/usr/local/bin/" + shell + "/", "SHELL=//" + shell}) {
      SCOPED_TRACE(variable);
      // The two CLI variables hold invalid bytes to show that they have no say in which script is
      // printed.
      ProcessOutput detected = runAs({.environment = {variable, "CLI_SHELL=\xff", "CLI_SHELL_VERSION=\xfe"}},
                                     kHelper, {"--generate-completion-script"});
      expectWellFormed(detected);
      EXPECT_EQ(detected.status, 0);
      EXPECT_EQ(detected.out, named.out);
      EXPECT_EQ(detected.err, "");
    }
  }
}

TEST(HostileEnvironment, CallBackTakesAnyRequestingShell) {
  // After the `--` come the option to complete, the word's index 0, the cursor's place 0 and a
  // command line of the single word `helper`.
  const std::vector<std::string> call = {
      "---completion", "reload-launch-agent", "--", "--service-identifier", "0", "0", "helper"};
  // No variables, invalid bytes, an empty name, and a known shell with a version of 4096 digits,
  // too long for any integer type.
  for (const std::vector<std::string>& environment : std::vector<std::vector<std::string>>{
           {},
           {"CLI_SHELL=\xff", "CLI_SHELL_VERSION=\xfe\xfe"},
           {"CLI_SHELL="},
           {"CLI_SHELL=zsh", "CLI_SHELL_VERSION=" + std::string(4096, '9')}}) {
    SCOPED_TRACE(testing::PrintToString(environment));
    ProcessOutput result = runAs({.environment = environment}, kHelper, call);
    expectWellFormed(result);
    // The option has no custom completion, so the call-back has nothing to answer.
    EXPECT_EQ(result.status, 64);
    // The same message for each environment shows that the refusal comes from the option and not
    // from the shell's name or version.
    EXPECT_EQ(result.err, kInvalidState);
  }
}

} // namespace
