// The resolved command tree: each node's names, arguments, help names and built-in flags derived
// once from its declaration and its parent's node; children (and the root's `help`) resolved when
// first asked for; the check of the whole tree's definition, which allocates nothing unless it finds
// a defect, and the list of every defect that the same walk meets.
#include "cli/model/tree.hpp"

#include <algorithm>

#include "cairn/parse_result.hpp"
#include "cairn/tree_check.hpp"
#include "cli/model/naming.hpp"

namespace cairn {
namespace {

constexpr NameRequest kHelpCaptureNames[] = {NameRequest::shortName(), NameRequest::longName(),
                                             NameRequest::customLong("help", true)};

constexpr ArgumentSpec kHelpSubcommandArguments[] = {
    {.key = kHelpSubcommandWords, .kind = ArgumentKind::Positional, .isOptional = true, .isRepeating = true},
    // Lets "help -h" and "help --help" through without effect.
    {.key = "help",
     .kind = ArgumentKind::Flag,
     .nameSpec = kHelpCaptureNames,
     .visibility = Visibility::Private,
     .isOptional = true},
};

constexpr NameRequest kDefaultHelpNames[] = {NameRequest::shortName(), NameRequest::longName()};

} // namespace

const CommandSpec kHelpSubcommand = {
    .typeName = "HelpCommand",
    .commandName = "help",
    .abstract = "Show subcommand help information.",
    .helpNames = kNoHelpNames,
    .arguments = kHelpSubcommandArguments,
};

CommandNode::CommandNode(const CommandSpec& command, const CommandNode* above)
    : declaration(&command), parent(above), name(commandName(command)) {
  if (parent != nullptr) {
    words.reserve(parent->words.size() + 1);
    words.assign(parent->words.begin(), parent->words.end());
  }
  words.emplace_back(name);

  // Every name has its place before the first is derived, so the views into `names_` stay valid.
  const bool ownHelpNames = command.helpNames || parent == nullptr;
  const std::span<const NameRequest> helpRequests = command.helpNames.value_or(kDefaultHelpNames);
  std::size_t nameCount = ownHelpNames ? 2 * helpRequests.size() : 0;
  for (const ArgumentSpec& argument : command.arguments)
    nameCount += nameRequests(argument).size();
  names_.reserve(nameCount);
  arguments.reserve(command.arguments.size());
  for (const ArgumentSpec& argument : command.arguments) {
    const std::size_t first = names_.size();
    appendNamesFromRequests(names_, nameRequests(argument), argument.key);
    arguments.push_back({&argument, std::span(names_).subspan(first), mayBeLeftOut(argument)});
  }
  // Without arguments every level keeps its empty list. A level has a list of its own when an
  // argument is shown first at that level; the buffer holds those lists, each as long as the
  // arguments shown up to its level.
  std::array<std::size_t, 3> firstShownAt{};
  for (const ArgumentNode& argument : arguments)
    ++firstShownAt[static_cast<std::size_t>(argument.declaration->visibility)];
  auto hasOwnList = [&](std::size_t level) { return level == 0 || firstShownAt[level] > 0; };
  std::size_t held = 0;
  for (std::size_t level = 0, shown = 0; level < visible_.size(); ++level) {
    shown += firstShownAt[level];
    if (hasOwnList(level)) held += shown;
  }
  visibleHeld_.reserve(held);
  for (std::size_t level = 0; level < visible_.size() && !arguments.empty(); ++level) {
    if (!hasOwnList(level)) {
      visible_[level] = visible_[level - 1];
      continue;
    }
    const std::size_t first = visibleHeld_.size();
    for (const ArgumentNode& argument : arguments)
      if (isVisibleAt(*argument.declaration, static_cast<Visibility>(level)))
        visibleHeld_.push_back(&argument);
    visible_[level] = std::span(visibleHeld_).subspan(first);
  }

  if (ownHelpNames) {
    const std::size_t first = names_.size();
    const std::size_t atDefault = appendHelpNames(names_, helpRequests);
    helpNames_ = {std::span(names_).subspan(first, atDefault), std::span(names_).subspan(first + atDefault)};
  } else {
    helpNames_ = parent->helpNames_;
  }
  if (!command.version.empty())
    version = command.version;
  else if (parent != nullptr)
    version = parent->version;

  std::size_t flags = 0;
  for (std::size_t listed = 0; listed < std::size(kListedBuiltIns); ++listed) {
    const BuiltInKind kind = kListedBuiltIns[listed];
    const ArgumentSpec* flag = &kListedBuiltInDeclarations[listed];
    if (kind == BuiltInKind::Version && version) {
      versionName_ = ArgumentName::longName(std::string(builtIn(kind).name));
      builtInFlagsHeld_[flags++] = {flag, std::span(&versionName_, 1), true};
    }
    if (kind == BuiltInKind::Help && !helpNamesAt(Visibility::Default).empty())
      builtInFlagsHeld_[flags++] = {flag, helpNamesAt(Visibility::Default), true};
  }
  builtInFlags = std::span(builtInFlagsHeld_).first(flags);
}

const ArgumentNode* CommandNode::argumentNamed(const ArgumentName& written) const {
  return cairn::argumentNamed(visible(Visibility::Private), written);
}

std::size_t CommandNode::childCount() const {
  const std::size_t declared = declaredChildCount(*declaration);
  return declared + (declared > 0 && isTreeRoot_ ? 1 : 0);
}

const CommandNode* CommandNode::childAt(std::size_t index) const {
  if (allChildrenResolved_) return children_[index];
  if (isTreeRoot_ && index == childCount() - 1) return &helpBelow();
  // Before every child is resolved, the few resolved so far are looked through.
  for (const CommandNode& node : resolved_)
    if (!node.isBuiltInHelp && node.childIndex_ == index) return &node;
  const CommandNode* child = nullptr;
  forEachDeclaredChild(*declaration, [&](const CommandSpec& declared, std::size_t at) {
    if (at == index) child = &resolveChild(declared, at);
    return at < index;
  });
  return child;
}

CommandNode& CommandNode::resolveChild(const CommandSpec& declared, std::size_t index) const {
  CommandNode& child = resolved_.emplace_back(declared, this);
  child.childIndex_ = index;
  return child;
}

std::span<const CommandNode* const> CommandNode::children() const {
  if (!allChildrenResolved_) {
    const std::size_t count = childCount();
    children_.assign(count, nullptr);
    // The children resolved so far keep their nodes; one walk of the declarations resolves the rest.
    for (const CommandNode& node : resolved_)
      if (!node.isBuiltInHelp) children_[node.childIndex_] = &node;
    forEachDeclaredChild(*declaration, [&](const CommandSpec& declared, std::size_t at) {
      if (children_[at] == nullptr) children_[at] = &resolveChild(declared, at);
      return true;
    });
    if (isTreeRoot_ && count > 0) children_.back() = &helpBelow();
    allChildrenResolved_ = true;
  }
  return children_;
}

ListedChildren CommandNode::listedChildren(const CommandNode& top, bool displayedOnly) const {
  std::span<const CommandNode* const> declared = children();
  if (!declared.empty() && declared.back()->isBuiltInHelp) declared = declared.first(declared.size() - 1);
  return {declared, this == &top ? &helpBelow() : nullptr, displayedOnly};
}

const CommandNode& CommandNode::helpBelow() const {
  if (helpBelow_ == nullptr) {
    CommandNode& help = resolved_.emplace_back(kHelpSubcommand, this);
    help.isBuiltInHelp = true;
    helpBelow_ = &help;
  }
  return *helpBelow_;
}

std::optional<std::string> CommandNode::defaultSubcommandName() const {
  if (declaration->defaultSubcommand == nullptr) return std::nullopt;
  return commandName(*declaration->defaultSubcommand);
}

const CommandNode* CommandNode::childNamed(std::string_view word) const {
  std::optional<std::size_t> found;
  forEachDeclaredChild(*declaration, [&](const CommandSpec& child, std::size_t index) {
    if (hasCommandName(child, word) ||
        std::find(child.aliases.begin(), child.aliases.end(), word) != child.aliases.end())
      found = index;
    return !found;
  });
  if (!found && isTreeRoot_ && childCount() > 0 && hasCommandName(kHelpSubcommand, word))
    found = childCount() - 1;
  return found ? childAt(*found) : nullptr;
}

const CommandNode* CommandNode::childDeclaredAs(const CommandSpec& command) const {
  std::optional<std::size_t> found;
  forEachDeclaredChild(*declaration, [&](const CommandSpec& child, std::size_t index) {
    if (&child == &command) found = index;
    return !found;
  });
  return found ? childAt(*found) : nullptr;
}

std::vector<const CommandNode*> CommandNode::path() const {
  std::vector<const CommandNode*> chain(words.size());
  const CommandNode* node = this;
  for (std::size_t i = chain.size(); i-- > 0; node = node->parent)
    chain[i] = node;
  return chain;
}

const CommandNode& CommandNode::root() const {
  const CommandNode* node = this;
  while (node->parent != nullptr)
    node = node->parent;
  return *node;
}

namespace {

using detail::Ancestors;
using detail::Defect;
using detail::FirstDefect;

// The run-time comparison of an alias with the command name, which hyphenates any type name (at
// compile time one outside ASCII is left undecided).
struct IsCommandName {
  bool operator()(const CommandSpec& command, std::string_view alias) const {
    return hasCommandName(command, alias);
  }
};

// The report of `defect`, a defect of `command`.
DefinitionError errorOf(const CommandSpec& command, Defect defect) {
  return DefinitionError{"The command \"" + qualifiedName(command) +
                         (defect == Defect::OwnAncestor
                              ? "\" can't have itself as its own subcommand."
                              : "\" can't have an alias with the same name as the command itself.")};
}

// Keeps every defect with its depth, in the walk's order.
struct EveryDefect {
  struct Found {
    const CommandSpec* command;
    Defect defect;
    std::size_t depth;
  };
  std::vector<Found> defects{};

