// Names derived from the command tree: command names, argument names and value names,
// their written forms, and the help names in force on a path.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/model/command.hpp"

namespace cli {

// Camel case to lower case words joined by "-": `hyphenated("myURLProperty")` gives
// "my-url-property"; a "-" already before an upper-case letter gets no second one.
std::string hyphenated(std::string_view text);

// The name typed on the command line: `commandName`, else `hyphenated(typeName)`.
std::string commandName(const CommandSpec& command);

// `moduleName` + "." + `typeName` (the type name alone without a module).
std::string qualifiedName(const CommandSpec& command);

// `requests` with every request equal to an earlier one dropped.
std::vector<NameRequest> distinctRequests(std::span<const NameRequest> requests);

// The names that `requests` give for `key`, in request order. A short name requested for an
// empty key has no character: that request gives no name (a definition error of the tree,
// see `shortNameKeyError`).
std::vector<ArgumentName> namesFromRequests(std::span<const NameRequest> requests, std::string_view key);

// The names of an argument: none for a positional one; the single long name when an option
// or flag declares no name list.
std::vector<ArgumentName> argumentNames(const ArgumentSpec& argument);

// "--text", "-c" or "-text".
std::string spelledName(const ArgumentName& name);

// The first name that is not short; the first name when all are short; none for no names.
std::optional<ArgumentName> preferredName(std::span<const ArgumentName> names);

// The placeholder of an argument's value: `valueName("serviceIdentifier" option)` gives
// "service-identifier".
std::string valueName(const ArgumentSpec& argument);

// The argument's form in a usage string, e.g. "--service-identifier <service-identifier>" or
// "[<subcommands> ...]". `forceRequired` builds it as if the argument were not optional.
std::string argumentSynopsis(const ArgumentSpec& argument, bool forceRequired = false);

// The command names of `path`, root first, joined by spaces, behind the root's parent tool name.
std::string toolPath(const CommandPath& path);

// The help names of `path` at the default or hidden level, ordered by written form, descending:
// "-h", "--help" by default; "--help-hidden" at the hidden level (short names dropped, long ones
// get "-hidden").
std::vector<ArgumentName> effectiveHelpNames(const CommandPath& path, Visibility level);

// True when `argument` is shown at `level` (default shows default only; hidden shows default
// and hidden; private shows all).
bool isVisibleAt(const ArgumentSpec& argument, Visibility level);

// Texts of the two definition errors of names.
std::string shortNameKeyError(std::string_view key);
inline constexpr std::string_view kMissingPreferredNameError =
    "preferredName cannot be nil for named arguments";

} // namespace cli
