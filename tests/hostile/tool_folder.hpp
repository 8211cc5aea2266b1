// The folder of the tool that `helper_with_test_tool` runs: each case puts there a script that
// logs its calls, or something that cannot run at all.
#pragma once

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

namespace hostile_testing {

inline const std::string kToolPath = HOSTILE_TOOL_PATH;

class ToolFolder {
public:
  ToolFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder(), ignored);
    std::filesystem::create_directories(folder());
  }
  ~ToolFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder(), ignored);
  }
  ToolFolder(const ToolFolder&) = delete;
  ToolFolder& operator=(const ToolFolder&) = delete;

  static std::string folder() { return std::filesystem::path(kToolPath).parent_path().string(); }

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
    std::ofstream(kToolPath, std::ios::trunc) << contents;
    if (chmod(kToolPath.c_str(), mode) != 0) ADD_FAILURE() << "chmod " << kToolPath;
  }
  void directory() const { std::filesystem::create_directories(kToolPath); }

  // What the script logged, one "call ..." line per run; empty when it never ran.
  std::string log() const {
    std::ifstream in(folder() + "/log");
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
  }
  void clearLog() const {
    std::error_code ignored;
    std::filesystem::remove(folder() + "/log", ignored);
  }
};

} // namespace hostile_testing
