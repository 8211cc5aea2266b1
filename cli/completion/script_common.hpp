// What the bash, zsh and fish completion scripts share: the names of their functions, which
// commands and arguments they cover, the call-back words, and the quoting of tree texts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cli/dump/describe.hpp"

namespace cli::detail {

// True for a non-empty text of ASCII letters, digits, ".", "_" and "-" only: such a command name
// is used as it is in function names and `case` patterns.
bool isPlainName(std::string_view text);

// True for a non-empty text that every shell takes literally as an unquoted word: the characters
// of `isPlainName` and "@", ":", ",", "+", "/".
bool isPlainWord(std::string_view text);

// "__" followed by the root's command name: "__helper". A root name that is not plain is written
// as `functionNamePart` gives it.
std::string scriptPrefix(const CommandDescription& root);

// A command name as part of a function name: the name itself when `isPlainName`, otherwise "@"
// and the hexadecimal bytes of the name: `functionNamePart("a b")` gives "@612062".
std::string functionNamePart(std::string_view name);

// "_" followed by the command path joined with "_", each name as `functionNamePart` gives it:
// "_helper_reload-launch-agent".
std::string commandFunctionName(const CommandDescription& command);

// Every single quote replaced by the four characters '\'' for a text that the caller puts between
// single quotes: the text it's gives it'\''s.
std::string shellQuote(std::string_view text);

// Every backslash doubled, then every single quote preceded by a backslash: the text a'\ gives
// a\'\\.
std::string fishQuote(std::string_view text);

// A backslash put before every colon, backslash, "[" and "]", then `shellQuote`: the text a:[b]'
// gives a\:\[b\]'\''.
std::string zshEscape(std::string_view text);

// `zshEscape` for a subcommand name: only colons and backslashes get a backslash: the text a:[b]
// gives a\:[b].
std::string zshEscapeSubcommandName(std::string_view text);

// `text` as one word of bash or zsh code: itself when `isPlainWord`, otherwise between single
// quotes after `shellQuote`, with `shellNewlines`: the text a b gives 'a b'.
std::string shellWord(std::string_view text);

// Every newline of `text`, a piece of bash or zsh code whose newlines all stand between single
// quotes, written as '$'\n'' so that each line of a script stays one line.
std::string shellNewlines(std::string_view text);

// `text` as one word of fish code: itself when `isPlainWord`, otherwise between single quotes
// after `fishQuote`, with `fishNewlines`: the text a b gives 'a b'.
std::string fishWord(std::string_view text);

// Every newline of `text`, a piece of fish code whose newlines all stand between single quotes,
// written as '\n' so that each line of a script stays one line.
std::string fishNewlines(std::string_view text);

// The words with which a script calls the program back for `command.arguments[argumentIndex]`:
// "---completion", the command names of the path after the root, "--", then the argument's
// identifier: its spelled preferred name, "positional@" + its index among all positional arguments
// of the command (hidden and private ones included), or "---".
std::vector<std::string> callbackWords(const CommandDescription& command, std::size_t argumentIndex);

// `text` with every "%PREFIX%" replaced by `prefix`, for the shared functions that each script
// writes under its own prefix: "%PREFIX%_tokens" and "__helper" give "__helper_tokens".
std::string withScriptPrefix(std::string_view text, const std::string& prefix);

// The subcommands and the arguments whose `shouldDisplay` is set, in order.
std::vector<const CommandDescription*> displayedSubcommands(const CommandDescription& command);
std::vector<const ArgumentDescription*> displayedArguments(const CommandDescription& command);

// The number of positional arguments of the command, displayed or not.
std::size_t positionalCount(const CommandDescription& command);

} // namespace cli::detail
