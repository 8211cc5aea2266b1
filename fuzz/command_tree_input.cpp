// Decoding a command tree from bytes. Each decision takes one byte (a missing byte reads as 0, the
// plainest choice), so that a mutation of one byte changes one decision, and texts are mostly
// made of pieces that the shells and roff treat specially.
#include "fuzz/command_tree_input.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "cairn/values.hpp"
#include "cli/model/naming.hpp"

namespace fuzz {
namespace {

// Pieces of texts: plain words, and what quoting, splitting, globbing, substitution, roff or
// JSON could take for syntax; invalid and combining UTF-8 too.
constexpr std::array<std::string_view, 64> kPieces = {
    "a",
    "name",
    "Name",
    "fooBar",
    "x-y",
    "XMLParser",
    "'",
    "\"",
    "\\",
    "$(touch pwned)",
    "`touch pwned`",
    ":",
    "::",
    "\n",
    " ",
    "\t",
    "\xff",
    "\xc3",
    "\xc3\xa9",
    "e\xcc\x81",
    "\xf0\x9f\x91\x8d",
    "--",
    "-",
    "[",
    "]",
    "{",
    "}",
    "*",
    "?",
    "~",
    "%F",
    "#",
    "!",
    ";",
    "&",
    "|",
    "<",
    ">",
    "(",
    ")",
    "=",
    ",",
    "help",
    "help-hidden",
    "\r",
    "\x01",
    "\x7f",
    "\\n",
    "$'x'",
    "${x}",
    "\\\\",
    "''",
    ".",
    "..",
    "/",
    "_",
    "0",
    "-h",
    "\\fB",
    "\\-",
    ".TH",
    "'br",
    "$",
    "@",
};

// Short names are one character each, some of them hostile.
constexpr std::array<std::string_view, 16> kShortNames = {
    "a", "b", "h", "x", "'", "\"", "\\", ":", "-", "\xc3\xa9", "e\xcc\x81", "$", "`", "*", "[", "\n",
};

// Each kind of argument draws from its own table, so an option never gets a strategy listed only
// for positionals, nor the reverse. Default comes first in both, which makes it the choice of a
// zero byte.
constexpr cairn::ParsingStrategy kOptionStrategies[] = {
    cairn::ParsingStrategy::Default, cairn::ParsingStrategy::ScanningForValue,
    cairn::ParsingStrategy::Unconditional, cairn::ParsingStrategy::UpToNextOption,
    cairn::ParsingStrategy::AllRemainingInput};
constexpr cairn::ParsingStrategy kPositionalStrategies[] = {
    cairn::ParsingStrategy::Default, cairn::ParsingStrategy::PostTerminator,
    cairn::ParsingStrategy::AllUnrecognized, cairn::ParsingStrategy::AllRemainingInput};

// Tested before each child is added, at every level, so the whole tree holds at most 16 commands,
// the root included.
constexpr std::size_t kMostCommands = 16;
// The root has depth 0 and only commands above this depth get children, so a tree has at most four
// levels.
constexpr int kDeepest = 3;

// Gives back what it was called with: three words, index 2 and the prefix "ri" come out as "3",
// "2" and "ri". The last candidate is fixed and holds a quote, a space, a colon and a backslash.
std::vector<std::string> echoCompletion(const std::vector<std::string>& words, int index,
                                        std::string_view prefix, const cairn::RequestingShell&) {
  return {std::to_string(words.size()), std::to_string(index), std::string(prefix), "it's a:b\\c"};
}
std::vector<std::string> echoWords(const std::vector<std::string>& words) {
  return words;
}
// An empty text passes, since it does not start with a dash.
std::optional<std::string> rejectDashes(std::string_view text) {
  if (text.starts_with('-')) return "The value '" + std::string(text) + "' starts with a dash.";
  return std::nullopt;
}
std::optional<std::string> rejectEmptyValues(const cairn::ValueTable& values) {
  return values.text("").has_value() ? std::optional<std::string>("An empty key got a value.") : std::nullopt;
}

} // namespace

// A cursor that only moves forward over bytes it does not own. Every read shifts the meaning of
// the bytes after it, so adding, removing or reordering a read changes what an existing input
// decodes to.
class CommandTreeInput::Reader {
public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data, size) {}

  // At the end it returns 0 without moving. Counts drawn from then on are 0 unless a minimum is
  // added to them, so decoding comes to an end on an input of any length.
  std::uint8_t byte() { return at_ < data_.size() ? data_[at_++] : 0; }
  // A number below `count`.
  std::size_t below(std::size_t count) { return byte() % count; }
  // True once in `times` (for the byte 0: never, so a short input stays plain).
  bool once(std::size_t times) { return byte() % times == times - 1; }

