// The walk that the compile-time check runs (cairn/tree_check.hpp) decides the defect that
// `definitionError` reports, except one that only the run time decides, and the command-name
// comparison it makes without the Unicode tables.
#include "cairn/tree_check.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "cairn/definition.hpp"
#include "cli/model/naming.hpp"
#include "tests/build/tree_check/trees.hpp"

namespace cairn {
namespace {

// Defects at the depths 1 to 3: the one at depth 1 comes first, though a walk down each child in
// turn meets the others first.
constexpr const CommandSpec* kDepthsChildren[] = {&trees::kSpeech, &trees::kLoop, &trees::kMirrorImage};
constexpr CommandSpec kDepths{.typeName = "Tool", .subcommands = kDepthsChildren};
static_assert(detail::firstDecidedDefect(kDepths).command == &trees::kMirrorImage);

TEST(TreeCheck, DecidesTheDefectThatTheRunTimeReportsFirst) {
  struct Case {
    const CommandSpec* root;
    const CommandSpec* decided; // none: the tree compiles with the check (the run-time faults of
                                // the fixture trees are in tree_test.cpp)
  };
  const Case cases[] = {
      {&trees::kToolWithSelf, &trees::kSelf},
      {&trees::kToolWithLoop, &trees::kLoop},
      {&trees::kToolWithMirrorImage, &trees::kMirrorImage},
      {&trees::kToolWithEcho, &trees::kEcho},
      {&kDepths, &trees::kMirrorImage},
      {&trees::kWellFormed, nullptr},
      // Its name takes the Unicode tables: the run-time check alone reports it.
      {&trees::kToolWithElanVital, nullptr},
  };
  for (const Case& c : cases) {
    const detail::FirstDefect decided = detail::firstDecidedDefect(*c.root);
    EXPECT_EQ(decided.command, c.decided);
    if (decided.command == nullptr) {
      EXPECT_EQ(decided.defect, detail::Defect::None);
      continue;
    }
    const std::optional<DefinitionError> reported = definitionError(*c.root);
    ASSERT_TRUE(reported);
    EXPECT_EQ(reported->message,
              "The command \"" + qualifiedName(*decided.command) +
                  (decided.defect == detail::Defect::OwnAncestor
                       ? "\" can't have itself as its own subcommand."
                       : "\" can't have an alias with the same name as the command itself."));
  }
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
      // The first letter, when ASCII, begins the name lowered, whatever follows it.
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
