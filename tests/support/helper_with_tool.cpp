// The helper with its launchd control tool named at run time: `helper_with_tool TOOL WORDS...`
// answers WORDS as the helper does, starting TOOL wherever the helper starts launchctl.
#include "app/run.hpp"

int main(int argc, char** argv) {
  if (argc < 2) return 125;
  app::runHelper(argc - 1, argv + 1, argv[1]);
}