  // One to three pieces; a piece number beyond the table takes up to 15 raw bytes of the input,
  // NUL excepted (no declared text can hold one).
  std::string text() {
    std::string result;
    // A byte divisible by 4 gives no pieces, so an exhausted input yields empty texts.
    std::size_t pieces = below(4);
    for (std::size_t i = 0; i < pieces; ++i) {
      std::uint8_t choice = byte();
      if (choice < kPieces.size()) {
        result += kPieces[choice];
        continue;
      }
      // The table takes the choices 0 to 63. Of the rest, 83 gives (83 - 64) % 16 = 3 raw bytes
      // and 80 gives none.
      std::size_t raw = (choice - kPieces.size()) % 16;
      // The loop counts bytes read, not bytes kept: a NUL is dropped but uses up its turn. The
      // test of the position stops it at the end of the input, where byte() would go on giving
      // zeros.
      for (std::size_t j = 0; j < raw && at_ < data_.size(); ++j)
        if (std::uint8_t c = byte(); c != 0) result += static_cast<char>(c);
    }
    return result;
  }
  std::optional<std::string> optionalText() {
    // An odd byte gives a text, which may itself be empty; that is not the same as no text.
    if (!once(2)) return std::nullopt;
    return text();
  }

  // The rest, split at NUL bytes into words.
  std::vector<std::string> words() {
    std::vector<std::string> result;
    // With nothing left there are no words at all, and not one empty word.
    if (at_ >= data_.size()) return result;
    // The first word is open before the loop, and each NUL opens another: the bytes a, NUL, NUL, b
    // give "a", "" and "b", and a closing NUL leaves an empty last word.
    result.emplace_back();
    for (; at_ < data_.size(); ++at_) {
      if (data_[at_] == 0) {
        result.emplace_back();
      } else {
        result.back() += static_cast<char>(data_[at_]);
      }
    }
    return result;
  }

private:
  std::span<const std::uint8_t> data_;
  std::size_t at_ = 0;
};

CommandTreeInput::CommandTreeInput(const std::uint8_t* data, std::size_t size) {
  Reader in(data, size);
  // The commands from the root down to the one being decoded. Each call of command pushes itself
  // and pops again, so it is empty after the root returns.
  std::vector<const cairn::CommandSpec*> above;
  cairn::CommandSpec& root = command(in, 0, above);
  if (in.once(4)) root.parentToolName = keep(in.text());
  root_ = &root;
  decodeManualText(in);
  static constexpr const char* kWidths[] = {"80", "0", "1", "12", "26", "40", "200", "x"};
  // A zero byte picks the ordinary 80; the others include 0, 1 and a text that is not a number.
  columns_ = kWidths[in.below(std::size(kWidths))];
  // The range counts on ExitRequest being the last enumerator: one added after it would not be
  // drawn.
  runResult_ = static_cast<RunResult>(in.below(static_cast<std::size_t>(RunResult::ExitRequest) + 1));
  runText_ = in.text();
  runNumber_ = in.byte();
  // Must be the last read, as it takes all the bytes that remain.
  commandLine_ = in.words();
}

std::string_view CommandTreeInput::keep(std::string text) {
  // The specs hold views, so the texts live here as long as the object does. The container must
  // not move its strings as it grows: a short string may keep its characters inside the string
  // object, and the views handed out earlier would dangle.
  return texts_.emplace_back(std::move(text));
}

std::span<const std::string_view> CommandTreeInput::texts(Reader& in, std::size_t most) {
  // The span is made on return, once the list is full, because a vector may move its elements
  // while it grows. The other lists of this class are handed over in the same way.
  std::vector<std::string_view>& list = textLists_.emplace_back();
  for (std::size_t i = in.below(most + 1); i > 0; --i)
    list.push_back(keep(in.text()));
  return list;
}

std::span<const cairn::NameRequest> CommandTreeInput::nameRequests(Reader& in) {
  std::vector<cairn::NameRequest>& list = nameLists_.emplace_back();
  // Up to three requests; the list may also be empty, which differs from leaving the argument's
  // own default in place.
  for (std::size_t i = in.below(4); i > 0; --i) {
    switch (in.below(4)) {
    case 0:
      list.push_back(cairn::NameRequest::longName());
      break;
    case 1:
      list.push_back(cairn::NameRequest::shortName());
      break;
    case 2:
      list.push_back(cairn::NameRequest::customLong(keep(in.text()), in.once(3)));
      break;
    default:
      list.push_back(cairn::NameRequest::customShort(kShortNames[in.below(kShortNames.size())], in.once(2)));
      break;
    }
  }
  return list;
}

