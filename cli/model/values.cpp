/*
 * Turns the entries of a value table into typed answers for callers. Each reader goes through
 * `find`, a linear scan that returns the first entry with the key, and then asks the variant for
 * one type, so an absent key and a value of another type give the same result. Numbers are kept as
 * text: `integerValue` vets the text, and the `Integer` reader parses it again.
 */
#include "cairn/values.hpp"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cairn {

ArgumentOrigin ArgumentOrigin::at(std::vector<TokenIndex> indices) {
  // Sorting comes first because `std::unique` drops only adjacent duplicates: inputs 3, 1, 3
  // become 1, 3.
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  return {std::move(indices), false};
}

const ValueTable::Entry* ValueTable::find(std::string_view key) const {
  for (const Entry& entry : entries)
    if (entry.key == key) return &entry;
  return nullptr;
}

ValueTable::Entry* ValueTable::find(std::string_view key) {
  for (Entry& entry : entries)
    if (entry.key == key) return &entry;
  return nullptr;
}

std::optional<std::string_view> ValueTable::text(std::string_view key) const {
  const Entry* entry = find(key);
  const auto* text = entry ? std::get_if<std::string_view>(&entry->value) : nullptr;
  if (text == nullptr) return std::nullopt;
  return *text;
}

const std::vector<std::string_view>* ValueTable::list(std::string_view key) const {
  const Entry* entry = find(key);
  return entry ? std::get_if<std::vector<std::string_view>>(&entry->value) : nullptr;
}

std::optional<bool> ValueTable::flag(std::string_view key) const {
  const Entry* entry = find(key);
  if (entry == nullptr) return std::nullopt;
  if (const bool* b = std::get_if<bool>(&entry->value)) return *b;
  return std::nullopt;
}

std::optional<std::string> integerValue(std::string_view text) {
  // No value here means the text is accepted; a returned string, even an empty one, means it is
  // rejected.
  if (integerIn(text)) return std::nullopt;
  // An empty rejection text: the failure's own words name the value and the argument.
  return std::string();
}

std::optional<long long> ValueTable::get(const Integer& argument) const {
  const std::optional<std::string_view> spelled = text(argument.key());
  if (!spelled) return std::nullopt;
  return integerIn(*spelled);
}

int ValueTable::get(const Count& argument) const {
  const Entry* entry = find(argument.key());
  const int* count = entry ? std::get_if<int>(&entry->value) : nullptr;
  return count ? *count : 0;
}

std::span<const std::string_view> ValueTable::get(const TextList& argument) const {
  const std::vector<std::string_view>* values = list(argument.key());
  if (values == nullptr) return {};
  // The span refers to the table's own list, so it must not outlive that entry.
  return *values;
}

} // namespace cairn
