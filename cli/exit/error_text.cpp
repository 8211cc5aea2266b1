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

namespace cairn {
namespace {

// Turns a parse outcome into the words that a failure prints, in three parts: a message, a help
// line and a usage block. A message is chosen by visiting the outcome's kind with `MessageTable`,
// which hands the longer wordings to the helpers above it; the help line goes by kind too, but
// only a few kinds have one. Names and placeholders come from the argument list that the caller
// passes, so an argument outside it can only be described by its key. Everything is appended to
// the caller's string in reading order, and text already there is left alone. The true or false
// that comes back tells whether the kind has such a part.
constexpr std::size_t kSuggestionDistanceLimit = 4;

// Appends `text` in single quotes.
void appendQuoted(std::string& out, std::string_view text) {
  out.append("'").append(text).append("'");
}

// Appends each of `parts`, written by `appendPart(out, part)`, in single quotes and separated by
// ", ": {"", "a"} appends "'', 'a'".
template <typename Parts, typename AppendPart>
void appendQuotedList(std::string& out, const Parts& parts, AppendPart appendPart) {
  // The separator closes one quote and opens the next, so only the outermost two are written here.
  // They are written even for an empty list, so callers pass at least one part.
  out += '\'';
  text::appendJoinedParts(out, parts, "', '", appendPart);
  out += '\'';
}

// Calls `visit` with each of `arguments` whose key is `key`, in order; gives how many there are.
template <typename Visit>
std::size_t forEachWithKey(const ArgumentNodes& arguments, std::string_view key, Visit visit) {
  std::size_t count = 0;
  for (const ArgumentNode* argument : arguments) {
    if (argument->key() != key) continue;
    ++count;
    visit(*argument);
  }
  return count;
}

// The first match in list order, or null when no argument carries the key.
const ArgumentNode* firstWithKey(const ArgumentNodes& arguments, std::string_view key) {
  for (const ArgumentNode* argument : arguments)
    if (argument->key() == key) return argument;
  return nullptr;
}

// The argument's synopsis as if it were not optional, quoted.
void appendQuotedRequiredSynopsis(std::string& out, const ArgumentNode& argument) {
  out += '\'';
  argument.appendSynopsis(out, true);
  out += '\'';
}

// "--name <value-name>" when the name belongs to a listed option, else the name alone; quoted.
void appendQuotedNameWithValue(std::string& out, const ArgumentName& name, const ArgumentNodes& arguments) {
  out += '\'';
  appendSpelledName(out, name);
  // The printed name is the one the error carries, even if the argument has others; the lookup
  // serves only to find the placeholder.
  if (const ArgumentNode* argument = argumentNamed(arguments, name)) {
    out += ' ';
    argument->appendValuePlaceholder(out);
  }
  out += '\'';
}

void appendQuotedName(std::string& out, const ArgumentName& name) {
  out += '\'';
  appendSpelledName(out, name);
  out += '\'';
}

// How the user wrote the argument an origin points at, quoted: the whole argument, or "-" and the
// letter of a single-dash group.
void appendQuotedWrittenForm(std::string& out, const ArgumentOrigin& origin,
                             const std::vector<std::string>& argv) {
  out += '\'';
  // Only the first index counts. Without one, or with one beyond `argv`, the result is just the
  // two quotes.
  if (!origin.indices.empty() && origin.indices.front().input < argv.size()) {
    const TokenIndex& index = origin.indices.front();
    const std::string_view argument = argv[index.input];
    // `substr` throws when its start lies past the end, so an empty argument must start at 0
    // rather than 1.
    const std::string_view letters = argument.substr(std::min<std::size_t>(1, argument.size()));
    // The letter'th cluster after the dash, found by walking the clusters.
    std::size_t begin = 0;
    // The letter counts from 0, so it is the number of clusters to skip: for "-abc" and letter 1
    // the walk moves `begin` from 0 to 1, and "-b" is written. `isWhole()` has to be tested before
    // the letter is read.
    for (std::size_t skipped = 0; !index.isWhole() && skipped < *index.letter && begin < letters.size();
         ++skipped)
      begin = text::clusterEnd(letters, begin);
    // A letter beyond the last cluster falls back to the whole argument: "-ab" with letter 2
    // leaves `begin` at 2, the size of "ab", and gives "-ab".
    if (index.isWhole() || begin >= letters.size())
      out += argument;
    else
      out.append("-").append(letters.substr(begin, text::clusterEnd(letters, begin) - begin));
  }
  out += '\'';
}

void appendUnexpectedValuesMessage(std::string& out, const parse_error::UnexpectedExtraValues& error) {
  // One value is named without a count. An empty list is turned away by the message table before
  // it gets here.
  if (error.values.size() == 1) {
    out += "Unexpected argument ";
    appendQuoted(out, error.values.front().text);
    return;
  }
  text::appendDecimal(out, error.values.size());
  out += " unexpected arguments: ";
  appendQuotedList(out, error.values,
                   [](std::string& out, const parse_error::ExtraValue& value) { out += value.text; });
}

void appendNoValueMessage(std::string& out, const parse_error::NoValue& error,
                          const ArgumentNodes& arguments) {
  // Several arguments can share a key, and the wording depends on how many do, so they are counted
  // with a visitor that does nothing before any text is written.
  const std::size_t carriers = forEachWithKey(arguments, error.key, [](const ArgumentNode&) {});
  // An argument outside the list (hidden or private) is still named, by its key.
  if (carriers == 0) {
    out += "Missing expected argument '";
    appendHyphenated(out, error.key);
    out += '\'';
  } else if (carriers == 1) {
    out += "Missing expected argument ";
    // A count of one guarantees that `firstWithKey` finds a node, so its result needs no null
    // test.
    appendQuotedRequiredSynopsis(out, *firstWithKey(arguments, error.key));
  } else {
    out += "Missing one of: ";
    bool first = true;
    forEachWithKey(arguments, error.key, [&](const ArgumentNode& argument) {
      // Each synopsis brings its own quotes, so the separator is a bare comma, unlike in
      // `appendQuotedList`.
      if (!first) out += ", ";
      first = false;
      appendQuotedRequiredSynopsis(out, argument);
    });
  }
}

void appendUnknownOptionMessage(std::string& out, const parse_error::UnknownOption& error,
                                const ArgumentNodes& arguments) {
  out += "Unknown option ";
  appendQuotedName(out, error.name);
  // A short name never gets a suggestion, nor does a long one with nothing near it; the message
  // then ends after the quoted name, without a full stop.
  if (std::optional<ArgumentName> suggestion = suggestedName(error.name, arguments)) {
    out += ". Did you mean ";
    appendQuotedName(out, *suggestion);
    out += '?';
  }
}

void appendUnparsableValueMessage(std::string& out, const parse_error::UnableToParseValue& error,
                                  const ArgumentNodes& arguments) {
  out += "The value ";
  appendQuoted(out, error.value);
  // This quote stays open until after the placeholder, so that name and placeholder read as one
  // quoted unit. An error without a name leaves the placeholder alone between the quotes.
  out += " is invalid for '";
  if (error.name) {
    appendSpelledName(out, *error.name);
    out += ' ';
  }
  // An argument outside the list (hidden or private) is still named, by its key.
  if (const ArgumentNode* carrier = firstWithKey(arguments, error.key)) {
    carrier->appendValuePlaceholder(out);
  } else {
    out += '<';
    appendHyphenated(out, error.key);
    out += '>';
  }
  out += '\'';
  // The reason is added only when there is one with text in it, so that the message never ends in
  // a dangling colon.
  if (error.error && !error.error->empty()) out.append(": ").append(*error.error);
}

// The message table: one overload per kind of parse outcome, so that a kind without one does not
// build. Each appends its message and gives true; the built-in requests have none and give false.
class MessageTable {
public:
  MessageTable(std::string& out, const ArgumentNodes& arguments) : out_(out), arguments_(arguments) {}

