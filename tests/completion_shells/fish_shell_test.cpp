// The fish scripts in fish: completion as Tab gives it in an interactive fish on a
// pseudo-terminal, the fixture program's values through the call-back, and the hostile tree's
// script loading without running its texts.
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

// One row of a completion table. An empty `candidates` is a real expectation: fish must offer
// nothing at all for that line. The order is free because `expectCompletions` sorts both sides
// before it compares them.
struct CompletionCase {
  std::string line; // typed; the cursor at its end
  Lines candidates; // in any order
};

// googletest builds a new fixture object for each test, so no test sees the scripts or work files
// that another one wrote into `directory_`.
class FishCompletion : public testing::Test {
protected:
  void SetUp() override {
    fish_ = completion_shells::findProgram("fish");
    ASSERT_TRUE(fish_.has_value()) << "fish is not installed; scripts/setup.sh installs it";
    // `completeOnTerminal` dereferences the result of `findProgram("zsh")` without looking, so zsh
    // has to be checked here. A fatal failure in `SetUp` keeps the test body from running.
    ASSERT_TRUE(completion_shells::findProgram("zsh").has_value())
        << "zsh, which drives fish on a terminal, is not installed; scripts/setup.sh installs it";
  }
  // Runs after the body even when an expectation in it failed. Comparing with an empty list, not
  // just a count, makes a failure print the names of the files that appeared.
  void TearDown() override { EXPECT_EQ(directory_.injectedFiles(), Lines{}); }

  // Hands all lines to a single run of the driver, then matches results to cases by position.
  // `completeOnTerminal` gives back exactly one list per line, so `results[i]` exists even when
  // the driver printed too few blocks.
  void expectCompletions(const std::string& script, const std::vector<CompletionCase>& cases) {
    Lines lines;
    for (const CompletionCase& c : cases)
      lines.push_back(c.line);
    std::vector<Lines> results = completion_shells::completeOnTerminal(directory_, "fish", script, lines);
    for (std::size_t i = 0; i < cases.size(); ++i) {
      // A copy, since `cases` is const and the list has to be sorted. Duplicates are kept on both
      // sides, so a candidate that fish offers twice fails the comparison.
      Lines expected = cases[i].candidates;
      std::sort(results[i].begin(), results[i].end());
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(results[i], expected) << "completing: " << cases[i].line;
    }
  }

  std::optional<std::string> fish_;
  ScratchDirectory directory_;
};

TEST_F(FishCompletion, CompletesTheHelper) {
  const std::string script = directory_.write(
      "scripts/helper.fish", completion_shells::generatedScript(completion_shells::kHelperBinary, "fish"));
  // The same option prefix gives different answers by position: `--` leaves only the long names, a
  // single `-` adds `-h`, and the place of an option's value gives nothing. fish goes on offering
  // `--service-identifier` after it was given, which the zsh test does not expect.
  expectCompletions(script, {
                                {"helper ", {"reload-launch-agent", "help"}},
                                {"helper re", {"reload-launch-agent"}},
                                {"helper -", {"-h", "--help"}},
                                {"helper --help ", {"reload-launch-agent", "help"}},
                                {"helper reload-launch-agent --", {"--help", "--service-identifier"}},
                                {"helper reload-launch-agent ", {}},
                                {"helper reload-launch-agent --service-identifier ", {}},
                                {"helper reload-launch-agent --service-identifier x -",
                                 {"-h", "--help", "--service-identifier"}},
                                {"helper help ", {}},
                            });
}

