// Build-time tool: writes the helper's manual page to the file named by its one argument.
#include "app/command_tree.hpp"
#include "app/manual_page.hpp"
#include "cairn/manual.hpp"

int main(int argc, char** argv) {
  return cairn::runManualTool(argc, argv, app::kHelper, app::manualText());
}
