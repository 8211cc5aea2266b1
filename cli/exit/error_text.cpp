// Failure texts of parse outcomes, their help lines, suggestions and usage blocks.
#include "cli/exit/error_text.hpp"

#include <algorithm>
#include <numeric>
#include <type_traits>
#include <variant>

#include "cli/completion/shell.hpp"
#include "cli/help/usage.hpp"
#include "cli/help/wrap.hpp"
#include "cli/model/built_ins.hpp"
#include "cli/model/naming.hpp"
#include "cli/text/graphemes.hpp"
#include "cli/text/strings.hpp"

namespace cli {
namespace {

constexpr std::size_t kSuggestionDistanceLimit = 4;

std::string quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '\'';
  out += text;
  out += '\'';
  return out;
}

// Each of `texts` (projected by `project`) quoted, separated by ", ": {"", "a"} gives "'', 'a'".
// `room` is what the caller writes before it.
template <typename Texts, typename Project = std::identity>
std::string quotedList(const Texts& texts, std::string_view before, Project project = {}) {
  std::size_t size = before.size() + 2;
  for (const auto& text : texts)
    size += std::string_view(std::invoke(project, text)).size() + 4;
  std::string out;
  out.reserve(size);
  out += before;
  out += '\'';
  text::appendJoined(out, texts, "', '", project);
  out += '\'';
  return out;
}

// The argument's synopsis as if it were not optional.
std::string requiredSynopsis(const ArgumentNode& argument) {
  std::string synopsis;
  argument.appendSynopsis(synopsis, true);
  return synopsis;
}

ArgumentNodes argumentsWithKey(const ArgumentNodes& arguments, std::string_view key) {
  ArgumentNodes result;
  for (const ArgumentNode* argument : arguments)
    if (argument->key() == key) result.push_back(argument);
  return result;
}

// "--name <value-name>" when the name belongs to a listed option, else the name alone.
std::string nameWithValue(const ArgumentName& name, const ArgumentNodes& arguments) {
  std::string text = spelledName(name);
  if (const ArgumentNode* argument = argumentNamed(arguments, name)) {
    text += ' ';
    argument->appendValuePlaceholder(text);
  }
  return text;
}

// How the user wrote the argument an origin points at: the whole argument, or "-" and the letter
// of a single-dash group.
std::string writtenForm(const ArgumentOrigin& origin, const std::vector<std::string>& argv) {
  if (origin.indices.empty()) return {};
  const TokenIndex& index = origin.indices.front();
  if (index.input >= argv.size()) return {};
  const std::string& argument = argv[index.input];
  if (index.isWhole()) return argument;
  std::vector<std::string_view> letters = text::graphemes(std::string_view(argument).substr(1));
  if (*index.letter >= letters.size()) return argument;
  std::string letter = "-";
  letter += letters[*index.letter];
  return letter;
}

std::string unexpectedValuesMessage(const parse_error::UnexpectedExtraValues& error) {
  if (error.values.size() == 1) return "Unexpected argument " + quoted(error.values.front().text);
  return quotedList(error.values, std::to_string(error.values.size()) + " unexpected arguments: ",
                    &parse_error::ExtraValue::text);
}

std::string noValueMessage(const parse_error::NoValue& error, const ArgumentNodes& arguments) {
  ArgumentNodes carriers = argumentsWithKey(arguments, error.key);
  // An argument outside the list (hidden or private) is still named, by its key.
  if (carriers.empty()) return "Missing expected argument " + quoted(hyphenated(error.key));
  if (carriers.size() == 1) return "Missing expected argument " + quoted(requiredSynopsis(*carriers.front()));
  std::vector<std::string> synopses;
  synopses.reserve(carriers.size());
  for (const ArgumentNode* argument : carriers)
    synopses.push_back(requiredSynopsis(*argument));
  return quotedList(synopses, "Missing one of: ");
}

std::string unknownOptionMessage(const parse_error::UnknownOption& error, const ArgumentNodes& arguments) {
  std::string message = "Unknown option " + quoted(spelledName(error.name));
  if (std::optional<ArgumentName> suggestion = suggestedName(error.name, arguments))
    message += ". Did you mean " + quoted(spelledName(*suggestion)) + "?";
  return message;
}

std::string unparsableValueMessage(const parse_error::UnableToParseValue& error,
                                   const ArgumentNodes& arguments) {
  std::string target;
  if (error.name) {
    appendSpelledName(target, *error.name);
    target += ' ';
  }
  // An argument outside the list (hidden or private) is still named, by its key.
  if (const ArgumentNodes carriers = argumentsWithKey(arguments, error.key); !carriers.empty())
    carriers.front()->appendValuePlaceholder(target);
  else
    target.append("<").append(hyphenated(error.key)).append(">");
  std::string message = "The value " + quoted(error.value) + " is invalid for " + quoted(target);
  if (error.error && !error.error->empty()) message += ": " + *error.error;
  return message;
}

// The message table: one overload per kind of parse outcome, so that a kind without one does not
// build. The built-in requests have no message.
class MessageTable {
public:
  using Message = std::optional<std::string>;
  explicit MessageTable(const ArgumentNodes& arguments) : arguments_(arguments) {}

