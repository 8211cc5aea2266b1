// The custom-completion call-back: resolving commands and arguments, the shapes of a call, the
// shell that calls back, and every malformed call.
#include "cli/completion/callback.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cli/completion/shell.hpp"
#include "tests/support/fake_environment.hpp"

namespace cairn {
namespace {

// Joins with commas, so an empty last word stays visible: {"tool", "run", ""} gives "tool,run,".
// No words and one empty word both give an empty text.
std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i)
    text += (i > 0 ? "," : "") + words[i];
  return text;
}

// Completion functions that answer with what they were called with.
std::vector<std::string> echo(const std::vector<std::string>& words, int index, std::string_view prefix,
                              const RequestingShell&) {
  // Each element is one candidate, and the answer puts each on a line of its own, which lets a
  // test read all three inputs from a single text.
  return {"words=" + joined(words), "index=" + std::to_string(index), "prefix=" + std::string(prefix)};
}
// A function that answers as the shell that asks: zsh and bash each get their own candidates.
std::vector<std::string> byShell(const std::vector<std::string>&, int, std::string_view,
                                 const RequestingShell& caller) {
  // Keeps a version that is set but empty ("version=") apart from one that is not set ("no
  // version").
  std::string version = caller.version ? "version=" + *caller.version : "no version";
  if (caller.shell == Shell::Zsh) return {"zsh-only", version};
  if (caller.shell == Shell::Bash) return {"bash-only", version};
  // Reached by the remaining shells, such as fish, and by a caller without a known shell, whose
  // empty optional must not be dereferenced.
  return {caller.shell ? std::string(shellName(*caller.shell)) : "no shell", version};
}
// The older form of a completion function receives the words alone, without index, prefix or
// shell.
std::vector<std::string> echoAll(const std::vector<std::string>& words) {
  return {"all=" + joined(words)};
}
std::vector<std::string> nothing(const std::vector<std::string>&) {
  return {};
}

constexpr std::string_view kPlainValues[] = {"a", "b"};
constexpr NameRequest kJoinedNames[] = {NameRequest::customShort("j", true)};
// The table holds arguments that can answer and others that a call-back must reject: `plain` has a
// fixed list, `broken` a null function, and `bare` and `first` no custom completion. Positional
// arguments are numbered among themselves, so despite the options before them `first` is
// positional@0 and `second` is positional@1. Moving or adding a positional argument changes those
// identifiers in the tests.
constexpr ArgumentSpec kRunArguments[] = {
    {.key = "name", .completion = CompletionKind::customCompletion(echo)},
    {.key = "later", .completion = CompletionKind::customAsync(echo)},
    {.key = "asker", .completion = CompletionKind::customAsync(byShell)},
    {.key = "joined", .nameSpec = kJoinedNames, .completion = CompletionKind::customCompletion(echo)},
    {.key = "legacy", .completion = CompletionKind::customDeprecated(echoAll)},
    {.key = "nothing", .completion = CompletionKind::customDeprecated(nothing)},
    {.key = "plain", .completion = CompletionKind::list(kPlainValues)},
    {.key = "broken", .completion = CompletionKind::customCompletion(nullptr)},
    {.key = "bare", .kind = ArgumentKind::Flag},
    {.key = "first", .kind = ArgumentKind::Positional, .visibility = Visibility::Hidden},
    {.key = "second",
     .kind = ArgumentKind::Positional,
     .visibility = Visibility::Private,
     .completion = CompletionKind::customCompletion(echo)},
};
constexpr std::string_view kRunAliases[] = {"r"};
constexpr CommandSpec kRun = {.typeName = "Run", .aliases = kRunAliases, .arguments = kRunArguments};
constexpr const CommandSpec* kToolChildren[] = {&kRun};
// This argument belongs to the root alone: it is found when no command word stands before the
// `--`, and not when the call names `run`.
constexpr ArgumentSpec kToolArguments[] = {
    {.key = "top", .completion = CompletionKind::customCompletion(echo)}};
constexpr CommandSpec kTool = {.typeName = "Tool", .subcommands = kToolChildren, .arguments = kToolArguments};

// Sends call-backs to one command tree. Tests go through answerText when the text or the kind of
// failure is enough, and through answer when they inspect the error itself. GoogleTest creates a
// new fixture object for each test, so the tree is built anew each time.
class CompletionCallback : public testing::Test {
protected:
  // `variables` is the environment handed to the call-back, empty by default. Every outcome,
  // answered or failed, must carry the path of the root alone, even when the call names `run`.
  ParseOutcome answer(const std::vector<std::string>& args,
                      std::map<std::string, std::string> variables = {}) {
    ParseOutcome outcome =
        answerCompletionCallback(args, tree_, testing_support::fakeEnvironment(std::move(variables)));
    EXPECT_EQ(outcome.path, CommandPath{&tree_.root()});
    return outcome;
  }
  // The answer text, or "<invalidState>" / "<other>" for the failures.
  std::string answerText(const std::vector<std::string>& args,
                         std::map<std::string, std::string> variables = {}) {
    ParseOutcome outcome = answer(args, std::move(variables));
    // A successful answer also arrives in the outcome's `error`, as a response that carries the
    // text, so a filled error does not by itself mean failure.
    if (const auto* response = outcome.error.as<parse_error::CompletionScriptCustomResponse>())
      return response->text;
    return outcome.error.is<parse_error::InvalidState>() ? "<invalidState>" : "<other>";
  }

private:
  // std::get throws if build returns anything but a tree, so a mistake in the declarations above
  // stops every test of this fixture.
  CommandTree tree_ = std::get<CommandTree>(CommandTree::build(kTool));
};

