// The current user's home folder and the property-list path of a launch agent inside it.
#include "app/home_folder.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <utility>
#include <vector>

namespace app {
namespace {

// Appends `component` to `path` as `appendingPathComponent` joins them, in place.
void appendPathComponent(std::string& path, std::string_view component) {
  while (!path.empty() && path.back() == '/')
    path.pop_back();
  while (!component.empty() && component.front() == '/')
    component.remove_prefix(1);
  while (!component.empty() && component.back() == '/')
    component.remove_suffix(1);
  path += '/';
  path += component;
  if (path.size() > 1 && path.back() == '/') path.pop_back();
}

bool isAbsolute(std::string_view path) {
  return !path.empty() && path.front() == '/';
}

// The home of `uid` on one line of a password file, "name:password:uid:gid:gecos:home:shell";
// nothing when the line is of another user or is not laid out so.
std::optional<std::string_view> homeOnLine(std::string_view line, uid_t uid) {
  std::string_view fields[7];
  std::size_t count = 0;
  while (count < 6) {
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    fields[count++] = line.substr(0, colon);
    line.remove_prefix(colon + 1);
  }
  fields[6] = line;
  const std::string_view number = fields[2];
  unsigned long long value = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (number.empty() || error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  if (value != static_cast<unsigned long long>(uid)) return std::nullopt;
  return fields[5];
}

// The home field of an entry as a folder: an absolute path that a path can hold whole. A NUL byte
// would end the path early, naming another folder than the entry does.
std::optional<std::string> usableHome(std::string_view field) {
  if (!isAbsolute(field) || field.find('\0') != std::string_view::npos) return std::nullopt;
  return std::string(field);
}

HomeFolderLookup listed(std::optional<std::string> home) {
  if (home) return std::move(*home);
  return HomeFolderNotFound{};
}

// The home of `uid` in the open `file`, a line at a time.
HomeFolderLookup homeInRegularFile(int file, uid_t uid) {
  struct stat status {};
  if (fstat(file, &status) != 0) return UserDatabaseUnreadable{errno};
  // A FIFO could block the read and a device could go on without end; neither holds entries.
  if (!S_ISREG(status.st_mode)) return HomeFolderNotFound{};
  std::string pending;   // the start of a line that the last read ended in
  bool skipping = false; // the current line is longer than an entry can be
  char buffer[16384];
  while (true) {
    ssize_t count = read(file, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return UserDatabaseUnreadable{errno};
    if (count == 0) break;
    for (std::string_view chunk(buffer, static_cast<std::size_t>(count)); !chunk.empty();) {
      const std::size_t end = chunk.find('\n');
      const bool complete = end != std::string_view::npos;
      const std::string_view piece = chunk.substr(0, end);
      chunk.remove_prefix(complete ? end + 1 : chunk.size());
      if (skipping || pending.size() + piece.size() > kLongestUserEntry) {
        skipping = !complete;
        pending.clear();
        continue;
      }
      if (!complete) {
        pending += piece;
        continue;
      }
      const std::string_view line = pending.empty() ? piece : std::string_view(pending += piece);
      if (std::optional<std::string_view> home = homeOnLine(line, uid)) return listed(usableHome(*home));
      pending.clear();
    }
  }
  // The last line may lack its newline.
  if (!skipping) {
    if (std::optional<std::string_view> home = homeOnLine(pending, uid)) return listed(usableHome(*home));
  }
  return HomeFolderNotFound{};
}

#if HELPER_HOME_FROM_PASSWORD_FILE
constexpr const char* kPasswordFile = "/etc/passwd";

// A static program must not load the modules that the system's name-service configuration may
// name (glibc cannot load them safely into a static program, and the program crashes), so it
// reads the password file alone.
HomeFolderLookup passwordDatabaseHome() {
  return passwordFileHome(kPasswordFile, getuid());
}
#else
HomeFolderLookup passwordDatabaseHome() {
  long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 1024);
  while (true) {
    passwd entry{};
    passwd* found = nullptr;
    int error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
    if (error == EINTR) continue;
    // The suggested size is only a hint: a long entry asks for a bigger buffer with ERANGE.
    if (error == ERANGE && buffer.size() < kLongestUserEntry) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    // An entry too long to take counts as none, as in the password file; some systems tell that
    // the user is not listed by ENOENT or ESRCH rather than by finding nothing.
    if (error == ERANGE || error == ENOENT || error == ESRCH) return HomeFolderNotFound{};
    if (error != 0) return UserDatabaseUnreadable{error};
    if (found == nullptr || found->pw_dir == nullptr) return HomeFolderNotFound{};
    return listed(usableHome(found->pw_dir));
  }
}
#endif

} // namespace

std::optional<std::string> homeInPasswordFile(std::string_view contents, uid_t uid) {
  while (!contents.empty()) {
    std::size_t end = contents.find('\n');
    std::string_view line = contents.substr(0, end);
    contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
    if (std::optional<std::string_view> home = homeOnLine(line, uid)) return usableHome(*home);
  }
  return std::nullopt;
}

HomeFolderLookup passwordFileHome(const char* path, uid_t uid) {
  // Opening without waiting: a FIFO would otherwise hold the open until a writer came.
  int file = -1;
  do {
    file = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  } while (file < 0 && errno == EINTR);
  if (file < 0) {
    if (errno == ENOENT) return HomeFolderNotFound{};
    return UserDatabaseUnreadable{errno};
  }
  HomeFolderLookup home = homeInRegularFile(file, uid);
  close(file);
  return home;
}

HomeFolderLookup homeFolder(const cairn::Environment& environment) {
  if (std::optional<std::string> home = environment.variable("HOME"); home && isAbsolute(*home))
    return std::move(*home);
  return passwordDatabaseHome();
}

std::string appendingPathComponent(std::string_view base, std::string_view component) {
  std::string joined;
  joined.reserve(base.size() + 1 + component.size());
  joined += base;
  appendPathComponent(joined, component);
  return joined;
}

std::string propertyListPath(std::string_view home, std::string_view identifier) {
  constexpr std::string_view kAgentsFolder = "Library/LaunchAgents";
  constexpr std::string_view kSuffix = ".plist";
  std::string path;
  path.reserve(home.size() + kAgentsFolder.size() + identifier.size() + kSuffix.size() + 2);
  path += home;
  appendPathComponent(path, kAgentsFolder);
  // The identifier and its suffix make one component, which ends in the suffix: of the slashes
  // that a component loses, only those before the identifier go, and one that ends in "/" keeps it.
  path += '/';
  path += identifier.substr(std::min(identifier.find_first_not_of('/'), identifier.size()));
  path += kSuffix;
  return path;
}

} // namespace app
