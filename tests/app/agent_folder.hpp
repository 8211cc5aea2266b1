// A temporary home folder with Library/LaunchAgents, where the stand-in launchctl keeps its log
// and finds what a test arranged for it (statuses, floods, signals, a grandchild).
#pragma once

#include <signal.h>
#include <stdlib.h>
#include <sys/types.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

namespace app_testing {

class AgentFolder {
public:
  AgentFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "helper-home-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
    home_ = pattern;
    std::filesystem::create_directories(folder());
  }
  ~AgentFolder() {
    stopGrandchild();
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
  }
  AgentFolder(const AgentFolder&) = delete;
  AgentFolder& operator=(const AgentFolder&) = delete;

  const std::string& home() const { return home_; }
  std::string folder() const { return home_ + "/Library/LaunchAgents"; }
  std::string plist(std::string_view identifier) const {
    return folder() + "/" + std::string(identifier) + ".plist";
  }

  // Writes `contents` to the file `name` of the agents folder, e.g. ("load.status", "1").
  void arrange(std::string_view name, std::string_view contents = "") const {
    std::ofstream(folder() + "/" + std::string(name)) << contents << "\n";
  }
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
    std::string text = read("grandchild.pid");
    return text.empty() ? 0 : static_cast<pid_t>(std::stol(text));
  }
  void stopGrandchild() const {
    if (pid_t pid = grandchild(); pid > 0) kill(pid, SIGKILL);
  }
  // The contents of the file `name` of the agents folder; empty when there is none.
  std::string read(std::string_view name) const {
    std::ifstream in(folder() + "/" + std::string(name));
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
  }

private:
  std::string home_;
};

} // namespace app_testing
