// Stands in for a tool in the tests of what a child inherits: appends to the file named by its
// first argument one line with the numbers of the descriptors it was started with, e.g. "0 1 2".
#include <fcntl.h>
#include <unistd.h>

#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  constexpr long kMostLooked = 65536;
  long limit = sysconf(_SC_OPEN_MAX);
  if (limit < 0 || limit > kMostLooked) limit = kMostLooked;
  // Looked at before the file is opened, which takes a descriptor of its own.
  std::string line;
  for (int descriptor = 0; descriptor < limit; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) == -1) continue;
    if (!line.empty()) line += ' ';
    line += std::to_string(descriptor);
  }
  line += '\n';
  int file = open(argv[1], O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (file < 0) return 3;
  bool written = write(file, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  close(file);
  return written ? 0 : 4;
}
