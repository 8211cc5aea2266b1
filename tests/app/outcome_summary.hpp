// A one-line summary of what a run raised, so tables of cases can compare it as text.
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "cli/exit/outcome.hpp"

namespace app_testing {

// "none", "CommandError: <shown text>", "SystemError: <errno>", or the kind for anything else.
inline std::string outcomeSummary(const std::optional<cli::Outcome>& outcome) {
  if (!outcome) return "none";
  return std::visit(
      [](const auto& raised) -> std::string {
        using T = std::decay_t<decltype(raised)>;
        if constexpr (std::is_same_v<T, cli::CommandError>) {
          return "CommandError: " +
                 raised.errorDescription.value_or("(no description) " + raised.description);
        } else if constexpr (std::is_same_v<T, cli::SystemError>) {
          return "SystemError: " + std::to_string(raised.code);
        } else if constexpr (std::is_same_v<T, cli::EarlyExit>) {
          return "EarlyExit";
        } else if constexpr (std::is_same_v<T, cli::ParseOutcome>) {
          return "ParseOutcome";
        } else {
          return "other";
        }
      },
      *outcome);
}

} // namespace app_testing
