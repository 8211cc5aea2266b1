// Matching one command's arguments against the remaining tokens.
#include "cli/parse/matching.hpp"

#include <algorithm>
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
      : command_(command), arguments_(command.spec->arguments), list_(list),
        gone_(list.tokens.size(), false) {}

  std::variant<MatchResult, ParseError> run() {
    assignDefaults();
    std::size_t captureStart = list_.tokens.size();
    if (std::optional<ParseError> failure = matchNamed(captureStart)) return *std::move(failure);
    if (std::optional<ParseError> failure = matchPositionals(captureStart)) return *std::move(failure);
    return MatchResult{std::move(values_).table(), std::move(used_)};
  }

private:
  const Token& token(std::size_t i) const { return list_.tokens[i]; }

  // The positions of the tokens of the argument of token `i`: they stand together, whole first.
  std::pair<std::size_t, std::size_t> argumentRange(std::size_t i) const {
    std::size_t input = token(i).index.input;
    std::size_t begin = i;
    while (begin > 0 && token(begin - 1).index.input == input)
      --begin;
    std::size_t end = i + 1;
    while (end < list_.tokens.size() && token(end).index.input == input)
      ++end;
    return {begin, end};
  }

  // The removal rule of the token list, applied to the copy: a whole token takes its letters
  // along, a letter takes the whole token of its group.
  void use(std::size_t i) {
    const TokenIndex& index = token(i).index;
    used_.push_back(index);
    auto [begin, end] = argumentRange(i);
    for (std::size_t k = begin; k < end; ++k)
      if (index.isWhole() || token(k).index.isWhole() || token(k).index.letter == index.letter)
        gone_[k] = true;
  }

  // A letter whose group is still whole: the group's written form already stands for it.
  bool coveredByWhole(std::size_t i) const {
    if (token(i).index.isWhole()) return false;
    std::size_t begin = argumentRange(i).first;
    return !gone_[begin] && token(begin).index.isWhole();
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

  // Whether a letter of the group whose whole token is `i` names an argument.
  bool letterNamesArgument(std::size_t i) const {
    auto [begin, end] = argumentRange(i);
    for (std::size_t k = begin; k < end; ++k)
      if (k != i && !gone_[k] && argumentNamed(token(k).name)) return true;
    return false;
  }

  std::optional<ParseError> matchNamed(std::size_t& captureStart) {
    std::optional<std::size_t> captureAfter = valuesBeforeCapture();
    std::size_t valuesSeen = 0;
    for (std::size_t i = 0; i < list_.tokens.size(); ++i) {
      if (gone_[i]) continue;
      const Token& current = token(i);
      bool capturing = captureAfter && valuesSeen == *captureAfter;
      if (current.kind == Token::Kind::Value) {
        if (capturing) {
          captureStart = i;
          return std::nullopt;
        }
        ++valuesSeen;
        continue;
      }
      if (current.kind != Token::Kind::Option) continue;
      std::optional<std::size_t> found = argumentNamed(current.name);
      if (!found) {
        if (capturing && current.index.isWhole() && !letterNamesArgument(i)) {
          captureStart = i;
          return std::nullopt;
        }
        continue;
      }
      std::optional<ParseError> failure =
          arguments_[*found].kind == ArgumentKind::Flag ? matchFlag(i, *found) : matchOption(i, *found);
      if (failure) return failure;
    }
    return std::nullopt;
  }

  std::optional<ParseError> matchFlag(std::size_t i, std::size_t a) {
    const ArgumentSpec& argument = arguments_[a];
    const Token& current = token(i);
    if (current.attachedValue)
      return ParseError::unexpectedValueForOption(current.index, declaredName(a, current.name),
                                                  *current.attachedValue);
    if (argument.isRepeating) {
      const ValueSlots::Slot* slot = values_.find(argument.key);
      int count = 0;
      if (slot && !slot->isDefault)
        if (const int* previous = std::get_if<int>(&slot->value)) count = *previous;
      values_.assign(argument.key, count + 1, {current.index});
    } else {
      values_.assign(argument.key, argument.flagValue, {current.index});
    }
    use(i);
    return std::nullopt;
  }

  // The first token after `i` that is not used and is not a letter of a group.
  std::optional<std::size_t> nextToken(std::size_t i) const {
    for (std::size_t j = i + 1; j < list_.tokens.size(); ++j)
      if (!gone_[j] && token(j).index.isWhole()) return j;
    return std::nullopt;
  }

  // The first unused token of a later argument than the one of token `i`.
  std::optional<std::size_t> nextArgument(std::size_t i) const {
    for (std::size_t j = i + 1; j < list_.tokens.size(); ++j)
      if (!gone_[j] && token(j).index.input != token(i).index.input) return j;
    return std::nullopt;
  }

  Taken takeToken(std::size_t j) {
    Taken taken{writtenForm(list_, token(j)), {token(j).index}};
    use(j);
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

  std::optional<ParseError> matchOption(std::size_t i, std::size_t a) {
    const ArgumentSpec& argument = arguments_[a];
    const ArgumentName& name = declaredName(a, token(i).name);
    ParsingStrategy strategy = occurrenceStrategy(argument);
    use(i);
    std::vector<Taken> taken;
    takeOwnValue(i, name, taken);
    switch (strategy) {
    case ParsingStrategy::ScanningForValue:
      takeScannedValue(i, taken);
      break;
    case ParsingStrategy::Unconditional:
      takeNextArgument(i, taken);
      break;
    case ParsingStrategy::UpToNextOption:
      takeValuesUpToNextOption(i, taken);
      break;
    case ParsingStrategy::AllRemainingInput:
      takeAllRemaining(i, taken);
      break;
    case ParsingStrategy::Default:
    case ParsingStrategy::PostTerminator:
    case ParsingStrategy::AllUnrecognized:
      takeNextValue(i, taken);
      break;
    }
    if (!taken.empty()) return assignOptionValues(argument, name, token(i).index, taken);
    if (strategy != ParsingStrategy::AllRemainingInput) return missingValueFailure(i, name);
    keepRemainingList(argument, token(i).index);
    return std::nullopt;
  }

  // The value written in the option's own argument: the attached "=value", or, for a short name
  // that allows joining written as the first letter of a group, the rest of that argument. A
  // joined value uses the whole argument, since the other letters are part of the value.
  void takeOwnValue(std::size_t i, const ArgumentName& name, std::vector<Taken>& taken) {
    const Token& current = token(i);
    if (current.attachedValue) {
      taken.push_back({*current.attachedValue, {}});
      return;
    }
    if (!name.isShort() || !name.allowingJoined || current.index.letter != std::size_t{0}) return;
    const std::string& argumentText = list_.arguments[current.index.input];
    taken.push_back(
        {argumentText.substr(1 + current.name.text.size()), {TokenIndex::whole(current.index.input)}});
    auto [begin, end] = argumentRange(i);
    for (std::size_t k = begin; k < end; ++k)
      gone_[k] = true;
    used_.push_back(TokenIndex::whole(current.index.input));
  }

  // default, and the strategies of positional arguments: the next token, letters of groups
  // skipped, when it is a value; an option or "--" there means no value.
  void takeNextValue(std::size_t i, std::vector<Taken>& taken) {
    if (!taken.empty()) return;
    if (std::optional<std::size_t> j = nextToken(i); j && token(*j).kind == Token::Kind::Value)
      taken.push_back(takeToken(*j));
  }

  // scanningForValue: the first value token further on, passing over options; "--" ends the search.
  void takeScannedValue(std::size_t i, std::vector<Taken>& taken) {
    if (!taken.empty()) return;
    for (std::size_t j = i + 1; j < list_.tokens.size() && token(j).kind != Token::Kind::Terminator; ++j) {
      if (!gone_[j] && token(j).kind == Token::Kind::Value) {
        taken.push_back(takeToken(j));
        return;
      }
    }
  }

  // unconditional: the next argument whatever it is ("--", "-x", "--y"), in its written form.
  void takeNextArgument(std::size_t i, std::vector<Taken>& taken) {
    if (!taken.empty()) return;
    if (std::optional<std::size_t> j = nextArgument(i)) taken.push_back(takeToken(*j));
  }

  // upToNextOption: every value token of the later arguments, up to the next option or "--".
  void takeValuesUpToNextOption(std::size_t i, std::vector<Taken>& taken) {
    std::size_t input = token(i).index.input;
    for (std::size_t j = i + 1; j < list_.tokens.size(); ++j) {
      if (gone_[j] || token(j).index.input == input) continue;
      if (token(j).kind != Token::Kind::Value) return;
      taken.push_back(takeToken(j));
    }
  }

  // allRemainingInput: every later argument, unexamined, in its written form; a group whose whole
  // token is left goes as one argument.
  void takeAllRemaining(std::size_t i, std::vector<Taken>& taken) {
    std::size_t input = token(i).index.input;
    for (std::size_t j = i + 1; j < list_.tokens.size(); ++j)
      if (!gone_[j] && token(j).index.input != input && !coveredByWhole(j)) taken.push_back(takeToken(j));
  }

  // An occurrence with no value: the option token stands for a whole argument, or is a letter of
  // a group, which may as well be a mistyped name that the whole argument forms.
  ParseError missingValueFailure(std::size_t i, const ArgumentName& name) const {
    const Token& current = token(i);
    ArgumentOrigin origin = ArgumentOrigin::at({current.index});
    if (current.index.isWhole()) return ParseError::missingValueForOption(origin, name);
    return ParseError::missingValueOrUnknownCompositeOption(
        origin, name, wholeArgumentName(list_.arguments[current.index.input]));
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
    std::vector<std::size_t> pool;                // value tokens that no option took, before any capture
    std::vector<bool> taken;                      // by token position
    std::vector<std::vector<std::size_t>> chosen; // by argument: the positions it takes
  };

  // The positional arguments choose in three rounds: postTerminator ones first, then the others in
  // declaration order, then allUnrecognized ones from whatever is left.
  std::optional<ParseError> matchPositionals(std::size_t captureStart) {
    PositionalChoice choice{{}, std::vector<bool>(list_.tokens.size(), false), {}};
    choice.chosen.resize(arguments_.size());
    for (std::size_t i = 0; i < captureStart; ++i)
      if (!gone_[i] && token(i).kind == Token::Kind::Value) choice.pool.push_back(i);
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

  // Takes from the pool, in order, the tokens that `accepts` and no argument took yet: one, or
  // every such token for a repeating argument.
  template <typename Accepts>
  void chooseFromPool(std::size_t a, PositionalChoice& choice, Accepts accepts) const {
    for (std::size_t i : choice.pool) {
      if (choice.taken[i] || !accepts(i)) continue;
      choice.taken[i] = true;
      choice.chosen[a].push_back(i);
      if (!arguments_[a].isRepeating) return;
    }
  }

  // default, and every strategy without a positional rule of its own: the next values in order.
  void chooseInOrder(std::size_t a, PositionalChoice& choice) const {
    chooseFromPool(a, choice, [](std::size_t) { return true; });
  }

  // postTerminator: only the values after the first "--".
  void chooseAfterTerminator(std::size_t a, PositionalChoice& choice) const {
    auto terminator = std::find(list_.arguments.begin(), list_.arguments.end(), "--");
    if (terminator == list_.arguments.end()) return;
    auto terminatorInput = static_cast<std::size_t>(terminator - list_.arguments.begin());
    chooseFromPool(a, choice, [&](std::size_t i) { return token(i).index.input > terminatorInput; });
  }

  // allRemainingInput: every token from the capture on, options and "--" included; a group whose
  // whole token is left goes as one argument.
  void chooseRemaining(std::size_t a, std::size_t captureStart, PositionalChoice& choice) const {
    for (std::size_t i = captureStart; i < list_.tokens.size(); ++i) {
      if (gone_[i] || coveredByWhole(i)) continue;
      choice.taken[i] = true;
      choice.chosen[a].push_back(i);
    }
  }

  // allUnrecognized: every token that nothing took, values and unknown options, but not "--".
  void chooseUnrecognized(std::size_t a, PositionalChoice& choice) const {
    for (std::size_t i = 0; i < list_.tokens.size(); ++i) {
      if (gone_[i] || choice.taken[i] || token(i).kind == Token::Kind::Terminator || coveredByWhole(i))
        continue;
      choice.taken[i] = true;
      choice.chosen[a].push_back(i);
      if (!arguments_[a].isRepeating) return;
    }
  }

  // Values are assigned in token order, so the first rejected value is the first written.
  std::optional<ParseError> assignPositionals(const PositionalChoice& choice) {
    std::vector<std::pair<std::size_t, std::size_t>> assignments; // (token, argument)
    for (std::size_t a = 0; a < choice.chosen.size(); ++a)
      for (std::size_t i : choice.chosen[a])
        assignments.emplace_back(i, a);
    std::sort(assignments.begin(), assignments.end());
    for (auto [i, a] : assignments) {
      const ArgumentSpec& argument = arguments_[a];
      const Token& value = token(i);
      std::string text = writtenForm(list_, value);
      if (std::optional<ParseError> failure = checkValue(argument, std::nullopt, text, {value.index}))
        return failure;
      store(argument, std::move(text), {value.index});
    }
    for (auto [i, a] : assignments)
      use(i);
    return std::nullopt;
  }

  const CommandNode& command_;
  std::span<const ArgumentSpec> arguments_; // the declarations, by the positions of `command_.arguments`
  const TokenList& list_;
  std::vector<bool> gone_;
  ValueSlots values_;
  std::vector<TokenIndex> used_;
};

} // namespace

std::variant<MatchResult, ParseError> matchArguments(const CommandNode& command, const TokenList& remaining) {
  return Matcher(command, remaining).run();
}

std::optional<ParseError> missingValue(const CommandNode& command, const ValueTable& values) {
  for (const ArgumentNode& argument : command.arguments)
    if (!argument.isOptional && values.find(argument.key()) == nullptr)
      return ParseError::noValue(std::string(argument.key()));
  return std::nullopt;
}

} // namespace cli
