// The values a parse assigns to one command's arguments, with where each came from.
#pragma once

#include <compare>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "cairn/command.hpp"

namespace cairn {

// Where a token comes from: the argument's position in the argument vector, and either the
// whole argument (no letter) or the k-th character of a single-dash group. Ordered by input
// index; within one argument the whole comes before letter 0, letter 0 before letter 1.
struct TokenIndex {
  std::size_t input = 0;
  std::optional<std::size_t> letter{};

  static TokenIndex whole(std::size_t input) { return {input, std::nullopt}; }
  static TokenIndex letterOf(std::size_t input, std::size_t letter) { return {input, letter}; }
  bool isWhole() const { return !letter.has_value(); }
  // Spelled out: a defaulted one needs `std::optional`'s <=>, which older libc++ lacks.
  friend std::strong_ordering operator<=>(const TokenIndex& a, const TokenIndex& b) {
    if (std::strong_ordering byInput = a.input <=> b.input; std::is_neq(byInput)) return byInput;
    if (a.letter.has_value() != b.letter.has_value())
      return a.letter.has_value() ? std::strong_ordering::greater : std::strong_ordering::less;
    return a.letter.value_or(0) <=> b.letter.value_or(0);
  }
  friend bool operator==(const TokenIndex&, const TokenIndex&) = default;
};

// The token indexes a value came from (kept sorted, without duplicates), or the default value.
struct ArgumentOrigin {
  std::vector<TokenIndex> indices{};
  bool isDefault = false;

  static ArgumentOrigin fromDefault() { return {{}, true}; }
  static ArgumentOrigin at(std::vector<TokenIndex> indices);
  friend bool operator==(const ArgumentOrigin&, const ArgumentOrigin&) = default;
};

// A parsed value: a flag's state, a flag's count (repeating flags), one text, or a list. Texts are
// views: into the argument vector, into a declared default value, or into the table's own
// `written` text; the argument vector must outlive the table.
using ArgumentValue = std::variant<bool, int, std::string_view, std::vector<std::string_view>>;

// Values by argument key, in the order keys were first assigned. Matching writes it (the rule that
// the last occurrence of a single-value option wins and origins unite lives there); stages read it.
struct ValueTable {
  struct Entry {
    std::string_view key; // the declared key
    ArgumentValue value;
    ArgumentOrigin origin;
  };
  std::vector<Entry> entries;
  // The texts that stand in no argument of the vector, such as "-b" for the letter b of "-abc",
  // one after the other; values view them. Shared, so that a copy of the table views them too.
  std::shared_ptr<const std::string> written{};

  const Entry* find(std::string_view key) const;
  Entry* find(std::string_view key);
  // Convenience readers; absent when the key has no value of that type.
  std::optional<std::string_view> text(std::string_view key) const;
  const std::vector<std::string_view>* list(std::string_view key) const;
  std::optional<bool> flag(std::string_view key) const;
};

} // namespace cairn