TEST_F(FishCompletion, CompletesTheFixtureThroughTheCallback) {
  // The script goes into `scripts`, beside `work` and not in it. Inside `work` that folder would
  // turn up as a second candidate for `--dir `.
  const std::string script = directory_.write(
      "scripts/fixture.fish", completion_shells::generatedScript(completion_shells::kFixtureBinary, "fish"));
  // Empty files are enough, as only names are completed. `notes.txt` fits the extension list of
  // `--file`, `image.png` must be left out, and `folder` serves both `--dir ` and the step down to
  // `inner.txt`.
  directory_.write("work/notes.txt", "");
  directory_.write("work/image.png", "");
  directory_.write("work/folder/inner.txt", "");
  const std::string badName = "bad'$(touch pwned-name)`touch pwned-name2`";
  // The same name as `badName`, quoted the way a user types it in fish. Within single quotes fish
  // treats only `\'` and `\\` as escapes, so the `$(` and the backticks stay plain text. Both
  // strings must follow the `commandName` of `kBadName` in the fixture program.
  const std::string typedBadName = "'bad\\'$(touch pwned-name)`touch pwned-name2`'";
  // The `-at` and `-of` numbers count the program name and the word at the cursor, even if that is
  // empty. `--flavor va` makes three words with `va` at index 2, hence `va-at2-of3`; `-v --flavor
  // ` makes four, the empty last one at index 3, hence `-at3-of4`. The `x` in later lines fills
  // the positional `item`, after which subcommands are offered.
  expectCompletions(
      script, {
                  {"completion_fixture_cli --flavor va", {"vanilla", "vanadium", "va-at2-of3"}},
                  {"completion_fixture_cli -v --flavor ", {"vanilla", "vanadium", "chocolate", "-at3-of4"}},
                  {"completion_fixture_cli --later later-t", {"later-two"}},
                  // The function sees the shell that calls back, and its version.
                  {"completion_fixture_cli --later later-f", {"later-from-fish-versioned"}},
                  {"completion_fixture_cli --legacy ", {"old-one", "old-words3"}},
                  {"completion_fixture_cli --shape ", {"circle", "square", "it's round"}},
                  {"completion_fixture_cli --cmd cmd-", {"cmd-one", "cmd-two"}},
                  {"completion_fixture_cli ap", {"apple", "apricot"}},
                  {"completion_fixture_cli x ", {"remote", "odd", badName, "help"}},
                  {"completion_fixture_cli x remote add ht", {"https-example"}},
                  {"completion_fixture_cli x odd --pick ",
                   {"safe", "x$(touch pwned-candidate)", "y`touch pwned-candidate2`", "it's", "two words"}},
                  {"completion_fixture_cli x " + typedBadName + " --pick s", {"safe"}},
                  {"completion_fixture_cli x odd --choice ",
                   {"plain", "$(touch pwned-value)", "`touch pwned-tick`", "a:b", "it's", "two words"}},
                  {"completion_fixture_cli x " + typedBadName + " --",
                   {"--pick", "--choice", "--we'ird$(touch pwned-option)", "--help"}},
                  {"completion_fixture_cli --dir ", {"folder/"}},
                  {"completion_fixture_cli --file ", {"folder/", "notes.txt"}},
                  {"completion_fixture_cli --file folder/", {"folder/inner.txt"}},
              });
}

TEST_F(FishCompletion, CompletesTheHostileTreeWithoutRunningItsTexts) {
  // The root gets a plain name so that the lines below can type it as a command; the texts beneath
  // it stay hostile.
  const cairn::CommandNode& tree = completion_shells::withRootName(script_fixtures::kHostile, "hostile");
  const std::string script =
      directory_.write("scripts/hostile.fish", cairn::completionScript(cairn::Shell::Fish, tree));
  // fish prints the second line of a description as a line of its own, and splits a name with a
  // newline in two, both in the candidates and in the tokens that its completion reads.
  expectCompletions(script, {
                                {"hostile ",
                                 {"le'af:$(touch pwned-leaf)", "`touch pwned-leafb`*",
                                  "next; touch pwned-leafc", "plain", "next; touch pwned-plainc", "help"}},
                                {"hostile pl", {"plain", "next; touch pwned-plainc"}},
                                {"hostile plain -", {"-h", "--help"}},
                            });
}

// The script of the tree whose every text, the root's name included, is hostile: fish parses and
// sources it without a word on standard error.
TEST(FishScriptFile, HostileTreeLoadsWithoutRunningItsTexts) {
  std::optional<std::string> fish = completion_shells::findProgram("fish");
  ASSERT_TRUE(fish.has_value()) << "fish is not installed; scripts/setup.sh installs it";
  ScratchDirectory directory;
  const std::string file = directory.write(
      "hostile.fish",
      cairn::completionScript(cairn::Shell::Fish, script_fixtures::describedTree(script_fixtures::kHostile)));
  // The first run only parses the file, the second executes it. The path travels as an argument,
  // read through `$argv[1]`, so it is never parsed as fish code, and `--no-config` keeps
  // configuration files from adding output of their own.
  for (const Lines& arguments :
       {Lines{"--no-config", "--no-execute", file}, Lines{"--no-config", "-c", "source $argv[1]", file}}) {
    testing_support::ProcessOutput output = completion_shells::runIn(directory, *fish, arguments);
    EXPECT_EQ(output.status, 0) << testing::PrintToString(arguments);
    EXPECT_EQ(output.err, "") << testing::PrintToString(arguments);
  }
  // This test has no fixture class and so no `TearDown`; it looks for created files itself, once
  // both runs are over.
  EXPECT_EQ(directory.injectedFiles(), Lines{});
}

} // namespace
