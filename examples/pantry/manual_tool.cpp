// Build-time tool: writes pantry's manual page to the file named by its one argument.
#include <cstdio>
#include <exception>
#include <string>
#include <variant>

#include "cairn/manual.hpp"
#include "manual.hpp"
#include "tree.hpp"

namespace {

// Writes the page to `path`: 0, or 1 with a message on standard error.
int writePage(const char* path) {
  std::variant<std::string, cairn::DefinitionError> made =
      cairn::manualPage(pantry::kPantry, pantry::manualText());
  if (const auto* defect = std::get_if<cairn::DefinitionError>(&made)) {
    std::fprintf(stderr, "pantry-man-page: %s\n", defect->message.c_str());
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

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: pantry-man-page <output file>\n", stderr);
    return 2;
  }
  // Memory running out is the one failure that throws.
  try {
    return writePage(argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "pantry-man-page: %s\n", error.what());
    return 1;
  }
}
