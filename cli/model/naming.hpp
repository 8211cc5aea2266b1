// Names derived from the command tree: command names, argument names and value names, their
// written forms, name equality, the help names in force on a path and the visible arguments. The
// derivations from an argument alone compute; those that stages look up by command read the
// command's view (`command_view.hpp`), derived once.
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
const std::string& commandName(const CommandSpec& command);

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

// True when a written name `written` names the declared `declared`: same kind and same text.
// Whether a short name allows a joined value does not take part, since a command line never says.
bool namesMatch(const ArgumentName& declared, const ArgumentName& written);

// The first of `arguments` with a name that `name` matches (`namesMatch`); none when no argument
// has it.
const ArgumentSpec* argumentNamed(std::span<const ArgumentSpec* const> arguments, const ArgumentName& name);

// The first argument of `command`, whatever its visibility, with a name that `name` matches.
const ArgumentSpec* argumentNamed(const CommandSpec& command, const ArgumentName& name);

// The first name that is not short; the first name when all are short; none for no names.
std::optional<ArgumentName> preferredName(std::span<const ArgumentName> names);

// The placeholder of an argument's value: `valueName("serviceIdentifier" option)` gives
// "service-identifier". The second form takes the argument's preferred name as already derived.
std::string valueName(const ArgumentSpec& argument);
std::string valueName(const ArgumentSpec& argument, const std::optional<ArgumentName>& preferred);

// The argument's form in a usage string, e.g. "--service-identifier <service-identifier>" or
// "[<subcommands> ...]". `forceRequired` builds it as if the argument were not optional. The
// second form takes the argument's preferred name and value name as already derived.
std::string argumentSynopsis(const ArgumentSpec& argument, bool forceRequired = false);
std::string argumentSynopsis(const ArgumentSpec& argument, const std::optional<ArgumentName>& preferred,
                             std::string_view valueName, bool forceRequired);

// The words of `path`: the command names of its commands, root first.
std::vector<std::string_view> commandWords(const CommandPath& path);

// The words of `path` joined by spaces, behind the root's parent tool name.
std::string toolPath(const CommandPath& path);

// The help names that `requests` give at the default or hidden level, ordered by written form,
// descending: "-h", "--help" by default; "--help-hidden" at the hidden level (short names
// dropped, long ones get "-hidden").
std::vector<ArgumentName> helpNamesFromRequests(std::span<const NameRequest> requests, Visibility level);

// The help names of `path` at the default or hidden level: those that the last command declaring
// help names asks for, else short and long (`helpNamesFromRequests`).
const std::vector<ArgumentName>& effectiveHelpNames(const CommandPath& path, Visibility level);

// True when `argument` is shown at `level` (default shows default only; hidden shows default
// and hidden; private shows all).
bool isVisibleAt(const ArgumentSpec& argument, Visibility level);

// The arguments of `command` shown at `level` (`isVisibleAt`), in declaration order.
const std::vector<const ArgumentSpec*>& visibleArguments(const CommandSpec& command, Visibility level);

// Texts of the two definition errors of names.
std::string shortNameKeyError(std::string_view key);
inline constexpr std::string_view kMissingPreferredNameError =
    "preferredName cannot be nil for named arguments";

} // namespace cli
