// The current user's home folder and the property-list path of a launch agent inside it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "cli/model/environment.hpp"

namespace app {

// The home folder of the current user: `HOME` from `environment` when it is an absolute path,
// else the home of the password database entry of the real user id; nothing when neither gives
// an absolute path. A statically linked Linux build takes the entry from /etc/passwd alone
// (`passwordFileHome`), since a static program cannot load the modules that the system's
// name-service configuration may name.
std::optional<std::string> homeFolder(const cli::Environment& environment);

// The home folder of `uid` in `contents`, laid out as /etc/passwd: one entry a line,
// "name:password:uid:gid:gecos:home:shell". The first entry of `uid` counts; nothing when no
// entry has it or its home is not an absolute path. A line otherwise laid out is skipped.
// `homeInPasswordFile("root:x:0:0::/root:/bin/sh\n", 0)` gives "/root".
std::optional<std::string> homeInPasswordFile(std::string_view contents, uid_t uid);

// `homeInPasswordFile` of the file at `path`; nothing when it cannot be read. Loads no module.
std::optional<std::string> passwordFileHome(const char* path, uid_t uid);

// `base` and `component` joined by exactly one "/", without a trailing "/", the way a file URL
// appends a path component: `appendingPathComponent("/Users/a/", "Library")` gives
// "/Users/a/Library", and `appendingPathComponent("/", "x")` gives "/x".
std::string appendingPathComponent(std::string_view base, std::string_view component);

// The property list of the agent `identifier` in the folder Library/LaunchAgents of `home`,
// the identifier used as given: `propertyListPath("/Users/a", "x")` gives
// "/Users/a/Library/LaunchAgents/x.plist".
std::string propertyListPath(std::string_view home, std::string_view identifier);

} // namespace app
