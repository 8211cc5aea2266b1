// completion_fixture_cli: a program whose arguments complete through the call-back (every custom
// kind), beside lists, files, directories and a shell command, with hostile texts and a hostile
// command name; wired like the helper's entry.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cairn/command.hpp"
#include "cairn/entry.hpp"

namespace {

// The flavors, and one candidate that reports what the call-back received: the prefix, then
// "-at" and the index of the word being completed, "-of" and the number of command-line words.
std::vector<std::string> flavors(const std::vector<std::string>& words, int index, std::string_view prefix,
                                 const cairn::RequestingShell&) {
  return {"vanilla", "vanadium", "chocolate",
          std::string(prefix) + "-at" + std::to_string(index) + "-of" + std::to_string(words.size())};
}

// And one candidate naming the shell that asks, "-versioned" when it tells its version.
std::vector<std::string> laterFlavors(const std::vector<std::string>&, int, std::string_view,
                                      const cairn::RequestingShell& caller) {
  std::string asker = "later-from-";
  asker += caller.shell ? cairn::shellName(*caller.shell) : "nothing";
  if (caller.version && !caller.version->empty()) asker += "-versioned";
  return {"later-one", "later-two", asker};
}

// The old form gets the command-line words alone.
std::vector<std::string> legacyFlavors(const std::vector<std::string>& words) {
  return {"old-one", "old-words" + std::to_string(words.size())};
}

std::vector<std::string> items(const std::vector<std::string>&, int, std::string_view,
                               const cairn::RequestingShell&) {
  return {"apple", "apricot", "banana"};
}

std::vector<std::string> urls(const std::vector<std::string>&, int, std::string_view,
                              const cairn::RequestingShell&) {
  return {"https-example", "ssh-example"};
}

// Candidates that a careless script would run.
std::vector<std::string> picks(const std::vector<std::string>&, int, std::string_view,
                               const cairn::RequestingShell&) {
  return {"safe", "x$(touch pwned-candidate)", "y`touch pwned-candidate2`", "it's", "two words"};
}

// Every command only completes: a command line that parses has nothing left to do.
std::optional<cairn::Outcome> nothingToDo(const cairn::Invocation&) {
  return std::nullopt;
}

constexpr cairn::NameRequest kShortAndLong[] = {cairn::NameRequest::shortName(),
                                                cairn::NameRequest::longName()};
constexpr std::string_view kShapes[] = {"circle", "square", "it's round"};
constexpr std::string_view kTextExtensions[] = {"txt"};

constexpr cairn::ArgumentSpec kRootArguments[] = {
    {.key = "flavor",
     .kind = cairn::ArgumentKind::Option,
     .abstract = "A flavor that the program computes.",
     .completion = cairn::CompletionKind::customCompletion(flavors)},
    {.key = "later",
     .kind = cairn::ArgumentKind::Option,
     .completion = cairn::CompletionKind::customAsync(laterFlavors)},
    {.key = "legacy",
     .kind = cairn::ArgumentKind::Option,
     .completion = cairn::CompletionKind::customDeprecated(legacyFlavors)},
    {.key = "shape", .kind = cairn::ArgumentKind::Option, .completion = cairn::CompletionKind::list(kShapes)},
    {.key = "cmd",
     .kind = cairn::ArgumentKind::Option,
     .completion = cairn::CompletionKind::shellCommand("printf '%s\\n' cmd-one cmd-two")},
    {.key = "dir", .kind = cairn::ArgumentKind::Option, .completion = cairn::CompletionKind::directory()},
    {.key = "file",
     .kind = cairn::ArgumentKind::Option,
     .completion = cairn::CompletionKind::file(kTextExtensions)},
    {.key = "verbose", .kind = cairn::ArgumentKind::Flag, .nameSpec = kShortAndLong, .abstract = "Say more."},
    {.key = "item",
     .kind = cairn::ArgumentKind::Positional,
     .isOptional = true,
     .completion = cairn::CompletionKind::customCompletion(items)},
};

constexpr cairn::ArgumentSpec kAddArguments[] = {
    {.key = "url",
     .kind = cairn::ArgumentKind::Positional,
     .completion = cairn::CompletionKind::customCompletion(urls)},
};
constexpr cairn::CommandSpec kAdd = {
    .typeName = "Add", .abstract = "Add a remote.", .arguments = kAddArguments, .run = nothingToDo};
constexpr const cairn::CommandSpec* kRemoteChildren[] = {&kAdd};
constexpr cairn::CommandSpec kRemote = {
    .typeName = "Remote", .abstract = "Manage remotes.", .subcommands = kRemoteChildren, .run = nothingToDo};

// Descriptions keep to one line here: fish prints a description's newline as a line of its own,
// which no test could tell from a candidate. The tree of the load tests has newlines everywhere.
#define HOSTILE_TEXT(tag)                                                                                    \
  "it's \"q\" \\ $(touch pwned-" tag ") `touch pwned-" tag "b` a:b [x] {c,d} * ~ %F; touch pwned-" tag "c"

constexpr cairn::NameRequest kOddFlagNames[] = {
    cairn::NameRequest::customLong("we'ird$(touch pwned-option)")};
constexpr std::string_view kOddValues[] = {
    "plain", "$(touch pwned-value)", "`touch pwned-tick`", "a:b", "it's", "two words"};

constexpr cairn::ArgumentSpec kOddArguments[] = {
    {.key = "pick",
     .kind = cairn::ArgumentKind::Option,
     .abstract = HOSTILE_TEXT("pick"),
     .completion = cairn::CompletionKind::customCompletion(picks)},
    {.key = "choice",
     .kind = cairn::ArgumentKind::Option,
     .valueName = HOSTILE_TEXT("valuename"),
     .abstract = HOSTILE_TEXT("choice"),
     .completion = cairn::CompletionKind::list(kOddValues)},
    {.key = "weird",
     .kind = cairn::ArgumentKind::Flag,
     .nameSpec = kOddFlagNames,
     .abstract = HOSTILE_TEXT("flag")},
};
constexpr cairn::CommandSpec kOdd = {
    .typeName = "Odd", .abstract = HOSTILE_TEXT("odd"), .arguments = kOddArguments, .run = nothingToDo};
constexpr cairn::CommandSpec kBadName = {.typeName = "BadName",
                                         .commandName = "bad'$(touch pwned-name)`touch pwned-name2`",
                                         .abstract = HOSTILE_TEXT("badname"),
                                         .arguments = kOddArguments,
                                         .run = nothingToDo};
#undef HOSTILE_TEXT

constexpr const cairn::CommandSpec* kRootChildren[] = {&kRemote, &kOdd, &kBadName};
constexpr cairn::CommandSpec kRoot = {.typeName = "CompletionFixtureCli",
                                      .commandName = "completion_fixture_cli",
                                      .abstract = "Completes values through the call-back.",
                                      .subcommands = kRootChildren,
                                      .arguments = kRootArguments,
                                      .run = nothingToDo};

} // namespace

int main(int argc, char** argv) {
  cairn::runCommandLine(argc, argv, kRoot);
}