  Message operator()(const parse_error::HelpRequested&) const { return std::nullopt; }
  Message operator()(const parse_error::CompletionScriptRequested&) const { return std::nullopt; }
  Message operator()(const parse_error::CompletionScriptCustomResponse&) const { return std::nullopt; }
  Message operator()(const parse_error::UnsupportedShell& kind) const {
    return unsupportedShellMessage(kind.shell);
  }
  Message operator()(const parse_error::UnknownOption& kind) const {
    return unknownOptionMessage(kind, arguments_);
  }
  Message operator()(const parse_error::InvalidOption& kind) const { return "Invalid option: " + kind.text; }
  Message operator()(const parse_error::NonAlphanumericShortOption& kind) const {
    return "Invalid option: -" + kind.character + " (a short option name must be a letter or a digit)";
  }
  Message operator()(const parse_error::MissingValueForOption& kind) const {
    return "Missing value for " + quoted(nameWithValue(kind.name, arguments_));
  }
  Message operator()(const parse_error::MissingValueOrUnknownCompositeOption& kind) const {
    return "Missing value for " + quoted(nameWithValue(kind.letter, arguments_)) + " or unknown option " +
           quoted(spelledName(kind.whole));
  }
  Message operator()(const parse_error::UnexpectedValueForOption& kind) const {
    return "The option " + quoted(spelledName(kind.name)) + " does not take any value, but " +
           quoted(kind.value) + " was specified.";
  }
  Message operator()(const parse_error::UnexpectedExtraValues& kind) const {
    if (kind.values.empty()) return std::nullopt;
    return unexpectedValuesMessage(kind);
  }
  Message operator()(const parse_error::DuplicateExclusiveValues& kind) const {
    return quoted(writtenForm(kind.duplicate, kind.arguments)) + " cannot be used together with " +
           quoted(writtenForm(kind.previous, kind.arguments));
  }
  Message operator()(const parse_error::NoValue& kind) const { return noValueMessage(kind, arguments_); }
  Message operator()(const parse_error::UnableToParseValue& kind) const {
    return unparsableValueMessage(kind, arguments_);
  }
  Message operator()(const parse_error::ValidationRejected& kind) const { return kind.message; }
  Message operator()(const parse_error::NoArguments& kind) const {
    if (!kind.inner) return std::nullopt;
    return std::visit(*this, kind.inner->kind);
  }
  Message operator()(const parse_error::VersionRequested&) const { return std::nullopt; }
  Message operator()(const parse_error::DumpHelpRequested&) const { return std::nullopt; }
  Message operator()(const parse_error::NotImplemented&) const { return "This command is not implemented"; }
  Message operator()(const parse_error::InvalidState&) const {
    return "Internal error. Invalid state while parsing command-line arguments.";
  }
  Message operator()(const parse_error::MissingSubcommand&) const { return "Missing expected subcommand"; }

private:
  const ArgumentNodes& arguments_;
};

template <typename Visitor, typename Variant> struct VisitsEveryKind;
template <typename Visitor, typename... Kinds>
struct VisitsEveryKind<Visitor, std::variant<Kinds...>>
    : std::bool_constant<(std::is_invocable_v<const Visitor&, const Kinds&> && ...)> {};
static_assert(VisitsEveryKind<MessageTable, ParseError::Kind>::value,
              "every kind of parse outcome needs its own entry in the message table");

} // namespace

