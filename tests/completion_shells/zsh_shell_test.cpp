// The zsh files in zsh: real completion through compinit on a pseudo-terminal, with the file
// autoloaded from fpath and with it sourced; the fixture program's values through the call-back;
// the hostile tree's file loads and never runs its texts.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cli/completion/completion_script.hpp"
#include "tests/cli/completion/script_fixtures.hpp"
#include "tests/completion_shells/shell_session.hpp"

namespace {

using completion_shells::ScratchDirectory;
using Lines = std::vector<std::string>;

// Unlike in the fish test, the order counts: the lists are compared as they stand. They are
// written in byte order, so `$` comes before a backtick, and `-at3-of4` before `chocolate`.
struct CompletionCase {
  std::string line; // typed; the cursor at its end
  Lines candidates; // sorted
};

// Each test runs once with the file autoloaded from fpath and once with it sourced.
class ZshCompletion : public testing::TestWithParam<std::string> {
protected:
  // `completeOnTerminal` needs zsh to be present and doesn't check for it, so a missing zsh has to
  // stop the test here, before its body runs.
  void SetUp() override {
    zsh_ = completion_shells::findProgram("zsh");
    ASSERT_TRUE(zsh_.has_value()) << "zsh is not installed; scripts/setup.sh installs it";
  }
  // Covers every test of this class in both modes: whatever was completed, no `pwned` file may be
  // left anywhere in the scratch directory.
  void TearDown() override { EXPECT_EQ(directory_.injectedFiles(), Lines{}); }

  // Installs `file` as the completion file of the function `functionName` the way the test's mode
  // wants it, and gives what the driver needs.
  std::string install(const std::string& functionName, const std::string& file) {
    // zsh autoloads a function from a file of the same name in a folder on fpath, so here the file
    // is named exactly `functionName` and the folder is returned. The folder is made for this one
    // function and holds nothing else. When sourcing, the name of the file doesn't matter to zsh,
    // and the path of the file itself is returned.
    if (GetParam() == "zsh-fpath") {
      directory_.write("functions-" + functionName + "/" + functionName, file);
      return directory_.path() + "/functions-" + functionName;
    }
    return directory_.write("scripts/" + functionName + ".zsh", file);
  }

  void expectCompletions(const std::string& script, const std::vector<CompletionCase>& cases) {
    Lines lines;
    for (const CompletionCase& c : cases)
      lines.push_back(c.line);
    // The parameter is also the driver's mode. `script` must therefore come from `install` in the
    // same test, which chose between folder and file by the same value.
    std::vector<Lines> results = completion_shells::completeOnTerminal(directory_, GetParam(), script, lines);
    for (std::size_t i = 0; i < cases.size(); ++i)
      EXPECT_EQ(results[i], cases[i].candidates) << "completing: " << cases[i].line;
  }

