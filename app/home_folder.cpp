// The current user's home folder and the property-list path of a launch agent inside it.
#include "app/home_folder.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstddef>
#include <vector>

namespace app {
namespace {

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

#if HELPER_HOME_FROM_PASSWORD_FILE
constexpr const char* kPasswordFile = "/etc/passwd";

// A static program must not load the modules that the system's name-service configuration may
// name (glibc cannot load them safely into a static program, and the program crashes), so it
// reads the password file alone.
std::optional<std::string> passwordDatabaseHome() {
  return passwordFileHome(kPasswordFile, getuid());
}
#else
std::optional<std::string> passwordDatabaseHome() {
  long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 1024);
  // The suggested size is only a hint: a long entry asks for a bigger buffer with ERANGE.
  constexpr std::size_t kMaxBuffer = std::size_t{1} << 20;
  while (true) {
    passwd entry{};
    passwd* found = nullptr;
    int error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
    if (error == EINTR) continue;
    if (error == ERANGE && buffer.size() < kMaxBuffer) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (error != 0 || found == nullptr || found->pw_dir == nullptr || !isAbsolute(found->pw_dir)) {
      return std::nullopt;
    }
    return std::string(found->pw_dir);
  }
}
#endif

} // namespace

std::optional<std::string> homeInPasswordFile(std::string_view contents, uid_t uid) {
  while (!contents.empty()) {
    std::size_t end = contents.find('\n');
    std::string_view line = contents.substr(0, end);
    contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
    if (std::optional<std::string_view> home = homeOnLine(line, uid)) {
      if (!isAbsolute(*home)) return std::nullopt;
      return std::string(*home);
    }
  }
  return std::nullopt;
}

std::optional<std::string> passwordFileHome(const char* path, uid_t uid) {
  int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return std::nullopt;
  std::string contents;
  char buffer[4096];
  while (true) {
    ssize_t count = read(file, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      close(file);
      if (count < 0) return std::nullopt;
      return homeInPasswordFile(contents, uid);
    }
    contents.append(buffer, static_cast<std::size_t>(count));
  }
}

std::optional<std::string> homeFolder(const cli::Environment& environment) {
  if (std::optional<std::string> home = environment.variable("HOME"); home && isAbsolute(*home)) return home;
  return passwordDatabaseHome();
}

std::string appendingPathComponent(std::string_view base, std::string_view component) {
  while (!base.empty() && base.back() == '/')
    base.remove_suffix(1);
  while (!component.empty() && component.front() == '/')
    component.remove_prefix(1);
  while (!component.empty() && component.back() == '/')
    component.remove_suffix(1);
  std::string joined(base);
  joined += '/';
  joined += component;
  if (joined.size() > 1 && joined.back() == '/') joined.pop_back();
  return joined;
}

std::string propertyListPath(std::string_view home, std::string_view identifier) {
  std::string folder = appendingPathComponent(home, "Library/LaunchAgents");
  return appendingPathComponent(folder, std::string(identifier) + ".plist");
}

} // namespace app
