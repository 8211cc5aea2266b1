// The check of a tree's own definition at compile time. A program whose tree is a set of constant
// declarations writes, where they are defined,
//
//   static_assert(cairn::wellFormedTree<kRoot>);
//
// and a tree with a child that is its own ancestor, or with a child whose alias is its own command
// name, fails to compile. The error is a failed static assertion whose message is the fault, such
// as "The command can't have itself as its own subcommand.", in the instantiation of a template
// named after the fault whose arguments are the command's declaration and its qualified name:
//
//   cairn::detail::CommandIsItsOwnSubcommand<app::kLoop, cairn::detail::QualifiedName<6>{"M.Loop"}>
//
// (clang writes the qualified name as its character codes). The defect reported is the one that
// `definitionError` reports at run time: the first in breadth-first order.
//
// What a constant evaluation cannot decide is left to the run-time check, never reported: the
// command name of a type name outside ASCII without a declared `commandName`, whose hyphenation
// takes the Unicode tables, is compared with no alias. Such a command's own-ancestor check is made.
// Every declaration of the tree must be a `constexpr` definition that the line can see: a tree
// whose commands are defined in several sources is checked where they all are, since a command
// declared there only as `extern` stops the evaluation (the line fails to compile, saying the
// declaration is not usable in a constant expression).
//
// The rules that decide a defect, and the walk that meets the defects in order, are the ones the
// run-time check (`definitionError`, `definitionErrors`) runs: they live here, in `detail`, so that
// both evaluate the same code.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "cairn/command.hpp"

