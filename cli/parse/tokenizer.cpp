// Splitting the argument vector into option, value and terminator tokens, and walking them.
#include "cli/parse/tokenizer.hpp"

#include <algorithm>

#include "cli/text/graphemes.hpp"

namespace cairn {
namespace {

// Whether the character of `argument` that starts at byte `at` is `c` alone: "-" with a combining
// mark after it is another character.
bool characterIs(std::string_view argument, std::size_t at, char c) {
  // Compares the byte before looking for the character's end, so most mismatches cost one
  // comparison. `at` must be below the size. "-" followed by a combining accent ends past `at + 1`
  // and is refused.
  return argument[at] == c && text::clusterEnd(argument, at) == at + 1;
}

// The byte offset of the first character "=" in `argument` from byte `at` (where a character
// starts) on, or npos.
std::size_t firstEquals(std::string_view argument, std::size_t at) {
  // Every byte of plain ASCII is a character of its own.
  if (text::isPlainAscii(argument)) return argument.find('=', at);
  // Steps from character to character, so an "=" that carries a combining mark is passed over and
  // the search goes on after it.
  for (; at < argument.size(); at = text::clusterEnd(argument, at))
    if (characterIs(argument, at, '=')) return at;
  return std::string_view::npos;
}

} // namespace

std::optional<Token> TokenList::first() const {
  if (arguments_.empty()) return std::nullopt;
  return whole(0);
}

// The order of the walk: a whole argument, then its letters if it is a group, then the next
// argument. "-ab" gives the whole token, "a" from byte 1, "b" from byte 2, and then moves on
// because byte 3 is the end.
std::optional<Token> TokenList::after(const Token& token) const {
  std::size_t input = token.index.input;
  if (splits_[input].isGroup) {
    // The letters follow the dash.
    std::size_t begin = token.index.isWhole() ? 1 : placeOf(token).letterBegin + token.name.size();
    if (begin < arguments_[input].size())
      return letter(input, token.index.isWhole() ? 0 : *token.index.letter + 1, begin);
  }
  if (input + 1 < arguments_.size()) return whole(input + 1);
  return std::nullopt;
}

// Gives `token` itself when it is not in `gone`, else the first later token that is not, or
// nothing at the end.
std::optional<Token> TokenList::remainingFrom(const TokenRemovals& gone, std::optional<Token> token) const {
  while (token && gone.contains(*token)) {
    std::size_t input = token->index.input;
    if (token->index.isWhole() && gone.containsLetters(input)) {
      // An argument taken whole took its letters along: no need to walk them, nor to make the
      // tokens of the arguments after it that were taken whole as well.
      do
        ++input;
      while (input < arguments_.size() && gone.containsLetters(input));
      token = input < arguments_.size() ? std::optional<Token>(whole(input)) : std::nullopt;
    } else {
      token = after(*token);
    }
  }
  return token;
}

// Rebuilds the token from the split that `tokenize` recorded, without scanning the text again. For
// "--name=v", `nameEnd` is 6: the name is the 4 bytes from byte 2 and the value starts at byte 7.
// For "-x=" the attached value is present but empty.
Token TokenList::whole(std::size_t input) const {
  const Split& split = splits_[input];
  Token token;
  token.kind = split.kind;
  token.index = TokenIndex::whole(input);
  if (split.kind != Token::Kind::Option) return token;
  std::string_view argument = arguments_[input];
  token.nameKind = static_cast<ArgumentName::Kind>(split.nameKind);
  std::size_t nameBegin = token.nameKind == ArgumentName::Kind::Long ? 2 : 1;
  token.name = argument.substr(nameBegin, split.nameEnd - nameBegin);
  if (split.hasAttachedValue) token.attachedValue = argument.substr(split.nameEnd + 1);
  return token;
}

// `begin` must be the byte where that letter starts; it is not checked against `letter`.
Token TokenList::letter(std::size_t input, std::size_t letter, std::size_t begin) const {
  std::string_view argument = arguments_[input];
  std::size_t end = text::clusterEnd(argument, begin);
  Token token;
  token.kind = Token::Kind::Option;
  token.index = TokenIndex::letterOf(input, letter);
  token.nameKind = ArgumentName::Kind::Short;
  token.name = argument.substr(begin, end - begin);
  // Letters are numbered through the whole vector, so one flat array can hold something for each
  // of them.
  token.letterSlot = splits_[input].firstLetter + letter;
  return token;
}

TokenPlace TokenList::placeOf(const Token& token) const {
  if (token.index.isWhole()) return {token.index};
  // The name is a view into the argument, so the pointer difference is the letter's byte offset.
  // It holds only for a token whose name views this list's own text.
  return {token.index, static_cast<std::size_t>(token.name.data() - arguments_[token.index.input].data())};
}

Token TokenList::at(const TokenPlace& place) const {
  if (place.index.isWhole()) return whole(place.index.input);
  return letter(place.index.input, *place.index.letter, place.letterBegin);
}

std::size_t TokenList::letterCount(std::size_t input) const {
  // `firstLetter` is a running total, so the difference to the next one is this argument's count.
  // For "-ab", "x", "-cde" the starts are 0, 2, 2 and the total is 5, which gives 2, 0 and 3.
  std::size_t end = input + 1 < splits_.size() ? splits_[input + 1].firstLetter : letters_;
  return end - splits_[input].firstLetter;
}

void TokenList::remove(std::span<const TokenIndex> indices) {
  for (const TokenIndex& index : indices) {
    // Indices outside the vector, or past the last letter of a group, are skipped silently.
    if (index.input >= arguments_.size()) continue;
    if (index.isWhole()) {
      removed_.remove(whole(index.input));
    } else if (*index.letter < letterCount(index.input)) {
      // Only the index and slot are filled in: finding the name would mean walking the group's
      // characters from its start.
      Token letter;
      letter.index = index;
      letter.letterSlot = splits_[index.input].firstLetter + *index.letter;
      removed_.remove(letter);
    }
  }
}

// Adds one split per argument, in order, so a split and its argument share an index. The first
// malformed argument ends the work with its error.
std::variant<TokenList, ParseError> tokenize(std::span<const std::string_view> args) {
  std::vector<TokenList::Split> splits;
  splits.reserve(args.size());
  std::size_t letters = 0;
  bool terminated = false;
  for (std::string_view argument : args) {
    TokenList::Split& split = splits.emplace_back();
    split.firstLetter = letters;
    // After "--" every argument is a value, unexamined.
    if (terminated || !argument.starts_with('-')) continue;
    std::size_t dashes = 0;
    // Counts characters, not bytes: a leading dash with a combining mark gives 0, and the argument
    // stays a value.
    while (dashes < argument.size() && characterIs(argument, dashes, '-'))
      ++dashes;
    if (dashes == argument.size() && dashes >= 2) {
      if (dashes > 2) return ParseError::invalidOption(std::string(argument));
      split.kind = Token::Kind::Terminator;
      terminated = true;
      continue;
    }
    // "-" is a plain value, as is "" above.
    if (dashes == 0 || argument == "-") continue;
    if (dashes > 2) return ParseError::invalidOption(std::string(argument));
    split.kind = Token::Kind::Option;
    std::size_t equals = firstEquals(argument, dashes);
    if (dashes == 2) {
      // "--x=" has no attached value, unlike "-x=".
      split.nameEnd = static_cast<std::uint32_t>(std::min(equals, argument.size()));
      split.hasAttachedValue = equals != std::string_view::npos && equals + 1 < argument.size();
      continue;
    }
    // An "=" right after the single dash, as in "-=5", leaves no name.
    if (equals == 1) return ParseError::invalidOption(std::string(argument));
    std::size_t nameEnd = std::min(equals, argument.size());
    // For "-x=5" the first character ends at byte 2, where the name ends, so the name is short.
    // "-ab=5" is a single-dash long name with a value, never a group.
    bool oneCharacter = text::clusterEnd(argument, 1) == nameEnd;
    split.nameKind = static_cast<std::uint8_t>(oneCharacter ? ArgumentName::Kind::Short
                                                            : ArgumentName::Kind::LongWithSingleDash);
    split.nameEnd = static_cast<std::uint32_t>(nameEnd);
    split.hasAttachedValue = equals != std::string_view::npos;
    if (!split.hasAttachedValue && !oneCharacter) {
      split.isGroup = true;
      // This has to agree with the characters that `after` steps through, or the slots of
      // neighbouring groups would overlap.
      letters += text::graphemeCount(argument.substr(1));
    }
  }
  return TokenList(args, std::move(splits), letters);
}

void removeTokens(TokenList& list, std::span<const TokenIndex> indices) {
  list.remove(indices);
}

std::optional<std::string_view> writtenInVector(const TokenList& list, const Token& token) {
  std::string_view argument = list.arguments()[token.index.input];
  if (token.index.isWhole()) return argument;
  // Only the first letter sits next to the dash: "-a" is a piece of "-ab", while "-b" is not and
  // has to be built by `writtenForm`.
  if (token.index.letter == std::size_t{0}) return argument.substr(0, 1 + token.name.size());
  return std::nullopt;
}

std::string writtenForm(const TokenList& list, const Token& token) {
  if (token.index.isWhole()) return std::string(list.arguments()[token.index.input]);
  std::string form = "-";
  form += token.name;
  return form;
}

} // namespace cairn