cairn::CompletionKind CommandTreeInput::completion(Reader& in) {
  // The byte 0 falls to the default, no completion. The customCompletion and customAsync kinds
  // share one function, which echoes what it is given.
  switch (in.below(8)) {
  case 1:
    return cairn::CompletionKind::list(texts(in, 4));
  case 2:
    return cairn::CompletionKind::file(texts(in, 3));
  case 3:
    return cairn::CompletionKind::directory();
  case 4:
    return cairn::CompletionKind::shellCommand(keep(in.text()));
  case 5:
    return cairn::CompletionKind::customCompletion(echoCompletion);
  case 6:
    return cairn::CompletionKind::customAsync(echoCompletion);
  case 7:
    return cairn::CompletionKind::customDeprecated(echoWords);
  default:
    return cairn::CompletionKind::none();
  }
}

cairn::ArgumentSpec CommandTreeInput::argument(Reader& in) {
  cairn::ArgumentSpec argument;
  // The cast counts on the enumerators being numbered 0 to 2, as the one for the visibility does.
  argument.kind = static_cast<cairn::ArgumentKind>(in.below(3));
  argument.key = keep(in.text());
  // For a positional the left side ends the test, so no byte is read: how later bytes are taken
  // depends on the kind.
  if (argument.kind != cairn::ArgumentKind::Positional && in.once(2)) argument.nameSpec = nameRequests(in);
  argument.abstract = keep(in.text());
  if (in.once(3)) argument.discussion = keep(in.text());
  argument.visibility = static_cast<cairn::Visibility>(in.below(3));
  if (in.once(4)) argument.sectionTitle = keep(in.text());
  argument.isRepeating = in.once(3);
  if (argument.kind == cairn::ArgumentKind::Flag) {
    // A flag takes no value: it is always optional and has no value name, values or completion.
    argument.isOptional = true;
    argument.flagValue = !in.once(4);
    // Leaves before the reads below, so a flag uses fewer bytes than an option or a positional.
    return argument;
  }
  if (std::optional<std::string> name = in.optionalText()) argument.valueName = keep(std::move(*name));
  if (std::optional<std::string> value = in.optionalText()) argument.defaultValue = keep(std::move(*value));
  // A default makes the argument optional without reading a byte; only without one does the input
  // decide.
  argument.isOptional = argument.defaultValue.has_value() || in.once(2);
  if (argument.kind == cairn::ArgumentKind::Option) {
    argument.parsingStrategy = kOptionStrategies[in.below(std::size(kOptionStrategies))];
  } else {
    argument.parsingStrategy = kPositionalStrategies[in.below(std::size(kPositionalStrategies))];
  }
  if (in.once(3)) {
    argument.allValues = texts(in, 4);
    // About every second value gets a description, in the order of the values, so the list may be
    // shorter than allValues or empty.
    std::vector<cairn::ValueDescription>& descriptions = valueDescriptionLists_.emplace_back();
    for (std::string_view value : argument.allValues)
      if (in.once(2)) descriptions.push_back({value, keep(in.text())});
    argument.allValueDescriptions = descriptions;
  }
  argument.completion = completion(in);
  if (in.once(4)) argument.check = rejectDashes;
  // Returned by value; its views and spans point into the lists of this object and stay good in
  // the copy.
  return argument;
}