  static bool walksBelow(std::size_t /*at*/) { return true; }
  bool found(const CommandSpec& child, Defect what, std::size_t at) {
    defects.push_back({&child, what, at});
    return true;
  }
};

} // namespace

std::optional<DefinitionError> definitionError(const CommandSpec& root) {
  FirstDefect first;
  detail::walkDefects<FirstDefect, IsCommandName>(Ancestors{&root, nullptr}, 0, first);
  if (first.defect == Defect::None) return std::nullopt;
  return errorOf(*first.command, first.defect);
}

std::vector<DefinitionError> definitionErrors(const CommandSpec& root) {
  EveryDefect every;
  detail::walkDefects<EveryDefect, IsCommandName>(Ancestors{&root, nullptr}, 0, every);
  // Those of one depth are in breadth-first order already; the shallower ones come first.
  std::stable_sort(
      every.defects.begin(), every.defects.end(),
      [](const EveryDefect::Found& a, const EveryDefect::Found& b) { return a.depth < b.depth; });
  std::vector<DefinitionError> errors;
  errors.reserve(every.defects.size());
  for (const EveryDefect::Found& found : every.defects)
    errors.push_back(errorOf(*found.command, found.defect));
  return errors;
}

std::variant<CommandTree, DefinitionError> CommandTree::build(const CommandSpec& root) {
  if (std::optional<DefinitionError> defect = definitionError(root)) return *std::move(defect);
  CommandTree tree;
  tree.nodes_.emplace_back(root, nullptr).isTreeRoot_ = true;
  return tree;
}

const CommandNode* CommandTree::nodeOf(const CommandSpec& command) const {
  // Breadth first, level by level; `help` stands second, after the root.
  if (root().declaration == &command) return &root();
  if (&command == &kHelpSubcommand) return &help();
  std::vector<const CommandNode*> level = {&root()};
  while (!level.empty()) {
    std::vector<const CommandNode*> next;
    for (const CommandNode* node : level) {
      if (node->declaration == &command) return node;
      for (const CommandNode* child : node->children())
        if (!child->isBuiltInHelp) next.push_back(child);
    }
    level = std::move(next);
  }
  return nullptr;
}

namespace {

template <typename Word> PathOfWords pathOfWordsIn(const CommandNode& root, std::span<const Word> words) {
  PathOfWords result{{&root}, true};
  for (std::string_view word : words) {
    const CommandNode* child = result.path.back()->childNamed(word);
    if (child == nullptr) {
      result.complete = false;
      break;
    }
    result.path.push_back(child);
  }
  return result;
}

} // namespace

PathOfWords pathOfWords(const CommandNode& root, std::span<const std::string> words) {
  return pathOfWordsIn(root, words);
}

PathOfWords pathOfWords(const CommandNode& root, std::span<const std::string_view> words) {
  return pathOfWordsIn(root, words);
}

const ArgumentNode* argumentNamed(const ArgumentNodes& arguments, const ArgumentName& name) {
  for (const ArgumentNode* argument : arguments)
    for (const ArgumentName& declared : argument->names)
      if (namesMatch(declared, name)) return argument;
  return nullptr;
}

std::string toolPath(const CommandNode& node) {
  std::string result;
  appendToolPath(result, node);
  return result;
}

void appendToolPath(std::string& out, const CommandNode& node) {
  const std::size_t start = out.size();
  out += node.root().declaration->parentToolName.value_or(std::string_view{});
  // An empty word at the start gets no space after it.
  for (std::string_view word : node.words) {
    if (out.size() != start) out += ' ';
    out += word;
  }
}

const CommandSpec* selectedCommand(const CommandInstance& instance) {
  return instance.path.empty() ? nullptr : instance.path.back()->declaration;
}

} // namespace cairn
