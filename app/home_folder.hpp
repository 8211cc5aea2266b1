// The current user's home folder and the property-list path of a launch agent inside it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/model/environment.hpp"

namespace app {

// The home folder of the current user: `HOME` from `environment` when it is an absolute path,
// else the home of the password database entry of the real user id; nothing when neither gives
// an absolute path.
std::optional<std::string> homeFolder(const cli::Environment& environment);

// `base` and `component` joined by exactly one "/", without a trailing "/", the way a file URL
// appends a path component: `appendingPathComponent("/Users/a/", "Library")` gives
// "/Users/a/Library", and `appendingPathComponent("/", "x")` gives "/x".
std::string appendingPathComponent(std::string_view base, std::string_view component);

// The property list of the agent `identifier` in the folder Library/LaunchAgents of `home`,
// the identifier used as given: `propertyListPath("/Users/a", "x")` gives
// "/Users/a/Library/LaunchAgents/x.plist".
std::string propertyListPath(std::string_view home, std::string_view identifier);

} // namespace app
