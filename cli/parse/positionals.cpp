// Positional arguments: which of the tokens that named options left each one takes, then their
// values in token order.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "cli/parse/match_state.hpp"

namespace cairn::matching {
namespace {

class Positionals {
public:
  Positionals(MatchState& state, std::size_t captureStart) : state_(state), captureStart_(captureStart) {}

  // The positional arguments choose in three rounds: postTerminator ones first, then the others in
  // declaration order, then allUnrecognized ones from whatever is left. Nothing is assigned before
  // every argument has chosen.
  std::optional<ParseError> run() {
    // Without a positional argument, or with every token taken by the named ones, none takes a value.
    if (std::none_of(arguments().begin(), arguments().end(), isPositional) || !state_.firstLeft())
      return std::nullopt;
    const TokenList& list = state_.list;
    owners_.assign(list.arguments().size() + list.letterCount(), 0);

    forEachPositional([&](std::size_t p) {
      if (strategy(p) == ParsingStrategy::PostTerminator) chooseAfterTerminator(p);
    });
    bool captured = false;
    forEachPositional([&](std::size_t p) {
      switch (strategy(p)) {
      case ParsingStrategy::PostTerminator:
      case ParsingStrategy::AllUnrecognized:
        break; // their own rounds
      case ParsingStrategy::AllRemainingInput:
        // The first repeating one captures; another takes values as default does.
        if (isRepeating(p) && !captured) {
          captured = true;
          chooseRemaining(p);
        } else {
          chooseInOrder(p);
        }
        break;
      case ParsingStrategy::Default:
      case ParsingStrategy::ScanningForValue:
      case ParsingStrategy::Unconditional:
      case ParsingStrategy::UpToNextOption:
        chooseInOrder(p);
        break;
      }
    });
    forEachPositional([&](std::size_t p) {
      if (strategy(p) == ParsingStrategy::AllUnrecognized) chooseUnrecognized(p);
    });
    return assign();
  }

private:
  // A positional argument is named by its place `p` among every argument of the command.
  const ArgumentNodes& arguments() const { return state_.arguments; }
  static bool isPositional(const ArgumentNode* argument) {
    return argument->kind() == ArgumentKind::Positional;
  }
  // Calls `visit` with the place of each positional argument, in declaration order.
  template <typename Visit> void forEachPositional(Visit visit) const {
    for (std::size_t p = 0; p < arguments().size(); ++p)
      if (isPositional(arguments()[p])) visit(p);
  }
  ParsingStrategy strategy(std::size_t p) const { return arguments()[p]->declaration->parsingStrategy; }
  bool isRepeating(std::size_t p) const { return arguments()[p]->declaration->isRepeating; }

  // The place of `token` in `owners_`: whole tokens by argument, then letters by slot.
  std::size_t slotOf(const Token& token) const {
    if (token.index.isWhole()) return token.index.input;
    return state_.list.arguments().size() + token.letterSlot;
  }
  bool isChosen(const Token& token) const { return owners_[slotOf(token)] != 0; }
  void choose(std::size_t p, const Token& token) {
    owners_[slotOf(token)] = static_cast<std::uint32_t>(p + 1);
  }

  // Takes the values that no option took before the capture, in order, that `accepts` and no
  // argument took yet: one, or every such token for a repeating argument.
  template <typename Accepts> void chooseValues(std::size_t p, Accepts accepts) {
    for (std::optional<Token> token = state_.firstLeft(); token && token->index.input < captureStart_;
         token = state_.nextLeft(*token)) {
      if (token->kind != Token::Kind::Value || isChosen(*token) || !accepts(token->index.input)) continue;
      choose(p, *token);
      if (!isRepeating(p)) return;
    }
  }

  // default, and every strategy without a positional rule of its own: the next values in order.
  void chooseInOrder(std::size_t p) {
    chooseValues(p, [](std::size_t) { return true; });
  }

  // postTerminator: only the values after the first "--".
  void chooseAfterTerminator(std::size_t p) {
    std::span<const std::string_view> arguments = state_.list.arguments();
    auto terminator = std::find(arguments.begin(), arguments.end(), "--");
    if (terminator == arguments.end()) return;
    auto terminatorInput = static_cast<std::size_t>(terminator - arguments.begin());
    chooseValues(p, [&](std::size_t input) { return input > terminatorInput; });
  }

  // allRemainingInput: every token from the capture on, options and "--" included; a group whose
  // whole token is left goes as one argument.
  void chooseRemaining(std::size_t p) {
    if (captureStart_ >= state_.list.arguments().size()) return;
    for (std::optional<Token> token = state_.left(state_.list.whole(captureStart_)); token;
         token = state_.nextLeft(*token))
      if (!state_.coveredByWhole(*token)) choose(p, *token);
  }

  // allUnrecognized: every token that nothing took, values and unknown options, but not "--".
  void chooseUnrecognized(std::size_t p) {
    for (std::optional<Token> token = state_.firstLeft(); token; token = state_.nextLeft(*token)) {
      if (isChosen(*token) || token->kind == Token::Kind::Terminator || state_.coveredByWhole(*token))
        continue;
      choose(p, *token);
      if (!isRepeating(p)) return;
    }
  }

  // Values are assigned in token order, so the first rejected value is the first written. A
  // repeating argument makes room for all of its values at its first; the others take one value,
  // so without a repeating one nothing is counted.
  std::optional<ParseError> assign() {
    std::vector<std::size_t> coming;
    if (std::any_of(arguments().begin(), arguments().end(), [](const ArgumentNode* argument) {
          return isPositional(argument) && argument->declaration->isRepeating;
        })) {
      coming.assign(arguments().size(), 0);
      for (std::uint32_t owner : owners_)
        if (owner != 0) ++coming[owner - 1];
    }
    for (std::optional<Token> token = state_.firstLeft(); token; token = state_.nextLeft(*token)) {
      std::uint32_t owner = owners_[slotOf(*token)];
      if (owner == 0) continue;
      std::string_view text = state_.written(*token);
      std::span<const TokenIndex> origin(&token->index, 1);
      if (std::optional<ParseError> failure = state_.store(*arguments()[owner - 1], std::nullopt, text,
                                                           origin, coming.empty() ? 1 : coming[owner - 1]--))
        return failure;
      // The letters of a whole token are never chosen, and a letter comes after its whole token.
      state_.use(*token);
    }
    return std::nullopt;
  }

  MatchState& state_;
  std::size_t captureStart_;
  // By token (`slotOf`): 1 + the place among the command's arguments of the positional argument
  // that takes it; 0 for none.
  std::vector<std::uint32_t> owners_;
};

} // namespace

std::optional<ParseError> matchPositionals(MatchState& state, std::size_t captureStart) {
  return Positionals(state, captureStart).run();
}

} // namespace cairn::matching
