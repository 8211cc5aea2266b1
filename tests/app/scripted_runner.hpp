// A process runner that starts nothing: it records every call and ends each in turn as told.
#pragma once

#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/process_runner.hpp"

namespace app_testing {

class ScriptedRunner final : public app::ProcessRunner {
public:
  struct Call {
    std::string path;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    friend bool operator==(const Call&, const Call&) = default;
  };

  // Ends the calls with `ends` in turn, and every call past them as the last of them.
  explicit ScriptedRunner(std::deque<app::ProcessEnd> ends) : ends_(std::move(ends)) {}

  app::ProcessEnd run(std::string_view path, std::span<const std::string_view> arguments,
                      std::span<const std::string_view> environment) override {
    calls_.push_back(
        {std::string(path), {arguments.begin(), arguments.end()}, {environment.begin(), environment.end()}});
    app::ProcessEnd end = ends_.front();
    if (ends_.size() > 1) ends_.pop_front();
    return end;
  }

  const std::vector<Call>& calls() const { return calls_; }
  // The first argument of every call: "unload", "load"...
  std::vector<std::string> subcommands() const {
    std::vector<std::string> words;
    for (const Call& call : calls_)
      words.push_back(call.arguments.empty() ? "" : call.arguments.front());
    return words;
  }

private:
  std::deque<app::ProcessEnd> ends_;
  std::vector<Call> calls_;
};

} // namespace app_testing
