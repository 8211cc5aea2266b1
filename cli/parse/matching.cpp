// Matching one command's arguments against the remaining tokens.
#include "cli/parse/matching.hpp"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "cli/model/naming.hpp"
#include "cli/text/graphemes.hpp"

namespace cli {
namespace {

struct Taken {
  std::string text;
  std::vector<TokenIndex> indices;
};

// The name that a whole single- or double-dash argument forms, for a letter that found no value.
ArgumentName wholeArgumentName(std::string_view argument) {
  if (argument.starts_with("--")) return ArgumentName::longName(std::string(argument.substr(2)));
  std::string_view rest = argument.substr(argument.empty() ? 0 : 1);
  if (text::graphemeCount(rest) == 1) return ArgumentName::shortName(std::string(rest));
  return ArgumentName::longWithSingleDash(std::string(rest));
}

// The values of one command while it is matched, the one writer of a `ValueTable`: a later
// occurrence replaces the value and unites the origins, and a list replaces a default list. The
// origins stay unsorted until the end, so that thousands of occurrences cost no more than one sort.
class ValueSlots {
public:
  struct Slot {
    std::string key;
    ArgumentValue value;
    std::vector<TokenIndex> indices;
    bool isDefault = false;
  };

  Slot* find(std::string_view key) {
    for (Slot& slot : slots_)
      if (slot.key == key) return &slot;
    return nullptr;
  }

  void assignDefault(std::string_view key, ArgumentValue value) {
    if (Slot* slot = find(key)) {
      slot->value = std::move(value);
      return;
    }
    slots_.push_back({std::string(key), std::move(value), {}, true});
  }

  // Replaces the value and adds `indices` to the origin (which drops a default origin).
  void assign(std::string_view key, ArgumentValue value, const std::vector<TokenIndex>& indices) {
    Slot* slot = find(key);
    if (slot == nullptr) {
      slots_.push_back({std::string(key), std::move(value), indices, false});
      return;
    }
    slot->value = std::move(value);
    unite(*slot, indices);
  }

  // Adds `text` to the list of `key`; a default list is replaced by the first text added.
  void append(std::string_view key, std::string text, const std::vector<TokenIndex>& indices) {
    Slot* slot = find(key);
    auto* list = slot ? std::get_if<std::vector<std::string>>(&slot->value) : nullptr;
    if (list == nullptr || slot->isDefault) {
      assign(key, std::vector<std::string>{std::move(text)}, indices);
      return;
    }
    list->push_back(std::move(text));
    unite(*slot, indices);
  }

  static void unite(Slot& slot, const std::vector<TokenIndex>& indices) {
    if (slot.isDefault) slot.indices.clear();
    slot.isDefault = false;
    slot.indices.insert(slot.indices.end(), indices.begin(), indices.end());
  }

  ValueTable table() && {
    ValueTable table;
    for (Slot& slot : slots_)
      table.entries.push_back(
          {std::move(slot.key), std::move(slot.value),
           slot.isDefault ? ArgumentOrigin::fromDefault() : ArgumentOrigin::at(std::move(slot.indices))});
    return table;
  }

private:
  std::vector<Slot> slots_;
};

class Matcher {
public:
  Matcher(const CommandNode& command, const TokenList& list)
      : command_(command), arguments_(command.declaration->arguments), list_(list), gone_(list.removed()) {}

  std::variant<MatchResult, ParseError> run() {
    assignDefaults();
    std::size_t captureStart = list_.arguments().size();
    if (std::optional<ParseError> failure = matchNamed(captureStart)) return *std::move(failure);
    if (std::optional<ParseError> failure = matchPositionals(captureStart)) return *std::move(failure);
    return MatchResult{std::move(values_).table(), std::move(used_)};
  }

private:
  // `token`, or the first token after it that is left in the copy.
  std::optional<Token> left(std::optional<Token> token) const { return list_.remainingFrom(gone_, token); }
  std::optional<Token> firstLeft() const { return left(list_.first()); }
  std::optional<Token> nextLeft(const Token& token) const { return left(list_.after(token)); }

  // The removal rule of the token list, applied to the copy: a whole token takes its letters
  // along, a letter takes the whole token of its group.
  void use(const Token& token) {
    used_.push_back(token.index);
    gone_.remove(token);
  }

  // A letter whose group is still whole: the group's written form already stands for it.
  bool coveredByWhole(const Token& token) const {
    return !token.index.isWhole() && !gone_.containsWhole(token.index.input);
  }

