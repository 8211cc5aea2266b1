// Names derived from declarations: command and argument names, value names, synopses, their
// written forms, name equality, help names and visibility. The resolved tree (`tree.hpp`) derives
// a node's names once, when the node is resolved; the texts are written where they are shown.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cairn/command.hpp"

namespace cairn {

// Camel case to lower case words joined by "-": `hyphenated("myURLProperty")` gives
// "my-url-property"; a "-" already before an upper-case letter gets no second one. The appending
// form appends it to `out`.
std::string hyphenated(std::string_view text);
void appendHyphenated(std::string& out, std::string_view text);

// The name that selects `command` as a subcommand: its declared command name, else the hyphenated
// type name; `appendCommandName` appends it to `out`, `hasCommandName` compares a word with it.
std::string commandName(const CommandSpec& command);
void appendCommandName(std::string& out, const CommandSpec& command);
bool hasCommandName(const CommandSpec& command, std::string_view word);

// `moduleName` + "." + `typeName` (the type name alone without a module).
std::string qualifiedName(const CommandSpec& command);

// The names that `requests` give for `key`, in request order; a request equal to an earlier one
// gives no second name. A short name requested for an empty key has no character: that request
// gives no name (a definition error of the tree, see `shortNameKeyError`).
std::vector<ArgumentName> namesFromRequests(std::span<const NameRequest> requests, std::string_view key);
// The same names appended to `names`: at most one for each request.
void appendNamesFromRequests(std::vector<ArgumentName>& names, std::span<const NameRequest> requests,
                             std::string_view key);

// The name requests of an argument: none for a positional one; the single request long when an
// option or flag declares no name list.
std::span<const NameRequest> nameRequests(const ArgumentSpec& argument);
// The names of an argument, those its requests give.
std::vector<ArgumentName> argumentNames(const ArgumentSpec& argument);

// The dashes before a name's text: "--" for a long name, "-" for the others.
constexpr std::string_view dashesOf(const ArgumentName& name) {
  return name.kind == ArgumentName::Kind::Long ? "--" : "-";
}

// "--text", "-c" or "-text"; the first form appends it to `out`.
void appendSpelledName(std::string& out, const ArgumentName& name);
std::string spelledName(const ArgumentName& name);

// True when a written name `written` names the declared `declared`: same kind and same text.
// Whether a short name allows a joined value does not take part, since a command line never says.
bool namesMatch(const ArgumentName& declared, const ArgumentName& written);
// The same for a name written as `kind` and `text`, without making an `ArgumentName` of it.
bool namesMatch(const ArgumentName& declared, ArgumentName::Kind kind, std::string_view text);

// The first name that is not short; the first name when all are short; none for no names.
const ArgumentName* preferredName(std::span<const ArgumentName> names);

// The name of an argument's value: `valueName("serviceIdentifier" option)` gives
// "service-identifier": the declared value name, else the text of the preferred name, else the
// hyphenated key ("value" without a key). The appending form takes the preferred name as derived.
std::string valueName(const ArgumentSpec& argument);
void appendValueName(std::string& out, const ArgumentSpec& argument, const ArgumentName* preferred);
// The value as help and messages show it: "<service-identifier>".
void appendValuePlaceholder(std::string& out, const ArgumentSpec& argument, const ArgumentName* preferred);

// True when the command line may leave `argument` out: it is declared optional, it has a default
// value, or it is a flag.
bool mayBeLeftOut(const ArgumentSpec& argument);

// The argument's form in a usage string, e.g. "--service-identifier <service-identifier>" or
// "[<subcommands> ...]", in brackets when it may be left out (`mayBeLeftOut`). `forceRequired`
// writes it without the brackets. The appending form takes the preferred name as derived.
std::string argumentSynopsis(const ArgumentSpec& argument, bool forceRequired = false);
void appendSynopsis(std::string& out, const ArgumentSpec& argument, const ArgumentName* preferred,
                    bool forceRequired);

// The help names that `requests` give at the default and at the hidden level, each ordered by
// written form, descending: "-h", "--help" by default; "--help-hidden" at the hidden level (short
// names dropped, long ones get "-hidden").
std::array<std::vector<ArgumentName>, 2> helpNamesFromRequests(std::span<const NameRequest> requests);
// The same names appended to `names`, those of the default level first, then those of the hidden
// level (at most two for each request); gives how many the default level has.
std::size_t appendHelpNames(std::vector<ArgumentName>& names, std::span<const NameRequest> requests);

// True when `argument` is shown at `level` (default shows default only; hidden shows default
// and hidden; private shows all).
bool isVisibleAt(const ArgumentSpec& argument, Visibility level);

// Texts of the two definition errors of names.
std::string shortNameKeyError(std::string_view key);
inline constexpr std::string_view kMissingPreferredNameError =
    "preferredName cannot be nil for named arguments";

} // namespace cairn
