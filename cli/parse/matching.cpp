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

// The values of one command while it is matched: the replace-and-unite rule of `ValueTable`, with
// the origins kept unsorted until the end, so that thousands of occurrences cost no more than
// one sort.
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
      table.entries.push_back({std::move(slot.key), std::move(slot.value),
                               slot.isDefault ? ArgumentOrigin::fromDefault() : ArgumentOrigin::at(std::move(slot.indices))});
    return table;
  }

private:
  std::vector<Slot> slots_;
};

class Matcher {
public:
  Matcher(const CommandSpec& command, const TokenList& list)
      : command_(command), list_(list), gone_(list.tokens.size(), false) {
    for (const ArgumentSpec& argument : command.arguments) names_.push_back(argumentNames(argument));
  }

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
    while (begin > 0 && token(begin - 1).index.input == input) --begin;
    std::size_t end = i + 1;
    while (end < list_.tokens.size() && token(end).index.input == input) ++end;
    return {begin, end};
  }

  // The removal rule of the token list, applied to the copy: a whole token takes its letters
  // along, a letter takes the whole token of its group.
  void use(std::size_t i) {
    const TokenIndex& index = token(i).index;
    used_.push_back(index);
    auto [begin, end] = argumentRange(i);
    for (std::size_t k = begin; k < end; ++k)
      if (index.isWhole() || token(k).index.isWhole() || token(k).index.letter == index.letter) gone_[k] = true;
  }

  // A letter whose group is still whole: the group's written form already stands for it.
  bool coveredByWhole(std::size_t i) const {
    if (token(i).index.isWhole()) return false;
    std::size_t begin = argumentRange(i).first;
    return !gone_[begin] && token(begin).index.isWhole();
  }

  void assignDefaults() {
    for (const ArgumentSpec& argument : command_.arguments) {
      if (argument.kind == ArgumentKind::Flag) {
        if (values_.find(argument.key)) continue; // an inversion shares the key of its flag
        if (argument.isRepeating)
          values_.assignDefault(argument.key, 0);
        else
          values_.assignDefault(argument.key, argument.defaultValue == std::optional<std::string_view>("true"));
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

  std::optional<std::size_t> argumentNamed(const ArgumentName& written) const {
    for (std::size_t a = 0; a < command_.arguments.size(); ++a) {
      if (command_.arguments[a].kind == ArgumentKind::Positional) continue;
      for (const ArgumentName& name : names_[a])
        if (namesMatch(name, written)) return a;
    }
    return std::nullopt;
  }

  const ArgumentName& declaredName(std::size_t a, const ArgumentName& written) const {
    for (const ArgumentName& name : names_[a])
      if (namesMatch(name, written)) return name;
    return written;
  }

  // The number of value tokens that reach positional arguments before the first capturing
  // (allRemainingInput) one, or none when there is no such argument or a repeating argument before
  // it takes every value anyway.
  std::optional<std::size_t> valuesBeforeCapture() const {
    std::size_t before = 0;
    for (const ArgumentSpec& argument : command_.arguments) {
      if (argument.kind != ArgumentKind::Positional) continue;
      if (argument.parsingStrategy == ParsingStrategy::AllRemainingInput && argument.isRepeating) return before;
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
      std::optional<ParseError> failure = command_.arguments[*found].kind == ArgumentKind::Flag
                                              ? matchFlag(i, *found)
                                              : matchOption(i, *found);
      if (failure) return failure;
    }
    return std::nullopt;
  }

  std::optional<ParseError> matchFlag(std::size_t i, std::size_t a) {
    const ArgumentSpec& argument = command_.arguments[a];
    const Token& current = token(i);
    if (current.attachedValue)
      return ParseError::unexpectedValueForOption(current.index, declaredName(a, current.name), *current.attachedValue);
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

  std::optional<ParseError> matchOption(std::size_t i, std::size_t a) {
    const ArgumentSpec& argument = command_.arguments[a];
    const Token& current = token(i);
    const ArgumentName& name = declaredName(a, current.name);
    ParsingStrategy strategy = argument.parsingStrategy;
    if (!argument.isRepeating && strategy == ParsingStrategy::AllRemainingInput)
      strategy = ParsingStrategy::Unconditional;
    if (!argument.isRepeating && strategy == ParsingStrategy::UpToNextOption) strategy = ParsingStrategy::Default;
    use(i);

    std::vector<Taken> taken;
    if (current.attachedValue) {
      taken.push_back({*current.attachedValue, {}});
    } else if (name.isShort() && name.allowingJoined && current.index.letter == std::size_t{0}) {
      const std::string& argumentText = list_.arguments[current.index.input];
      taken.push_back({argumentText.substr(1 + current.name.text.size()), {TokenIndex::whole(current.index.input)}});
      // The other letters are part of the value; the whole index takes them all.
      auto [begin, end] = argumentRange(i);
      for (std::size_t k = begin; k < end; ++k) gone_[k] = true;
      used_.push_back(TokenIndex::whole(current.index.input));
    }

    switch (strategy) {
    case ParsingStrategy::ScanningForValue:
      if (taken.empty()) {
        for (std::size_t j = i + 1; j < list_.tokens.size() && token(j).kind != Token::Kind::Terminator; ++j) {
          if (!gone_[j] && token(j).kind == Token::Kind::Value) {
            taken.push_back(takeToken(j));
            break;
          }
        }
      }
      break;
    case ParsingStrategy::Unconditional:
      if (taken.empty())
        if (std::optional<std::size_t> j = nextArgument(i)) taken.push_back(takeToken(*j));
      break;
    case ParsingStrategy::UpToNextOption:
      for (std::size_t j = i + 1; j < list_.tokens.size(); ++j) {
        if (gone_[j] || token(j).index.input == current.index.input) continue;
        if (token(j).kind != Token::Kind::Value) break;
        taken.push_back(takeToken(j));
      }
      break;
    case ParsingStrategy::AllRemainingInput:
      for (std::size_t j = i + 1; j < list_.tokens.size(); ++j)
        if (!gone_[j] && token(j).index.input != current.index.input && !coveredByWhole(j))
          taken.push_back(takeToken(j));
      break;
    default:
      if (taken.empty())
        if (std::optional<std::size_t> j = nextToken(i); j && token(*j).kind == Token::Kind::Value)
          taken.push_back(takeToken(*j));
      break;
    }

    ArgumentOrigin optionOrigin = ArgumentOrigin::at({current.index});
    if (taken.empty()) {
      if (strategy == ParsingStrategy::AllRemainingInput) {
        ValueSlots::Slot* slot = values_.find(argument.key);
        if (slot == nullptr || slot->isDefault)
          values_.assign(argument.key, std::vector<std::string>{}, {current.index});
        else
          ValueSlots::unite(*slot, {current.index});
        return std::nullopt;
      }
      if (current.index.isWhole()) return ParseError::missingValueForOption(optionOrigin, name);
      return ParseError::missingValueOrUnknownCompositeOption(
          optionOrigin, name, wholeArgumentName(list_.arguments[current.index.input]));
    }
    for (Taken& value : taken) {
      value.indices.push_back(current.index);
      if (std::optional<ParseError> failure = checkValue(argument, name, value.text, value.indices)) return failure;
      if (argument.isRepeating)
        values_.append(argument.key, std::move(value.text), value.indices);
      else
        values_.assign(argument.key, std::move(value.text), value.indices);
    }
    return std::nullopt;
  }

  std::optional<ParseError> checkValue(const ArgumentSpec& argument, const std::optional<ArgumentName>& name,
                                       const std::string& text, const std::vector<TokenIndex>& indices) const {
    if (argument.check == nullptr) return std::nullopt;
    std::optional<std::string> rejection = argument.check(text);
    if (!rejection) return std::nullopt;
    std::optional<std::string> error;
    if (!rejection->empty()) error = std::move(rejection);
    return ParseError::unableToParseValue(ArgumentOrigin::at(indices), name, text, std::string(argument.key), std::move(error));
  }

  std::optional<ParseError> matchPositionals(std::size_t captureStart) {
    std::optional<std::size_t> terminatorInput;
    for (std::size_t k = 0; k < list_.arguments.size() && !terminatorInput; ++k)
      if (list_.arguments[k] == "--") terminatorInput = k;

    std::vector<std::size_t> pool; // value tokens not taken, before any capture
    for (std::size_t i = 0; i < captureStart; ++i)
      if (!gone_[i] && token(i).kind == Token::Kind::Value) pool.push_back(i);
    std::vector<bool> taken(list_.tokens.size(), false);
    std::vector<std::vector<std::size_t>> chosen(command_.arguments.size());

    auto takeFrom = [&](std::size_t a, auto accepts) {
      const ArgumentSpec& argument = command_.arguments[a];
      for (std::size_t i : pool) {
        if (taken[i] || !accepts(i)) continue;
        taken[i] = true;
        chosen[a].push_back(i);
        if (!argument.isRepeating) return;
      }
    };
    auto positional = [&](std::size_t a) { return command_.arguments[a].kind == ArgumentKind::Positional; };
    auto strategyOf = [&](std::size_t a) { return command_.arguments[a].parsingStrategy; };

    for (std::size_t a = 0; a < command_.arguments.size(); ++a)
      if (positional(a) && strategyOf(a) == ParsingStrategy::PostTerminator)
        takeFrom(a, [&](std::size_t i) { return terminatorInput && token(i).index.input > *terminatorInput; });
    bool captured = false;
    for (std::size_t a = 0; a < command_.arguments.size(); ++a) {
      if (!positional(a) || strategyOf(a) == ParsingStrategy::PostTerminator ||
          strategyOf(a) == ParsingStrategy::AllUnrecognized)
        continue;
      if (strategyOf(a) == ParsingStrategy::AllRemainingInput && command_.arguments[a].isRepeating && !captured) {
        captured = true;
        for (std::size_t i = captureStart; i < list_.tokens.size(); ++i)
          if (!gone_[i] && !coveredByWhole(i)) chosen[a].push_back(i), taken[i] = true;
        continue;
      }
      takeFrom(a, [](std::size_t) { return true; });
    }
    for (std::size_t a = 0; a < command_.arguments.size(); ++a) {
      if (!positional(a) || strategyOf(a) != ParsingStrategy::AllUnrecognized) continue;
      for (std::size_t i = 0; i < list_.tokens.size(); ++i) {
        if (gone_[i] || taken[i] || token(i).kind == Token::Kind::Terminator || coveredByWhole(i)) continue;
        taken[i] = true;
        chosen[a].push_back(i);
        if (!command_.arguments[a].isRepeating) break;
      }
    }

    // Values are assigned in token order, so the first rejected value is the first written.
    std::vector<std::pair<std::size_t, std::size_t>> assignments; // (token, argument)
    for (std::size_t a = 0; a < chosen.size(); ++a)
      for (std::size_t i : chosen[a]) assignments.emplace_back(i, a);
    std::sort(assignments.begin(), assignments.end());
    for (auto [i, a] : assignments) {
      const ArgumentSpec& argument = command_.arguments[a];
      const Token& value = token(i);
      std::string text = writtenForm(list_, value);
      if (std::optional<ParseError> failure = checkValue(argument, std::nullopt, text, {value.index})) return failure;
      if (argument.isRepeating)
        values_.append(argument.key, std::move(text), {value.index});
      else
        values_.assign(argument.key, std::move(text), {value.index});
    }
    for (auto [i, a] : assignments) use(i);
    return std::nullopt;
  }

  const CommandSpec& command_;
  const TokenList& list_;
  std::vector<std::vector<ArgumentName>> names_;
  std::vector<bool> gone_;
  ValueSlots values_;
  std::vector<TokenIndex> used_;
};

} // namespace

bool namesMatch(const ArgumentName& declared, const ArgumentName& written) {
  return declared.kind == written.kind && declared.text == written.text;
}

std::variant<MatchResult, ParseError> matchArguments(const CommandSpec& command, const TokenList& remaining) {
  return Matcher(command, remaining).run();
}

std::optional<ParseError> missingValue(const CommandSpec& command, const ValueTable& values) {
  for (const ArgumentSpec& argument : command.arguments)
    if (argument.kind != ArgumentKind::Flag && !argument.isOptional && values.find(argument.key) == nullptr)
      return ParseError::noValue(std::string(argument.key));
  return std::nullopt;
}

} // namespace cli
