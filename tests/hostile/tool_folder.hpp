// A temporary folder holding the tool that the helper starts in place of launchctl: each case
// puts there a script that logs its calls, or something that cannot run at all, and runs the
// helper with that tool.
#pragma once

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "tests/hostile/hostile_process.hpp"
#include "tests/support/temporary_folder.hpp"

namespace hostile_testing {

class ToolFolder {
public:
  ToolFolder() : folder_("helper-tool") {}

  const std::string& folder() const { return folder_.path(); }
  std::string toolPath() const { return folder_.pathOf("launchctl"); }

  // An executable shell script that appends "call <arguments>" to the log, then runs `body`,
  // in which "$1" is the subcommand ("unload" or "load").
  void script(std::string_view body) const {
    file("#!/bin/sh\n"
         "{ printf call; printf ' %s' \"$@\"; echo; } >>\"${0%/*}/log\"\n" +
             std::string(body) + "\n",
         0755);
  }
  // The tool as a file of `contents` with the permission bits `mode`.
  void file(const std::string& contents, mode_t mode) const {
    folder_.write("launchctl", contents);
    if (chmod(toolPath().c_str(), mode) != 0) ADD_FAILURE() << "chmod " << toolPath();
  }
  void directory() const { std::filesystem::create_directories(toolPath()); }
  // The tool as a symbolic link to the program at `target`.
  void link(const std::string& target) const { std::filesystem::create_symlink(target, toolPath()); }

  // What the script logged, one "call ..." line per run; empty when it never ran.
  std::string log() const { return folder_.read("log"); }
  void clearLog() const {
    std::error_code ignored;
    std::filesystem::remove(folder_.pathOf("log"), ignored);
  }

  // The helper run with `arguments` as `caller` arranges, starting this folder's tool.
  testing_support::ProcessOutput runHelper(const Caller& caller,
                                           const std::vector<std::string>& arguments) const {
    std::vector<std::string> words = {toolPath()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return runAs(caller, HELPER_WITH_TOOL_PATH, words);
  }

private:
  testing_support::TemporaryFolder folder_;
};

} // namespace hostile_testing
