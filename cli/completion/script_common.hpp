// What the bash, zsh and fish completion scripts share: the names of their functions, the shared
// functions written under the script's prefix, the call-back words, and the escaping of the tree's
// texts inside the shells' single quotes.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "cli/model/tree.hpp"

namespace cairn::detail {

// A set of bytes, built when the program is compiled and asked for one byte at a time: a table of
// all 256, so that asking is one look-up.
class CharacterSet {
public:
  constexpr CharacterSet() = default;
  constexpr explicit CharacterSet(std::string_view characters) {
    for (char c : characters)
      members_[static_cast<unsigned char>(c)] = true;
  }

  // The bytes of both sets.
  constexpr CharacterSet operator|(const CharacterSet& other) const {
    CharacterSet both;
    for (std::size_t i = 0; i < members_.size(); ++i)
      both.members_[i] = members_[i] || other.members_[i];
    return both;
  }

  constexpr bool contains(char c) const { return members_[static_cast<unsigned char>(c)]; }

private:
  std::array<bool, 256> members_{};
};

// True for a non-empty text of ASCII letters, digits, ".", "_" and "-" only: such a command name
// is used as it is in function names and `case` patterns.
bool isPlainName(std::string_view text);

// True for a non-empty text that every shell takes literally as an unquoted word: the characters
// of `isPlainName` and "@", ":", ",", "+", "/".
bool isPlainWord(std::string_view text);

// How a text is written between single quotes. Bash and zsh (`Posix`) end the quotes around a
// quote: it's gives it'\''s, and a newline is '$'\n''. Fish puts a backslash before a quote and
// before a backslash: it's gives it\'s, a\b gives a\\b, and a newline is '\n'. The newline forms
// keep each line of a script one line.
enum class QuoteStyle { Posix, Fish };

// How a newline stands inside `style`'s single quotes: '$'\n'' for bash and zsh, '\n' for fish.
std::string_view newlineForm(QuoteStyle style);

// How the texts of one place in a script are written between single quotes: the quotes' style,
// and the characters that get a backslash before them there. The bytes that do not stand for
// themselves, the style's and those, are gathered once, when the program is compiled.
class QuoteRule {
public:
  constexpr explicit QuoteRule(QuoteStyle style, const CharacterSet& backslashed = {})
      : style_(style), backslashed_(backslashed), stops_(specials(style) | backslashed) {}

  QuoteStyle style() const { return style_; }
  bool isBackslashed(char c) const { return backslashed_.contains(c); }
  // True for a byte that does not stand for itself: a newline, a quote, a backslashed one.
  bool stopsAt(char c) const { return stops_.contains(c); }

private:
  static constexpr CharacterSet specials(QuoteStyle style) {
    return CharacterSet(style == QuoteStyle::Posix ? "\n'" : "\n'\\");
  }

  QuoteStyle style_;
  CharacterSet backslashed_;
  CharacterSet stops_;
};

// The rules that backslash nothing.
inline constexpr QuoteRule kPosixQuotes(QuoteStyle::Posix);
inline constexpr QuoteRule kFishQuotes(QuoteStyle::Fish);
inline const QuoteRule& plainRule(QuoteStyle style) {
  return style == QuoteStyle::Posix ? kPosixQuotes : kFishQuotes;
}

// Appends `text` as it stands inside `depth` nested pairs of `rule`'s single quotes, the innermost
// around `text` itself, after putting a backslash before each character that `rule` backslashes.
// Every newline is written in the newline form of the outermost quotes. With the rule
// `QuoteRule(QuoteStyle::Posix, CharacterSet(":"))`, "a:b'c" appends a\:b'\''c; with `depth` 2,
// a\:b'\''\'\'''\''c; `appendQuoted(out, "a\nb", kFishQuotes)` appends a'\n'b.
void appendQuoted(std::string& out, std::string_view text, const QuoteRule& rule, int depth = 1);

// Appends `text` as one word of code: itself when `isPlainWord`, otherwise between single quotes
// with its newlines in the newline form; the word is written as it stands inside `depth` further
// pairs of quotes. `appendWord(out, "a b", QuoteStyle::Posix)` appends 'a b'; with `depth` 1,
// '\''a b'\''; `appendWord(out, "a\nb", QuoteStyle::Fish)` appends 'a'\n'b'.
void appendWord(std::string& out, std::string_view text, QuoteStyle style, int depth = 0);

// Appends the written form of `name` (`appendSpelledName`) as `appendQuoted` writes it: the
// dashes stand for themselves inside any quotes.
void appendQuotedName(std::string& out, const ArgumentName& name, const QuoteRule& rule, int depth = 1);

// Appends the written form of `name` as `appendWord` writes it: "--help" stays as it is, a name
// with a space gets quotes around its dashes too: '--a b'.
void appendNameWord(std::string& out, const ArgumentName& name, QuoteStyle style, int depth = 0);

// Where a text stands in the script being written, so that the text, written once, can be
// written again by copying it: a command's function name, the start of each of a command's fish
// `complete` lines, the name of a zsh list variable in its entry.
struct WrittenText {
  std::size_t at = 0;
  std::size_t size = 0;

