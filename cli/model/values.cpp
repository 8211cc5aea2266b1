#include "cli/model/values.hpp"

#include <algorithm>

namespace cli {

ArgumentOrigin ArgumentOrigin::at(std::vector<TokenIndex> indices) {
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  return {std::move(indices), false};
}

ArgumentOrigin ArgumentOrigin::united(const ArgumentOrigin& other) const {
  std::vector<TokenIndex> all = indices;
  all.insert(all.end(), other.indices.begin(), other.indices.end());
  ArgumentOrigin result = at(std::move(all));
  result.isDefault = isDefault && other.isDefault;
  return result;
}

void ValueTable::assign(std::string_view key, ArgumentValue value, const ArgumentOrigin& origin) {
  if (Entry* entry = find(key)) {
    entry->value = std::move(value);
    entry->origin = entry->origin.isDefault ? origin : entry->origin.united(origin);
    return;
  }
  entries.push_back({std::string(key), std::move(value), origin});
}

void ValueTable::append(std::string_view key, std::string text, const ArgumentOrigin& origin) {
  Entry* entry = find(key);
  if (entry == nullptr || entry->origin.isDefault ||
      !std::holds_alternative<std::vector<std::string>>(entry->value)) {
    assign(key, std::vector<std::string>{std::move(text)}, origin);
    return;
  }
  std::get<std::vector<std::string>>(entry->value).push_back(std::move(text));
  entry->origin = entry->origin.united(origin);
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

const std::string* ValueTable::text(std::string_view key) const {
  const Entry* entry = find(key);
  return entry ? std::get_if<std::string>(&entry->value) : nullptr;
}

const std::vector<std::string>* ValueTable::list(std::string_view key) const {
  const Entry* entry = find(key);
  return entry ? std::get_if<std::vector<std::string>>(&entry->value) : nullptr;
}

std::optional<bool> ValueTable::flag(std::string_view key) const {
  const Entry* entry = find(key);
  if (entry == nullptr) return std::nullopt;
  if (const bool* b = std::get_if<bool>(&entry->value)) return *b;
  return std::nullopt;
}

} // namespace cli
