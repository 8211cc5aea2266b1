// Runs a program as another user: `as_user ID PROGRAM ARGUMENTS...` drops every supplementary
// group, takes ID as the real and effective user and group id, and replaces itself with PROGRAM,
// which keeps the environment and the descriptors it was given. Only root can switch.
#include <grp.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 3) return 125;
  const char* text = argv[1];
  const char* end = text + std::strlen(text);
  unsigned id = 0;
  auto [stop, error] = std::from_chars(text, end, id);
  if (error != std::errc() || stop != end) return 125;
  if (setgroups(0, nullptr) != 0 || setgid(id) != 0 || setuid(id) != 0) {
    std::perror("as_user");
    return 125;
  }
  execve(argv[2], argv + 2, environ);
  std::perror("as_user");
  return 127;
}
