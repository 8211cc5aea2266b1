// The build-time tool that writes a program's manual page into a file.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <variant>

#include "cairn/manual.hpp"

namespace cairn {
namespace {

// Writes the page of `root` to `path`: 0, or 1 with a message on standard error.
int writeManualPage(std::string_view tool, const char* path, const CommandSpec& root,
                    const ManualText& text) {
  std::variant<std::string, DefinitionError> made = manualPage(root, text);
  if (const auto* defect = std::get_if<DefinitionError>(&made)) {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(tool.size()), tool.data(), defect->message.c_str());
    return 1;
  }
  const std::string& page = std::get<std::string>(made);
  std::FILE* out = std::fopen(path, "wb");
  if (out == nullptr) {
    std::perror(path);
    return 1;
  }
  const bool written = std::fwrite(page.data(), 1, page.size(), out) == page.size();
  if (std::fclose(out) == 0 && written) return 0;
  std::perror(path);
  return 1;
}

} // namespace

int runManualTool(int argc, char** argv, const CommandSpec& root, const ManualText& text) {
  const char* started = argc > 0 && argv[0] != nullptr ? argv[0] : "";
  const char* slash = std::strrchr(started, '/');
  const std::string_view tool = slash != nullptr ? slash + 1 : started;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %.*s <output file>\n", static_cast<int>(tool.size()), tool.data());
    return 2;
  }
  // Memory running out is the one failure that throws.
  try {
    return writeManualPage(tool, argv[1], root, text);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(tool.size()), tool.data(), error.what());
    return 1;
  }
}

} // namespace cairn
