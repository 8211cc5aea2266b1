// The fixture trees that the compile-time check refuses (tests/build) give the same faults at run
// time, and the walk that the compile-time check runs finds the defect that `definitionError`
// reports, except one that only the run time decides.
#include "cairn/tree_check.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cairn/definition.hpp"
#include "tests/build/tree_check/trees.hpp"

namespace cairn {
namespace {

constexpr std::string_view kOwnSubcommand = "\" can't have itself as its own subcommand.";
constexpr std::string_view kAliasIsName = "\" can't have an alias with the same name as the command itself.";

std::string fault(std::string_view name, std::string_view what) {
  return "The command \"" + std::string(name) + std::string(what);
}

TEST(TreeCheck, FindsTheFaultsOfTheRunTimeCheck) {
  struct Case {
    const CommandSpec* root;
    std::vector<std::string> messages; // from `definitionErrors`
    const CommandSpec* decided;        // the command of the first defect decided at compile time
  };
  const Case cases[] = {
      {&trees::kToolWithSelf, {fault("Fixture.Self", kOwnSubcommand)}, &trees::kSelf},
      {&trees::kToolWithLoop, {fault("Fixture.Loop", kOwnSubcommand)}, &trees::kLoop},
      {&trees::kToolWithMirrorImage, {fault("Fixture.MirrorImage", kAliasIsName)}, &trees::kMirrorImage},
      {&trees::kToolWithEcho, {fault("Fixture.EchoCommand", kAliasIsName)}, &trees::kEcho},
      {&trees::kWellFormed, {}, nullptr},
      // Its hyphenated name takes the Unicode tables: the compile-time check leaves it to the run time.
      {&trees::kToolWithElanVital, {fault("Fixture.\u00c9lanVital", kAliasIsName)}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root->subcommands.empty() ? c.root->groupedSubcommands[0].commands[0]->typeName
                                             : c.root->subcommands[0]->typeName);
    std::vector<std::string> messages;
    for (const DefinitionError& error : definitionErrors(*c.root))
      messages.push_back(error.message);
    EXPECT_EQ(messages, c.messages);
    const std::optional<DefinitionError> first = definitionError(*c.root);
    EXPECT_EQ(first ? std::optional(first->message) : std::nullopt,
              messages.empty() ? std::nullopt : std::optional(messages.front()));
    const detail::FirstDefect decided = detail::firstDecidedDefect(*c.root);
    EXPECT_EQ(decided.command, c.decided);
    EXPECT_EQ(decided.defect == detail::Defect::None, c.decided == nullptr);
  }
}

// The first defect decided at compile time is the one that the run time reports first: the
// shallowest, and of those at one depth the first in order.
TEST(TreeCheck, DecidesTheFirstDefectInBreadthFirstOrder) {
  static constexpr const CommandSpec* kChildren[] = {&trees::kSpeech, &trees::kLoop, &trees::kMirrorImage};
  static constexpr CommandSpec kRoot{.typeName = "Tool", .subcommands = kChildren};
  static_assert(detail::firstDecidedDefect(kRoot).command == &trees::kMirrorImage);
  EXPECT_EQ(definitionError(kRoot), DefinitionError{fault("Fixture.MirrorImage", kAliasIsName)});
}

TEST(DecidedCommandName, ComparesWithoutTheUnicodeTablesOnlyWhatTheyCannotChange) {
  struct Case {
    CommandSpec command;
    std::string_view word;
    std::optional<bool> expected;
  };
  const Case cases[] = {
      {{.typeName = "XMLParser"}, "xml-parser", true},
      {{.typeName = "XMLParser"}, "xmlparser", false},
      {{.typeName = "XMLParser"}, "xml-parse", false},
      {{.typeName = "XMLParser"}, "xml-parsers", false},
      {{.typeName = "XMLParser", .commandName = "xml"}, "xml", true},
      {{.typeName = "XMLParser", .commandName = "xml"}, "xml-parser", false},
      {{.typeName = "\u00c9lanVital", .commandName = "elan"}, "elan", true},
      {{.typeName = "\u00c9lanVital"}, "\u00e9lan-vital", std::nullopt},
      {{.typeName = "\u00c9lanVital"}, "elan-vital", std::nullopt},
      // An ASCII first letter lowered must begin the name, whatever follows it.
      {{.typeName = "Caf\u00e9"}, "x", false},
      {{.typeName = "Caf\u00e9"}, "caf\u00e9", std::nullopt},
      {{.typeName = ""}, "", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(detail::decidedCommandName(c.command, c.word), c.expected)
        << c.command.typeName << " " << c.word;
}

} // namespace
} // namespace cairn
