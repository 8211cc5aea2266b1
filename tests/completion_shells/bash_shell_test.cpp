// The bash scripts in bash: the helper's completions, the fixture program's values through the
// call-back, and the hostile tree's script, driven through COMP_WORDS, COMP_CWORD, COMP_LINE and
// COMP_POINT.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "cli/completion/completion_script.hpp"
#include "tests/cli/completion/script_fixtures.hpp"
#include "tests/completion_shells/shell_session.hpp"

namespace {

using completion_shells::ScratchDirectory;
using Lines = std::vector<std::string>;

// The order of `candidates` counts too, unless the cases are compared sorted.
struct CompletionCase {
  Lines words; // the last one is being completed, the cursor at its end
  Lines candidates;
};

// Each test gets a new scratch directory, writes a script into it and hands its cases to
// expectCompletions, which starts bash through complete() for each one.
class BashCompletion : public testing::Test {
protected:
  void SetUp() override {
    bash_ = completion_shells::findProgram("bash");
    // A fatal failure in SetUp keeps the test body from running, so complete() can dereference
    // `bash_` without a check.
    ASSERT_TRUE(bash_.has_value()) << "bash is not installed; scripts/setup.sh installs it";
  }
  // Many texts hold commands such as $(touch pwned-name), and one that ran would leave a file
  // behind. Looking after the body covers all the completions of the test at once.
  void TearDown() override { EXPECT_EQ(directory_.injectedFiles(), Lines{}); }

  // The candidates that the script at `script` gives for `words`, with extglob, history and posix
  // on or off in the calling shell.
  Lines complete(const std::string& script, const Lines& words, bool optionsOn = false) {
    // The words come last because their number varies; the driver script, the completion script
    // and the on/off setting have fixed places before them.
    Lines arguments = {completion_shells::driverPath("bash_complete.sh"), script, optionsOn ? "on" : "off"};
    arguments.insert(arguments.end(), words.begin(), words.end());
    testing_support::ProcessOutput output = completion_shells::runIn(directory_, *bash_, arguments);
    // A failed run is recorded with its error output, and the candidates are still returned, so
    // the comparison that follows reports them as well.
    EXPECT_EQ(output.status, 0) << output.err;
    return completion_shells::linesOf(output.out);
  }

  void expectCompletions(const std::string& script, const std::vector<CompletionCase>& cases,
                         bool sorted = false) {
    for (const CompletionCase& c : cases) {
      // Both settings of the shell options must give the same candidates, so every case runs
      // twice.
      for (bool optionsOn : {false, true}) {
        Lines candidates = complete(script, c.words, optionsOn);
        Lines expected = c.candidates;
        // Sorting both sides leaves the order out of the comparison but still finds missing, extra
        // or repeated candidates.
        if (sorted) {
          std::sort(candidates.begin(), candidates.end());
          std::sort(expected.begin(), expected.end());
        }
        EXPECT_EQ(candidates, expected) << "completing after: " << testing::PrintToString(c.words)
                                        << (optionsOn ? " with extglob, history and posix on" : "");
      }
    }
  }

