// Matching one command's arguments against the remaining tokens: the value slots and the state
// that named options and positional arguments share, the default values, and the order of the two.
#include "cli/parse/matching.hpp"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "cli/model/naming.hpp"
#include "cli/parse/match_state.hpp"

namespace cairn {
namespace matching {

// The pointer refers into `slots_`, so adding a slot beyond the reserved capacity invalidates it.
ValueSlots::Slot* ValueSlots::find(std::string_view key) {
  for (Slot& slot : slots_)
    if (slot.key == key) return &slot;
  return nullptr;
}

void ValueSlots::assignDefault(std::string_view key, ArgumentValue value) {
  if (Slot* slot = find(key)) {
    // Only the value changes here; the origin that the slot already has stays as it is.
    slot->value = std::move(value);
    return;
  }
  slots_.push_back({key, std::move(value), ArgumentOrigin::fromDefault()});
}

void ValueSlots::assign(std::string_view key, ArgumentValue value, std::span<const TokenIndex> indices) {
  Slot* slot = find(key);
  if (slot == nullptr) {
    slots_.push_back({key, std::move(value), {{indices.begin(), indices.end()}, false}});
    return;
  }
  slot->value = std::move(value);
  unite(*slot, indices);
}

void ValueSlots::append(std::string_view key, std::string_view text, std::span<const TokenIndex> indices,
                        std::size_t coming) {
  Slot* slot = find(key);
  auto* list = slot ? std::get_if<std::vector<std::string_view>>(&slot->value) : nullptr;
  if (list == nullptr || slot->origin.isDefault) {
    // Assigning an empty list with no indices drops the default list and its marker before the
    // first text goes in: default ["a"] followed by "b" and "c" gives ["b", "c"]. The slot is
    // looked up again because `assign` may have added it.
    assign(key, std::vector<std::string_view>{}, {});
    slot = find(key);
    list = &std::get<std::vector<std::string_view>>(slot->value);
  }
  // With 2 texts present, 5 coming and 2 indices for each, this makes room for 7 texts and 10
  // further indices. A single text is left to the vector's usual growth.
  if (coming > 1 && list->capacity() < list->size() + coming) {
    list->reserve(list->size() + coming);
    slot->origin.indices.reserve(slot->origin.indices.size() + coming * indices.size());
  }
  list->push_back(text);
  unite(*slot, indices);
}

void ValueSlots::unite(Slot& slot, std::span<const TokenIndex> indices) {
  // Real indices never mix with a default origin. Even an empty `indices` ends the default state,
  // which `append` relies on.
  if (slot.origin.isDefault) slot.origin.indices.clear();
  slot.origin.isDefault = false;
  slot.origin.indices.insert(slot.origin.indices.end(), indices.begin(), indices.end());
}

std::string& ValueSlots::written(std::size_t capacity) {
  // The capacity counts on the first call only, so that call must ask for enough room for every
  // later text; a reallocation would leave earlier views dangling.
  if (written_ == nullptr) {
    written_ = std::make_shared<std::string>();
    written_->reserve(capacity);
  }
  return *written_;
}

ValueTable ValueSlots::table() && {
  // Repeated occurrences only appended their indices, so this is where each origin becomes sorted
  // and free of duplicates. Default origins have nothing to sort.
  for (Slot& slot : slots_)
    if (!slot.origin.isDefault) slot.origin = ArgumentOrigin::at(std::move(slot.origin.indices));
  // The text buffer travels with the entries because their views may point into it. Moving the
  // shared pointer leaves the string itself in place.
  return {std::move(slots_), std::move(written_)};
}

const ArgumentNode* MatchState::argumentNamed(const Token& token) const {
  // When two arguments match the same name, the one declared first wins.
  for (const ArgumentNode* argument : arguments)
    for (const ArgumentName& name : argument->names)
      if (namesMatch(name, token.nameKind, token.name)) return argument;
  return nullptr;
}

const ArgumentName& MatchState::declaredName(const ArgumentNode& argument, const Token& token) {
  // The argument must have at least one name: the first one is the fallback when none matches the
  // token.
  const ArgumentName* found = &argument.names.front();
  for (const ArgumentName& name : argument.names)
    if (namesMatch(name, token.nameKind, token.name)) {
      found = &name;
      break;
    }
  return *found;
}

std::string_view MatchState::written(const Token& token) {
  if (std::optional<std::string_view> inVector = writtenInVector(list, token)) return *inVector;
  // A letter's form is "-" and the letter, so the forms of every letter of the vector take at
  // most twice the bytes of its single-dash arguments: room made once keeps every view valid.
  std::size_t capacity = 0;
  // For "-abc" this adds 8 bytes, while "-a", "-b" and "-c" need 6. Double-dash arguments are
  // counted too, which only adds spare room.
  for (std::string_view argument : list.arguments())
    if (argument.starts_with('-')) capacity += 2 * argument.size();
  std::string& texts = values.written(capacity);
  std::size_t begin = texts.size();
  texts += '-';
  texts += token.name;
  // The substring is taken from a view, not from the string, whose `substr` would return a
  // temporary and leave the result dangling. Starting at `begin` leaves out the forms written
  // earlier.
  return std::string_view(texts).substr(begin);
}

std::optional<ParseError> MatchState::store(const ArgumentNode& argument,
                                            const std::optional<ArgumentName>& name, std::string_view text,
                                            std::span<const TokenIndex> indices, std::size_t coming) {
  const ArgumentSpec& declaration = *argument.declaration;
  // An argument without a check accepts every text. On a rejection the function returns before
  // anything is stored, so the slot keeps its earlier value.
  if (declaration.check != nullptr) {
    if (std::optional<std::string> rejection = declaration.check(text)) {
      std::optional<std::string> error;
      // An empty rejection, such as the one from `integerValue`, still fails but passes on no
      // message of its own.
      if (!rejection->empty()) error = std::move(rejection);
      return ParseError::unableToParseValue(ArgumentOrigin::at({indices.begin(), indices.end()}), name,
                                            std::string(text), std::string(declaration.key),
                                            std::move(error));
    }
  }
  if (declaration.isRepeating)
    values.append(declaration.key, text, indices, coming);
  else
    values.assign(declaration.key, text, indices);
  return std::nullopt;
}

namespace {

// Gives arguments their starting values, directly and without running `check` on them. The default
// origin lets the first real occurrence replace such a value instead of adding to it.
void assignDefaults(MatchState& state) {
  for (const ArgumentNode* node : state.arguments) {
    const ArgumentSpec& argument = *node->declaration;
    ValueSlots& values = state.values;
    if (argument.kind == ArgumentKind::Flag) {
      if (values.find(argument.key)) continue; // an inversion shares the key of its flag
      // The literal 0 selects the `int` alternative, which the counting of repeated flags reads
      // back. For a plain flag only the exact text "true" starts it as true; any other text, or
      // none, gives false.
      if (argument.isRepeating)
        values.assignDefault(argument.key, 0);
      else
        values.assignDefault(argument.key, argument.defaultValue == std::optional<std::string_view>("true"));
    } else if (argument.defaultValue) {
      // A repeating argument's default is wrapped in a list of one, since `append` looks for a
      // list in the slot.
      if (argument.isRepeating)
        values.assignDefault(argument.key, std::vector<std::string_view>{*argument.defaultValue});
      else
        values.assignDefault(argument.key, *argument.defaultValue);
    } else if (argument.isRepeating && argument.isOptional) {
      // Any other argument without a default gets no slot at all, and that absence is what
      // `missingValue` detects.
      values.assignDefault(argument.key, std::vector<std::string_view>{});
    }
  }
}

} // namespace
} // namespace matching

std::variant<MatchResult, ParseError> matchArguments(const CommandNode& command, const TokenList& remaining) {
  // A command without arguments takes no value and no token: nothing to walk.
  if (command.visible(Visibility::Private).empty()) return MatchResult{{}, remaining.noTokens()};
  matching::MatchState state(command, remaining);
  // Every key is an argument's, so the slots never outgrow the arguments.
  state.values.reserve(state.arguments.size());
  // Defaults go in before any token is matched, so that real occurrences override them; run later,
  // they would overwrite parsed values.
  matching::assignDefaults(state);
  // One past the last argument means that no capture has begun. If the vector is "exec", "--dry",
  // "ls", "-la", "--dry" and "exec" is already taken, a capturing positional argument moves this
  // from 5 to 2, the place of "ls".
  std::size_t captureStart = remaining.arguments().size();
  // Named options must run first: they take their values out of the copy and settle
  // `captureStart`, and the positional pass depends on both. A failure drops the whole state, so
  // no partial values reach the caller.
  if (std::optional<ParseError> failure = matching::matchNamedOptions(state, captureStart))
    return *std::move(failure);
  if (std::optional<ParseError> failure = matching::matchPositionals(state, captureStart))
    return *std::move(failure);
  // The table is made only after both passes, because `table` empties the slots.
  return MatchResult{std::move(state.values).table(), std::move(state.used)};
}

std::optional<ParseError> missingValue(const CommandNode& command, const ValueTable& values) {
  // Presence of the key is all that counts, so a default value satisfies a required argument just
  // as a parsed one does.
  for (const ArgumentNode& argument : command.arguments)
    if (!argument.mayBeLeftOut && values.find(argument.key()) == nullptr)
      return ParseError::noValue(std::string(argument.key()));
  return std::nullopt;
}

} // namespace cairn
