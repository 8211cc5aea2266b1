// The command tree model: commands, their arguments and names, as constant data.
// Every field of a declaration is a view, a span or a function pointer, so a whole tree can be a
// set of `constexpr` objects that costs nothing at start-up.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cairn {

// How visible an argument is in help: default shows it, hidden only at the hidden level,
// private never. The order is from most to least visible.
enum class Visibility { Default, Hidden, Private };

enum class ArgumentKind { Positional, Option, Flag };

// How an option or a positional argument takes its value from the command line.
enum class ParsingStrategy {
  Default,           // option: the attached value or the next value token
  ScanningForValue,  // option: the attached value or the next value token further on
  Unconditional,     // option: the attached value or the next token, whatever it looks like
  UpToNextOption,    // option: every value token up to the next option
  AllRemainingInput, // option or positional: everything after it, options included
  PostTerminator,    // positional: only the values after "--"
  AllUnrecognized,   // positional: every token that no argument of the command takes
};

// One name of a named argument.
struct ArgumentName {
  enum class Kind { Long, Short, LongWithSingleDash };
  Kind kind = Kind::Long;
  std::string text; // for a short name: one character (one grapheme cluster)
  bool allowingJoined = false;

  static ArgumentName longName(std::string text) { return {Kind::Long, std::move(text), false}; }
  static ArgumentName shortName(std::string character, bool allowingJoined = false) {
    return {Kind::Short, std::move(character), allowingJoined};
  }
  static ArgumentName longWithSingleDash(std::string text) {
    return {Kind::LongWithSingleDash, std::move(text), false};
  }
  bool isShort() const { return kind == Kind::Short; }
  friend bool operator==(const ArgumentName&, const ArgumentName&) = default;
};

// One request of a name list; names are derived from requests and a key.
struct NameRequest {
  enum class Kind { Long, Short, CustomLong, CustomShort };
  Kind kind = Kind::Long;
  std::string_view text{};     // customLong: the name; customShort: the one character
  bool withSingleDash = false; // customLong only
  bool allowingJoined = false; // customShort only

  static constexpr NameRequest longName() { return {Kind::Long, {}, false, false}; }
  static constexpr NameRequest shortName() { return {Kind::Short, {}, false, false}; }
  static constexpr NameRequest customLong(std::string_view text, bool withSingleDash = false) {
    return {Kind::CustomLong, text, withSingleDash, false};
  }
  static constexpr NameRequest customShort(std::string_view character, bool allowingJoined = false) {
    return {Kind::CustomShort, character, false, allowingJoined};
  }
  friend constexpr bool operator==(const NameRequest&, const NameRequest&) = default;
};

// The shells that completion scripts exist for.
enum class Shell { Zsh, Bash, Fish };

// In the order that failure texts list them.
inline constexpr std::array<Shell, 3> kAllShells = {Shell::Zsh, Shell::Bash, Shell::Fish};

// "zsh", "bash" or "fish".
std::string_view shellName(Shell shell);

// The shell on whose behalf a completion call-back runs, and its version text, as the scripts
// tell the program they call back; either is absent when the call does not say.
struct RequestingShell {
  std::optional<Shell> shell{};
  std::optional<std::string> version{};
  friend bool operator==(const RequestingShell&, const RequestingShell&) = default;
};

// A completion function: (command-line words, index of the word being completed, prefix, the
// shell that asks) to candidates.
using CustomCompletion = std::vector<std::string> (*)(const std::vector<std::string>& words, int index,
                                                      std::string_view prefix, const RequestingShell& caller);
// The older form: the words alone.
using DeprecatedCompletion = std::vector<std::string> (*)(const std::vector<std::string>& words);

// How completion scripts offer values for an argument.
struct CompletionKind {
  enum class Kind { None, List, File, Directory, ShellCommand, Custom, CustomAsync, CustomDeprecated };
  Kind kind = Kind::None;
  std::span<const std::string_view> values{}; // list: the values; file: the extensions
  std::string_view command{};                 // shellCommand
  CustomCompletion custom = nullptr;          // custom, customAsync
  DeprecatedCompletion deprecated = nullptr;  // customDeprecated

  static constexpr CompletionKind none() { return {}; }
  static constexpr CompletionKind list(std::span<const std::string_view> values) {
    return {Kind::List, values, {}, nullptr, nullptr};
  }
  static constexpr CompletionKind file(std::span<const std::string_view> extensions = {}) {
    return {Kind::File, extensions, {}, nullptr, nullptr};
  }
  static constexpr CompletionKind directory() { return {Kind::Directory, {}, {}, nullptr, nullptr}; }
  static constexpr CompletionKind shellCommand(std::string_view command) {
    return {Kind::ShellCommand, {}, command, nullptr, nullptr};
  }
  static constexpr CompletionKind customCompletion(CustomCompletion f) {
    return {Kind::Custom, {}, {}, f, nullptr};
  }
  static constexpr CompletionKind customAsync(CustomCompletion f) {
    return {Kind::CustomAsync, {}, {}, f, nullptr};
  }
  static constexpr CompletionKind customDeprecated(DeprecatedCompletion f) {
    return {Kind::CustomDeprecated, {}, {}, nullptr, f};
  }
};

