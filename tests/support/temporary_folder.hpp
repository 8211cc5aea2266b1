// A fresh folder under the system's temporary folder, removed with everything in it at the end.
#pragma once

#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

namespace testing_support {

class TemporaryFolder {
public:
  // `prefix` opens the folder's name, e.g. "helper-home" gives /tmp/helper-home-Xq3f9a.
  explicit TemporaryFolder(std::string_view prefix = "helper-test") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
    path_ = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::string& path() const { return path_; }
  // The full path of `name` inside the folder.
  std::string pathOf(std::string_view name) const { return path_ + "/" + std::string(name); }
  // Writes `contents` to `name` inside the folder, creating the folders on the way; gives its path.
  std::string write(std::string_view name, std::string_view contents) const {
    std::filesystem::path file = pathOf(name);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << contents;
    return file.string();
  }
  // The contents of `name` inside the folder; empty when it does not exist.
  std::string read(std::string_view name) const {
    std::ifstream in(pathOf(name), std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
  }

private:
  std::string path_;
};

} // namespace testing_support
