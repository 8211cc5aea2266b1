// Stands in for a tool in the tests of what a child inherits: appends one line with the numbers of
// the descriptors it was started with, e.g. "0 1 2", to the file named by its first argument when
// that is an absolute path, else (started as launchctl is, `.../launchctl unload <plist>`) to
// "descriptors" in the folder of the path it was started by.
#include <fcntl.h>
#include <unistd.h>

#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  // The look goes past the limit on open descriptors, which may have been lowered after a
  // descriptor above it was opened.
  constexpr int kMostLooked = 65536;
  // Looked at before the file is opened, which takes a descriptor of its own.
  std::string line;
  for (int descriptor = 0; descriptor < kMostLooked; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) == -1) continue;
    if (!line.empty()) line += ' ';
    line += std::to_string(descriptor);
  }
  line += '\n';
  std::string record = argv[1];
  if (!record.starts_with('/')) {
    record = argv[0];
    record.resize(record.rfind('/') + 1);
    record += "descriptors";
  }
  int file = open(record.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (file < 0) return 3;
  bool written = write(file, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  close(file);
  return written ? 0 : 4;
}
