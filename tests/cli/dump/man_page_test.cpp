// The manual page: a small tree with every kind of argument and every kind of block against its
// golden page, the fall-backs to the tree's own texts, and texts that try to become roff requests.
#include "cli/dump/man_page.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/golden.hpp"
#include "tests/support/tree_nodes.hpp"

namespace cli {
namespace {

constexpr NameRequest kVerboseNames[] = {NameRequest::customShort("v"), NameRequest::longName()};
constexpr NameRequest kOutputNames[] = {NameRequest::customShort("o"), NameRequest::longName()};

constexpr ArgumentSpec kKitArguments[] = {
    {.key = "verbose", .kind = ArgumentKind::Flag, .nameSpec = kVerboseNames, .abstract = "Say more."},
    {.key = "secret",
     .kind = ArgumentKind::Flag,
     .abstract = "Never shown.",
     .visibility = Visibility::Hidden},
};
constexpr ArgumentSpec kBuildArguments[] = {
    {.key = "target", .kind = ArgumentKind::Positional, .abstract = "What to build."},
    {.key = "extras",
     .kind = ArgumentKind::Positional,
     .abstract = "More to build.",
     .isOptional = true,
     .isRepeating = true},
    {.key = "output",
     .kind = ArgumentKind::Option,
     .nameSpec = kOutputNames,
     .abstract = "Where the result goes.",
     .discussion = "The folder is made when it is missing.\n\nAn existing file is replaced."},
    {.key = "jobs",
     .kind = ArgumentKind::Option,
     .valueName = "count",
     .abstract = "How many at once.",
     .isOptional = true},
    {.key = "define",
     .kind = ArgumentKind::Option,
     .abstract = "A setting, any number of times.",
     .isOptional = true,
     .isRepeating = true},
};
constexpr CommandSpec kBuild = {
    .typeName = "Build",
    .abstract = "Build a target",
    .discussion = "Builds are incremental.",
    .arguments = kBuildArguments,
};
constexpr CommandSpec kInternal = {
    .typeName = "Internal", .abstract = "Not for users", .shouldDisplay = false};
constexpr const CommandSpec* kKitChildren[] = {&kBuild, &kInternal};
constexpr CommandSpec kKit = {
    .typeName = "Kit",
    .commandName = "kit",
    .abstract = "Kit tool",
    .subcommands = kKitChildren,
    .arguments = kKitArguments,
};

using Kind = ManualBlock::Kind;

constexpr ManualBlock kKitDescription[] = {
    {.text = "kit builds targets from the folder it runs in. A sentence long enough to be broken "
             "into more than one input line of the page, since linters ask for lines of at most "
             "eighty bytes.\n"
             ". A line that starts with a period, and one with a quote:\n"
             "'quoted' and \"double quoted\", a backslash \\ and a-hyphen."},
    {.kind = Kind::Display, .text = "kit build app -o out\n.hidden\n  indented"},
    {.text = "First paragraph.\n\nSecond paragraph."},
};
constexpr ManualBlock kKitExitStatus[] = {
    {.kind = Kind::Term, .term = "0", .text = "Success."},
    {.kind = Kind::Term, .term = "2", .text = "Failure.\nOn two lines."},
};
constexpr ManualSection kKitSections[] = {{.title = "EXIT STATUS", .blocks = kKitExitStatus},
                                          {.title = "NOTES", .blocks = kKitDescription}};
constexpr ManualReference kKitSeeAlso[] = {{.name = "make", .section = "1"},
                                           {.name = "make.conf", .section = "5"}};

TEST(ManPage, RendersTheTreeAndTheProgramsSections) {
  ManualText text{.section = "1",
                  .date = "2026-01-02",
                  .source = "kit 2.0",
                  .manual = "User Commands",
                  .summary = "build targets",
                  .description = kKitDescription,
                  .sections = kKitSections,
                  .seeAlso = kKitSeeAlso};
  testing_support::expectMatchesGolden(manPage(describeTopCommand(testing_support::nodeAt({&kKit})), text),
                                       "man/kit.1");
}

TEST(ManPage, FallsBackToTheTreesTextsWithoutTheProgramsOwn) {
  static constexpr CommandSpec root = {.typeName = "Tiny",
                                       .commandName = "tiny",
                                       .abstract = "Do one thing",
                                       .discussion = "Really only one."};
  EXPECT_EQ(manPage(describeCommand(testing_support::nodeAt({&root})),
                    ManualText{.date = "2026-01-02", .source = "tiny 1"}),
            ".TH \"TINY\" \"1\" \"2026-01-02\" \"tiny 1\" \"\"\n"
            ".SH NAME\n"
            "tiny \\- Do one thing\n"
            ".SH SYNOPSIS\n"
            ".SY \"tiny\"\n"
            ".RB \"[\" \"\\-h\" \"|\" \"\\-\\-help\" \"]\"\n"
            ".YS\n"
            ".SH DESCRIPTION\n"
            "Do one thing\n"
            ".PP\n"
            "Really only one.\n"
            ".SH OPTIONS\n"
            ".TP\n"
            ".B \"\\-h, \\-\\-help\"\n"
            "Show help information.\n");
}

// Texts from the tree or the program that would end an argument or start a request.
TEST(ManPage, KeepsEveryTextOutOfRoffRequests) {
  struct Case {
    std::string text;
    std::string forbidden; // what the page would hold if the text got through unescaped
  };
  const std::vector<Case> cases = {
      {"a\n.SH INJECTED", "\n.SH INJECTED"}, {"a\n'SH INJECTED", "\n'SH INJECTED"},
      {"a\" \".SH INJECTED", "\" \".SH"},    {"a\\fBINJECTED", "\\fB"},
      {"a\\\n.SH INJECTED", "\\\n"},
  };
  for (const Case& c : cases) {
    CommandDescription root = describeTopCommand(testing_support::nodeAt({&kKit}));
    root.abstract = c.text;
    root.subcommands[0].abstract = c.text;
    root.subcommands[0].discussion = c.text;
    root.subcommands[0].arguments[0].abstract = c.text;
    root.subcommands[0].arguments[0].valueName = c.text;
    const ManualBlock blocks[] = {{.text = c.text},
                                  {.kind = Kind::Term, .term = c.text, .text = c.text},
                                  {.kind = Kind::Display, .text = c.text}};
    const ManualSection sections[] = {{.title = c.text, .blocks = blocks}};
    const ManualReference references[] = {{.name = c.text, .section = c.text}};
    for (bool ownDescription : {true, false}) {
      ManualText text{.date = c.text,
                      .source = c.text,
                      .manual = c.text,
                      .summary = ownDescription ? std::string_view(c.text) : std::string_view(),
                      .sections = sections,
                      .seeAlso = references};
      if (ownDescription) text.description = blocks;
      std::string page = manPage(root, text);
      EXPECT_EQ(page.find(c.forbidden), std::string::npos) << "text: " << c.text << "\n" << page;
    }
  }
}

} // namespace
} // namespace cli