  std::optional<std::string> zsh_;
  ScratchDirectory directory_;
};

TEST_P(ZshCompletion, CompletesTheHelper) {
  // The function name is the command's name with an underscore in front, the usual zsh form, and
  // in fpath mode it becomes the file name as well.
  const std::string script =
      install("_helper", completion_shells::generatedScript(completion_shells::kHelperBinary, "zsh"));
  // Once `--service-identifier x` is on the line, zsh no longer offers that option, so only the
  // two help names remain. Right after the option, where its value belongs, nothing is offered.
  expectCompletions(script, {
                                {"helper ", {"help", "reload-launch-agent"}},
                                {"helper re", {"reload-launch-agent"}},
                                {"helper -", {"--help", "-h"}},
                                {"helper reload-launch-agent --", {"--help", "--service-identifier"}},
                                {"helper reload-launch-agent --service-identifier ", {}},
                                {"helper reload-launch-agent --service-identifier x -", {"--help", "-h"}},
                                {"helper help ", {}},
                            });
}

TEST_P(ZshCompletion, CompletesTheFixtureThroughTheCallback) {
  const std::string script =
      install("_completion_fixture_cli",
              completion_shells::generatedScript(completion_shells::kFixtureBinary, "zsh"));
  // These go into `work`, the folder the shell runs in, while `install` writes outside it;
  // otherwise its folders would show up among the candidates of `--dir `.
  directory_.write("work/notes.txt", "");
  directory_.write("work/image.png", "");
  directory_.write("work/folder/inner.txt", "");
  // The raw name, since the driver's candidates are compared without shell quoting. It must stay
  // equal to the `commandName` of `kBadName` in the fixture program.
  const std::string badName = "bad'$(touch pwned-name)`touch pwned-name2`";
  // The call-back numbers match those in fish: `--flavor va` is three words with the cursor's word
  // at index 2. Paths differ, though: zsh gives `folder` without a slash, and after `folder/` only
  // `inner.txt`, where fish repeats the folder in front.
  expectCompletions(
      script, {
                  {"completion_fixture_cli --flavor va", {"va-at2-of3", "vanadium", "vanilla"}},
                  {"completion_fixture_cli -v --flavor ", {"-at3-of4", "chocolate", "vanadium", "vanilla"}},
                  {"completion_fixture_cli --later later-t", {"later-two"}},
                  // The function sees the shell that calls back, and its version.
                  {"completion_fixture_cli --later later-f", {"later-from-zsh-versioned"}},
                  {"completion_fixture_cli --legacy ", {"old-one", "old-words3"}},
                  {"completion_fixture_cli --shape ", {"circle", "it's round", "square"}},
                  {"completion_fixture_cli --cmd cmd-", {"cmd-one", "cmd-two"}},
                  {"completion_fixture_cli ap", {"apple", "apricot"}},
                  {"completion_fixture_cli x ", {badName, "help", "odd", "remote"}},
                  {"completion_fixture_cli x remote add ht", {"https-example"}},
                  {"completion_fixture_cli x odd --pick ",
                   {"it's", "safe", "two words", "x$(touch pwned-candidate)", "y`touch pwned-candidate2`"}},
                  {"completion_fixture_cli x odd --choice ",
                   {"$(touch pwned-value)", "`touch pwned-tick`", "a:b", "it's", "plain", "two words"}},
                  {"completion_fixture_cli x odd --",
                   {"--choice", "--help", "--pick", "--we'ird$(touch pwned-option)"}},
                  {"completion_fixture_cli --dir ", {"folder"}},
                  {"completion_fixture_cli --file ", {"folder", "notes.txt"}},
                  {"completion_fixture_cli --file folder/", {"inner.txt"}},
              });
}

TEST_P(ZshCompletion, CompletesTheHostileTreeWithoutRunningItsTexts) {
  // `kHostile` is given a root name that can be typed, and the function is installed as `_hostile`
  // to go with it.
  const cairn::CommandNode& tree = completion_shells::withRootName(script_fixtures::kHostile, "hostile");
  const std::string script = install("_hostile", cairn::completionScript(cairn::Shell::Zsh, tree));
  expectCompletions(script, {
                                {"hostile pl", {"plain"}},
                                {"hostile plain -", {"--help", "-h"}},
                                {"hostile -", {"--help", "-h"}},
                            });
}

// Both strings are used as they are by `install` and by the driver. `install` treats any value
// other than `zsh-fpath` as sourcing, so a new mode needs a branch there too.
INSTANTIATE_TEST_SUITE_P(AutoloadedAndSourced, ZshCompletion, testing::Values("zsh-fpath", "zsh-source"),
                         [](const testing::TestParamInfo<std::string>& info) {
                           // googletest allows only letters, digits and underscores in these
                           // names, so the hyphenated mode strings can't serve as they are.
                           return info.param == "zsh-fpath" ? std::string("Autoloaded")
                                                            : std::string("Sourced");
                         });

// The file of the tree whose every text, the root's name included, is hostile: zsh parses it,
// sources it after compinit, and autoloads it, without a word on standard error.
TEST(ZshScriptFile, HostileTreeLoadsWithoutRunningItsTexts) {
  std::optional<std::string> zsh = completion_shells::findProgram("zsh");
  ASSERT_TRUE(zsh.has_value()) << "zsh is not installed; scripts/setup.sh installs it";
  ScratchDirectory directory;
  const cairn::CommandNode& tree = script_fixtures::describedTree(script_fixtures::kHostile);
  // The same text is written twice: under a free name to be parsed and sourced, and as
  // `functions/_hostile` because autoloading finds a function by its file name.
  const std::string file = directory.write("hostile.zsh", cairn::completionScript(cairn::Shell::Zsh, tree));
  directory.write("functions/_hostile", cairn::completionScript(cairn::Shell::Zsh, tree));

  // `-n` parses without executing, and `-f` skips the personal start-up files. `compinit` comes
  // before `source` because it defines `compdef` and the rest of the completion system; `-u` stops
  // it asking about folder permissions and `-D` stops it writing a dump file. `autoload +X` loads
  // the function at once without calling it. The `zsh` after each `-c` text is `$0`, which makes
  // the path `$1`.
  for (const Lines& arguments :
       {Lines{"-n", file},
        Lines{"-f", "-c", "autoload -Uz compinit && compinit -u -D && source \"$1\"", "zsh", file},
        Lines{"-f", "-c", "fpath=(\"$1\" $fpath) && autoload -Uz _hostile && autoload +X _hostile", "zsh",
              directory.path() + "/functions"}}) {
    testing_support::ProcessOutput output = completion_shells::runIn(directory, *zsh, arguments);
    EXPECT_EQ(output.status, 0) << testing::PrintToString(arguments);
    EXPECT_EQ(output.err, "") << testing::PrintToString(arguments);
  }
  // Checked after all three runs, so a file created by any one of them fails the test.
  EXPECT_EQ(directory.injectedFiles(), Lines{});
}

} // namespace
