// Splitting the argument vector into tokens: options (with a name and an optional attached
// value), values and the terminator "--". Knows nothing of commands.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "cli/model/command.hpp"
#include "cli/model/values.hpp"
#include "cli/parse/parse_error.hpp"

namespace cli {

struct Token {
  enum class Kind { Option, Value, Terminator };
  Kind kind = Kind::Value;
  TokenIndex index{};
  ArgumentName name{};                        // option
  std::optional<std::string> attachedValue{}; // option: the text after "="
  std::string value{};                        // value: the text
};

// The tokens of the whole argument vector in `TokenIndex` order, and the vector itself.
struct TokenList {
  std::vector<Token> tokens; // the remaining tokens, in order
  std::vector<std::string> arguments;
};

// Splits `args`; fails with `invalidOption` on an argument such as "---x", "---" or "-=x".
// `tokenize({"-ab=c"})` gives one option `-ab` (longWithSingleDash) with the attached value "c";
// `tokenize({"-ab"})` gives `-ab` (whole), then `-a` (letter 0) and `-b` (letter 1).
std::variant<TokenList, ParseError> tokenize(std::span<const std::string> args);

// Takes the tokens of `indices` out of `list`, keeping the order of the others: a whole index
// takes every token of that argument; a letter index takes that letter and the whole token of its
// group, while the group's other letters stay. Removing letter 0 of "-ab" leaves the letter `-b`.
void removeTokens(TokenList& list, std::vector<TokenIndex> indices);

// How `token` was written: the argument's text for a whole token; for a letter token, the letter
// with a dash: the letter `b` of "-abc" gives "-b".
std::string writtenForm(const TokenList& list, const Token& token);

} // namespace cli