  // The part of `out` from `at` to its end.
  static WrittenText since(const std::string& out, std::size_t at) { return {at, out.size() - at}; }
  std::string_view in(const std::string& out) const { return std::string_view(out).substr(at, size); }
  // Appends the text to `out`, the script it stands in.
  void copyTo(std::string& out) const { out.append(out, at, size); }
};

// A constant text in which "%PREFIX%" stands for the script prefix, split into the pieces between
// the placeholders when the program is compiled.
class PrefixedText {
public:
  consteval explicit PrefixedText(std::string_view text) {
    constexpr std::string_view kPlaceholder = "%PREFIX%";
    for (std::size_t at = text.find(kPlaceholder); at != std::string_view::npos;
         at = text.find(kPlaceholder)) {
      add(text.substr(0, at));
      text.remove_prefix(at + kPlaceholder.size());
    }
    add(text);
  }

  // Appends the text to `out`, `prefix` in place of every placeholder.
  void appendTo(std::string& out, std::string_view prefix) const;

private:
  consteval void add(std::string_view piece) {
    if (count_ == pieces_.size()) throw "a prefixed text holds at most 15 placeholders";
    pieces_[count_++] = piece;
  }

  std::array<std::string_view, 16> pieces_{};
  std::size_t count_ = 0;
};

// "__" followed by the root's command name: "__helper". A root name that is not plain is written
// as `appendFunctionNamePart` writes it.
std::string scriptPrefix(const CommandNode& root);

// Appends a command name as part of a function name: the name itself when `isPlainName`,
// otherwise "@" and the hexadecimal bytes of the name: "a b" gives "@612062".
void appendFunctionNamePart(std::string& out, std::string_view name);

// Appends "_" followed by the command path joined with "_", each name as `appendFunctionNamePart`
// writes it: "_helper_reload-launch-agent".
void appendCommandFunctionName(std::string& out, const CommandNode& command);

// Appends the function name of `subcommand` from its parent's, `parentName`, already written in
// `out`: that name, "_" and the subcommand's part. Gives where the name stands.
WrittenText appendSubcommandFunctionName(std::string& out, const WrittenText& parentName,
                                         const CommandNode& subcommand);

// The subcommands that a script offers below `command`: its displayed children, and below the
// root, whose script it is, the built-in `help`.
inline ListedChildren scriptSubcommands(const CommandNode& command) {
  return command.listedChildren(command.root(), true);
}

// Appends the entries of a bash or zsh `case` on a subcommand's name that call the subcommand's
// function: one entry for all plain names of `subcommands` (the displayed children of the command
// whose function's name `functionName` is, written in `out`), calling that name followed by "_"
// and `nameWord`, the word that expands to the name ("${subcommand}"); then one entry per other
// name, quoted, calling its encoded function (a name that is not plain can be neither a bare
// pattern nor part of a function name). Each entry stands at `indent`, its lines four spaces
// deeper, the first of them `comment` when it is not empty.
void appendSubcommandCaseEntries(std::string& out, const WrittenText& functionName,
                                 const ListedChildren& subcommands, std::string_view indent,
                                 std::string_view comment, std::string_view nameWord);

// Appends the words, separated by spaces and each written by `appendWord` with `style` and
// `depth`, with which a script calls the program back for `argument` of `command`:
// "---completion", the command names of the path after the root, "--", then the argument's
// identifier: its spelled preferred name, "positional@" + its index among all positional arguments
// of the command (hidden and private ones included), or "---". For reload-launch-agent's option:
// ---completion reload-launch-agent -- --service-identifier.
void appendCallbackWords(std::string& out, const CommandNode& command, const ListedArgument& argument,
                         QuoteStyle style, int depth = 0);

// The number of positional arguments of the command, displayed or not.
std::size_t positionalCount(const CommandNode& command);

} // namespace cairn::detail