namespace cairn {
namespace detail {

// The classes of ASCII characters that hyphenation asks about. `hyphenateCharacters` takes the
// classes of the characters it walks: these for bytes, others for grapheme clusters.
struct AsciiLetters {
  static constexpr bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
  static constexpr bool isLower(char c) { return c >= 'a' && c <= 'z'; }
  static constexpr bool isHyphen(char c) { return c == '-'; }
};

constexpr char lowerAscii(char c) {
  return AsciiLetters::isUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

// Calls `emit` with each character of `characters` and with a "-" before each upper-case letter
// that starts a word, cases kept; stops early when `emit` returns false. `Letters` classes the
// characters (`AsciiLetters` for bytes).
template <typename Letters, typename Characters, typename Emit>
constexpr void hyphenateCharacters(const Characters& characters, Emit emit) {
  const std::size_t count = characters.size();
  bool breakBeforeUpper = true;
  for (std::size_t i = 0; i < count; ++i) {
    const auto& c = characters[i];
    if (Letters::isUpper(c)) {
      if (breakBeforeUpper && i > 0 && !emit('-')) return;
      // The flag is set only for an upper-case letter followed by an upper-case letter and then a
      // lower-case one: the last capital of an acronym starts a new word ("XMLParser").
      breakBeforeUpper =
          i + 2 < count && Letters::isUpper(characters[i + 1]) && Letters::isLower(characters[i + 2]);
    } else {
      breakBeforeUpper = !Letters::isHyphen(c);
    }
    if (!emit(c)) return;
  }
}

// Whether `word` is the command name of `command` (its declared `commandName`, else its hyphenated
// type name), when that is decided without the Unicode tables; absent for a type name outside
// ASCII whose first letter does not already tell them apart.
constexpr std::optional<bool> decidedCommandName(const CommandSpec& command, std::string_view word) {
  if (command.commandName) return *command.commandName == word;
  const std::string_view type = command.typeName;
  // The hyphenated name begins with the first letter lowered, when that is ASCII: most words that
  // are not the name differ there.
  if (!type.empty() && (type.front() & 0x80) == 0 &&
      (word.empty() || word.front() != lowerAscii(type.front())))
    return false;
  // The bytes of a name outside ASCII have the top bit set: one test of all of them together.
  unsigned bits = 0;
  for (char c : type)
    bits |= static_cast<unsigned char>(c);
  if ((bits & 0x80) != 0) return std::nullopt;
  // Compared as it is hyphenated, without writing the name down.
  std::size_t at = 0;
  bool same = true;
  hyphenateCharacters<AsciiLetters>(type, [&](char c) {
    same = at < word.size() && word[at++] == lowerAscii(c);
    return same;
  });
  return same && at == word.size();
}

// The commands above one in the walk, nearest first: a chain of the walk's own frames.
struct Ancestors {
  const CommandSpec* command;
  const Ancestors* above;
};

enum class Defect { None, OwnAncestor, AliasIsName };

// The defect of `child`, the child of the commands in `ancestors`; `isName(child, alias)` says
// whether an alias is the child's command name (a stateless function object, which the walk below
// makes as `IsName{}`).
template <typename IsName>
constexpr Defect defectOf(const CommandSpec& child, bool hasChildren, const Ancestors& ancestors,
                          IsName isName) {
  // A child that is an ancestor too would make the tree endless; it is reported like a command
  // that is its own subcommand. Every ancestor has a child, so a command without one is none.
  if (hasChildren)
    for (const Ancestors* above = &ancestors; above != nullptr; above = above->above)
      if (above->command == &child) return Defect::OwnAncestor;
  for (std::string_view alias : child.aliases)
    if (isName(child, alias)) return Defect::AliasIsName;
  return Defect::None;
}

// The walk of the tree's defects, depth first below `ancestors.command`: a depth-first walk meets
// the commands of one depth in their breadth-first order. `Sink` takes each defect with its depth
// (`found`, false to end the walk) and says whether the commands below `depth` are still wanted
// (`walksBelow`). Nothing below a child that is its own ancestor is walked, so the walk ends on
// any tree.
template <typename Sink, typename IsName>
constexpr void walkDefects(const Ancestors& ancestors, std::size_t depth, Sink& sink);

// `walkDefects` for one list of the children of `ancestors.command`; false once the sink ends the
// walk. Never inlined into itself, so that the loop over the leaves, nearly every command, keeps
// its few values in registers.
template <typename Sink, typename IsName>
[[gnu::noinline]] constexpr bool walkDefectsAmong(std::span<const CommandSpec* const> children,
                                                  const Ancestors& ancestors, std::size_t depth, Sink& sink) {
  for (const CommandSpec* child : children) {
    // Most commands are leaves without aliases, which can have no defect: one test tells them.
    if ((child->subcommands.size() | child->groupedSubcommands.size() | child->aliases.size()) == 0) continue;
    const bool hasChildren = !child->subcommands.empty() || !child->groupedSubcommands.empty();
    const Defect defect = defectOf(*child, hasChildren, ancestors, IsName{});
    if (defect != Defect::None && !sink.found(*child, defect, depth + 1)) return false;
    if (hasChildren && defect != Defect::OwnAncestor)
      walkDefects<Sink, IsName>(Ancestors{child, &ancestors}, depth + 1, sink);
  }
  return true;
}

template <typename Sink, typename IsName>
constexpr void walkDefects(const Ancestors& ancestors, std::size_t depth, Sink& sink) {
  if (!sink.walksBelow(depth)) return;
  // The children in order (`forEachDeclaredChild`), a list at a time, so that the leaves cost a
  // few reads each.
  if (!walkDefectsAmong<Sink, IsName>(ancestors.command->subcommands, ancestors, depth, sink)) return;
  for (const SubcommandGroup& group : ancestors.command->groupedSubcommands)
    if (!walkDefectsAmong<Sink, IsName>(group.commands, ancestors, depth, sink)) return;
}

// Keeps the defect that a breadth-first walk meets first: the shallowest, and of those at one depth
// the first in order. Only a defect of a child itself ends the walk of its siblings, since what lies
// below a child is deeper; nothing below a defective child is walked, nor anything as deep as the
// defect kept.
struct FirstDefect {
  const CommandSpec* command = nullptr;
  Defect defect = Defect::None;
  std::size_t depth = static_cast<std::size_t>(-1);

  constexpr bool walksBelow(std::size_t at) const { return at + 1 < depth; }
  constexpr bool found(const CommandSpec& child, Defect what, std::size_t at) {
    *this = {&child, what, at};
    return false;
  }
};

// The comparison of an alias with a command name that a constant evaluation makes: a command name
// that takes the Unicode tables is no alias.
struct IsDecidedCommandName {
  constexpr bool operator()(const CommandSpec& command, std::string_view alias) const {
    return decidedCommandName(command, alias).value_or(false);
  }
};

// The first defect of the tree below `root` that a constant evaluation decides.
constexpr FirstDefect firstDecidedDefect(const CommandSpec& root) {
  FirstDefect first;
  walkDefects<FirstDefect, IsDecidedCommandName>(Ancestors{&root, nullptr}, 0, first);
  return first;
}

// `moduleName` + "." + `typeName` (the type name alone without a module), as a template argument
// that the compiler shows in its messages.
template <std::size_t Size> struct QualifiedName {
  char text[Size + 1]{};

  constexpr explicit QualifiedName(const CommandSpec& command) {
    std::size_t at = 0;
    for (char c : command.moduleName)
      text[at++] = c;
    if (!command.moduleName.empty()) text[at++] = '.';
    for (char c : command.typeName)
      text[at++] = c;
  }
};

constexpr std::size_t qualifiedNameSize(const CommandSpec& command) {
  return command.moduleName.empty() ? command.typeName.size()
                                    : command.moduleName.size() + 1 + command.typeName.size();
}

// False for every `Command`, but only once a template names it, so that a report fails only when
// it is instantiated.
template <const CommandSpec& Command> inline constexpr bool kReported = false;

// The reports of the defects, each named after its fault; the instantiation of `Report` with a
// defect fails to compile with the fault as its message.
template <Defect, const CommandSpec& Command, auto Name = QualifiedName<qualifiedNameSize(Command)>(Command)>
struct Report {
  static constexpr bool wellFormed = true;
};
template <const CommandSpec& Command, auto Name> struct CommandIsItsOwnSubcommand {
  static_assert(kReported<Command>, "The command can't have itself as its own subcommand.");
};
template <const CommandSpec& Command, auto Name> struct CommandHasItsOwnNameAsAlias {
  static_assert(kReported<Command>,
                "The command can't have an alias with the same name as the command itself.");
};
template <const CommandSpec& Command, auto Name>
struct Report<Defect::OwnAncestor, Command, Name> : CommandIsItsOwnSubcommand<Command, Name> {
  static constexpr bool wellFormed = false;
};
template <const CommandSpec& Command, auto Name>
struct Report<Defect::AliasIsName, Command, Name> : CommandHasItsOwnNameAsAlias<Command, Name> {
  static constexpr bool wellFormed = false;
};

template <const CommandSpec& Root>
inline constexpr FirstDefect kFirstDecidedDefect = firstDecidedDefect(Root);

// The command of the first defect of `Root`'s tree; the root itself when there is none.
template <const CommandSpec& Root> constexpr const CommandSpec& defectiveCommand() {
  return kFirstDecidedDefect<Root>.command != nullptr ? *kFirstDecidedDefect<Root>.command : Root;
}

} // namespace detail

// True for the tree of constant declarations below `Root` when it has no defect that a constant
// evaluation decides; a tree with one fails to compile (see above).
template <const CommandSpec& Root>
inline constexpr bool wellFormedTree =
    detail::Report<detail::kFirstDecidedDefect<Root>.defect, detail::defectiveCommand<Root>()>::wellFormed;

} // namespace cairn
