// pantry's entry: the tree answers the command line, and the runs write to standard output.
#include <unistd.h>

#include "cairn/entry.hpp"
#include "output.hpp"
#include "tree.hpp"

int main(int argc, char** argv) {
  pantry::Output output(STDOUT_FILENO);
  cairn::runCommandLine(argc, argv, pantry::kPantry, output);
}
