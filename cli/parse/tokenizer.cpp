// Splitting the argument vector into option, value and terminator tokens.
#include "cli/parse/tokenizer.hpp"

#include <algorithm>
#include <span>
#include <string_view>

#include "cli/model/naming.hpp"
#include "cli/text/graphemes.hpp"

namespace cli {
namespace {

Token valueToken(std::size_t input, std::string text) {
  Token token;
  token.kind = Token::Kind::Value;
  token.index = TokenIndex::whole(input);
  token.value = std::move(text);
  return token;
}

Token optionToken(TokenIndex index, ArgumentName name, std::optional<std::string> attached = std::nullopt) {
  Token token;
  token.kind = Token::Kind::Option;
  token.index = index;
  token.name = std::move(name);
  token.attachedValue = std::move(attached);
  return token;
}

// The byte offset of the first character "=" among `characters` (views into `text`), or npos. An
// "=" that a combining mark or joiner follows is another character.
std::size_t firstEquals(std::string_view text, std::span<const std::string_view> characters) {
  auto equals = std::find(characters.begin(), characters.end(), "=");
  if (equals == characters.end()) return std::string_view::npos;
  return static_cast<std::size_t>(equals->data() - text.data());
}

// One dash: `rest` is the argument after it and `letters` its characters; it holds at least one
// character that is not "-" before any "=" (so it is not empty).
std::optional<ParseError> appendSingleDash(std::vector<Token>& tokens, std::size_t input,
                                           std::string_view rest, std::span<const std::string_view> letters) {
  if (std::size_t equals = firstEquals(rest, letters); equals != std::string_view::npos) {
    std::string_view name = rest.substr(0, equals);
    if (name.empty()) return ParseError::invalidOption("-" + std::string(rest));
    ArgumentName parsed = text::graphemeCount(name) == 1
                              ? ArgumentName::shortName(std::string(name))
                              : ArgumentName::longWithSingleDash(std::string(name));
    // "-x=" keeps the empty attached value, unlike "--x=".
    tokens.push_back(
        optionToken(TokenIndex::whole(input), std::move(parsed), std::string(rest.substr(equals + 1))));
    return std::nullopt;
  }
  if (letters.size() == 1) {
    tokens.push_back(optionToken(TokenIndex::whole(input), ArgumentName::shortName(std::string(rest))));
    return std::nullopt;
  }
  tokens.push_back(
      optionToken(TokenIndex::whole(input), ArgumentName::longWithSingleDash(std::string(rest))));
  for (std::size_t k = 0; k < letters.size(); ++k)
    tokens.push_back(
        optionToken(TokenIndex::letterOf(input, k), ArgumentName::shortName(std::string(letters[k]))));
  return std::nullopt;
}

// Two dashes: `characters` are those of the whole `argument`.
void appendDoubleDash(std::vector<Token>& tokens, std::size_t input, std::string_view argument,
                      std::span<const std::string_view> characters) {
  std::size_t equals = firstEquals(argument, characters);
  std::string_view base = argument.substr(0, equals);
  std::optional<std::string> attached;
  if (equals != std::string_view::npos && equals + 1 < argument.size())
    attached = std::string(argument.substr(equals + 1));
  tokens.push_back(optionToken(TokenIndex::whole(input), ArgumentName::longName(std::string(base.substr(2))),
                               std::move(attached)));
}

} // namespace

std::variant<TokenList, ParseError> tokenize(std::span<const std::string> args) {
  TokenList list;
  list.arguments.assign(args.begin(), args.end());
  bool terminated = false;
  for (std::size_t input = 0; input < args.size(); ++input) {
    const std::string& argument = args[input];
    if (terminated) {
      list.tokens.push_back(valueToken(input, argument));
      continue;
    }
    if (!argument.starts_with('-')) {
      list.tokens.push_back(valueToken(input, argument));
      continue;
    }
    // Dashes and "=" are characters like any other: "-" with a combining mark after it is no dash.
    std::vector<std::string_view> characters = text::graphemes(argument);
    auto firstOther = std::find_if(characters.begin(), characters.end(),
                                   [](std::string_view character) { return character != "-"; });
    auto dashes = static_cast<std::size_t>(firstOther - characters.begin());
    if (dashes == characters.size() && dashes >= 2) {
      if (dashes > 2) return ParseError::invalidOption(argument);
      Token terminator;
      terminator.kind = Token::Kind::Terminator;
      terminator.index = TokenIndex::whole(input);
      list.tokens.push_back(std::move(terminator));
      terminated = true;
      continue;
    }
    // "-" is a plain value, as is "" above.
    if (dashes == 0 || argument == "-") {
      list.tokens.push_back(valueToken(input, argument));
    } else if (dashes == 1) {
      std::span<const std::string_view> letters = std::span<const std::string_view>(characters).subspan(1);
      if (std::optional<ParseError> failure =
              appendSingleDash(list.tokens, input, std::string_view(argument).substr(1), letters))
        return *std::move(failure);
    } else if (dashes == 2) {
      appendDoubleDash(list.tokens, input, argument, characters);
    } else {
      return ParseError::invalidOption(argument);
    }
  }
  return list;
}

void removeTokens(TokenList& list, std::vector<TokenIndex> indices) {
  std::sort(indices.begin(), indices.end());
  std::erase_if(list.tokens, [&](const Token& token) {
    // The indices of one argument stand together, its whole index first.
    auto at = std::lower_bound(indices.begin(), indices.end(), TokenIndex::whole(token.index.input));
    for (; at != indices.end() && at->input == token.index.input; ++at)
      if (at->isWhole() || token.index.isWhole() || at->letter == token.index.letter) return true;
    return false;
  });
}

std::string writtenForm(const TokenList& list, const Token& token) {
  if (token.index.isWhole() && token.index.input < list.arguments.size())
    return list.arguments[token.index.input];
  if (token.kind == Token::Kind::Terminator) return "--";
  if (token.kind == Token::Kind::Value) return token.value;
  std::string form = spelledName(token.name);
  if (token.attachedValue) form += "=" + *token.attachedValue;
  return form;
}

} // namespace cli