  void assignDefaults() {
    for (const ArgumentSpec& argument : arguments_) {
      if (argument.kind == ArgumentKind::Flag) {
        if (values_.find(argument.key)) continue; // an inversion shares the key of its flag
        if (argument.isRepeating)
          values_.assignDefault(argument.key, 0);
        else
          values_.assignDefault(argument.key,
                                argument.defaultValue == std::optional<std::string_view>("true"));
      } else if (argument.defaultValue) {
        std::string text(*argument.defaultValue);
        if (argument.isRepeating)
          values_.assignDefault(argument.key, std::vector<std::string>{std::move(text)});
        else
          values_.assignDefault(argument.key, std::move(text));
      } else if (argument.isRepeating && argument.isOptional) {
        values_.assignDefault(argument.key, std::vector<std::string>{});
      }
    }
  }

  // The position of the argument that `written` names among the command's arguments.
  std::optional<std::size_t> argumentNamed(const ArgumentName& written) const {
    const ArgumentNode* found = command_.argumentNamed(written);
    if (found == nullptr) return std::nullopt;
    return static_cast<std::size_t>(found - command_.arguments.data());
  }

  const ArgumentName& declaredName(std::size_t a, const ArgumentName& written) const {
    for (const ArgumentName& name : command_.arguments[a].names)
      if (namesMatch(name, written)) return name;
    return written;
  }

  // The number of value tokens that reach positional arguments before the first capturing
  // (allRemainingInput) one, or none when there is no such argument or a repeating argument before
  // it takes every value anyway.
  std::optional<std::size_t> valuesBeforeCapture() const {
    std::size_t before = 0;
    for (const ArgumentSpec& argument : arguments_) {
      if (argument.kind != ArgumentKind::Positional) continue;
      if (argument.parsingStrategy == ParsingStrategy::AllRemainingInput && argument.isRepeating)
        return before;
      if (argument.parsingStrategy == ParsingStrategy::PostTerminator ||
          argument.parsingStrategy == ParsingStrategy::AllUnrecognized)
        continue;
      if (argument.isRepeating) return std::nullopt;
      ++before;
    }
    return std::nullopt;
  }

  // Whether a letter left of the group whose whole token is `whole` names an argument.
  bool letterNamesArgument(const Token& whole) const {
    for (std::optional<Token> letter = nextLeft(whole); letter && letter->index.input == whole.index.input;
         letter = nextLeft(*letter))
      if (argumentNamed(letter->writtenName())) return true;
    return false;
  }

  std::optional<ParseError> matchNamed(std::size_t& captureStart) {
    std::optional<std::size_t> captureAfter = valuesBeforeCapture();
    std::size_t valuesSeen = 0;
    for (std::optional<Token> current = firstLeft(); current; current = nextLeft(*current)) {
      bool capturing = captureAfter && valuesSeen == *captureAfter;
      if (current->kind == Token::Kind::Value) {
        if (capturing) {
          captureStart = current->index.input;
          return std::nullopt;
        }
        ++valuesSeen;
        continue;
      }
      if (current->kind != Token::Kind::Option) continue;
      std::optional<std::size_t> found = argumentNamed(current->writtenName());
      if (!found) {
        if (capturing && current->index.isWhole() && !letterNamesArgument(*current)) {
          captureStart = current->index.input;
          return std::nullopt;
        }
        continue;
      }
      std::optional<ParseError> failure = arguments_[*found].kind == ArgumentKind::Flag
                                              ? matchFlag(*current, *found)
                                              : matchOption(*current, *found);
      if (failure) return failure;
    }
    return std::nullopt;
  }

  std::optional<ParseError> matchFlag(const Token& current, std::size_t a) {
    const ArgumentSpec& argument = arguments_[a];
    if (current.attachedValue) {
      ArgumentName written = current.writtenName();
      return ParseError::unexpectedValueForOption(current.index, declaredName(a, written),
                                                  std::string(*current.attachedValue));
    }
    if (argument.isRepeating) {
      const ValueSlots::Slot* slot = values_.find(argument.key);
      int count = 0;
      if (slot && !slot->isDefault)
        if (const int* previous = std::get_if<int>(&slot->value)) count = *previous;
      values_.assign(argument.key, count + 1, {current.index});
    } else {
      values_.assign(argument.key, argument.flagValue, {current.index});
    }
    use(current);
    return std::nullopt;
  }

  // The whole token of the first argument after the one of `token` whose whole token is left:
  // letters of groups are skipped.
  std::optional<Token> nextWhole(const Token& token) const {
    for (std::size_t input = token.index.input + 1; input < list_.arguments().size(); ++input)
      if (!gone_.containsWhole(input)) return list_.whole(input);
    return std::nullopt;
  }

