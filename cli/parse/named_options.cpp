// Named arguments: flags, and options with their values by parsing strategy, token by token.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "cli/parse/match_state.hpp"
#include "cli/text/graphemes.hpp"

namespace cairn::matching {
namespace {

// The name that a whole single- or double-dash argument forms, for a letter that found no value.
ArgumentName wholeArgumentName(std::string_view argument) {
  if (argument.starts_with("--")) return ArgumentName::longName(std::string(argument.substr(2)));
  std::string_view rest = argument.substr(argument.empty() ? 0 : 1);
  if (text::graphemeCount(rest) == 1) return ArgumentName::shortName(std::string(rest));
  return ArgumentName::longWithSingleDash(std::string(rest));
}

// The strategy that one occurrence of `argument` takes its values by. A non-repeating option keeps
// one value per occurrence: upToNextOption takes one value as default does, and allRemainingInput
// the next argument as unconditional does.
ParsingStrategy occurrenceStrategy(const ArgumentSpec& argument) {
  if (argument.isRepeating) return argument.parsingStrategy;
  if (argument.parsingStrategy == ParsingStrategy::AllRemainingInput) return ParsingStrategy::Unconditional;
  if (argument.parsingStrategy == ParsingStrategy::UpToNextOption) return ParsingStrategy::Default;
  return argument.parsingStrategy;
}

class NamedOptions {
public:
  explicit NamedOptions(MatchState& state) : state_(state) {}

  std::optional<ParseError> run(std::size_t& captureStart) {
    std::optional<std::size_t> captureAfter = valuesBeforeCapture();
    std::size_t valuesSeen = 0;
    for (std::optional<Token> current = state_.firstLeft(); current; current = state_.nextLeft(*current)) {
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
      const ArgumentNode* found = state_.argumentNamed(*current);
      if (found == nullptr) {
        if (capturing && current->index.isWhole() && !letterNamesArgument(*current)) {
          captureStart = current->index.input;
          return std::nullopt;
        }
        continue;
      }
      std::optional<ParseError> failure =
          found->kind() == ArgumentKind::Flag ? matchFlag(*current, *found) : matchOption(*current, *found);
      if (failure) return failure;
    }
    return std::nullopt;
  }

private:
  // The values that one occurrence of an option takes, each stored as it is taken, with the
  // option's token in its origin.
  struct Occurrence {
    const ArgumentNode& argument;
    const ArgumentName& name;
    TokenIndex option;
    std::size_t taken = 0;
  };

