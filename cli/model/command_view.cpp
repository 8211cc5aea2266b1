#include "cli/model/command_view.hpp"

#include <cassert>
#include <cstddef>
#include <mutex>
#include <unordered_map>

#include "cli/model/naming.hpp"

namespace cli {
namespace {

ArgumentView derivedArgumentView(const ArgumentSpec& argument) {
  ArgumentView view;
  view.names = argumentNames(argument);
  view.preferredName = preferredName(view.names);
  view.valueName = valueName(argument, view.preferredName);
  view.synopsis = argumentSynopsis(argument, view.preferredName, view.valueName, false);
  return view;
}

CommandView derivedCommandView(const CommandSpec& command) {
  CommandView view;
  view.name = command.commandName ? std::string(*command.commandName) : hyphenated(command.typeName);
  for (const ArgumentSpec& argument : command.arguments)
    for (Visibility level : {Visibility::Default, Visibility::Hidden, Visibility::Private})
      if (isVisibleAt(argument, level)) view.visible[static_cast<std::size_t>(level)].push_back(&argument);
  if (command.helpNames)
    view.helpNames = {{helpNamesFromRequests(*command.helpNames, Visibility::Default),
                       helpNamesFromRequests(*command.helpNames, Visibility::Hidden)}};
  return view;
}

struct KeptViews {
  std::mutex lock;
  std::unordered_map<const ArgumentSpec*, ArgumentView> arguments;
  std::unordered_map<const CommandSpec*, CommandView> commands;
};

// Created at the first lookup and never destroyed: the views serve until the process ends, which
// then need not spend time taking them apart.
KeptViews& keptViews() {
  static KeptViews& views = *new KeptViews;
  return views;
}

template <typename Declaration, typename View>
const View& keptView(std::unordered_map<const Declaration*, View>& table, const Declaration& declaration,
                     View (*derive)(const Declaration&)) {
  // A derivation reads only the declaration and never looks up a view, so it may run under the lock.
  std::lock_guard guard(keptViews().lock);
  auto found = table.find(&declaration);
  if (found == table.end()) return table.emplace(&declaration, derive(declaration)).first->second;
  assert(found->second == derive(declaration) && "a declaration changed after its view was kept");
  return found->second;
}

} // namespace

const ArgumentView& argumentView(const ArgumentSpec& argument) {
  return keptView(keptViews().arguments, argument, derivedArgumentView);
}

const CommandView& commandView(const CommandSpec& command) {
  return keptView(keptViews().commands, command, derivedCommandView);
}

} // namespace cli