struct CallCase {
  std::vector<std::string> args;
  std::string expected;
};

// The shape of a custom call is: command words, `--`, identifier, index, character count, then the
// words of the command line. In the first case index 3 is "abc", counted from 0, and a count of 2
// leaves the prefix "ab".
TEST_F(CompletionCallback, AnswersWithTheCandidatesOfTheNamedArgument) {
  // The index is passed on even when it lies past the words: index 4 with the words a and b is
  // accepted, and the prefix is cut from the last word, b. Leading zeros are accepted too, so 007
  // is 7. In the case with U+0301, the letter and its combining accent are three bytes but one
  // character, so a count of 1 keeps both. For `--legacy`, the 3 is an ordinary word, as is a
  // later `--`.
  const CallCase cases[] = {
      {{"---completion", "run", "--", "--name", "3", "2", "tool", "run", "--name", "abc"},
       "words=tool,run,--name,abc\nindex=3\nprefix=ab"},
      // An alias selects the command; an attached value does not change the option's name.
      {{"---completion", "r", "--", "--name=x", "1", "1", "tool", "r"}, "words=tool,r\nindex=1\nprefix=r"},
      {{"---completion", "run", "--", "--later", "2", "0", "tool", "run", ""},
       "words=tool,run,\nindex=2\nprefix="},
      {{"---completion", "run", "--", "-j", "2", "1", "tool", "run", "x"},
       "words=tool,run,x\nindex=2\nprefix=x"},
      // A key, and the second positional argument counting the hidden first one.
      {{"---completion", "run", "--", "name", "1", "0", "tool"}, "words=tool\nindex=1\nprefix="},
      {{"---completion", "run", "--", "positional@1", "4", "1", "a", "b"}, "words=a,b\nindex=4\nprefix=b"},
      // The prefix counts characters, not bytes, and stops at the end of the word.
      {{"---completion", "run", "--", "--name", "1", "1", "e\u0301t"},
       "words=e\u0301t\nindex=1\nprefix=e\u0301"},
      {{"---completion", "run", "--", "--name", "1", "9", "ab"}, "words=ab\nindex=1\nprefix=ab"},
      {{"---completion", "run", "--", "--name", "0", "0"}, "words=\nindex=0\nprefix="},
      {{"---completion", "run", "--", "--name", "007", "0"}, "words=\nindex=7\nprefix="},
      {{"---completion", "--", "--top", "1", "0", "tool", ""}, "words=tool,\nindex=1\nprefix="},
      // The older form gets every word after the identifier.
      {{"---completion", "run", "--", "--legacy", "3", "b c", "--"}, "all=3,b c,--"},
      {{"---completion", "run", "--", "--legacy"}, "all="},
      {{"---completion", "run", "--", "--nothing", "x"}, ""},
  };
  for (const CallCase& c : cases) {
    SCOPED_TRACE(joined(c.args));
    EXPECT_EQ(answerText(c.args), c.expected);
  }
}

// All of these must give the same error kind; answerText would return "<other>" for a different
// one, and the candidates' text if the call were answered.
TEST_F(CompletionCallback, ReportsEveryMalformedCallAsInvalidState) {
  // Command names are matched with their case, so "Run" is unknown, and "run run" fails because
  // run has no such child. Numbers take digits only, without sign, space or fraction, and
  // 99999999999 does not fit a 32-bit int. The last row asks for one character with no word to
  // take it from; the same call with a count of 0 is answered in the test above.
  const std::vector<std::string> cases[] = {
      {},
      {"---completion"},
      {"--completion", "run", "--", "--name", "0", "0"},
      // Command words: missing terminator, terminator last, unknown or misplaced names.
      {"---completion", "run"},
      {"---completion", "run", "--name", "0", "0"},
      {"---completion", "run", "--"},
      {"---completion", "nothing", "--", "x"},
      {"---completion", "run", "run", "--", "--name", "0", "0"},
      {"---completion", "Run", "--", "--name", "0", "0"},
      // Identifiers that name no argument, or one without a custom completion.
      {"---completion", "run", "--", "--missing", "0", "0"},
      {"---completion", "run", "--", "--top", "0", "0"},
      {"---completion", "run", "--", "--plain", "0", "0"},
      {"---completion", "run", "--", "--bare"},
      {"---completion", "run", "--", "--broken", "0", "0"},
      {"---completion", "run", "--", "--", "0", "0"},
      {"---completion", "run", "--", "positional@0", "0", "0"},
      {"---completion", "run", "--", "positional@2", "0", "0"},
      {"---completion", "run", "--", "positional@-1", "0", "0"},
      {"---completion", "run", "--", "positional@+1", "0", "0"},
      {"---completion", "run", "--", "positional@", "0", "0"},
      {"---completion", "run", "--", "positional@99999999999999999999999", "0", "0"},
      {"---completion", "help", "--", "positional@0", "0", "0"},
      // The index and count of a custom call.
      {"---completion", "run", "--", "--name"},
      {"---completion", "run", "--", "--name", "1"},
      {"---completion", "run", "--", "--name", "x", "0", "tool"},
      {"---completion", "run", "--", "--name", "-1", "0", "tool"},
      {"---completion", "run", "--", "--name", "+1", "0", "tool"},
      {"---completion", "run", "--", "--name", " 1", "0", "tool"},
      {"---completion", "run", "--", "--name", "", "0", "tool"},
      {"---completion", "run", "--", "--name", "99999999999", "0", "tool"},
      {"---completion", "run", "--", "--name", "1", "-1", "tool"},
      {"---completion", "run", "--", "--name", "1", "1.5", "tool"},
      {"---completion", "run", "--", "--later", "1", "x", "tool"},
      {"---completion", "run", "--", "--name", "0", "1"},
  };
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(joined(args));
    EXPECT_EQ(answerText(args), "<invalidState>");
  }
}

