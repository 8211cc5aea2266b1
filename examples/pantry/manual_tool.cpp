// Build-time tool: writes pantry's manual page to the file named by its one argument.
#include "cairn/manual.hpp"
#include "manual.hpp"
#include "tree.hpp"

int main(int argc, char** argv) {
  return cairn::runManualTool(argc, argv, pantry::kPantry, pantry::manualText());
}
