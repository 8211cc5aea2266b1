// The values a parse assigns to one command's arguments, with where each came from, and the typed
// handles through which a program reads them.
#pragma once

#include <compare>
#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <span>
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

// The whole number that `text` spells: an optional sign ("+" or "-") and one or more decimal
// digits, nothing else, within the range of `long long`; none for any other text.
// `integerIn("-42")` gives -42; `integerIn("4 2")`, `integerIn("0x10")` and
// `integerIn("9223372036854775808")` give none.
constexpr std::optional<long long> integerIn(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // Gathered as a negative number, whose range reaches one further than the positive one.
  constexpr long long kLowest = std::numeric_limits<long long>::min();
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const int digit = c - '0';
    if (value < (kLowest + digit) / 10) return std::nullopt;
    value = value * 10 - digit;
  }
  if (!negative && value == kLowest) return std::nullopt;
  return negative ? value : -value;
}

// The check of a whole-number argument (`.check = cairn::integerValue`): accepts what `integerIn`
// reads. A rejected text fails the command line with the layer's own words for a value that
// cannot be parsed: "The value 'x' is invalid for '--count <count>'".
std::optional<std::string> integerValue(std::string_view text);

// A handle names one argument of a command, one element of its `ArgumentSpec` array, and fixes the
// type its value is read as. Handles are made at compile time from `constexpr` declarations; a
// handle whose type does not fit the declaration fails to compile:
//
//   constexpr cairn::ArgumentSpec kAddArguments[] = {
//       {.key = "item", .kind = cairn::ArgumentKind::Positional},
//       {.key = "count", .isOptional = true, .check = cairn::integerValue},
//       {.key = "dryRun", .kind = cairn::ArgumentKind::Flag},
//       {.key = "verbose", .kind = cairn::ArgumentKind::Flag, .isRepeating = true},
//       {.key = "tag", .isOptional = true, .isRepeating = true}};
//   constexpr cairn::Text kItem{kAddArguments[0]};
//   constexpr cairn::Integer kCount{kAddArguments[1]};
//   constexpr cairn::Flag kDryRun{kAddArguments[2]};
//   constexpr cairn::Count kVerbose{kAddArguments[3]};
//   constexpr cairn::TextList kTags{kAddArguments[4]};
//
// `values.get(kCount)` (or `call.get(kCount)` in a run) then gives the value, read by the
// declaration's key.
class ArgumentHandle {
public:
  // The declaration the handle names.
  constexpr const ArgumentSpec& declaration() const { return *declaration_; }
  // Its key, by which the value table holds its value.
  constexpr std::string_view key() const { return declaration_->key; }

protected:
  constexpr explicit ArgumentHandle(const ArgumentSpec& declaration) : declaration_(&declaration) {}

private:
  const ArgumentSpec* declaration_;
};

// The types a handle reads a value as.
enum class Reading {
  // An option or a positional that takes one value, as its text: `std::optional<std::string_view>`,
  // none when it was not given and has no default value.
  Text,
  // An option or a positional that takes one whole number, checked by `integerValue`, as
  // `std::optional<long long>`: none when it was not given and has no default value.
  Integer,
  // A flag that does not repeat, as `bool`: whether it is set (its inversion, `--no-x`, shares its
  // key and clears it); false when not given, unless its default value is "true".
  Flag,
  // A repeating flag, as `int`: how many times it was given ("-vvv" is 3); 0 when not given.
  Count,
  // A repeating option or positional, as `std::span<const std::string_view>`: every value in
  // command-line order; the default value alone when none was given and there is one, else empty.
  TextList,
};

// Stops the compilation of a handle that does not fit its declaration: the call is not a constant
// expression, so the compiler names this function and `reason`.
inline void handleDoesNotFitItsDeclaration(const char* reason) {
  static_cast<void>(reason);
}

// A handle that reads as `reading`; its constructor refuses a declaration of another kind: a flag
// for a value or a value for a flag, a repeating argument where one value is read or the other way
// round, and for an integer a check other than `integerValue` or a default value that is not a
// whole number.
template <Reading reading> class TypedHandle : public ArgumentHandle {
public:
  consteval explicit TypedHandle(const ArgumentSpec& declaration) : ArgumentHandle(declaration) {
    const bool flag = reading == Reading::Flag || reading == Reading::Count;
    const bool repeating = reading == Reading::Count || reading == Reading::TextList;
    if (flag && declaration.kind != ArgumentKind::Flag)
      handleDoesNotFitItsDeclaration(
          "an option or a positional is read by a Text, Integer or TextList handle");
    if (!flag && declaration.kind == ArgumentKind::Flag)
      handleDoesNotFitItsDeclaration("a flag is read by a Flag or a Count handle");
    if (repeating && !declaration.isRepeating)
      handleDoesNotFitItsDeclaration(
          "an argument that does not repeat is read by a Text, Integer or Flag handle");
    if (!repeating && declaration.isRepeating)
      handleDoesNotFitItsDeclaration("a repeating argument is read by a TextList or a Count handle");
    if (reading == Reading::Integer && declaration.check != &integerValue)
      handleDoesNotFitItsDeclaration("an Integer handle needs `.check = cairn::integerValue`");
    if (reading == Reading::Integer && declaration.defaultValue && !integerIn(*declaration.defaultValue))
      handleDoesNotFitItsDeclaration("an Integer handle needs a default value that is a whole number");
  }
};

using Text = TypedHandle<Reading::Text>;
using Integer = TypedHandle<Reading::Integer>;
using Flag = TypedHandle<Reading::Flag>;
using Count = TypedHandle<Reading::Count>;
using TextList = TypedHandle<Reading::TextList>;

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
  // The layer's readers by key; absent when the key has no value of that type. A program reads
  // through a handle instead.
  std::optional<std::string_view> text(std::string_view key) const;
  const std::vector<std::string_view>* list(std::string_view key) const;
  std::optional<bool> flag(std::string_view key) const;

  // The value of the argument that the handle names, as the handle's type reads it (see each
  // handle above): `values.get(kItem)`.
  std::optional<std::string_view> get(const Text& argument) const { return text(argument.key()); }
  std::optional<long long> get(const Integer& argument) const;
  bool get(const Flag& argument) const { return flag(argument.key()).value_or(false); }
  int get(const Count& argument) const;
  std::span<const std::string_view> get(const TextList& argument) const;
};

} // namespace cairn