struct ValueDescription {
  std::string_view value;
  std::string_view description;
};

// Converts a value text; gives an error description when the text is not a valid value.
// Absent means a text value, which accepts any text unchanged.
using ValueCheck = std::optional<std::string> (*)(std::string_view text);

// The static description of one argument of a command.
struct ArgumentSpec {
  std::string_view key{}; // the declaring property's name, without a leading underscore
  ArgumentKind kind = ArgumentKind::Option;
  // The name list; absent gives the single request long for options and flags.
  std::optional<std::span<const NameRequest>> nameSpec{};
  std::optional<std::string_view> valueName{};
  std::string_view abstract{};
  std::string_view discussion{};
  Visibility visibility = Visibility::Default;
  std::string_view sectionTitle{};
  bool isOptional = false; // as declared; a flag or a default value makes it optional too (`mayBeLeftOut`)
  bool isRepeating = false;
  ParsingStrategy parsingStrategy = ParsingStrategy::Default;
  std::optional<std::string_view> defaultValue{};
  std::span<const std::string_view> allValues{};
  std::span<const ValueDescription> allValueDescriptions{};
  CompletionKind completion{};
  ValueCheck check = nullptr;
  // For a flag: the value it sets. An inversion (`--no-x` beside `--x`, same key) sets false.
  bool flagValue = true;
};

// A help-name list that asks for none: no help flag is recognised.
inline constexpr std::span<const NameRequest> kNoHelpNames{};

struct CommandSpec;

struct SubcommandGroup {
  std::string_view title{};
  std::span<const CommandSpec* const> commands{};
};

// A command's validation step: runs after its arguments were matched; gives the rejection
// message, or nothing to accept. It reads the values through the arguments' handles
// (values.hpp): `values.get(kItem)`.
struct ValueTable;
using ValidationStep = std::optional<std::string> (*)(const ValueTable& values);

// What ends a run other than success; each alternative is defined in outcome.hpp (a parse
// outcome in parse_error.hpp, a definition error in definition.hpp). Only the exit routine turns
// an `Outcome` into text and a status.
struct ParseOutcome;
struct EarlyExit;
struct ValidationError;
struct ExitRequest;
struct CommandError;
struct SystemError;
struct DefinitionError;
using Outcome = std::variant<ParseOutcome, EarlyExit, ValidationError, ExitRequest, CommandError, SystemError,
                             DefinitionError>;

// The selected command, its values, its environment and the program's context, as a run gets
// them (invocation.hpp).
class Invocation;

// A command's run: called once the whole command line parsed and this command was selected (never
// for a help, version, dump or completion request, which the layer answers itself). Gives nothing
// when the command succeeded, else what stopped it: an error made by a `report` constructor
// (outcome.hpp) or a clean stop (`EarlyExit`).
//
//   std::optional<cairn::Outcome> add(const cairn::Invocation& call) {
//     if (call.get(kDryRun)) return std::nullopt;
//     ...
//   }
using CommandRun = std::optional<Outcome> (*)(const Invocation& call);

// The static description of one command.
struct CommandSpec {
  std::string_view typeName{};   // source of the derived command name (`ReloadLaunchAgent`)
  std::string_view moduleName{}; // qualifies the type name in definition errors (`Helper.X`)
  std::optional<std::string_view> commandName{};
  std::string_view abstract{};
  std::optional<std::string_view> usage{};
  std::string_view discussion{};
  std::string_view version{};
  bool shouldDisplay = true;
  std::span<const CommandSpec* const> subcommands{};
  std::span<const SubcommandGroup> groupedSubcommands{};
  const CommandSpec* defaultSubcommand = nullptr;
  // Absent: those of the nearest command above that declares them, else short and long.
  std::optional<std::span<const NameRequest>> helpNames{};
  std::span<const std::string_view> aliases{};
  std::span<const ArgumentSpec> arguments{};
  std::string_view errorLabel = "Error";
  std::optional<std::string_view> parentToolName{}; // the root only
  ValidationStep validate = nullptr;
  // What the command does once selected. None: the command shows its own help screen, as a group
  // of subcommands naturally does when it is given alone.
  CommandRun run = nullptr;
};

// The children of `command` in order: its subcommands, then each group's commands. `visit` is
// called with each child's declaration and its index in that order; it returns false to stop.
template <typename Visit> void forEachDeclaredChild(const CommandSpec& command, Visit visit) {
  std::size_t index = 0;
  for (const CommandSpec* child : command.subcommands)
    if (!visit(*child, index++)) return;
  for (const SubcommandGroup& group : command.groupedSubcommands)
    for (const CommandSpec* child : group.commands)
      if (!visit(*child, index++)) return;
}

// How many children `command` declares (displayed or not).
inline std::size_t declaredChildCount(const CommandSpec& command) {
  std::size_t count = command.subcommands.size();
  for (const SubcommandGroup& group : command.groupedSubcommands)
    count += group.commands.size();
  return count;
}

} // namespace cairn
