// The current user's home folder and the property-list path of a launch agent inside it.
#include "app/home_folder.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <vector>

namespace app {
namespace {

bool isAbsolute(std::string_view path) {
  return !path.empty() && path.front() == '/';
}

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

} // namespace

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