  bool operator()(const parse_error::HelpRequested&) const { return false; }
  bool operator()(const parse_error::CompletionScriptRequested&) const { return false; }
  bool operator()(const parse_error::CompletionScriptCustomResponse&) const { return false; }
  bool operator()(const parse_error::UnsupportedShell& kind) const {
    appendUnsupportedShellMessage(out_, kind.shell);
    return true;
  }
  bool operator()(const parse_error::UnknownOption& kind) const {
    appendUnknownOptionMessage(out_, kind, arguments_);
    return true;
  }
  bool operator()(const parse_error::InvalidOption& kind) const {
    out_.append("Invalid option: ").append(kind.text);
    return true;
  }
  bool operator()(const parse_error::NonAlphanumericShortOption& kind) const {
    out_.append("Invalid option: -")
        .append(kind.character)
        .append(" (a short option name must be a letter or a digit)");
    return true;
  }
  bool operator()(const parse_error::MissingValueForOption& kind) const {
    out_ += "Missing value for ";
    appendQuotedNameWithValue(out_, kind.name, arguments_);
    return true;
  }
  bool operator()(const parse_error::MissingValueOrUnknownCompositeOption& kind) const {
    // Both readings of the written text are offered: a letter that lacks its value, looked up for
    // its placeholder, or one longer name that is not known.
    out_ += "Missing value for ";
    appendQuotedNameWithValue(out_, kind.letter, arguments_);
    out_ += " or unknown option ";
    appendQuotedName(out_, kind.whole);
    return true;
  }
  bool operator()(const parse_error::UnexpectedValueForOption& kind) const {
    out_ += "The option ";
    appendQuotedName(out_, kind.name);
    out_ += " does not take any value, but ";
    appendQuoted(out_, kind.value);
    out_ += " was specified.";
    return true;
  }
  bool operator()(const parse_error::UnexpectedExtraValues& kind) const {
    // Without values there is nothing to report, and the helper would announce "0 unexpected
    // arguments".
    if (kind.values.empty()) return false;
    appendUnexpectedValuesMessage(out_, kind);
    return true;
  }
  bool operator()(const parse_error::DuplicateExclusiveValues& kind) const {
    // The later argument is named first, then the one it clashes with. Both origins index into the
    // words that the error itself carries, not into the argument list.
    appendQuotedWrittenForm(out_, kind.duplicate, kind.arguments);
    out_ += " cannot be used together with ";
    appendQuotedWrittenForm(out_, kind.previous, kind.arguments);
    return true;
  }
  bool operator()(const parse_error::NoValue& kind) const {
    appendNoValueMessage(out_, kind, arguments_);
    return true;
  }
  bool operator()(const parse_error::UnableToParseValue& kind) const {
    appendUnparsableValueMessage(out_, kind, arguments_);
    return true;
  }
  bool operator()(const parse_error::ValidationRejected& kind) const {
    // The text is taken as it stands. `appendLabelled` goes by whether the text grew, so an empty
    // message leaves no label behind.
    out_ += kind.message;
    return true;
  }
  bool operator()(const parse_error::NoArguments& kind) const {
    // A wrapper speaks for the error inside it: the same table visits the inner kind, through
    // further wrappers if need be, and its answer is passed on. Without an inner error nothing is
    // appended.
    return kind.inner && std::visit(*this, kind.inner->kind);
  }
  bool operator()(const parse_error::VersionRequested&) const { return false; }
  bool operator()(const parse_error::DumpHelpRequested&) const { return false; }
  bool operator()(const parse_error::NotImplemented&) const {
    return appended("This command is not implemented");
  }
  bool operator()(const parse_error::InvalidState&) const {
    return appended("Internal error. Invalid state while parsing command-line arguments.");
  }
  bool operator()(const parse_error::MissingSubcommand&) const {
    return appended("Missing expected subcommand");
  }

private:
  // Lets an entry with a fixed text append it and give true in one expression.
  bool appended(std::string_view message) const {
    out_ += message;
    return true;
  }