  // The first token left of a later argument than the one of `token`.
  std::optional<Token> nextArgument(const Token& token) const {
    std::size_t input = token.index.input + 1;
    if (input >= list_.arguments().size()) return std::nullopt;
    return left(list_.whole(input));
  }

  Taken takeToken(const Token& token) {
    Taken taken{writtenForm(list_, token), {token.index}};
    use(token);
    return taken;
  }

  // The strategy that one occurrence of `argument` takes its values by. A non-repeating option
  // keeps one value per occurrence: upToNextOption takes one value as default does, and
  // allRemainingInput the next argument as unconditional does.
  static ParsingStrategy occurrenceStrategy(const ArgumentSpec& argument) {
    if (argument.isRepeating) return argument.parsingStrategy;
    if (argument.parsingStrategy == ParsingStrategy::AllRemainingInput) return ParsingStrategy::Unconditional;
    if (argument.parsingStrategy == ParsingStrategy::UpToNextOption) return ParsingStrategy::Default;
    return argument.parsingStrategy;
  }

  std::optional<ParseError> matchOption(const Token& current, std::size_t a) {
    const ArgumentSpec& argument = arguments_[a];
    const ArgumentName written = current.writtenName();
    const ArgumentName& name = declaredName(a, written);
    ParsingStrategy strategy = occurrenceStrategy(argument);
    use(current);
    std::vector<Taken> taken;
    takeOwnValue(current, name, taken);
    switch (strategy) {
    case ParsingStrategy::ScanningForValue:
      takeScannedValue(current, taken);
      break;
    case ParsingStrategy::Unconditional:
      takeNextArgument(current, taken);
      break;
    case ParsingStrategy::UpToNextOption:
      takeValuesUpToNextOption(current, taken);
      break;
    case ParsingStrategy::AllRemainingInput:
      takeAllRemaining(current, taken);
      break;
    case ParsingStrategy::Default:
    case ParsingStrategy::PostTerminator:
    case ParsingStrategy::AllUnrecognized:
      takeNextValue(current, taken);
      break;
    }
    if (!taken.empty()) return assignOptionValues(argument, name, current.index, taken);
    if (strategy != ParsingStrategy::AllRemainingInput) return missingValueFailure(current, name);
    keepRemainingList(argument, current.index);
    return std::nullopt;
  }

  // The value written in the option's own argument: the attached "=value", or, for a short name
  // that allows joining written as the first letter of a group, the rest of that argument. A
  // joined value uses the whole argument, since the other letters are part of the value.
  void takeOwnValue(const Token& current, const ArgumentName& name, std::vector<Taken>& taken) {
    if (current.attachedValue) {
      taken.push_back({std::string(*current.attachedValue), {}});
      return;
    }
    if (!name.isShort() || !name.allowingJoined || current.index.letter != std::size_t{0}) return;
    std::size_t input = current.index.input;
    std::size_t valueBegin = list_.placeOf(current).letterBegin + current.name.size();
    taken.push_back({std::string(list_.arguments()[input].substr(valueBegin)), {TokenIndex::whole(input)}});
    Token whole = list_.whole(input);
    gone_.remove(whole);
    used_.push_back(whole.index);
  }

  // default, and the strategies of positional arguments: the next token, letters of groups
  // skipped, when it is a value; an option or "--" there means no value.
  void takeNextValue(const Token& current, std::vector<Taken>& taken) {
    if (!taken.empty()) return;
    if (std::optional<Token> next = nextWhole(current); next && next->kind == Token::Kind::Value)
      taken.push_back(takeToken(*next));
  }

  // scanningForValue: the first value token further on, passing over options; "--" ends the search.
  void takeScannedValue(const Token& current, std::vector<Taken>& taken) {
    if (!taken.empty()) return;
    for (std::size_t input = current.index.input + 1; input < list_.arguments().size(); ++input) {
      // A token that an earlier command took is no longer in the list, "--" included.
      if (list_.removed().containsWhole(input)) continue;
      Token next = list_.whole(input);
      if (next.kind == Token::Kind::Terminator) return;
      if (!gone_.containsWhole(input) && next.kind == Token::Kind::Value) {
        taken.push_back(takeToken(next));
        return;
      }
    }
  }

  // unconditional: the next argument whatever it is ("--", "-x", "--y"), in its written form.
  void takeNextArgument(const Token& current, std::vector<Taken>& taken) {
    if (!taken.empty()) return;
    if (std::optional<Token> next = nextArgument(current)) taken.push_back(takeToken(*next));
  }

