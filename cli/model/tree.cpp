// The resolved command tree: each node's names, arguments, help names and built-in flags derived
// once from its declaration and its parent's node, and the tree built breadth-first from the root.
#include "cli/model/tree.hpp"

#include <algorithm>

#include "cli/model/naming.hpp"

namespace cli {
namespace {

constexpr NameRequest kHelpCaptureNames[] = {NameRequest::shortName(), NameRequest::longName(),
                                             NameRequest::customLong("help", true)};

constexpr ArgumentSpec kHelpSubcommandArguments[] = {
    {.key = "subcommands", .kind = ArgumentKind::Positional, .isOptional = true, .isRepeating = true},
    // Lets "help -h" and "help --help" through without effect.
    {.key = "help",
     .kind = ArgumentKind::Flag,
     .nameSpec = kHelpCaptureNames,
     .visibility = Visibility::Private,
     .isOptional = true},
};

constexpr std::span<const NameRequest> kNoHelpNames{};
constexpr NameRequest kDefaultHelpNames[] = {NameRequest::shortName(), NameRequest::longName()};

} // namespace

const CommandSpec kHelpSubcommand = {
    .typeName = "HelpCommand",
    .commandName = "help",
    .abstract = "Show subcommand help information.",
    .helpNames = kNoHelpNames,
    .arguments = kHelpSubcommandArguments,
};

ArgumentNode resolvedArgument(const ArgumentSpec& declaration) {
  ArgumentNode argument{&declaration, argumentNames(declaration), std::nullopt, {},
                        {},           mayBeLeftOut(declaration)};
  argument.preferredName = preferredName(argument.names);
  argument.valueName = valueName(declaration, argument.preferredName);
  argument.synopsis = argumentSynopsis(declaration, argument.preferredName, argument.valueName, false);
  return argument;
}

CommandNode::CommandNode(const CommandSpec& command, const CommandNode* above)
    : declaration(&command), parent(above),
      name(command.commandName ? std::string(*command.commandName) : hyphenated(command.typeName)) {
  if (parent != nullptr) {
    words.reserve(parent->words.size() + 1);
    words.assign(parent->words.begin(), parent->words.end());
  }
  words.emplace_back(name);

  arguments.reserve(command.arguments.size());
  for (const ArgumentSpec& argument : command.arguments)
    arguments.push_back(resolvedArgument(argument));
  for (std::size_t level = 0; level < visible_.size(); ++level) {
    const auto visibility = static_cast<Visibility>(level);
    auto visibleHere = [&](const ArgumentNode& argument) {
      return isVisibleAt(*argument.declaration, visibility);
    };
    auto onlyHere = [&](const ArgumentNode& argument) {
      return argument.declaration->visibility == visibility;
    };
    if (level > 0 && std::none_of(arguments.begin(), arguments.end(), onlyHere)) {
      visibleAt_[level] = visibleAt_[level - 1];
      continue;
    }
    visible_[level].reserve(
        static_cast<std::size_t>(std::count_if(arguments.begin(), arguments.end(), visibleHere)));
    for (const ArgumentNode& argument : arguments)
      if (visibleHere(argument)) visible_[level].push_back(&argument);
  }

  if (command.helpNames || parent == nullptr)
    ownHelpNames_ = helpNamesFromRequests(command.helpNames.value_or(kDefaultHelpNames));
  else
    helpNames_ = parent->helpNames_;
  if (!command.version.empty())
    version = command.version;
  else if (parent != nullptr)
    version = parent->version;

  for (BuiltInKind kind : kListedBuiltIns) {
    const BuiltInRequest& request = builtIn(kind);
    if (kind == BuiltInKind::Version && version) {
      versionName_ = ArgumentName::longName(std::string(request.name));
      builtInFlags.push_back({std::span(&versionName_, 1), request.abstract});
    }
    if (kind == BuiltInKind::Help && !helpNamesAt(Visibility::Default).empty())
      builtInFlags.push_back({helpNamesAt(Visibility::Default), request.abstract});
  }
}

const ArgumentNode* CommandNode::argumentNamed(const ArgumentName& written) const {
  return cli::argumentNamed(visible(Visibility::Private), written);
}

const CommandNode* CommandNode::childNamed(std::string_view word) const {
  for (const CommandNode* child : children) {
    if (child->name == word) return child;
    const auto& aliases = child->declaration->aliases;
    if (std::find(aliases.begin(), aliases.end(), word) != aliases.end()) return child;
  }
  return nullptr;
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

std::variant<CommandTree, DefinitionError> CommandTree::build(const CommandSpec& root) {
  CommandTree tree;
  CommandNode& top = tree.nodes_.emplace_back(root, nullptr);
  CommandNode& help = tree.nodes_.emplace_back(kHelpSubcommand, &top);
  help.isBuiltInHelp = true;
  // Breadth first: the nodes appended while the walk goes on are walked in their turn.
  for (CommandNode& node : tree.nodes_) {
    for (const CommandSpec* child : declaredChildren(*node.declaration)) {
      // A child that is an ancestor too would make the tree endless; it is reported like a
      // command that is its own subcommand.
      for (const CommandNode* above = &node; above != nullptr; above = above->parent)
        if (above->declaration == child)
          return DefinitionError{"The command \"" + qualifiedName(*child) +
                                 "\" can't have itself as its own subcommand."};
      const CommandNode& resolved = tree.nodes_.emplace_back(*child, &node);
      if (std::find(child->aliases.begin(), child->aliases.end(), resolved.name) != child->aliases.end())
        return DefinitionError{"The command \"" + qualifiedName(*child) +
                               "\" can't have an alias with the same name as the command itself."};
      node.children.push_back(&resolved);
    }
  }
  if (!top.children.empty()) top.children.push_back(&help);
  return tree;
}

const CommandNode* CommandTree::nodeOf(const CommandSpec& command) const {
  for (const CommandNode& node : nodes_)
    if (node.declaration == &command) return &node;
  return nullptr;
}

PathOfWords pathOfWords(const CommandNode& root, std::span<const std::string> words) {
  PathOfWords result{{&root}, true};
  for (const std::string& word : words) {
    const CommandNode* child = result.path.back()->childNamed(word);
    if (child == nullptr) {
      result.complete = false;
      break;
    }
    result.path.push_back(child);
  }
  return result;
}

const ArgumentNode* argumentNamed(const ArgumentNodes& arguments, const ArgumentName& name) {
  for (const ArgumentNode* argument : arguments)
    for (const ArgumentName& declared : argument->names)
      if (namesMatch(declared, name)) return argument;
  return nullptr;
}

std::string toolPath(const CommandNode& node) {
  const CommandSpec& root = *node.root().declaration;
  std::string result(root.parentToolName.value_or(std::string_view{}));
  // An empty word at the start gets no space after it.
  for (std::string_view word : node.words) {
    if (!result.empty()) result += ' ';
    result += word;
  }
  return result;
}

} // namespace cli
