// Splitting the argument vector into tokens: options (with a name and an optional attached
// value), values and the terminator "--". Tokens point into the argument vector, and the letters of
// a single-dash group are walked one by one where they are needed. Knows nothing of commands.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "cairn/command.hpp"
#include "cairn/parse_error.hpp"
#include "cairn/values.hpp"

namespace cairn {

// One token: the token of a whole argument, or one letter of a single-dash group such as "-abc".
// Its texts are views into the argument vector.
struct Token {
  enum class Kind : unsigned char { Option, Value, Terminator };
  Kind kind = Kind::Value;
  TokenIndex index{};
  ArgumentName::Kind nameKind = ArgumentName::Kind::Long; // option
  std::string_view name{};                                // option: the name, without its dashes
  std::optional<std::string_view> attachedValue{};        // option: the text after "="
  std::size_t letterSlot = 0; // letter: its position among the letters of every group

  // The option's name as command names are compared with it: `-abc` gives longWithSingleDash("abc").
  ArgumentName writtenName() const { return {nameKind, std::string(name), false}; }
};

// Where a token stands, compactly: `TokenList::at` gives the token again.
struct TokenPlace {
  TokenIndex index{};
  std::size_t letterBegin = 0; // letter: its first byte in the argument
};

// A fixed number of flags, all clear at first: held in place for the few arguments of nearly every
// command line, so that making and copying a set allocates nothing; on the heap for more.
class Flags {
public:
  Flags() = default;
  explicit Flags(std::size_t count) {
    if (count > kHeld) spilled_.resize((count + kWordBits - 1) / kWordBits);
  }
  bool operator[](std::size_t i) const { return ((words()[i / kWordBits] >> (i % kWordBits)) & 1U) != 0; }
  void set(std::size_t i) { words()[i / kWordBits] |= std::uint64_t{1} << (i % kWordBits); }
  // Sets every flag that `other`, a set of the same count, has set.
  void unite(const Flags& other) {
    const std::span<const std::uint64_t> others = other.allWords();
    const std::span<std::uint64_t> these = allWords();
    for (std::size_t i = 0; i < these.size() && i < others.size(); ++i)
      these[i] |= others[i];
  }

private:
  static constexpr std::size_t kWordBits = 64;
  static constexpr std::size_t kHeld = 2 * kWordBits;

  std::span<std::uint64_t> allWords() {
    return spilled_.empty() ? std::span<std::uint64_t>(held_) : std::span<std::uint64_t>(spilled_);
  }
  std::span<const std::uint64_t> allWords() const {
    return spilled_.empty() ? std::span<const std::uint64_t>(held_)
                            : std::span<const std::uint64_t>(spilled_);
  }
  std::uint64_t* words() { return allWords().data(); }
  const std::uint64_t* words() const { return allWords().data(); }

  std::array<std::uint64_t, kHeld / kWordBits> held_{};
  std::vector<std::uint64_t> spilled_; // every word, when there are more flags than are held
};

// A set of tokens taken out of a `TokenList`. Taking a whole token takes its letters along; taking
// a letter takes the whole token of its group too, while the other letters stay.
class TokenRemovals {
public:
  TokenRemovals() = default;
  TokenRemovals(std::size_t arguments, std::size_t letters) : arguments_(2 * arguments), letter_(letters) {}

  bool contains(const Token& token) const {
    if (token.index.isWhole()) return containsWhole(token.index.input);
    return containsLetters(token.index.input) || letter_[token.letterSlot];
  }
  bool containsWhole(std::size_t input) const { return arguments_[2 * input]; }
  // True when the argument `input` was taken whole, letters and all.
  bool containsLetters(std::size_t input) const { return arguments_[2 * input + 1]; }
  void remove(const Token& token) {
    arguments_.set(2 * token.index.input);
    if (token.index.isWhole())
      arguments_.set(2 * token.index.input + 1);
    else
      letter_.set(token.letterSlot);
  }
  // Takes out the tokens of `other`, a set of the same list's shape, too.
  void remove(const TokenRemovals& other) {
    arguments_.unite(other.arguments_);
    letter_.unite(other.letter_);
  }

private:
  // Two by argument: its whole token is gone; it was taken whole, so every letter of its group is
  // gone.
  Flags arguments_;
  Flags letter_; // by letter slot: that letter is gone
};

// The tokens of the whole argument vector in `TokenIndex` order, with the ones taken out so far.
// The argument vector is the caller's, and must outlive the list.
class TokenList {
public:
  std::span<const std::string_view> arguments() const { return arguments_; }