  // upToNextOption: every value token of the later arguments, up to the next option or "--".
  void takeValuesUpToNextOption(const Token& current, std::vector<Taken>& taken) {
    for (std::optional<Token> next = nextLeft(current); next; next = nextLeft(*next)) {
      if (next->index.input == current.index.input) continue;
      if (next->kind != Token::Kind::Value) return;
      taken.push_back(takeToken(*next));
    }
  }

  // allRemainingInput: every later argument, unexamined, in its written form; a group whose whole
  // token is left goes as one argument.
  void takeAllRemaining(const Token& current, std::vector<Taken>& taken) {
    for (std::optional<Token> next = nextLeft(current); next; next = nextLeft(*next))
      if (next->index.input != current.index.input && !coveredByWhole(*next))
        taken.push_back(takeToken(*next));
  }

  // An occurrence with no value: the option token stands for a whole argument, or is a letter of
  // a group, which may as well be a mistyped name that the whole argument forms.
  ParseError missingValueFailure(const Token& current, const ArgumentName& name) const {
    ArgumentOrigin origin = ArgumentOrigin::at({current.index});
    if (current.index.isWhole()) return ParseError::missingValueForOption(origin, name);
    return ParseError::missingValueOrUnknownCompositeOption(
        origin, name, wholeArgumentName(list_.arguments()[current.index.input]));
  }

  // A repeating allRemainingInput option with nothing after it keeps its list (empty in place of
  // a default), and the occurrence joins the origin.
  void keepRemainingList(const ArgumentSpec& argument, const TokenIndex& index) {
    ValueSlots::Slot* slot = values_.find(argument.key);
    if (slot == nullptr || slot->isDefault)
      values_.assign(argument.key, std::vector<std::string>{}, {index});
    else
      ValueSlots::unite(*slot, {index});
  }

  // Checks and stores the values of one occurrence, each with the option token in its origin.
  std::optional<ParseError> assignOptionValues(const ArgumentSpec& argument, const ArgumentName& name,
                                               const TokenIndex& index, std::vector<Taken>& taken) {
    for (Taken& value : taken) {
      value.indices.push_back(index);
      if (std::optional<ParseError> failure = checkValue(argument, name, value.text, value.indices))
        return failure;
      store(argument, std::move(value.text), value.indices);
    }
    return std::nullopt;
  }

  // A repeating argument appends the value to its list; any other replaces its value.
  void store(const ArgumentSpec& argument, std::string text, const std::vector<TokenIndex>& indices) {
    if (argument.isRepeating)
      values_.append(argument.key, std::move(text), indices);
    else
      values_.assign(argument.key, std::move(text), indices);
  }

  std::optional<ParseError> checkValue(const ArgumentSpec& argument, const std::optional<ArgumentName>& name,
                                       const std::string& text,
                                       const std::vector<TokenIndex>& indices) const {
    if (argument.check == nullptr) return std::nullopt;
    std::optional<std::string> rejection = argument.check(text);
    if (!rejection) return std::nullopt;
    std::optional<std::string> error;
    if (!rejection->empty()) error = std::move(rejection);
    return ParseError::unableToParseValue(ArgumentOrigin::at(indices), name, text, std::string(argument.key),
                                          std::move(error));
  }

  // Which tokens the positional arguments take, before any value is assigned.
  struct PositionalChoice {
    std::vector<std::size_t> pool; // the arguments of value tokens that no option took, before any capture
    TokenRemovals taken;
    std::vector<std::pair<TokenPlace, std::size_t>> chosen; // a token and the argument that takes it
  };

  // The positional arguments choose in three rounds: postTerminator ones first, then the others in
  // declaration order, then allUnrecognized ones from whatever is left.
  std::optional<ParseError> matchPositionals(std::size_t captureStart) {
    PositionalChoice choice{{}, list_.noTokens(), {}};
    for (std::optional<Token> token = firstLeft(); token && token->index.input < captureStart;
         token = nextLeft(*token))
      if (token->kind == Token::Kind::Value) choice.pool.push_back(token->index.input);
    std::vector<std::size_t> positionals;
    for (std::size_t a = 0; a < arguments_.size(); ++a)
      if (arguments_[a].kind == ArgumentKind::Positional) positionals.push_back(a);

    for (std::size_t a : positionals)
      if (arguments_[a].parsingStrategy == ParsingStrategy::PostTerminator) chooseAfterTerminator(a, choice);
    bool captured = false;
    for (std::size_t a : positionals) {
      const ArgumentSpec& argument = arguments_[a];
      switch (argument.parsingStrategy) {
      case ParsingStrategy::PostTerminator:
      case ParsingStrategy::AllUnrecognized:
        break; // their own rounds
      case ParsingStrategy::AllRemainingInput:
        // The first repeating one captures; another takes values as default does.
        if (argument.isRepeating && !captured) {
          captured = true;
          chooseRemaining(a, captureStart, choice);
        } else {
          chooseInOrder(a, choice);
        }
        break;
      case ParsingStrategy::Default:
      case ParsingStrategy::ScanningForValue:
      case ParsingStrategy::Unconditional:
      case ParsingStrategy::UpToNextOption:
        chooseInOrder(a, choice);
        break;
      }
    }
    for (std::size_t a : positionals)
      if (arguments_[a].parsingStrategy == ParsingStrategy::AllUnrecognized) chooseUnrecognized(a, choice);
    return assignPositionals(choice);
  }

