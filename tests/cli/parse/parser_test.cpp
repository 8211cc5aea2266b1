// Tests of the descent: subcommand selection, the built-in requests at their checkpoints, the
// final check and the order in which failures win, on a tree shaped like the helper's and on
// small trees for the general shapes.
#include "cli/parse/parser.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "parse_summary.hpp"
#include "tests/support/helper_shaped_tree.hpp"

namespace parse_fixture {

// A root whose only child is the root itself, and a pair of commands that are each other's child.
extern const cairn::CommandSpec kSelfParent;
// The array needs the address of a command that is defined after it, which the extern declaration
// makes possible. That declaration also gives the constexpr definition external linkage; a const
// variable at namespace scope would otherwise have internal linkage.
constexpr const cairn::CommandSpec* kSelfParentChildren[] = {&kSelfParent};
constexpr cairn::CommandSpec kSelfParent = {
    .typeName = "SelfParent", .moduleName = "M", .subcommands = kSelfParentChildren};

// The same forward declaration closes a longer loop: Grandparent lists Parent, and Parent lists
// Grandparent.
extern const cairn::CommandSpec kGrandparent;
constexpr const cairn::CommandSpec* kParentChildren[] = {&kGrandparent};
constexpr cairn::CommandSpec kParent = {
    .typeName = "Parent", .moduleName = "M", .subcommands = kParentChildren};
constexpr const cairn::CommandSpec* kGrandparentChildren[] = {&kParent};
constexpr cairn::CommandSpec kGrandparent = {
    .typeName = "Grandparent", .moduleName = "M", .subcommands = kGrandparentChildren};

} // namespace parse_fixture

