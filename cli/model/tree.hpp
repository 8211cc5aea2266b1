// The resolved command tree: the constant declarations resolved into nodes that the request owns,
// along the paths that the request walks. A node holds its declaration, the names derived from it,
// and its parent; the texts are written where they are shown. Its children are resolved when they
// are first asked for, so a request pays for the commands on its own path, not for the whole tree.
// Every stage reads nodes, and a command path is a list of nodes.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cairn/command.hpp"
#include "cairn/definition.hpp"
#include "cairn/parse_error.hpp"
#include "cli/model/built_ins.hpp"
#include "cli/model/naming.hpp"

namespace cairn {

// The built-in `help` command: "helper help reload-launch-agent" shows that command's help.
// It is a child of the root in the tree only, never one of the root's `subcommands`.
extern const CommandSpec kHelpSubcommand;
// The key of its words, the path of the command whose help it shows.
inline constexpr std::string_view kHelpSubcommandWords = "subcommands";

// An argument as dumps, completion scripts and manual pages list it: a declared argument, or one of
// the built-in flags version and help, whose declaration holds the text of the built-in table and
// whose names are those in force on the node. Its texts are written where they are shown.
struct ListedArgument {
  const ArgumentSpec* declaration = nullptr;
  std::span<const ArgumentName> names{}; // empty for a positional argument
  // Whether the command line may leave the argument out: it is declared optional, it has a
  // default value, or it is a flag.
  bool mayBeLeftOut = false;

  ArgumentKind kind() const { return declaration->kind; }
  // Whether the dump, the scripts and the manual page show it: default visibility.
  bool isDisplayed() const { return declaration->visibility == Visibility::Default; }
  // The first name that is not short, else the first; none for a positional argument.
  const ArgumentName* preferredName() const { return cairn::preferredName(names); }
  // "service-identifier" and "<service-identifier>".
  void appendValueName(std::string& out) const { cairn::appendValueName(out, *declaration, preferredName()); }
  void appendValuePlaceholder(std::string& out) const {
    cairn::appendValuePlaceholder(out, *declaration, preferredName());
  }
};

// One argument of a command, resolved: its declaration and its names, which its command's node
// holds. Its texts are written where they are shown, by the functions below.
struct ArgumentNode {
  const ArgumentSpec* declaration = nullptr;
  std::span<const ArgumentName> names{}; // empty for a positional argument
  // Whether the command line may leave the argument out: it is declared optional, it has a
  // default value, or it is a flag.
  bool mayBeLeftOut = false;

  const std::string_view& key() const { return declaration->key; }
  ArgumentKind kind() const { return declaration->kind; }
  // The argument as the dump, the scripts and the manual page list it.
  ListedArgument listed() const { return {declaration, names, mayBeLeftOut}; }
  // The first name that is not short, else the first; none for a positional argument.
  const ArgumentName* preferredName() const { return cairn::preferredName(names); }
  // "service-identifier", "<service-identifier>", and the synopsis as the usage string shows it:
  // "[--name <value>]" (without the brackets when `forceRequired`).
  void appendValueName(std::string& out) const { listed().appendValueName(out); }
  void appendValuePlaceholder(std::string& out) const { listed().appendValuePlaceholder(out); }
  void appendSynopsis(std::string& out, bool forceRequired = false) const {
    cairn::appendSynopsis(out, *declaration, preferredName(), forceRequired);
  }
};

// A list of a command's arguments, such as those visible at one level; its node holds the list.
using ArgumentNodes = std::span<const ArgumentNode* const>;

class ListedArguments;
class ListedChildren;

// One command at its place in the tree, resolved. Nodes never move, so nodes, their arguments and
// their names may be pointed at for as long as the tree lives.
struct CommandNode {
  // Resolves `command` below `parent` (none for the root). Its children are resolved on demand.
  CommandNode(const CommandSpec& command, const CommandNode* parent);
  CommandNode(const CommandNode&) = delete;
  CommandNode& operator=(const CommandNode&) = delete;

  const CommandSpec* declaration;
  const CommandNode* parent;
  bool isBuiltInHelp = false; // the `help` command that the tree appends to the root

  std::string name; // the declared command name, else the hyphenated type name
  // The command names of the path from the root down to this command, root first.
  std::vector<std::string_view> words{};
  std::vector<ArgumentNode> arguments{}; // in declaration order
  // The version in force: that of the nearest command that declares one; none when none does.
  std::optional<std::string_view> version{};
  // "--version" when there is a version, then the help names when there are any.
  std::span<const ListedArgument> builtInFlags{};

