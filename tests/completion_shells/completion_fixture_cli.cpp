// completion_fixture_cli: a program whose arguments complete through the call-back (every custom
// kind), beside lists, files, directories and a shell command, with hostile texts and a hostile
// command name; wired like the helper's entry.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/completion/shell.hpp"
#include "cli/entry/command_line.hpp"

namespace {

// The flavors, and one candidate that reports what the call-back received: the prefix, then
// "-at" and the index of the word being completed, "-of" and the number of command-line words.
std::vector<std::string> flavors(const std::vector<std::string>& words, int index, std::string_view prefix,
                                 const cli::RequestingShell&) {
  return {"vanilla", "vanadium", "chocolate",
          std::string(prefix) + "-at" + std::to_string(index) + "-of" + std::to_string(words.size())};
}

// And one candidate naming the shell that asks, "-versioned" when it tells its version.
std::vector<std::string> laterFlavors(const std::vector<std::string>&, int, std::string_view,
                                      const cli::RequestingShell& caller) {
  std::string asker = "later-from-";
  asker += caller.shell ? cli::shellName(*caller.shell) : "nothing";
  if (caller.version && !caller.version->empty()) asker += "-versioned";
  return {"later-one", "later-two", asker};
}

// The old form gets the command-line words alone.
std::vector<std::string> legacyFlavors(const std::vector<std::string>& words) {
  return {"old-one", "old-words" + std::to_string(words.size())};
}

std::vector<std::string> items(const std::vector<std::string>&, int, std::string_view,
                               const cli::RequestingShell&) {
  return {"apple", "apricot", "banana"};
}

std::vector<std::string> urls(const std::vector<std::string>&, int, std::string_view,
                              const cli::RequestingShell&) {
  return {"https-example", "ssh-example"};
}

// Candidates that a careless script would run.
std::vector<std::string> picks(const std::vector<std::string>&, int, std::string_view,
                               const cli::RequestingShell&) {
  return {"safe", "x$(touch pwned-candidate)", "y`touch pwned-candidate2`", "it's", "two words"};
}

constexpr cli::NameRequest kShortAndLong[] = {cli::NameRequest::shortName(), cli::NameRequest::longName()};
constexpr std::string_view kShapes[] = {"circle", "square", "it's round"};
constexpr std::string_view kTextExtensions[] = {"txt"};

constexpr cli::ArgumentSpec kRootArguments[] = {
    {.key = "flavor",
     .kind = cli::ArgumentKind::Option,
     .abstract = "A flavor that the program computes.",
     .completion = cli::CompletionKind::customCompletion(flavors)},
    {.key = "later",
     .kind = cli::ArgumentKind::Option,
     .completion = cli::CompletionKind::customAsync(laterFlavors)},
    {.key = "legacy",
     .kind = cli::ArgumentKind::Option,
     .completion = cli::CompletionKind::customDeprecated(legacyFlavors)},
    {.key = "shape", .kind = cli::ArgumentKind::Option, .completion = cli::CompletionKind::list(kShapes)},
    {.key = "cmd",
     .kind = cli::ArgumentKind::Option,
     .completion = cli::CompletionKind::shellCommand("printf '%s\\n' cmd-one cmd-two")},
    {.key = "dir", .kind = cli::ArgumentKind::Option, .completion = cli::CompletionKind::directory()},
    {.key = "file",
     .kind = cli::ArgumentKind::Option,
     .completion = cli::CompletionKind::file(kTextExtensions)},
    {.key = "verbose", .kind = cli::ArgumentKind::Flag, .nameSpec = kShortAndLong, .abstract = "Say more."},
    {.key = "item",
     .kind = cli::ArgumentKind::Positional,
     .isOptional = true,
     .completion = cli::CompletionKind::customCompletion(items)},
};

constexpr cli::ArgumentSpec kAddArguments[] = {
    {.key = "url",
     .kind = cli::ArgumentKind::Positional,
     .completion = cli::CompletionKind::customCompletion(urls)},
};
constexpr cli::CommandSpec kAdd = {
    .typeName = "Add", .abstract = "Add a remote.", .arguments = kAddArguments};
constexpr const cli::CommandSpec* kRemoteChildren[] = {&kAdd};
constexpr cli::CommandSpec kRemote = {
    .typeName = "Remote", .abstract = "Manage remotes.", .subcommands = kRemoteChildren};

// Descriptions keep to one line here: fish prints a description's newline as a line of its own,
// which no test could tell from a candidate. The tree of the load tests has newlines everywhere.
#define HOSTILE_TEXT(tag)                                                                                    \
  "it's \"q\" \\ $(touch pwned-" tag ") `touch pwned-" tag "b` a:b [x] {c,d} * ~ %F; touch pwned-" tag "c"

constexpr cli::NameRequest kOddFlagNames[] = {cli::NameRequest::customLong("we'ird$(touch pwned-option)")};
constexpr std::string_view kOddValues[] = {
    "plain", "$(touch pwned-value)", "`touch pwned-tick`", "a:b", "it's", "two words"};

constexpr cli::ArgumentSpec kOddArguments[] = {
    {.key = "pick",
     .kind = cli::ArgumentKind::Option,
     .abstract = HOSTILE_TEXT("pick"),
     .completion = cli::CompletionKind::customCompletion(picks)},
    {.key = "choice",
     .kind = cli::ArgumentKind::Option,
     .valueName = HOSTILE_TEXT("valuename"),
     .abstract = HOSTILE_TEXT("choice"),
     .completion = cli::CompletionKind::list(kOddValues)},
    {.key = "weird",
     .kind = cli::ArgumentKind::Flag,
     .nameSpec = kOddFlagNames,
     .abstract = HOSTILE_TEXT("flag")},
};
constexpr cli::CommandSpec kOdd = {
    .typeName = "Odd", .abstract = HOSTILE_TEXT("odd"), .arguments = kOddArguments};
constexpr cli::CommandSpec kBadName = {.typeName = "BadName",
                                       .commandName = "bad'$(touch pwned-name)`touch pwned-name2`",
                                       .abstract = HOSTILE_TEXT("badname"),
                                       .arguments = kOddArguments};
#undef HOSTILE_TEXT

constexpr const cli::CommandSpec* kRootChildren[] = {&kRemote, &kOdd, &kBadName};
constexpr cli::CommandSpec kRoot = {.typeName = "CompletionFixtureCli",
                                    .commandName = "completion_fixture_cli",
                                    .abstract = "Completes values through the call-back.",
                                    .subcommands = kRootChildren,
                                    .arguments = kRootArguments};

} // namespace

int main(int argc, char** argv) {
  // Every command only completes: a command line that parses has nothing left to do.
  cli::runCommandLine(argc, argv, kRoot, [](const cli::CommandInstance&, const cli::Environment&) {
    return std::optional<cli::Outcome>();
  });
}