namespace {

using cairn::ArgumentKind;
using cairn::ArgumentSpec;
using cairn::CommandSpec;
using cairn::NameRequest;
using cairn::ParsingStrategy;

// The helper's shape: a root with one child that takes one required option.
constexpr const CommandSpec& kHelperRoot = helper_shape::kHelper;
using helper_shape::kReload;

// Puts each argument in angle brackets, so the expected text shows exactly which words the
// callback received and where each one ends.
cairn::ParseOutcome customAnswer(std::span<const std::string_view> args) {
  std::string text;
  for (std::string_view arg : args)
    text.append("<").append(arg).append(">");
  // The path given here is not the one in force: parse reports the root's.
  return {cairn::ParseError::completionScriptCustomResponse(text),
          testing_support::pathAt({&kHelperRoot, &kReload})};
}

std::string parsed(const CommandSpec& root, const std::vector<std::string>& args,
                   const cairn::CompletionCallback& callback = customAnswer) {
  // Parsing and summarising in one expression keeps a temporary tree alive until the text is
  // built, which matters because the summary follows the result's path into the tree.
  return parse_test::summary(cairn::parse(args, parse_test::treeOf(root), callback));
}

struct ParseCase {
  std::vector<std::string> args;
  std::string result;
};

void expectCases(const CommandSpec& root, std::span<const ParseCase> cases) {
  for (const ParseCase& c : cases)
    EXPECT_EQ(parsed(root, c.args), c.result) << testing::PrintToString(c.args);
}

constexpr std::string_view kReloadName = "reload-launch-agent";
// Strings rather than views, because the tables need std::string arguments and build joined forms
// such as si + "=a" from them.
const std::string r(kReloadName);
const std::string si = "--service-identifier";

// The last use of the option wins, and an attached value is split at the first =, so "=a=b" gives
// 'a=b'. Nothing after the = means the next argument is the value. A lone dash and an empty
// argument are values, and an attached value may start with a dash. After -- the option is plain
// text, so the required value is missing.
TEST(ParseHelperShape, SelectsTheCommandAndTakesTheOption) {
  const ParseCase cases[] = {
      {{}, "helper"},
      {{r, si, "a"}, "helper reload-launch-agent serviceIdentifier='a'"},
      {{r, si + "=a"}, "helper reload-launch-agent serviceIdentifier='a'"},
      {{r, si + "=a=b"}, "helper reload-launch-agent serviceIdentifier='a=b'"},
      {{r, si, "a", si, "b"}, "helper reload-launch-agent serviceIdentifier='b'"},
      {{r, si + "=", "x"}, "helper reload-launch-agent serviceIdentifier='x'"},
      {{r, si, "-"}, "helper reload-launch-agent serviceIdentifier='-'"},
      {{r, si, ""}, "helper reload-launch-agent serviceIdentifier=''"},
      {{r, si + "=-x"}, "helper reload-launch-agent serviceIdentifier='-x'"},
      {{r, si, "x", "--"}, "helper reload-launch-agent serviceIdentifier='x'"},
      {{r, "--", si + "=x"}, "noValue serviceIdentifier @ helper reload-launch-agent"},
  };
  expectCases(kHelperRoot, cases);
}

// A value that looks like an option is not taken, so "--help" after the option leaves it without a
// value. That failure wins even when -h comes first, as in the case with index #2. A required
// argument that was not given at all is reported ahead of an unknown option.
TEST(ParseHelperShape, ReportsMissingValuesBeforeHelp) {
  const ParseCase cases[] = {
      {{r, si, "-x"}, "missingValueForOption --service-identifier#1 @ helper reload-launch-agent"},
      {{r, si, "--help"}, "missingValueForOption --service-identifier#1 @ helper reload-launch-agent"},
      {{r, si, "--", "x"}, "missingValueForOption --service-identifier#1 @ helper reload-launch-agent"},
      {{r, si + "="}, "missingValueForOption --service-identifier#1 @ helper reload-launch-agent"},
      {{r, "-h", si}, "missingValueForOption --service-identifier#2 @ helper reload-launch-agent"},
      {{r}, "noValue serviceIdentifier @ helper reload-launch-agent"},
      // The group matches no name and holds no letter h.
      {{r, "-service-identifier", "x"}, "noValue serviceIdentifier @ helper reload-launch-agent"},
      {{r, "--bogus"}, "noValue serviceIdentifier @ helper reload-launch-agent"},
      {{r, "--", "--help"}, "noValue serviceIdentifier @ helper reload-launch-agent"},
  };
  expectCases(kHelperRoot, cases);
}

// Help wins over a missing required value and over unknown options. Plain help beats the hidden
// form and the dump request, whichever comes first. An h anywhere in a group counts, so -xh and
// -help both ask for help. A help name before the subcommand answers for the root: "--help
// reload-launch-agent" gives the root's help.
TEST(ParseHelperShape, FindsHelpNamesForThePathInForce) {
  const ParseCase cases[] = {
      {{"-h"}, "help: helper"},
      {{"--help"}, "help: helper"},
      {{"--help=yes"}, "help: helper"},
      {{"--help-hidden"}, "hidden help: helper"},
      {{"--help-hidden", "--help"}, "help: helper"},
      {{"--help", r}, "help: helper"},
      {{"foo", "--help"}, "help: helper"},
      {{r, "--help"}, "help: helper reload-launch-agent"},
      {{r, "-h"}, "help: helper reload-launch-agent"},
      {{r, "-help"}, "help: helper reload-launch-agent"},
      {{r, "-xh"}, "help: helper reload-launch-agent"},
      {{r, "-hx"}, "help: helper reload-launch-agent"},
      {{r, "--help-hidden"}, "hidden help: helper reload-launch-agent"},
      {{r, si, "x", "--help"}, "help: helper reload-launch-agent"},
      {{r, "--bogus", "-h"}, "help: helper reload-launch-agent"},
      {{r, "--experimental-dump-help", "--help"}, "help: helper reload-launch-agent"},
      {{r, "--experimental-dump-help"}, "dumpHelpRequested @ helper reload-launch-agent"},
      {{"--experimental-dump-help", r}, "dumpHelpRequested @ helper"},
      {{r, si, "x", "--experimental-dump-help=1"}, "dumpHelpRequested @ helper reload-launch-agent"},
  };
  expectCases(kHelperRoot, cases);
}

// An unknown option is reported ahead of extra values even when it comes later: with 'a' at 3 and
// --bogus at 4, the error names #4. Of several unknown options the first is named, while extra
// values are listed together. After -- a subcommand name no longer selects, and a lone -- leaves
// nothing over.
TEST(ParseHelperShape, ReportsLeftoversUnknownOptionsFirst) {
  const ParseCase cases[] = {
      {{"foo"}, "unexpectedExtraValues 'foo'#0 @ helper"},
      {{"--service-identifier", "x", r}, "unknownOption --service-identifier#0 @ helper"},
      {{"--version"}, "unknownOption --version#0 @ helper"},
      {{r, si, "x", "--bogus", "--other"}, "unknownOption --bogus#3 @ helper reload-launch-agent"},
      {{r, si, "x", "a", "--bogus"}, "unknownOption --bogus#4 @ helper reload-launch-agent"},
      {{r, si, "x", "a", "b"}, "unexpectedExtraValues 'a'#3 'b'#4 @ helper reload-launch-agent"},
      {{r, si, "x", "--", "--help"}, "unexpectedExtraValues '--help'#4 @ helper reload-launch-agent"},
      {{r, si, "x", "help"}, "unexpectedExtraValues 'help'#3 @ helper reload-launch-agent"},
      {{"--", r}, "unexpectedExtraValues 'reload-launch-agent'#1 @ helper"},
      {{"--"}, "helper"},
  };
  expectCases(kHelperRoot, cases);
}

// The order is: the custom completion call, then malformed arguments such as ---x, then the script
// request, then the descent with its help and missing values. The shell is passed on as written,
// so "Bash" keeps its capital, and a following option is not taken as the shell. After -- the
// request is plain text.
TEST(ParseHelperShape, RequestsBeforeTheDescentWinInOrder) {
  const ParseCase cases[] = {
      {{"---completion", r, "--", si},
       "completionScriptCustomResponse <---completion><reload-launch-agent><--><--service-identifier> @ "
       "helper"},
      {{"---completion"}, "completionScriptCustomResponse <---completion> @ helper"},
      {{"---x"}, "invalidOption ---x @ helper"},
      {{"---"}, "invalidOption --- @ helper"},
      {{"-=x"}, "invalidOption -=x @ helper"},
      {{"--help", "---x"}, "invalidOption ---x @ helper"},
      {{"--generate-completion-script", "---x"}, "invalidOption ---x @ helper"},
      {{"--generate-completion-script", "bash"}, "completionScriptRequested bash @ helper"},
      {{"--generate-completion-script=bash"}, "completionScriptRequested bash @ helper"},
      {{"--generate-completion-script"}, "completionScriptRequested (none) @ helper"},
      {{"--generate-completion-script", "--help"}, "completionScriptRequested (none) @ helper"},
      {{r, "--generate-completion-script", "zsh"}, "completionScriptRequested zsh @ helper"},
      {{r, si, "--generate-completion-script", "zsh"}, "completionScriptRequested zsh @ helper"},
      {{"--help", "--generate-completion-script=Bash"}, "completionScriptRequested Bash @ helper"},
      {{"--", "--generate-completion-script", "bash"},
       "unexpectedExtraValues '--generate-completion-script'#1 'bash'#2 @ helper"},
      // "---completion" counts only as the first argument.
      {{r, "---completion"}, "invalidOption ---completion @ helper"},
  };
  expectCases(kHelperRoot, cases);
  // Without a callback there is nobody to answer the completion call, and parse reports this as an
  // invalid state.
  EXPECT_EQ(parsed(kHelperRoot, {"---completion", "x"}, nullptr), "invalidState @ helper");
}

// The words after help are followed down the tree until one names no child; the rest is ignored.
// "help unknown-word reload-launch-agent" therefore stays at the root. Help names after help give
// the root's help, but options are matched more strictly than elsewhere: --help=x and -xh fail
// here, while --help=yes at the root and -xh below the child are accepted.
TEST(ParseHelperShape, HelpCommandNamesTheHelpOfItsWords) {
  const ParseCase cases[] = {
      {{"help"}, "help: helper"},
      {{"help", r}, "help: helper reload-launch-agent"},
      {{"help", r, "extra", "words"}, "help: helper reload-launch-agent"},
      {{"help", "unknown-word", r}, "help: helper"},
      {{"help", "help"}, "help: helper help"},
      {{"help", "-h"}, "help: helper"},
      {{"help", "--help"}, "help: helper"},
      {{"help", "-help"}, "help: helper"},
      {{"help", "--", "--help"}, "help: helper"},
      {{"help", "--help-hidden"}, "unknownOption --help-hidden#1 @ helper help"},
      {{"help", "-xh"}, "unknownOption -x#1.0 @ helper help"},
      {{"help", "--help=x"}, "unexpectedValueForOption --help='x'#1 @ helper help"},
      {{"help", "--experimental-dump-help"}, "dumpHelpRequested @ helper help"},
  };
  expectCases(kHelperRoot, cases);
}

// General shapes: aliases, groups, a default subcommand, declared help names, a version,
// hidden and private arguments, positional arguments and a validation step.
constexpr std::string_view kListAliases[] = {"ls", "l"};
// Visibility does not affect matching: the hidden option and the private flag can be given and
// show up in the values like the others.
constexpr ArgumentSpec kListArguments[] = {
    {.key = "all", .kind = ArgumentKind::Flag},
    {.key = "secret",
     .kind = ArgumentKind::Option,
     .visibility = cairn::Visibility::Hidden,
     .isOptional = true},
    {.key = "internal", .kind = ArgumentKind::Flag, .visibility = cairn::Visibility::Private},
};
constexpr CommandSpec kList = {.typeName = "List", .aliases = kListAliases, .arguments = kListArguments};

// An explicitly empty list switches help names off, so --assist is unknown below quiet. A command
// that sets nothing, such as list, takes them over from the tool.
constexpr CommandSpec kQuiet = {.typeName = "Quiet", .helpNames = std::span<const NameRequest>{}};

constexpr ArgumentSpec kCopyArguments[] = {
    {.key = "source", .kind = ArgumentKind::Positional},
    {.key = "targets", .kind = ArgumentKind::Positional, .isOptional = true, .isRepeating = true},
};
// The source can be read without a check because it is required: a missing one is reported before
// validation runs. Just the first target is compared, so "a a" is rejected and "a b a" passes.
std::optional<std::string> rejectSameSourceAndTarget(const cairn::ValueTable& values) {
  const auto* targets = values.list("targets");
  if (targets && !targets->empty() && targets->front() == *values.text("source")) return "same file";
  return std::nullopt;
}
constexpr CommandSpec kCopy = {
    .typeName = "Copy", .arguments = kCopyArguments, .validate = rejectSameSourceAndTarget};

constexpr ArgumentSpec kRunArguments[] = {{.key = "fast", .kind = ArgumentKind::Flag}};
constexpr CommandSpec kRun = {.typeName = "Run", .arguments = kRunArguments};

constexpr const CommandSpec* kToolChildren[] = {&kList, &kQuiet};
constexpr const CommandSpec* kFileGroup[] = {&kCopy};
constexpr const CommandSpec* kRunGroup[] = {&kRun};
// Grouped commands are selected by name exactly like the plain children; the group titles are not
// part of the path.
constexpr cairn::SubcommandGroup kToolGroups[] = {{"Files", kFileGroup}, {"Tasks", kRunGroup}};
// These replace -h and --help for the whole tool. The long name also yields --assist-hidden for
// the hidden help.
constexpr NameRequest kToolHelpNames[] = {NameRequest::customShort("?"), NameRequest::customLong("assist")};
constexpr NameRequest kShortOnly[] = {NameRequest::shortName()};
// A flag of the root itself. It may stand before a subcommand name without stopping the descent,
// but the summary prints the selected command's values, so verbose does not appear there.
constexpr ArgumentSpec kToolShortFlag[] = {
    {.key = "verbose", .kind = ArgumentKind::Flag, .nameSpec = kShortOnly}};
constexpr CommandSpec kTool = {.typeName = "Tool",
                               .version = "1.2",
                               .subcommands = kToolChildren,
                               .groupedSubcommands = kToolGroups,
                               .defaultSubcommand = &kRun,
                               .helpNames = kToolHelpNames,
                               .arguments = kToolShortFlag};

// An alias selects the command, yet the path shows its real name. In -vz the root takes the v, and
// the z that is left is reported in the default subcommand with its letter index 0.1. Help still
// wins when validation would reject the values.
TEST(ParseGeneralShapes, SelectsChildrenByNameAliasAndGroup) {
  const ParseCase cases[] = {
      {{"list"}, "tool list all=false(default) internal=false(default)"},
      {{"ls", "--all"}, "tool list all=true internal=false(default)"},
      {{"l", "--secret", "s", "--internal"}, "tool list all=false(default) internal=true secret='s'"},
      {{"copy", "a", "b", "c"}, "tool copy targets=['b','c'] source='a'"},
      {{"copy", "a"}, "tool copy targets=[](default) source='a'"},
      {{"copy"}, "noValue source @ tool copy"},
      {{"copy", "a", "a"}, "validationRejected same file @ tool copy"},
      {{"copy", "a", "a", "-?"}, "help: tool copy"},
      {{"-v", "list"}, "tool list all=false(default) internal=false(default)"},
      {{"-vz"}, "unknownOption -z#0.1 @ tool run"},
      {{"help", "ls"}, "help: tool list"},
      {{"help", "copy"}, "help: tool copy"},
      {{"list", "ls"}, "unexpectedExtraValues 'ls'#1 @ tool list"},
  };
  expectCases(kTool, cases);
}

// With no subcommand named, the descent goes on into run, which then gets --fast. That holds for
// an empty command line too.
TEST(ParseGeneralShapes, DescendsIntoTheDefaultSubcommand) {
  const ParseCase cases[] = {
      {{}, "tool run fast=false(default)"},
      {{"--fast"}, "tool run fast=true"},
      {{"-v", "--fast"}, "tool run fast=true"},
      // A lone help name asks for the help of the command that names no subcommand.
      {{"-?"}, "help: tool"},
      {{"--fast", "-?"}, "help: tool run"},
      {{"run", "-?"}, "help: tool run"},
  };
  expectCases(kTool, cases);
}

// Since -h is not a help name here, "-h run" descends and fails as an unknown option. The root's
// version also answers below its children, but help wins over it when both are given. As with -h
// elsewhere, a ? inside a group such as -v? is found.
TEST(ParseGeneralShapes, UsesDeclaredHelpNamesAndVersion) {
  const ParseCase cases[] = {
      {{"--assist"}, "help: tool"},
      {{"--assist-hidden"}, "hidden help: tool"},
      {{"-h", "run"}, "unknownOption -h#0 @ tool run"},
      {{"list", "--assist"}, "help: tool list"},
      {{"list", "-v?"}, "help: tool list"},
      {{"quiet", "--assist"}, "unknownOption --assist#1 @ tool quiet"},
      {{"--version"}, "versionRequested @ tool"},
      {{"list", "--version"}, "versionRequested @ tool list"},
      {{"list", "--version", "--assist"}, "help: tool list"},
  };
  expectCases(kTool, cases);
}

constexpr ArgumentSpec kNeedsNameArguments[] = {{.key = "name", .kind = ArgumentKind::Option}};
constexpr CommandSpec kNeedsName = {.typeName = "Needs", .arguments = kNeedsNameArguments};
// The parent tool's name is put in front of the path, so errors read "parent nested".
constexpr CommandSpec kNested = {.typeName = "Nested", .parentToolName = "parent"};
constexpr const CommandSpec* kStrayChildren[] = {&kRun};
// The default, kList, is not among the children, which is what leads to the invalid state in the
// test below.
constexpr CommandSpec kStrayDefault = {
    .typeName = "Stray", .subcommands = kStrayChildren, .defaultSubcommand = &kList};

// A missing required value on an empty command line is wrapped as noArguments. Once there is an
// argument, the failure is reported by itself.
TEST(ParseGeneralShapes, CoversEmptyVectorsNestedToolsAndBrokenDefaults) {
  EXPECT_EQ(parsed(kNeedsName, {}), "noArguments(noValue name) @ needs");
  EXPECT_EQ(parsed(kNeedsName, {"--name"}), "missingValueForOption --name#0 @ needs");
  // Below a parent tool the completion-script request is not recognised.
  EXPECT_EQ(parsed(kNested, {"--generate-completion-script", "bash"}),
            "unknownOption --generate-completion-script#0 @ parent nested");
  EXPECT_EQ(parsed(kStrayDefault, {}), "invalidState @ stray");
}

// Equal to the command name made from the type name "Mirror", which is the defect that the build
// has to report.
constexpr std::string_view kSameAlias[] = {"mirror"};
constexpr CommandSpec kMirror = {.typeName = "Mirror", .moduleName = "M", .aliases = kSameAlias};
constexpr const CommandSpec* kMirrorChildren[] = {&kMirror};
constexpr CommandSpec kMirrorRoot = {.typeName = "Root", .subcommands = kMirrorChildren};
// Two defects: the first child's child, and the second child. The shallower one is reported, as a
// walk level by level meets it first.
constexpr std::string_view kDeepAlias[] = {"deep"};
constexpr CommandSpec kDeep = {.typeName = "Deep", .moduleName = "M", .aliases = kDeepAlias};
constexpr const CommandSpec* kAboveDeepChildren[] = {&kDeep};
constexpr CommandSpec kAboveDeep = {
    .typeName = "AboveDeep", .moduleName = "M", .subcommands = kAboveDeepChildren};
constexpr const CommandSpec* kTwoDefectsChildren[] = {&kAboveDeep, &kMirror};
constexpr CommandSpec kTwoDefectsRoot = {.typeName = "Root", .subcommands = kTwoDefectsChildren};

TEST(CommandTreeBuild, ReportsDefinitionErrors) {
  struct BuildCase {
    const CommandSpec* root;
    std::string message;
  };
  // A command reached through its own descendants gets the same message as a direct
  // self-reference, naming the command that comes round again.
  const BuildCase cases[] = {
      {&parse_fixture::kSelfParent, "The command \"M.SelfParent\" can't have itself as its own subcommand."},
      {&parse_fixture::kGrandparent,
       "The command \"M.Grandparent\" can't have itself as its own subcommand."},
      {&kMirrorRoot,
       "The command \"M.Mirror\" can't have an alias with the same name as the command itself."},
      {&kTwoDefectsRoot,
       "The command \"M.Mirror\" can't have an alias with the same name as the command itself."},
  };
  for (const BuildCase& c : cases) {
    auto built = cairn::CommandTree::build(*c.root);
    // std::get would throw if the tree had been built after all, so this check stops the test
    // first and names the message that was expected.
    ASSERT_TRUE(std::holds_alternative<cairn::DefinitionError>(built)) << c.message;
    EXPECT_EQ(std::get<cairn::DefinitionError>(built).message, c.message);
  }
}

} // namespace