  // Whether help screens, the scripts and the manual page show the command.
  bool isDisplayed() const { return declaration->shouldDisplay; }
  // The arguments as the dump, the scripts and the manual page list them: the declared ones (every
  // visibility), then the built-in flags; only the displayed ones when `displayedOnly`.
  ListedArguments listedArguments(bool displayedOnly) const;
  // The commands that a dump or a completion script lists below this one: the declared children,
  // then the built-in `help` when this command is `top`, the command that the output describes
  // (`helpBelow`); only the displayed ones when `displayedOnly`.
  ListedChildren listedChildren(const CommandNode& top, bool displayedOnly) const;
  // The built-in `help` command below this one, as a dump or a script of this command lists it,
  // resolved on the first request; below the tree's root it is the tree's `help`.
  const CommandNode& helpBelow() const;
  // The command name of the default subcommand, which need not be a child; none without one.
  std::optional<std::string> defaultSubcommandName() const;

  // The arguments shown at `level`, in declaration order.
  const ArgumentNodes& visible(Visibility level) const { return visible_[static_cast<std::size_t>(level)]; }
  // The help names in force at the default or the hidden level: those that the nearest command
  // declaring help names asks for, else short and long.
  std::span<const ArgumentName> helpNamesAt(Visibility level) const {
    return helpNames_[level == Visibility::Default ? 0 : 1];
  }
  // The first argument, whatever its visibility, with a name that `name` matches (`namesMatch`).
  const ArgumentNode* argumentNamed(const ArgumentName& name) const;
  // The declared children in order, resolved; the tree's root ends with `help`.
  std::span<const CommandNode* const> children() const;
  // True when the node has a child: a declared one, or `help` below the root.
  bool hasChildren() const { return childCount() > 0; }
  // The child named `word` (its command name or one of its aliases); none when no child is. Only
  // that child is resolved: the others are compared by their declarations.
  const CommandNode* childNamed(std::string_view word) const;
  // The child whose declaration is `command`, the first when several are; none when none is.
  const CommandNode* childDeclaredAs(const CommandSpec& command) const;
  // The chain of nodes from the root down to this one.
  std::vector<const CommandNode*> path() const;
  const CommandNode& root() const;

private:
  friend class CommandTree;

  std::size_t childCount() const;
  // The child at `index` of the declared order, resolved the first time it is asked for.
  const CommandNode* childAt(std::size_t index) const;
  // Resolves the declared child `declared`, the one at `index` of the declared order.
  CommandNode& resolveChild(const CommandSpec& declared, std::size_t index) const;

  // The names of every argument in declaration order, then this node's own help names when it
  // declares them (or is a root): sized once, so the spans into it stay valid.
  std::vector<ArgumentName> names_{};
  // The lists of the levels, one after the other in one buffer sized once; a level that shows no
  // argument more than the level below it shares that level's list.
  std::vector<const ArgumentNode*> visibleHeld_{};
  std::array<ArgumentNodes, 3> visible_{};
  // The help names of the default and the hidden level: this node's own when it declares them (or
  // is a root), else its parent's.
  std::array<std::span<const ArgumentName>, 2> helpNames_{};
  ArgumentName versionName_{};                       // "--version", named by the version flag
  std::array<ListedArgument, 2> builtInFlagsHeld_{}; // `builtInFlags` views its first ones
  // Whether this is the tree's root, whose last child is `help` when it has declared ones; set by
  // the tree.
  bool isTreeRoot_ = false;
  // `helpBelow`, once asked for (below the tree's root also once its children or the word "help"
  // are).
  mutable const CommandNode* helpBelow_ = nullptr;
  // Every child by index of the declared order, once they are all asked for (`children`); and
  // where the children resolved so far live: a list keeps each node in place as it grows.
  mutable std::vector<const CommandNode*> children_{};
  mutable std::list<CommandNode> resolved_{};
  // This node's index among its parent's declared children.
  std::size_t childIndex_ = 0;
  mutable bool allChildrenResolved_ = false;
};

// The arguments of `CommandNode::listedArguments`, in order, for a range `for`.
class ListedArguments {
public:
  class Iterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = ListedArgument;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = ListedArgument;

    Iterator(const ListedArguments& list, const ArgumentNode* declared, const ListedArgument* flag)
        : list_(&list), declared_(declared), flag_(flag) {
      skip();
    }
    ListedArgument operator*() const {
      return declared_ != list_->declaredEnd_ ? declared_->listed() : *flag_;
    }
    Iterator& operator++() {
      if (declared_ != list_->declaredEnd_)
        ++declared_;
      else
        ++flag_;
      skip();
      return *this;
    }
    bool operator==(const Iterator& other) const {
      return declared_ == other.declared_ && flag_ == other.flag_;
    }

