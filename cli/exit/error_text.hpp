// Failure texts of parse outcomes: the message and help line of every kind, the "Did you mean"
// suggestion for an unknown option, and the usage block that ends every command-line failure.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cairn/parse_error.hpp"
#include "cli/model/tree.hpp"

namespace cairn {

// The arguments of `command` with default visibility, in declaration order: the arguments that
// messages look names, value names and abstracts up in.
const ArgumentNodes& argumentList(const CommandNode& command);

// Appends the message of `error` and gives true; appends nothing and gives false for a kind that has
// none (the built-in requests). Names are looked up in `arguments`. `unexpectedExtraValues` of "a"
// and "b" appends "2 unexpected arguments: 'a', 'b'".
bool appendParseErrorMessage(std::string& out, const ParseError& error, const ArgumentNodes& arguments);

// Appends the help line of `error` (a missing value or a missing argument found in `arguments`) and
// gives true; else appends nothing and gives false. `noValue("serviceIdentifier")` appends
// "--service-identifier <service-identifier>  The service identifier of the service.".
bool appendParseErrorHelpLine(std::string& out, const ParseError& error, const ArgumentNodes& arguments);

// The number of single-character insertions, deletions and substitutions that turn `a` into `b`,
// counting grapheme clusters: `editDistance("--servce", "--service")` is 1.
std::size_t editDistance(std::string_view a, std::string_view b);

// The name of `arguments` that an unknown long name was probably meant to be: the nearest
// non-short name within an edit distance of 3 of the written forms, the earliest on a tie; none
// for a short `unknown`. `--service-identifer` gives `--service-identifier`.
std::optional<ArgumentName> suggestedName(const ArgumentName& unknown, const ArgumentNodes& arguments);

// Appends "Usage: " with the usage string of `command` (continuation lines indented by 7), then the
// line "  See 'helper --help' for more information." naming its preferred help name; either part
// is left out when empty.
void appendUsageBlock(std::string& out, const CommandNode& command);
// `appendUsageBlock` into a new text.
std::string usageBlock(const CommandNode& command);

// Appends the three lines that report a completion script that cannot be made: "Can't generate
// completion scripts for 'Bash'." (or "Can't autodetect a supported shell." without a name),
// then how to name a shell, then the shell names.
void appendUnsupportedShellMessage(std::string& out, const std::optional<std::string>& shell);

} // namespace cairn
