// A temporary home folder with Library/LaunchAgents, where the stand-in launchctl keeps its log
// and finds what a test arranged for it (statuses, floods, signals, a grandchild).
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "tests/support/temporary_folder.hpp"

namespace testing_support {

class AgentFolder {
public:
  AgentFolder() : home_("helper-home") { std::filesystem::create_directories(folder()); }
  ~AgentFolder() { stopGrandchild(); }
  AgentFolder(const AgentFolder&) = delete;
  AgentFolder& operator=(const AgentFolder&) = delete;

  const std::string& home() const { return home_.path(); }
  std::string folder() const { return home_.pathOf(kAgents); }
  std::string plist(std::string_view identifier) const {
    return folder() + "/" + std::string(identifier) + ".plist";
  }

  // Writes `contents` to the file `name` of the agents folder, e.g. ("load.status", "1").
  void arrange(std::string_view name, std::string_view contents = "") const {
    home_.write(agentsFile(name), std::string(contents) + "\n");
  }
  // The contents of the file `name` of the agents folder; empty when there is none.
  std::string read(std::string_view name) const { return home_.read(agentsFile(name)); }
  // Everything the stand-in logged; empty when it never ran.
  std::string log() const { return read("launchctl.log"); }
  // The log of the stand-in called with each of `subcommands` in turn on `path`, with an
  // environment of only PATH=/usr/bin.
  static std::string expectedLog(std::initializer_list<std::string_view> subcommands, std::string_view path) {
    std::string log;
    for (std::string_view subcommand : subcommands) {
      log += "call\narg " + std::string(subcommand) + "\narg " + std::string(path) + "\nenv PATH=/usr/bin\n";
    }
    return log;
  }
  // The process id of the grandchild the stand-in started, or 0.
  pid_t grandchild() const {
    std::string text = home_.read(agentsFile("grandchild.pid"));
    return text.empty() ? 0 : static_cast<pid_t>(std::stol(text));
  }
  void stopGrandchild() const {
    if (pid_t pid = grandchild(); pid > 0) kill(pid, SIGKILL);
  }

private:
  static constexpr std::string_view kAgents = "Library/LaunchAgents";
  static std::string agentsFile(std::string_view name) {
    return std::string(kAgents) + "/" + std::string(name);
  }

  TemporaryFolder home_;
};

} // namespace testing_support
