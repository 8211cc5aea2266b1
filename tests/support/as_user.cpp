// Runs a program as another user: `as_user [--password-file FILE] [--open-files N] ID PROGRAM
// ARGUMENTS...` drops every supplementary group, takes ID as the real and effective user and group
// id, and replaces itself with PROGRAM, which keeps the environment and the descriptors it was
// given. Only root can switch.
// --password-file FILE: PROGRAM finds FILE at /etc/passwd, bound over it in a mount namespace of
//   its own, so that nothing else on the system sees it (Linux only).
// --open-files N: PROGRAM may have no more than N descriptors open. The limit is set after the
//   switch, so that as_user itself, which the dynamic loader starts, has the descriptors it needs.
#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

#ifdef __linux__
#include <sched.h>
#include <sys/mount.h>
#endif

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace {

bool parseNumber(const char* text, unsigned& number) {
  const char* end = text + std::strlen(text);
  auto [stop, error] = std::from_chars(text, end, number);
  return error == std::errc() && stop == end;
}

bool bindOverPasswordFile(const char* file) {
#ifdef __linux__
  // Private mounts first: the bind must not spread to the namespace it was copied from.
  return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount(file, "/etc/passwd", nullptr, MS_BIND, nullptr) == 0;
#else
  static_cast<void>(file);
  errno = ENOSYS;
  return false;
#endif
}

} // namespace

int main(int argc, char** argv) {
  const char* passwordFile = nullptr;
  const char* openFiles = nullptr;
  int next = 1;
  for (; next + 1 < argc; next += 2) {
    if (std::strcmp(argv[next], "--password-file") == 0) {
      passwordFile = argv[next + 1];
    } else if (std::strcmp(argv[next], "--open-files") == 0) {
      openFiles = argv[next + 1];
    } else {
      break;
    }
  }
  unsigned id = 0;
  unsigned limit = 0;
  if (argc - next < 2 || !parseNumber(argv[next], id) || (openFiles && !parseNumber(openFiles, limit)))
    return 125;
  if (passwordFile && !bindOverPasswordFile(passwordFile)) {
    std::perror("as_user: --password-file");
    return 125;
  }
  if (setgroups(0, nullptr) != 0 || setgid(id) != 0 || setuid(id) != 0) {
    std::perror("as_user");
    return 125;
  }
  if (openFiles) {
    rlimit descriptors{};
    getrlimit(RLIMIT_NOFILE, &descriptors);
    descriptors.rlim_cur = limit;
    if (setrlimit(RLIMIT_NOFILE, &descriptors) != 0) {
      std::perror("as_user: --open-files");
      return 125;
    }
  }
  execve(argv[next + 1], argv + next + 1, environ);
  std::perror("as_user");
  return 127;
}
