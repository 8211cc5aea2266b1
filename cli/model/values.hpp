// The values a parse assigns to one command's arguments, with where each came from.
#pragma once

#include <compare>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "cli/model/command.hpp"

namespace cli {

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
  // The union of both origins; the default marker stays only when both are defaults.
  ArgumentOrigin united(const ArgumentOrigin& other) const;
  friend bool operator==(const ArgumentOrigin&, const ArgumentOrigin&) = default;
};

// A parsed value: a flag's state, a flag's count (repeating flags), one text, or a list.
using ArgumentValue = std::variant<bool, int, std::string, std::vector<std::string>>;

// Values by argument key, in the order keys were first assigned.
struct ValueTable {
  struct Entry {
    std::string key;
    ArgumentValue value;
    ArgumentOrigin origin;
  };
  std::vector<Entry> entries;

  // Assigning a key that already has a value replaces the value and unites the two origins,
  // so the last occurrence of a repeated single-value option wins.
  void assign(std::string_view key, ArgumentValue value, const ArgumentOrigin& origin);
  // Appends `text` to the list of `key` (a repeating argument) and unites the origins; a value
  // that came from the default is replaced by the first appended one.
  void append(std::string_view key, std::string text, const ArgumentOrigin& origin);
  const Entry* find(std::string_view key) const;
  Entry* find(std::string_view key);
  // Convenience readers; absent when the key has no value of that type.
  const std::string* text(std::string_view key) const;
  const std::vector<std::string>* list(std::string_view key) const;
  std::optional<bool> flag(std::string_view key) const;
};

} // namespace cli