  std::optional<std::string> bash_;
  ScratchDirectory directory_;
};

// "options changed" would be the first line of any case whose completion leaves extglob, history
// or posix other than it found them.
TEST_F(BashCompletion, CompletesTheHelper) {
  const std::string script = directory_.write(
      "scripts/helper.bash", completion_shells::generatedScript(completion_shells::kHelperBinary, "bash"));
  // An option that was given is not offered again: after "--service-identifier x" only the help
  // options are left. The check goes by spelling, so "-h" on the line leaves "--help" on offer.
  // Where an option waits for its value, as after "--service-identifier", nothing is offered, not
  // even other options.
  expectCompletions(
      script, {
                  {{"helper", ""}, {"-h", "--help", "reload-launch-agent", "help"}},
                  {{"helper", "re"}, {"reload-launch-agent"}},
                  {{"helper", "-"}, {"-h", "--help"}},
                  {{"helper", "--he"}, {"--help"}},
                  {{"helper", "reload-launch-agent", "--"}, {"--help", "--service-identifier"}},
                  {{"helper", "reload-launch-agent", "--service-identifier"}, {"--service-identifier"}},
                  {{"helper", "reload-launch-agent", "--service-identifier", ""}, {}},
                  {{"helper", "reload-launch-agent", "--service-identifier", "x", ""}, {"-h", "--help"}},
                  {{"helper", "reload-launch-agent", "-h", "-"}, {"--help", "--service-identifier"}},
                  {{"helper", "help", ""}, {}},
                  {{"helper", "help", "reload-launch-agent", ""}, {}},
              });
}

TEST_F(BashCompletion, CompletesTheFixtureThroughTheCallback) {
  const std::string script = directory_.write(
      "scripts/fixture.bash", completion_shells::generatedScript(completion_shells::kFixtureBinary, "bash"));
  // The name holds a quote, a command substitution and backticks. It is used below both as a typed
  // word and as an expected candidate, so it has to pass through the script unchanged in both
  // directions.
  const std::string badName = "bad'$(touch pwned-name)`touch pwned-name2`";
  // Some candidates report the position they were asked for: in "completion_fixture_cli --flavor
  // va" the completed word has index 2 of 3 words, hence "va-at2-of3". With "-v" added and an
  // empty last word it is "-at3-of4". "old-words3" likewise carries the count of three words.
  expectCompletions(
      script, {
                  {{"completion_fixture_cli", "--flavor", "va"}, {"vanilla", "vanadium", "va-at2-of3"}},
                  {{"completion_fixture_cli", "-v", "--flavor", ""},
                   {"vanilla", "vanadium", "chocolate", "-at3-of4"}},
                  {{"completion_fixture_cli", "--later", "later-t"}, {"later-two"}},
                  // The function sees the shell that calls back, and its version.
                  {{"completion_fixture_cli", "--later", "later-f"}, {"later-from-bash-versioned"}},
                  {{"completion_fixture_cli", "--legacy", ""}, {"old-one", "old-words3"}},
                  {{"completion_fixture_cli", "--shape", ""}, {"circle", "square", "it's round"}},
                  {{"completion_fixture_cli", "--cmd", "cmd-"}, {"cmd-one", "cmd-two"}},
                  {{"completion_fixture_cli", "ap"}, {"apple", "apricot"}},
                  {{"completion_fixture_cli", "x", "remote", "add", "ht"}, {"https-example"}},
                  {{"completion_fixture_cli", "x", "odd", "--pick", ""},
                   {"safe", "x$(touch pwned-candidate)", "y`touch pwned-candidate2`", "it's", "two words"}},
                  {{"completion_fixture_cli", "x", badName, "--pick", "s"}, {"safe"}},
                  {{"completion_fixture_cli", "x", "odd", "--choice", ""},
                   {"plain", "$(touch pwned-value)", "`touch pwned-tick`", "a:b", "it's", "two words"}},
                  {{"completion_fixture_cli", "x", badName, "--"},
                   {"--we'ird$(touch pwned-option)", "--help", "--pick", "--choice"}},
                  {{"completion_fixture_cli", "x", "b"}, {badName}},
              });
}

TEST_F(BashCompletion, CompletesFilesAndDirectories) {
  const std::string script = directory_.write(
      "scripts/fixture.bash", completion_shells::generatedScript(completion_shells::kFixtureBinary, "bash"));
  // The expected names have no "work/" in front, so completion has to run with that directory as
  // the current one.
  directory_.write("work/notes.txt", "");
  directory_.write("work/image.png", "");
  // No other line makes the folder; it exists because this file is written inside it.
  directory_.write("work/folder/inner.txt", "");
  // "--file" offers notes.txt but leaves out image.png, and it offers the folder so that the user
  // can go on into it. Once "folder/" is typed, the candidate keeps that part: "folder/inner.txt".
  // "--dir" offers the folder alone.
  expectCompletions(script,
                    {
                        {{"completion_fixture_cli", "--dir", ""}, {"folder"}},
                        {{"completion_fixture_cli", "--file", ""}, {"notes.txt", "folder"}},
                        {{"completion_fixture_cli", "--file", "folder/"}, {"folder/inner.txt"}},
                    },
                    /*sorted=*/true);
}

TEST_F(BashCompletion, LoadsTheHostileScriptWithoutRunningItsTexts) {
  const cairn::CommandNode& tree = script_fixtures::describedTree(script_fixtures::kHostile);
  // The script is made here directly from the tree, not taken from a program's binary as in the
  // tests above.
  const std::string script =
      directory_.write("scripts/hostile.bash", cairn::completionScript(cairn::Shell::Bash, tree));
  const std::string root = tree.name;
  // The full name, newline included, is what the cases pass as a typed word; only as a candidate
  // is it cut into lines.
  const std::string leaf = tree.children()[0]->name;
  // A candidate is one line: the newline of the leaf's name splits it in two.
  const std::string leafStart = "le'af:$(touch pwned-leaf)";
  // "*" and "{e,f}" must come back as written: bash would turn an unquoted "*" into file names and
  // unquoted braces into two words.
  const Lines values = {
      "plain", "two words", "it's", "$(touch pwned-value)", "a:b\\c", "`touch pwned-tick`", "line",
      "break", "*",         "{e,f}"};
  // With "le" typed, only the first half of the leaf's name fits, since the second half starts
  // with a backtick. "-'" is a complete option, so the empty word after it is its value and gets
  // the same list as the leaf's own argument. The prefix "t" leaves just "two words", because the
  // texts with "touch" start with other characters.
  expectCompletions(script,
                    {
                        {{root, ""}, {"-h", "--help", leafStart, "`touch pwned-leafb`*", "plain", "help"}},
                        {{root, "le"}, {leafStart}},
                        {{root, leaf, "-"},
                         {"--f'lag$(touch pwned-flag)", "-h", "--help", "-'", "--x$(touch pwned-long):[y]",
                          "-d\"q`touch pwned-dash`", "--input", "--run", "--ask", "--old"}},
                        {{root, leaf, "-'", ""}, values},
                        {{root, leaf, "--x$(touch pwned-long):[y]", "t"}, {"two words"}},
                        {{root, leaf, ""}, values},
                        {{root, leaf, "--input", ""}, {}},
                        {{root, leaf, "--run", ""}, {"ran:it", "x"}},
                    });
}

// The script of the tree whose every text, the root's name included, is hostile: bash parses and
// sources it without a word on standard error.
TEST(BashScriptFile, HostileTreeLoadsWithoutRunningItsTexts) {
  // Without the fixture class, this test has to find bash and look for injected files itself.
  std::optional<std::string> bash = completion_shells::findProgram("bash");
  ASSERT_TRUE(bash.has_value()) << "bash is not installed; scripts/setup.sh installs it";
  ScratchDirectory directory;
  const std::string file = directory.write(
      "hostile.bash",
      cairn::completionScript(cairn::Shell::Bash, script_fixtures::describedTree(script_fixtures::kHostile)));
  // "-n" makes bash parse the file without running it; the second run sources it. After "-c", the
  // word "bash" becomes $0 and the file $1, so the path reaches the command as an argument and is
  // never parsed as shell code.
  for (const Lines& arguments : {Lines{"-n", file}, Lines{"-c", "source \"$1\"", "bash", file}}) {
    testing_support::ProcessOutput output = completion_shells::runIn(directory, *bash, arguments);
    EXPECT_EQ(output.status, 0) << testing::PrintToString(arguments);
    // The status alone is not enough, because bash can print a complaint and still end with 0.
    EXPECT_EQ(output.err, "") << testing::PrintToString(arguments);
  }
  EXPECT_EQ(directory.injectedFiles(), Lines{});
}

} // namespace
