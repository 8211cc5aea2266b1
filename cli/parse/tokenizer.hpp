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

} // namespace cli
