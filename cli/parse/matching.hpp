// Matching one command's arguments against the remaining tokens: defaults, flags, options by
// their parsing strategy, positional arguments and value checks.
#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "cairn/parse_error.hpp"
#include "cairn/values.hpp"
#include "cli/model/tree.hpp"
#include "cli/parse/tokenizer.hpp"

namespace cairn {

// What a command's arguments took: their values, and every token they used (removing these from
// the token list removes exactly the tokens the command consumed).
struct MatchResult {
  ValueTable values{};
  TokenRemovals used{};
};

// Matches the arguments of `command` against `remaining`, which it does not change.
// Tokens that name no argument of `command` are left for the commands below or the final check.
//
// Values before any token: a declared default value (a list of it for a repeating argument); an
// optional repeating argument without one gets the empty list; a flag gets false (true when its
// `defaultValue` is "true"), a repeating flag the count 0. These carry the default origin.
//
// Flags: `flagValue` is set (false for an inversion such as `--no-x`); a repeating flag counts its
// occurrences. A flag written with "=value" fails with `unexpectedValueForOption`.
//
// Options, by `parsingStrategy`; each first takes the attached "=value", or, for a short name that
// allows joining written as the first letter of a group, the rest of that argument ("-ffile"):
//  - default: else the next value token (letters of groups are skipped); an option or "--" there
//    means no value;
//  - scanningForValue: else the first value token further on, passing over options; "--" ends
//    the search;
//  - unconditional: else the next argument whatever it is ("--", "-x", "--y"), in its written form;
//  - upToNextOption: then every value token that follows, up to the next option or "--";
//  - allRemainingInput: then every argument after it, unexamined, "--" and options included; it
//    may be empty;
//  - postTerminator, allUnrecognized: as default (they describe positional arguments).
// A non-repeating option keeps one value per occurrence: upToNextOption takes one value token and
// allRemainingInput takes the next argument as unconditional does; a later occurrence replaces an
// earlier one. A repeating option appends every value. No value at all fails with
// `missingValueForOption`, or `missingValueOrUnknownCompositeOption` for a letter of a group.
//
// Positional arguments take the value tokens no option took, in order, each non-repeating one the
// next value and a repeating one every value left, after these have taken theirs:
//  - postTerminator: only values after "--";
//  - allUnrecognized: every token that no argument takes (values and unknown options, not "--"),
//    in written form; taken last;
//  - allRemainingInput: from the first value or unknown option that reaches it on (a "--" before
//    that is passed over), every token, options and "--" included, in written form; the command's
//    own options there are not matched: `exec --dry ls -la --dry` gives ["-la", "--dry"];
//  - any other strategy: as default.
// A non-repeating positional argument takes at most one value whatever its strategy.
//
// Every value text passes the argument's `check`; a rejection fails with `unableToParseValue`.
// The first failure, in token order, ends the matching.
std::variant<MatchResult, ParseError> matchArguments(const CommandNode& command, const TokenList& remaining);

// The instantiation check: the first argument of `command`, in declaration order, that is neither
// optional nor a flag and has no value in `values` gives `noValue` with its key.
std::optional<ParseError> missingValue(const CommandNode& command, const ValueTable& values);

} // namespace cairn
