// The displayed arguments and subcommands of a described command: those whose `shouldDisplay` is
// set, read in order from the description itself, nothing copied.
#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

#include "cli/dump/describe.hpp"

namespace cli {

// The items of `items` whose `shouldDisplay` is set, in order, for a range `for`; `empty()` when
// there is none.
template <typename Item> class DisplayedItems {
public:
  class Iterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Item;
    using difference_type = std::ptrdiff_t;
    using pointer = const Item*;
    using reference = const Item&;

    Iterator(const Item* at, const Item* end) : at_(firstDisplayed(at, end)), end_(end) {}

    const Item& operator*() const { return *at_; }
    Iterator& operator++() {
      at_ = firstDisplayed(at_ + 1, end_);
      return *this;
    }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }

  private:
    static const Item* firstDisplayed(const Item* at, const Item* end) {
      while (at != end && !at->shouldDisplay)
        ++at;
      return at;
    }

    const Item* at_;
    const Item* end_;
  };

  explicit DisplayedItems(const std::vector<Item>& items)
      : begin_(items.data()), end_(items.data() + items.size()) {}

  Iterator begin() const { return {begin_, end_}; }
  Iterator end() const { return {end_, end_}; }
  bool empty() const { return begin() == end(); }

private:
  const Item* begin_;
  const Item* end_;
};

inline DisplayedItems<ArgumentDescription> displayedArguments(const CommandDescription& command) {
  return DisplayedItems<ArgumentDescription>(command.arguments);
}

inline DisplayedItems<CommandDescription> displayedSubcommands(const CommandDescription& command) {
  return DisplayedItems<CommandDescription>(command.subcommands);
}

} // namespace cli
