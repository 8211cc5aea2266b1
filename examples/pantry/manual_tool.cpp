// Build-time tool: writes pantry's manual page to the file named by its one argument.
#include <cstdio>
#include <string>
#include <variant>

#include "cairn/manual.hpp"
#include "manual.hpp"
#include "tree.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: pantry-man-page <output file>\n", stderr);
    return 2;
  }
  std::variant<std::string, cairn::DefinitionError> made =
      cairn::manualPage(pantry::kPantry, pantry::manualText());
  if (const auto* defect = std::get_if<cairn::DefinitionError>(&made)) {
    std::fprintf(stderr, "pantry-man-page: %s\n", defect->message.c_str());
    return 1;
  }
  const std::string& page = std::get<std::string>(made);
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written = std::fwrite(page.data(), 1, page.size(), out) == page.size();
  return std::fclose(out) == 0 && written ? 0 : 1;
}