  // Both are references, so the table must not outlive the string and list it was built with. It
  // is also why the const call operators can append.
  std::string& out_;
  const ArgumentNodes& arguments_;
};

// Declared but not defined, so that only the specialization for `std::variant` can be used. That
// one tests a const visitor against each alternative, matching the const call operators of the
// table.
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

bool appendParseErrorMessage(std::string& out, const ParseError& error, const ArgumentNodes& arguments) {
  return std::visit(MessageTable(out, arguments), error.kind);
}

bool appendParseErrorHelpLine(std::string& out, const ParseError& error, const ArgumentNodes& arguments) {
  if (const auto* missing = error.as<parse_error::MissingValueForOption>()) {
    const ArgumentNode* argument = argumentNamed(arguments, missing->name);
    // The lookup comes before any appending, so a false result leaves `out` as it was.
    if (argument == nullptr) return false;
    appendSpelledName(out, missing->name);
    out += ' ';
    argument->appendValuePlaceholder(out);
    out.append("  ").append(argument->declaration->abstract);
    return true;
  }
  if (const auto* noValue = error.as<parse_error::NoValue>()) {
    const ArgumentNode* argument = firstWithKey(arguments, noValue->key);
    if (argument == nullptr) return false;
    // The error carries only a key, so the argument's first declared name is shown, where the
    // branch above shows the name in the error. An argument without names, such as a positional
    // one, shows its placeholder alone.
    if (!argument->names.empty()) {
      appendSpelledName(out, argument->names.front());
      out += ' ';
    }
    argument->appendValuePlaceholder(out);
    out.append("  ").append(argument->declaration->abstract);
    return true;
  }
  // The help line has to follow the same unwrapping as the message, or a wrapped failure would
  // show its message without its help line.
  if (const auto* wrapped = error.as<parse_error::NoArguments>(); wrapped != nullptr && wrapped->inner)
    return appendParseErrorHelpLine(out, *wrapped->inner, arguments);
  return false;
}

std::size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<std::string_view> to = text::graphemes(b);
  // One row of the distance table at a time: previous[j] is the distance from the clusters of `a`
  // before the current one to the first j clusters of `to`. `a`, an unknown name as long as the
  // user wrote it, is walked cluster by cluster.
  std::vector<std::size_t> previous(to.size() + 1);
  // Reaching the first j clusters from an empty text takes j insertions, so the first row is 0, 1,
  // 2 and so on.
  std::iota(previous.begin(), previous.end(), std::size_t{0});
  std::vector<std::size_t> current(to.size() + 1);
  std::size_t i = 0;
  for (std::size_t begin = 0, end = 0; begin < a.size(); begin = end) {
    end = text::clusterEnd(a, begin);
    std::string_view from = a.substr(begin, end - begin);
    // Reaching an empty text from the first i clusters takes i deletions.
    current[0] = ++i;
    for (std::size_t j = 1; j <= to.size(); ++j) {
      std::size_t substitution = previous[j - 1] + (from == to[j - 1] ? 0 : 1);
      // The cheapest of deleting this cluster of `a`, inserting one of `b`, or substituting, which
      // is free when the two are equal. For "ab" and "b" the rows are 0 1, then 1 1, then 2 1,
      // which gives 1.
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
    }
    // The finished row becomes the previous one, and the old row is reused as storage, since the
    // next round overwrites all of it.
    std::swap(previous, current);
  }
  // The swap left the last finished row here. For an empty `a` no round ran, and the starting row
  // gives the number of clusters in `b`.
  return previous[to.size()];
}

std::optional<ArgumentName> suggestedName(const ArgumentName& unknown, const ArgumentNodes& arguments) {
  // Short names are left out on both sides: "-a" and "-b" are one edit apart, so closeness would
  // mean nothing between them.
  if (unknown.isShort()) return std::nullopt;
  std::string written = spelledName(unknown);
  std::optional<ArgumentName> best;
  // The limit acts as a first best that must be beaten, so 4 itself is too far. With distances 4,
  // 3, 3 and 2 in turn, the first is refused, the second taken, the third loses the tie and the
  // fourth wins.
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

void appendUsageBlock(std::string& out, const CommandNode& command) {
  const bool hasUsage = appendUsageLine(out, "Usage: ", command, Visibility::Default);
  // The pointer is null when the command has no help name at this visibility, and the "See" line
  // is then left out.
  if (const ArgumentName* help = preferredName(command.helpNamesAt(Visibility::Default))) {
    // The newline only separates the two parts, so a block without usage does not open with an
    // empty line.
    if (hasUsage) out += '\n';
    out += "  See '";
    text::appendJoined(out, command.words, " ");
    out += ' ';
    appendSpelledName(out, *help);
    out += "' for more information.";
  }
}

std::string usageBlock(const CommandNode& command) {
  std::string block;
  appendUsageBlock(block, command);
  return block;
}

void appendUnsupportedShellMessage(std::string& out, const std::optional<std::string>& shell) {
  // An absent name means that no shell was asked for and none could be detected, which needs a
  // different first sentence.
  if (shell) {
    out += "Can't generate completion scripts for ";
    appendQuoted(out, *shell);
    out += '.';
  } else {
    out += "Can't autodetect a supported shell.";
  }
  out += "\nPlease use --";
  // The option's name comes from the table of built-ins, so this advice follows the option if it
  // is renamed there.
  out += builtIn(BuiltInKind::CompletionScript).name;
  out += "=<shell> with one of:\n    ";
  text::appendJoined(out, kAllShells, " ", shellName);
}

} // namespace cairn