  // The number of value tokens that reach positional arguments before the first capturing
  // (allRemainingInput) one, or none when there is no such argument or a repeating argument before
  // it takes every value anyway.
  std::optional<std::size_t> valuesBeforeCapture() const {
    std::size_t before = 0;
    for (const ArgumentNode* node : state_.arguments) {
      const ArgumentSpec& argument = *node->declaration;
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
    for (std::optional<Token> letter = state_.nextLeft(whole);
         letter && letter->index.input == whole.index.input; letter = state_.nextLeft(*letter))
      if (state_.argumentNamed(*letter)) return true;
    return false;
  }

  std::optional<ParseError> matchFlag(const Token& current, const ArgumentNode& node) {
    const ArgumentSpec& argument = *node.declaration;
    if (current.attachedValue)
      return ParseError::unexpectedValueForOption(current.index, MatchState::declaredName(node, current),
                                                  std::string(*current.attachedValue));
    const std::array<TokenIndex, 1> indices{current.index};
    if (argument.isRepeating) {
      const ValueSlots::Slot* slot = state_.values.find(argument.key);
      int count = 0;
      if (slot && !slot->origin.isDefault)
        if (const int* previous = std::get_if<int>(&slot->value)) count = *previous;
      state_.values.assign(argument.key, count + 1, indices);
    } else {
      state_.values.assign(argument.key, argument.flagValue, indices);
    }
    state_.use(current);
    return std::nullopt;
  }

  std::optional<ParseError> matchOption(const Token& current, const ArgumentNode& node) {
    const ArgumentSpec& argument = *node.declaration;
    Occurrence occurrence{node, MatchState::declaredName(node, current), current.index};
    ParsingStrategy strategy = occurrenceStrategy(argument);
    state_.use(current);
    std::optional<ParseError> failure = takeOwnValue(current, occurrence);
    if (!failure) {
      switch (strategy) {
      case ParsingStrategy::ScanningForValue:
        failure = takeScannedValue(current, occurrence);
        break;
      case ParsingStrategy::Unconditional:
        failure = takeNextArgument(current, occurrence);
        break;
      case ParsingStrategy::UpToNextOption:
        failure = takeValuesUpToNextOption(current, occurrence);
        break;
      case ParsingStrategy::AllRemainingInput:
        failure = takeAllRemaining(current, occurrence);
        break;
      case ParsingStrategy::Default:
      case ParsingStrategy::PostTerminator:
      case ParsingStrategy::AllUnrecognized:
        failure = takeNextValue(current, occurrence);
        break;
      }
    }
    if (failure || occurrence.taken > 0) return failure;
    if (strategy != ParsingStrategy::AllRemainingInput) return missingValueFailure(current, occurrence.name);
    keepRemainingList(argument, current.index);
    return std::nullopt;
  }

  // Stores `text`, which came from the token of `from` (none for the option's own "=value").
  std::optional<ParseError> take(Occurrence& occurrence, std::string_view text,
                                 std::optional<TokenIndex> from) {
    ++occurrence.taken;
    std::array<TokenIndex, 2> indices{occurrence.option, from.value_or(occurrence.option)};
    std::span<const TokenIndex> origin(indices.data(), from ? 2 : 1);
    return state_.store(occurrence.argument, occurrence.name, text, origin);
  }

  std::optional<ParseError> takeToken(Occurrence& occurrence, const Token& token) {
    std::string_view text = state_.written(token);
    state_.use(token);
    return take(occurrence, text, token.index);
  }

  // The value written in the option's own argument: the attached "=value", or, for a short name
  // that allows joining written as the first letter of a group, the rest of that argument. A
  // joined value uses the whole argument, since the other letters are part of the value.
  std::optional<ParseError> takeOwnValue(const Token& current, Occurrence& occurrence) {
    if (current.attachedValue) return take(occurrence, *current.attachedValue, std::nullopt);
    const ArgumentName& name = occurrence.name;
    if (!name.isShort() || !name.allowingJoined || current.index.letter != std::size_t{0})
      return std::nullopt;
    std::size_t input = current.index.input;
    std::size_t valueBegin = state_.list.placeOf(current).letterBegin + current.name.size();
    Token whole = state_.list.whole(input);
    state_.use(whole);
    return take(occurrence, state_.list.arguments()[input].substr(valueBegin), whole.index);
  }

  // The whole token of the first argument after the one of `token` whose whole token is left:
  // letters of groups are skipped.
  std::optional<Token> nextWhole(const Token& token) const {
    for (std::size_t input = token.index.input + 1; input < state_.list.arguments().size(); ++input)
      if (!state_.gone.containsWhole(input)) return state_.list.whole(input);
    return std::nullopt;
  }

  // default, and the strategies of positional arguments: the next token, letters of groups
  // skipped, when it is a value; an option or "--" there means no value.
  std::optional<ParseError> takeNextValue(const Token& current, Occurrence& occurrence) {
    if (occurrence.taken > 0) return std::nullopt;
    if (std::optional<Token> next = nextWhole(current); next && next->kind == Token::Kind::Value)
      return takeToken(occurrence, *next);
    return std::nullopt;
  }

  // scanningForValue: the first value token further on, passing over options; "--" ends the search.
  std::optional<ParseError> takeScannedValue(const Token& current, Occurrence& occurrence) {
    if (occurrence.taken > 0) return std::nullopt;
    for (std::size_t input = current.index.input + 1; input < state_.list.arguments().size(); ++input) {
      // A token that an earlier command took is no longer in the list, "--" included.
      if (state_.list.removed().containsWhole(input)) continue;
      Token next = state_.list.whole(input);
      if (next.kind == Token::Kind::Terminator) return std::nullopt;
      if (!state_.gone.containsWhole(input) && next.kind == Token::Kind::Value)
        return takeToken(occurrence, next);
    }
    return std::nullopt;
  }

  // unconditional: the next argument whatever it is ("--", "-x", "--y"), in its written form.
  std::optional<ParseError> takeNextArgument(const Token& current, Occurrence& occurrence) {
    if (occurrence.taken > 0) return std::nullopt;
    std::size_t input = current.index.input + 1;
    if (input >= state_.list.arguments().size()) return std::nullopt;
    if (std::optional<Token> next = state_.left(state_.list.whole(input)))
      return takeToken(occurrence, *next);
    return std::nullopt;
  }

  // upToNextOption: every value token of the later arguments, up to the next option or "--".
  std::optional<ParseError> takeValuesUpToNextOption(const Token& current, Occurrence& occurrence) {
    for (std::optional<Token> next = state_.nextLeft(current); next; next = state_.nextLeft(*next)) {
      if (next->index.input == current.index.input) continue;
      if (next->kind != Token::Kind::Value) return std::nullopt;
      if (std::optional<ParseError> failure = takeToken(occurrence, *next)) return failure;
    }
    return std::nullopt;
  }

  // allRemainingInput: every later argument, unexamined, in its written form; a group whose whole
  // token is left goes as one argument.
  std::optional<ParseError> takeAllRemaining(const Token& current, Occurrence& occurrence) {
    for (std::optional<Token> next = state_.nextLeft(current); next; next = state_.nextLeft(*next))
      if (next->index.input != current.index.input && !state_.coveredByWhole(*next))
        if (std::optional<ParseError> failure = takeToken(occurrence, *next)) return failure;
    return std::nullopt;
  }

  // An occurrence with no value: the option token stands for a whole argument, or is a letter of
  // a group, which may as well be a mistyped name that the whole argument forms.
  ParseError missingValueFailure(const Token& current, const ArgumentName& name) const {
    ArgumentOrigin origin = ArgumentOrigin::at({current.index});
    if (current.index.isWhole()) return ParseError::missingValueForOption(origin, name);
    return ParseError::missingValueOrUnknownCompositeOption(
        origin, name, wholeArgumentName(state_.list.arguments()[current.index.input]));
  }

  // A repeating allRemainingInput option with nothing after it keeps its list (empty in place of
  // a default), and the occurrence joins the origin.
  void keepRemainingList(const ArgumentSpec& argument, const TokenIndex& index) {
    const std::array<TokenIndex, 1> indices{index};
    ValueSlots::Slot* slot = state_.values.find(argument.key);
    if (slot == nullptr || slot->origin.isDefault)
      state_.values.assign(argument.key, std::vector<std::string_view>{}, indices);
    else
      ValueSlots::unite(*slot, indices);
  }

  MatchState& state_;
};

} // namespace

std::optional<ParseError> matchNamedOptions(MatchState& state, std::size_t& captureStart) {
  return NamedOptions(state).run(captureStart);
}

} // namespace cairn::matching