const ArgumentNodes& argumentList(const CommandNode& command) {
  return command.visible(Visibility::Default);
}

std::optional<std::string> parseErrorMessage(const ParseError& error, const ArgumentNodes& arguments) {
  return std::visit(MessageTable(arguments), error.kind);
}

std::optional<std::string> parseErrorHelpLine(const ParseError& error, const ArgumentNodes& arguments) {
  if (const auto* missing = error.as<parse_error::MissingValueForOption>()) {
    const ArgumentNode* argument = argumentNamed(arguments, missing->name);
    if (argument == nullptr) return std::nullopt;
    std::string line = spelledName(missing->name);
    line += ' ';
    argument->appendValuePlaceholder(line);
    return line.append("  ").append(argument->declaration->abstract);
  }
  if (const auto* noValue = error.as<parse_error::NoValue>()) {
    ArgumentNodes carriers = argumentsWithKey(arguments, noValue->key);
    if (carriers.empty()) return std::nullopt;
    const ArgumentNode& argument = *carriers.front();
    std::string line;
    if (!argument.names.empty()) {
      appendSpelledName(line, argument.names.front());
      line += ' ';
    }
    argument.appendValuePlaceholder(line);
    return line.append("  ").append(argument.declaration->abstract);
  }
  if (const auto* wrapped = error.as<parse_error::NoArguments>(); wrapped != nullptr && wrapped->inner)
    return parseErrorHelpLine(*wrapped->inner, arguments);
  return std::nullopt;
}

std::size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<std::string_view> to = text::graphemes(b);
  // One row of the distance table at a time: previous[j] is the distance from the clusters of `a`
  // before the current one to the first j clusters of `to`. `a`, an unknown name as long as the
  // user wrote it, is walked cluster by cluster.
  std::vector<std::size_t> previous(to.size() + 1);
  std::iota(previous.begin(), previous.end(), std::size_t{0});
  std::vector<std::size_t> current(to.size() + 1);
  std::size_t i = 0;
  for (std::size_t begin = 0, end = 0; begin < a.size(); begin = end) {
    end = text::clusterEnd(a, begin);
    std::string_view from = a.substr(begin, end - begin);
    current[0] = ++i;
    for (std::size_t j = 1; j <= to.size(); ++j) {
      std::size_t substitution = previous[j - 1] + (from == to[j - 1] ? 0 : 1);
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
    }
    std::swap(previous, current);
  }
  return previous[to.size()];
}

std::optional<ArgumentName> suggestedName(const ArgumentName& unknown, const ArgumentNodes& arguments) {
  if (unknown.isShort()) return std::nullopt;
  std::string written = spelledName(unknown);
  std::optional<ArgumentName> best;
  std::size_t bestDistance = kSuggestionDistanceLimit;
  for (const ArgumentNode* argument : arguments) {
    for (const ArgumentName& candidate : argument->names) {
      if (candidate.isShort()) continue;
      std::size_t distance = editDistance(written, spelledName(candidate));
      if (distance < bestDistance) {
        best = candidate;
        bestDistance = distance;
      }
    }
  }
  return best;
}

std::string usageBlock(const CommandNode& command) {
  std::string block;
  std::string usage = usageString(command, Visibility::Default);
  if (!usage.empty()) block = "Usage: " + text::hangingIndent(usage, kUsageIndent);
  if (const ArgumentName* help = preferredName(command.helpNamesAt(Visibility::Default))) {
    if (!block.empty()) block += '\n';
    block += "  See '";
    text::appendJoined(block, command.words, " ");
    block += " " + spelledName(*help) + "' for more information.";
  }
  return block;
}

std::string unsupportedShellMessage(const std::optional<std::string>& shell) {
  std::string message = shell ? "Can't generate completion scripts for " + quoted(*shell) + "."
                              : std::string("Can't autodetect a supported shell.");
  message += "\nPlease use --";
  message += builtIn(BuiltInKind::CompletionScript).name;
  message += "=<shell> with one of:\n    ";
  text::appendJoined(message, kAllShells, " ", shellName);
  return message;
}

} // namespace cli
