// The current user's home folder and the property-list path of a launch agent inside it.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "cairn/environment.hpp"

namespace app {

// No usable `HOME`, and no entry of the current user with an absolute home folder.
struct HomeFolderNotFound {
  friend bool operator==(const HomeFolderNotFound&, const HomeFolderNotFound&) = default;
};
// The user database could not be read; `code` is the errno value that tells why.
struct UserDatabaseUnreadable {
  int code = 0;
  friend bool operator==(const UserDatabaseUnreadable&, const UserDatabaseUnreadable&) = default;
};
// The home folder, or why there is none.
using HomeFolderLookup = std::variant<std::string, HomeFolderNotFound, UserDatabaseUnreadable>;

// The longest entry of the user database that counts, in bytes: a longer line of the password
// file is skipped, and the system's lookup is given no bigger buffer.
inline constexpr std::size_t kLongestUserEntry = std::size_t{1} << 20;

// The home folder of the current user: `HOME` from `environment` when it is an absolute path,
// else the home of the password database entry of the real user id. A statically linked Linux
// build takes the entry from /etc/passwd alone (`passwordFileHome`), since a static program
// cannot load the modules that the system's name-service configuration may name. A lookup that
// fails names its reason; a user database that does not exist lists nobody.
HomeFolderLookup homeFolder(const cairn::Environment& environment);

// The home folder of `uid` in `contents`, laid out as /etc/passwd: one entry a line,
// "name:password:uid:gid:gecos:home:shell". The first entry of `uid` counts; nothing when no
// entry has it or its home is not an absolute path or holds a NUL byte. A line otherwise laid out
// is skipped. `homeInPasswordFile("root:x:0:0::/root:/bin/sh\n", 0)` gives "/root".
std::optional<std::string> homeInPasswordFile(std::string_view contents, uid_t uid);

// `homeInPasswordFile` of the file at `path`, read a line at a time up to the user's first entry,
// so that neither memory nor a large file holds it up; a line longer than `kLongestUserEntry`
// bytes is skipped. Anything but a regular file (a FIFO, a device, a folder) lists nobody and is
// never read, so it cannot block or go on without end; neither can a missing file. An error of
// opening or reading gives its errno. Loads no module.
HomeFolderLookup passwordFileHome(const char* path, uid_t uid);

// `base` and `component` joined by exactly one "/", without a trailing "/", the way a file URL
// appends a path component: `appendingPathComponent("/Users/a/", "Library")` gives
// "/Users/a/Library", and `appendingPathComponent("/", "x")` gives "/x".
std::string appendingPathComponent(std::string_view base, std::string_view component);

// The property list of the agent `identifier` in the folder Library/LaunchAgents of `home`,
// the identifier used as given: `propertyListPath("/Users/a", "x")` gives
// "/Users/a/Library/LaunchAgents/x.plist".
std::string propertyListPath(std::string_view home, std::string_view identifier);

} // namespace app
