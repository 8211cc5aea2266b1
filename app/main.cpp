// The helper's entry: its launchd control tool is the one the build names.
#include "app/run.hpp"

int main(int argc, char** argv) {
  app::runHelper(argc, argv, HELPER_LAUNCHCTL_PATH);
}