  void choose(std::size_t a, const Token& token, PositionalChoice& choice) const {
    choice.taken.remove(token);
    choice.chosen.emplace_back(list_.placeOf(token), a);
  }

  // Takes from the pool, in order, the tokens that `accepts` and no argument took yet: one, or
  // every such token for a repeating argument.
  template <typename Accepts>
  void chooseFromPool(std::size_t a, PositionalChoice& choice, Accepts accepts) const {
    for (std::size_t input : choice.pool) {
      Token value = list_.whole(input);
      if (choice.taken.contains(value) || !accepts(input)) continue;
      choose(a, value, choice);
      if (!arguments_[a].isRepeating) return;
    }
  }

  // default, and every strategy without a positional rule of its own: the next values in order.
  void chooseInOrder(std::size_t a, PositionalChoice& choice) const {
    chooseFromPool(a, choice, [](std::size_t) { return true; });
  }

  // postTerminator: only the values after the first "--".
  void chooseAfterTerminator(std::size_t a, PositionalChoice& choice) const {
    std::span<const std::string_view> arguments = list_.arguments();
    auto terminator = std::find(arguments.begin(), arguments.end(), "--");
    if (terminator == arguments.end()) return;
    auto terminatorInput = static_cast<std::size_t>(terminator - arguments.begin());
    chooseFromPool(a, choice, [&](std::size_t input) { return input > terminatorInput; });
  }

  // allRemainingInput: every token from the capture on, options and "--" included; a group whose
  // whole token is left goes as one argument.
  void chooseRemaining(std::size_t a, std::size_t captureStart, PositionalChoice& choice) const {
    if (captureStart >= list_.arguments().size()) return;
    for (std::optional<Token> token = left(list_.whole(captureStart)); token; token = nextLeft(*token))
      if (!coveredByWhole(*token)) choose(a, *token, choice);
  }

  // allUnrecognized: every token that nothing took, values and unknown options, but not "--".
  void chooseUnrecognized(std::size_t a, PositionalChoice& choice) const {
    for (std::optional<Token> token = firstLeft(); token; token = nextLeft(*token)) {
      if (choice.taken.contains(*token) || token->kind == Token::Kind::Terminator || coveredByWhole(*token))
        continue;
      choose(a, *token, choice);
      if (!arguments_[a].isRepeating) return;
    }
  }

  // Values are assigned in token order, so the first rejected value is the first written.
  std::optional<ParseError> assignPositionals(PositionalChoice& choice) {
    std::sort(choice.chosen.begin(), choice.chosen.end(),
              [](const auto& x, const auto& y) { return x.first.index < y.first.index; });
    for (const auto& [place, a] : choice.chosen) {
      const ArgumentSpec& argument = arguments_[a];
      Token value = list_.at(place);
      std::string text = writtenForm(list_, value);
      if (std::optional<ParseError> failure = checkValue(argument, std::nullopt, text, {value.index}))
        return failure;
      store(argument, std::move(text), {value.index});
    }
    for (const auto& [place, a] : choice.chosen)
      use(list_.at(place));
    return std::nullopt;
  }

  const CommandNode& command_;
  std::span<const ArgumentSpec> arguments_; // the declarations, by the positions of `command_.arguments`
  const TokenList& list_;
  TokenRemovals gone_;
  ValueSlots values_;
  std::vector<TokenIndex> used_;
};

} // namespace

std::variant<MatchResult, ParseError> matchArguments(const CommandNode& command, const TokenList& remaining) {
  return Matcher(command, remaining).run();
}

std::optional<ParseError> missingValue(const CommandNode& command, const ValueTable& values) {
  for (const ArgumentNode& argument : command.arguments)
    if (!argument.mayBeLeftOut && values.find(argument.key()) == nullptr)
      return ParseError::noValue(std::string(argument.key()));
  return std::nullopt;
}

} // namespace cli