  // Every token, taken out or not, in order: `first()`, then `after(token)` until there is none.
  // A group's whole token comes first, then its letters.
  std::optional<Token> first() const;
  std::optional<Token> after(const Token& token) const;
  // The token of the whole argument `input`, which must be in the vector.
  Token whole(std::size_t input) const;
  TokenPlace placeOf(const Token& token) const;
  Token at(const TokenPlace& place) const;

  // `token`, or when `gone` contains it the first token after it that `gone` does not contain:
  // `remainingFrom(list.removed(), list.first())` is the first token left in the list.
  std::optional<Token> remainingFrom(const TokenRemovals& gone, std::optional<Token> token) const;
  // The tokens left in the list: the first one, and the next one after `token`.
  std::optional<Token> firstRemaining() const { return remainingFrom(removed_, first()); }
  std::optional<Token> nextRemaining(const Token& token) const {
    return remainingFrom(removed_, after(token));
  }

  // The letters of every group of the vector.
  std::size_t letterCount() const { return letters_; }
  // A set of tokens of this list's shape with none in it.
  TokenRemovals noTokens() const { return {arguments_.size(), letters_}; }

  const TokenRemovals& removed() const { return removed_; }
  // The tokens of `indices`, as `TokenRemovals` takes them out; an index outside the vector is
  // ignored.
  void remove(std::span<const TokenIndex> indices);
  // The tokens of `tokens`, a set of this list's shape.
  void remove(const TokenRemovals& tokens) { removed_.remove(tokens); }

private:
  friend std::variant<TokenList, ParseError> tokenize(std::span<const std::string_view> args);

  // How one argument was split; its texts are found again from the argument.
  // 16 bytes: a long command line keeps one per argument. An argument has far fewer than 2^32
  // bytes (the system limits the whole vector to a few megabytes).
  struct Split {
    std::size_t firstLetter = 0; // the letters of the groups before this argument
    std::uint32_t nameEnd = 0;
    std::uint8_t nameKind = static_cast<std::uint8_t>(ArgumentName::Kind::Long); // an `ArgumentName::Kind`
    Token::Kind kind = Token::Kind::Value;
    bool isGroup = false;          // one dash and two or more letters, without "="
    bool hasAttachedValue = false; // the text after `nameEnd` and "="
  };

  TokenList(std::span<const std::string_view> arguments, std::vector<Split> splits, std::size_t letters)
      : arguments_(arguments), splits_(std::move(splits)), letters_(letters),
        removed_(arguments.size(), letters) {}

  Token letter(std::size_t input, std::size_t letter, std::size_t begin) const;
  std::size_t letterCount(std::size_t input) const;

  std::span<const std::string_view> arguments_;
  std::vector<Split> splits_; // by argument
  std::size_t letters_ = 0;
  TokenRemovals removed_;
};

// Splits `args`; fails with `invalidOption` on an argument such as "---x", "---" or "-=x".
// `tokenize({"-ab=c"})` gives one option `-ab` (longWithSingleDash) with the attached value "c";
// `tokenize({"-ab"})` gives `-ab` (whole), then `-a` (letter 0) and `-b` (letter 1).
std::variant<TokenList, ParseError> tokenize(std::span<const std::string_view> args);

// How `token` was written, for a token whose written form is a text of the argument vector: the
// argument of a whole token, or "-b" for the first letter b of "-bc" (see `writtenForm`); none
// for any other letter, whose written form stands nowhere in the vector.
std::optional<std::string_view> writtenInVector(const TokenList& list, const Token& token);

// Takes the tokens of `indices` out of `list`, keeping the order of the others: a whole index
// takes every token of that argument; a letter index takes that letter and the whole token of its
// group, while the group's other letters stay. Removing letter 0 of "-ab" leaves the letter `-b`.
void removeTokens(TokenList& list, std::span<const TokenIndex> indices);

// How `token` was written: the argument's text for a whole token; for a letter token, the letter
// with a dash: the letter `b` of "-abc" gives "-b".
std::string writtenForm(const TokenList& list, const Token& token);

} // namespace cairn