cairn::CommandSpec& CommandTreeInput::command(Reader& in, int depth,
                                              std::vector<const cairn::CommandSpec*>& above) {
  // The reference is used until the end, while nested calls add more commands, and parents keep
  // the address. So commands_ must not move its elements as it grows.
  cairn::CommandSpec& command = commands_.emplace_back();
  command.typeName = keep(in.text());
  if (in.once(4)) command.moduleName = keep(in.text());
  if (std::optional<std::string> name = in.optionalText()) command.commandName = keep(std::move(*name));
  command.abstract = keep(in.text());
  if (in.once(6)) command.usage = keep(in.text());
  if (in.once(3)) command.discussion = keep(in.text());
  if (in.once(6)) command.version = keep(in.text());
  command.shouldDisplay = !in.once(5);
  if (in.once(5)) command.helpNames = nameRequests(in);
  if (in.once(3)) {
    std::vector<std::string_view>& aliases = textLists_.emplace_back();
    for (std::size_t i = in.below(3) + 1; i > 0; --i)
      aliases.push_back(keep(in.text()));
    // Now and then an alias is the command's own name, a fault of the definition.
    if (in.once(8))
      aliases.push_back(command.commandName ? *command.commandName
                                            : keep(cairn::hyphenated(command.typeName)));
    // Taken after the last push, which may have added the command's own name to the one to three
    // others.
    command.aliases = aliases;
  }
  if (in.once(8)) command.errorLabel = keep(in.text());
  if (in.once(8)) command.validate = rejectEmptyValues;

  std::vector<cairn::ArgumentSpec>& arguments = argumentLists_.emplace_back();
  // The root gets up to five arguments, the other commands up to four.
  for (std::size_t i = in.below(depth == 0 ? 6 : 5); i > 0; --i)
    arguments.push_back(argument(in));
  command.arguments = arguments;

  // Children: new commands; now and then one declared earlier elsewhere in the tree (a shared
  // subtree), or the command itself, a fault of the definition.
  above.push_back(&command);
  auto child = [&]() -> const cairn::CommandSpec* {
    if (in.once(16)) return &command;
    if (in.once(8)) {
      // Any command made so far may be drawn, but one that is still being decoded is refused and a
      // new one is made instead. A finished command cannot lead back to an unfinished one, so the
      // only cycle that can arise is a command that is its own child.
      const cairn::CommandSpec& earlier = commands_[in.below(commands_.size())];
      if (std::find(above.begin(), above.end(), &earlier) == above.end()) return &earlier;
    }
    // The local variable `command` hides the function of that name, hence `this->`.
    return &this->command(in, depth + 1, above);
  };
  if (depth < kDeepest) {
    // Nested calls add lists of their own to commandLists_ while this reference is in use, so that
    // container too must keep its elements in place.
    std::vector<const cairn::CommandSpec*>& children = commandLists_.emplace_back();
    // The limit is tested on each turn because one child can bring a whole subtree with it. Once
    // it is reached, shared children are no longer added either.
    for (std::size_t i = in.below(4); i > 0 && commands_.size() < kMostCommands; --i)
      children.push_back(child());
    command.subcommands = children;
    if (in.once(4)) {
      std::vector<cairn::SubcommandGroup>& groups = groupLists_.emplace_back();
      // One or two groups with up to two members each; a group may stay empty.
      for (std::size_t i = in.below(2) + 1; i > 0; --i) {
        std::string_view title = keep(in.text());
        std::vector<const cairn::CommandSpec*>& members = commandLists_.emplace_back();
        for (std::size_t j = in.below(3); j > 0 && commands_.size() < kMostCommands; --j)
          members.push_back(child());
        groups.push_back({title, members});
      }
      command.groupedSubcommands = groups;
    }
    // Comes after both kinds of children are set, since the count and the walk below read them
    // from the command. The test for 0 also protects `below`, which divides by the count.
    if (const std::size_t count = cairn::declaredChildCount(command); count > 0 && in.once(3)) {
      const std::size_t chosen = in.below(count);
      // The number chosen runs over the declared children: with three of them and 1 chosen, the
      // callback answers true at 0, then sets the default and answers false at 1.
      cairn::forEachDeclaredChild(command, [&](const cairn::CommandSpec& child, std::size_t index) {
        if (index == chosen) command.defaultSubcommand = &child;
        return index < chosen;
      });
    }
  }
  // Matches the push above, so that a sibling decoded next sees only its own ancestors.
  above.pop_back();
  return command;
}

void CommandTreeInput::decodeManualText(Reader& in) {
  // A constant, so it takes no byte of the input.
  manual_.date = "2026-01-01";
  manual_.source = keep(in.text());
  manual_.manual = keep(in.text());
  manual_.summary = keep(in.text());
  // Makes a list of 0 to `most` blocks. Each call adds its own list to blockLists_, so the
  // description and every section have separate storage.
  auto blocks = [&](std::size_t most) -> std::span<const cairn::ManualBlock> {
    std::vector<cairn::ManualBlock>& list = blockLists_.emplace_back();
    for (std::size_t i = in.below(most + 1); i > 0; --i) {
      cairn::ManualBlock block;
      block.kind = static_cast<cairn::ManualBlock::Kind>(in.below(3));
      // Only this kind reads a term, so the others use fewer bytes.
      if (block.kind == cairn::ManualBlock::Kind::Term) block.term = keep(in.text());
      block.text = keep(in.text());
      list.push_back(block);
    }
    return list;
  };
  manual_.description = blocks(2);
  for (std::size_t i = in.below(3); i > 0; --i) {
    std::string_view title = keep(in.text());
    sections_.push_back({title, blocks(3)});
  }
  // Set after the loop, when sections_ has its final size: a span taken earlier would miss later
  // sections and could point to storage that was given up. The references below follow the same
  // order.
  manual_.sections = sections_;
  for (std::size_t i = in.below(3); i > 0; --i) {
    std::string_view name = keep(in.text());
    // The name is read before the second text, which fixes the order in which the two take their
    // bytes.
    references_.push_back({name, keep(in.text())});
  }
  manual_.seeAlso = references_;
}

} // namespace fuzz