  private:
    // Passes over the arguments that are not listed.
    void skip() {
      if (!list_->displayedOnly_) return;
      while (declared_ != list_->declaredEnd_ && declared_->declaration->visibility != Visibility::Default)
        ++declared_;
      if (declared_ != list_->declaredEnd_) return;
      while (flag_ != list_->flagsEnd_ && !flag_->isDisplayed())
        ++flag_;
    }

    const ListedArguments* list_;
    const ArgumentNode* declared_;
    const ListedArgument* flag_;
  };

  ListedArguments(const std::vector<ArgumentNode>& declared, std::span<const ListedArgument> flags,
                  bool displayedOnly)
      : declared_(declared.data()), declaredEnd_(declared.data() + declared.size()), flags_(flags.data()),
        flagsEnd_(flags.data() + flags.size()), displayedOnly_(displayedOnly) {}
  Iterator begin() const { return {*this, declared_, flags_}; }
  Iterator end() const { return {*this, declaredEnd_, flagsEnd_}; }
  bool empty() const { return begin() == end(); }

private:
  const ArgumentNode* declared_;
  const ArgumentNode* declaredEnd_;
  const ListedArgument* flags_;
  const ListedArgument* flagsEnd_;
  bool displayedOnly_;
};

inline ListedArguments CommandNode::listedArguments(bool displayedOnly) const {
  return {arguments, builtInFlags, displayedOnly};
}

// The commands of `CommandNode::listedChildren`, in order, for a range `for`.
class ListedChildren {
public:
  class Iterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = const CommandNode*;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = const CommandNode&;

    Iterator(const ListedChildren& list, std::size_t at) : list_(&list), at_(list.skipped(at)) {}
    const CommandNode& operator*() const { return list_->at(at_); }
    const CommandNode* operator->() const { return &list_->at(at_); }
    Iterator& operator++() {
      at_ = list_->skipped(at_ + 1);
      return *this;
    }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }

  private:
    const ListedChildren* list_;
    std::size_t at_;
  };

  ListedChildren(std::span<const CommandNode* const> declared, const CommandNode* help, bool displayedOnly)
      : declared_(declared), help_(help), displayedOnly_(displayedOnly) {}
  Iterator begin() const { return {*this, 0}; }
  Iterator end() const { return {*this, size()}; }
  bool empty() const { return begin() == end(); }

private:
  std::size_t size() const { return declared_.size() + (help_ != nullptr ? 1 : 0); }
  const CommandNode& at(std::size_t index) const {
    return index < declared_.size() ? *declared_[index] : *help_;
  }
  std::size_t skipped(std::size_t index) const {
    while (displayedOnly_ && index < size() && !at(index).isDisplayed())
      ++index;
    return index;
  }

  std::span<const CommandNode* const> declared_;
  const CommandNode* help_;
  bool displayedOnly_;
};

class CommandTree {
public:
  // The tree of `root`, once `definitionError` found no defect in it; only the root is resolved
  // at first, and `help` when it is first asked for. The root with at least one child gets `help`
  // last.
  static std::variant<CommandTree, DefinitionError> build(const CommandSpec& root);

  const CommandNode& root() const { return nodes_.front(); }
  // The `help` command below the root; a child of the root only when the root has other children.
  const CommandNode& help() const { return root().helpBelow(); }
  // The first node, in breadth-first order, whose declaration is `command`; none when none is.
  // Resolves the nodes it passes on the way.
  const CommandNode* nodeOf(const CommandSpec& command) const;

private:
  CommandTree() = default;
  // The root; a list keeps it in place as the tree moves.
  std::list<CommandNode> nodes_;
};

// The path that `words` lead to from `root`, child by child (`childNamed`), and whether every word
// named a child: the first word that names none ends the walk.
struct PathOfWords {
  CommandPath path;
  bool complete = true;
};
PathOfWords pathOfWords(const CommandNode& root, std::span<const std::string> words);
PathOfWords pathOfWords(const CommandNode& root, std::span<const std::string_view> words);

// The first of `arguments` with a name that `name` matches (`namesMatch`); none when none has it.
const ArgumentNode* argumentNamed(const ArgumentNodes& arguments, const ArgumentName& name);

// The words of `node`'s path behind the root's parent tool name, joined by spaces; the appending
// form appends them to `out`.
std::string toolPath(const CommandNode& node);
void appendToolPath(std::string& out, const CommandNode& node);

} // namespace cairn
