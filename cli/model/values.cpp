#include "cairn/values.hpp"

#include <algorithm>

namespace cairn {

ArgumentOrigin ArgumentOrigin::at(std::vector<TokenIndex> indices) {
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

} // namespace cairn
