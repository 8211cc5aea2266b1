// An environment for tests: the given variables, and a terminal that reports `columns` (none by
// default, as when standard output is not a terminal).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "cairn/environment.hpp"

namespace testing_support {

inline cairn::Environment fakeEnvironment(std::map<std::string, std::string> variables = {},
                                          std::optional<long long> columns = std::nullopt) {
  return {[variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
            auto found = variables.find(std::string(name));
            if (found == variables.end()) return std::nullopt;
            return found->second;
          },
          [columns] { return columns; }};
}

} // namespace testing_support
