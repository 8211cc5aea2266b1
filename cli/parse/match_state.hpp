// What the two halves of matching one command share: the command's argument nodes, its copy of
// the remaining tokens, the value slots they fill and the tokens they use. Named options match
// first (named_options.cpp), then positional arguments take what is left (positionals.cpp).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cairn/parse_error.hpp"
#include "cairn/values.hpp"
#include "cli/model/tree.hpp"
#include "cli/parse/tokenizer.hpp"

namespace cairn::matching {

// The values of one command while it is matched, the one writer of a `ValueTable`: a later
// occurrence replaces the value and unites the origins, and a list replaces a default list. The
// origins stay unsorted until the end, so that thousands of occurrences cost no more than one sort.
class ValueSlots {
public:
  // A table's entry, its origin unsorted until the table is made; the slots become the table's
  // entries.
  using Slot = ValueTable::Entry;

  // Makes room for the slots of `count` keys at once.
  void reserve(std::size_t count) { slots_.reserve(count); }
  Slot* find(std::string_view key);
  void assignDefault(std::string_view key, ArgumentValue value);
  // Replaces the value and adds `indices` to the origin (which drops a default origin).
  void assign(std::string_view key, ArgumentValue value, std::span<const TokenIndex> indices);
  // Adds `text` to the list of `key`; a default list is replaced by the first text added. `coming`
  // counts the texts that this one begins, when they are known: the list makes room for them at
  // once, instead of growing as they come.
  void append(std::string_view key, std::string_view text, std::span<const TokenIndex> indices,
              std::size_t coming = 1);
  static void unite(Slot& slot, std::span<const TokenIndex> indices);

  // Where texts that stand nowhere in the argument vector are kept; made on first use, with room
  // for `capacity` bytes, so that views into it stay valid.
  std::string& written(std::size_t capacity);

  ValueTable table() &&;

private:
  std::vector<Slot> slots_;
  std::shared_ptr<std::string> written_;
};

class MatchState {
public:
  MatchState(const CommandNode& command, const TokenList& list)
      : list(list), arguments(command.visible(Visibility::Private)), gone(list.removed()),
        used(list.noTokens()) {}

  const TokenList& list;
  const ArgumentNodes& arguments; // every argument of the command, in declaration order
  TokenRemovals gone;             // the copy's tokens taken out: the list's own and the used ones
  TokenRemovals used;             // the tokens this command used
  ValueSlots values;

  // `token`, or the first token after it that is left in the copy.
  std::optional<Token> left(std::optional<Token> token) const { return list.remainingFrom(gone, token); }
  std::optional<Token> firstLeft() const { return left(list.first()); }
  std::optional<Token> nextLeft(const Token& token) const { return left(list.after(token)); }

  // Takes `token` out of the copy by the removal rule of the token list (a whole token takes its
  // letters along, a letter takes the whole token of its group) and counts it used.
  void use(const Token& token) {
    used.remove(token);
    gone.remove(token);
  }

  // A letter whose group is still whole: the group's written form already stands for it.
  bool coveredByWhole(const Token& token) const {
    return !token.index.isWhole() && !gone.containsWhole(token.index.input);
  }

  // The argument with a name equal to the option `token`'s, and that declared name.
  const ArgumentNode* argumentNamed(const Token& token) const;
  static const ArgumentName& declaredName(const ArgumentNode& argument, const Token& token);

  // How `token` was written (`writtenForm`), as a view that lives as long as the values.
  std::string_view written(const Token& token);

  // Checks `text` by the argument's `check`, then stores it: a repeating argument appends it to
  // its list (`coming` as `ValueSlots::append`), any other replaces its value.
  std::optional<ParseError> store(const ArgumentNode& argument, const std::optional<ArgumentName>& name,
                                  std::string_view text, std::span<const TokenIndex> indices,
                                  std::size_t coming = 1);
};

// Named options and flags, token by token. Stops at `captureStart`, the argument from which a
// capturing (allRemainingInput) positional argument takes every token, when it reaches one.
std::optional<ParseError> matchNamedOptions(MatchState& state, std::size_t& captureStart);

// The positional arguments, from the tokens that the named ones left.
std::optional<ParseError> matchPositionals(MatchState& state, std::size_t captureStart);

} // namespace cairn::matching