// These identifiers start like options but cannot be split into a name, so the error is
// InvalidOption with the identifier unchanged, not the InvalidState of an identifier that names
// nothing. answerText would show it only as "<other>", hence the direct look at the outcome.
TEST_F(CompletionCallback, EndsWithTheSplittingFailureOfARejectedIdentifier) {
  for (std::string identifier : {"---x", "-=x"}) {
    ParseOutcome outcome = answer({"---completion", "run", "--", identifier, "0", "0"});
    const auto* invalid = outcome.error.as<parse_error::InvalidOption>();
    // An ASSERT, because the next line dereferences the pointer; it ends the test at the first
    // identifier that fails.
    ASSERT_NE(invalid, nullptr) << identifier;
    EXPECT_EQ(invalid->text, identifier);
  }
}

// The call-back's environment, and the answer expected under it.
struct ShellCase {
  std::map<std::string, std::string> variables;
  std::string expected;
};

TEST_F(CompletionCallback, AnswersTheShellThatTheEnvironmentNames) {
  // The function and its words are the same in every row, so only the environment can change the
  // answer. For zsh a newline and a single space follow the candidates: the space is the line that
  // gets dropped.
  const ShellCase cases[] = {
      {{}, "all=a,b"},
      // zsh drops the last line of every answer, so it gets one more.
      {{{"CLI_SHELL", "zsh"}, {"CLI_SHELL_VERSION", "5.9"}}, "all=a,b\n "},
      {{{"CLI_SHELL", "bash"}, {"CLI_SHELL_VERSION", "5.2.15"}}, "all=a,b"},
      {{{"CLI_SHELL", "fish"}}, "all=a,b"},
      // An unknown name is no shell; the version alone names none.
      {{{"CLI_SHELL", "tcsh"}, {"CLI_SHELL_VERSION", "6"}}, "all=a,b"},
      {{{"CLI_SHELL", ""}}, "all=a,b"},
      {{{"CLI_SHELL_VERSION", "5.8"}}, "all=a,b"},
  };
  for (const ShellCase& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(answerText({"---completion", "run", "--", "--legacy", "a", "b"}, c.variables), c.expected);
  }
}

TEST_F(CompletionCallback, PassesTheShellThatAsksToTheFunction) {
  // Shell and version are passed on independently: tcsh gives no shell, yet its version 6.24 still
  // reaches the function. The zsh row shows that the extra line comes on top of the function's own
  // two candidates.
  const ShellCase cases[] = {
      {{{"CLI_SHELL", "zsh"}, {"CLI_SHELL_VERSION", "5.9"}}, "zsh-only\nversion=5.9\n "},
      {{{"CLI_SHELL", "bash"}, {"CLI_SHELL_VERSION", "5.2.15"}}, "bash-only\nversion=5.2.15"},
      {{{"CLI_SHELL", "fish"}, {"CLI_SHELL_VERSION", ""}}, "fish\nversion="},
      {{{"CLI_SHELL", "bash"}}, "bash-only\nno version"},
      {{{"CLI_SHELL", "tcsh"}, {"CLI_SHELL_VERSION", "6.24"}}, "no shell\nversion=6.24"},
      {{}, "no shell\nno version"},
  };
  for (const ShellCase& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(answerText({"---completion", "run", "--", "--asker", "1", "0", "tool"}, c.variables),
              c.expected);
  }
}

// The extra line is joined like one more candidate, so with no candidates the answer is the space
// alone, without a newline before it.
TEST_F(CompletionCallback, AnswersZshWithTheExtraLineEvenWithoutCandidates) {
  EXPECT_EQ(answerText({"---completion", "run", "--", "--nothing"}, {{"CLI_SHELL", "zsh"}}), " ");
  EXPECT_EQ(answerText({"---completion", "run", "--", "--legacy", "a"}, {{"CLI_SHELL", "zsh"}}), "all=a\n ");
}

} // namespace
} // namespace cairn
