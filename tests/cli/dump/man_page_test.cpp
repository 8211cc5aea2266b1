// The manual page: a small tree with every kind of argument and every kind of block against its
// golden page, the fall-backs to the tree's own texts, the options as fish's reader of manual pages
// takes them, and texts that try to become roff requests.
#include "cli/dump/man_page.hpp"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/golden.hpp"
#include "tests/support/tree_nodes.hpp"

namespace cairn {
namespace {

// Only the short letter is spelled out. longName() carries no text, so the long name has to come
// from the key of the argument that uses the list.
constexpr NameRequest kVerboseNames[] = {NameRequest::customShort("v"), NameRequest::longName()};
constexpr NameRequest kOutputNames[] = {NameRequest::customShort("o"), NameRequest::longName()};

// The hidden flag still has an abstract, so the tree holds a text that visibility alone keeps off
// the page.
constexpr ArgumentSpec kKitArguments[] = {
    {.key = "verbose", .kind = ArgumentKind::Flag, .nameSpec = kVerboseNames, .abstract = "Say more."},
    {.key = "secret",
     .kind = ArgumentKind::Flag,
     .abstract = "Never shown.",
     .visibility = Visibility::Hidden},
};
// The order matters: kTestArguments copies the element at index 2, the output option, so an
// argument inserted before it would make `test` share a different one. The output option's
// discussion holds an empty line, which gives one argument two paragraphs.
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
// The same output option as build's, listed once for both; a jobs option with another text than
// build's, listed apart.
constexpr ArgumentSpec kTestArguments[] = {
    kBuildArguments[2],
    {.key = "jobs",
     .kind = ArgumentKind::Option,
     .valueName = "count",
     .abstract = "How many tests at once."},
};
constexpr CommandSpec kTest = {.typeName = "Test", .abstract = "Test a target", .arguments = kTestArguments};
// This hides a whole command, where `secret` above hides a single argument of a command that is
// shown.
constexpr CommandSpec kInternal = {
    .typeName = "Internal", .abstract = "Not for users", .shouldDisplay = false};
// The children are held by address, so the specs must have static storage for this array to be a
// constant expression.
constexpr const CommandSpec* kKitChildren[] = {&kBuild, &kTest, &kInternal};
constexpr CommandSpec kKit = {
    .typeName = "Kit",
    .commandName = "kit",
    .abstract = "Kit tool",
    .subcommands = kKitChildren,
    .arguments = kKitArguments,
};

using Kind = ManualBlock::Kind;

// Adjacent literals join without a break, so the first text has three lines, split only at the two
// \n. Its second line starts with a period and its third with a quote, the two characters that
// open a request at the start of a roff line. The display block repeats the period case where line
// breaks and leading spaces carry meaning, and the last block holds a paragraph break inside one
// text.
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
// NOTES reuses the description's blocks, so the same texts go through a section of the program's
// own as well as through DESCRIPTION. A change to kKitDescription therefore touches the golden
// page in two places.
constexpr ManualSection kKitSections[] = {{.title = "EXIT STATUS", .blocks = kKitExitStatus},
                                          {.title = "NOTES", .blocks = kKitDescription}};
constexpr ManualReference kKitSeeAlso[] = {{.name = "make", .section = "1"},
                                           {.name = "make.conf", .section = "5"}};
constexpr std::string_view kKitShells[] = {"zsh", "bash", "fish"};

TEST(ManPage, RendersTheTreeAndTheProgramsSections) {
  // The date is handed in as text, so the page does not depend on the day the test runs.
  ManualText text{.section = "1",
                  .date = "2026-01-02",
                  .source = "kit 2.0",
                  .manual = "User Commands",
                  .summary = "build targets",
                  .description = kKitDescription,
                  .sections = kKitSections,
                  .seeAlso = kKitSeeAlso,
                  .completionShells = kKitShells};
  // The whole page is compared, so a change to any wording or to the layout needs the golden page
  // changed with it.
  testing_support::expectMatchesGolden(manPage(testing_support::nodeAt({&kKit}), text), "man/kit.1");
}

// Without the program's texts: the root's abstract and discussion, its positional argument under
// ARGUMENTS, and the completion-script request without shell names; the built-in `help` is listed
// below a root without children too.
TEST(ManPage, FallsBackToTheTreesTextsWithoutTheProgramsOwn) {
  // Both objects are static because a constexpr spec that refers to a local array needs that array
  // to have static storage.
  static constexpr ArgumentSpec arguments[] = {
      {.key = "file", .kind = ArgumentKind::Positional, .abstract = "The file to use."}};
  static constexpr CommandSpec root = {.typeName = "Tiny",
                                       .commandName = "tiny",
                                       .abstract = "Do one thing",
                                       .discussion = "Really only one.",
                                       .arguments = arguments};
  // Only the date and the source are given, yet the title line has section "1" and an empty last
  // field. The raw string opens right before .TH and closes after a newline, so the page must
  // begin without an empty line and end with exactly one line break.
  EXPECT_EQ(manPage(testing_support::nodeAt({&root}), ManualText{.date = "2026-01-02", .source = "tiny 1"}),
            R"(.TH "TINY" "1" "2026-01-02" "tiny 1" ""
.SH NAME
tiny \- Do one thing
.SH SYNOPSIS
.SY "tiny"
.I "file"
.RB "[" "\-h" "|" "\-\-help" "]"
.I subcommand
.YS
.SY "tiny help"
.RI "[" "subcommands" " ...]"
.YS
.SH DESCRIPTION
Do one thing
.PP
Really only one.
.SH ARGUMENTS
.TP
.I "file"
The file to use.
.SH OPTIONS
.TP
.B "\-h, \-\-help"
Show help information.
.TP
.BR "\-\-generate\-completion\-script" " [\fIshell\fR]"
Write the completion script for the named shell.
.IP
The shell's name follows as the next word or after \(dq=\(dq; without it, the
shell is the last part of the path in the SHELL environment variable. The option
counts anywhere before \(dq\-\-\(dq, and the script covers every command.
.TP
.B "\-\-experimental\-dump\-help"
Write a JSON description of the command and the commands below it.
.IP
Every command takes it; a help option on the same command line wins over it.
.SH COMMANDS
.SS "tiny help"
Show subcommand help information.
.TP
.I "subcommands"
)");
}

// What DESCRIPTION holds for a root whose abstract is `abstract`, or for the program's own blocks.
std::string descriptionOf(std::string_view abstract, std::span<const ManualBlock> blocks = {}) {
  const CommandSpec root = {.typeName = "Tiny", .commandName = "tiny", .abstract = abstract};
  std::string page =
      manPage(testing_support::nodeAt({&root}), ManualText{.date = "2026-01-02", .description = blocks});
  // 16 is the length of ".SH DESCRIPTION\n": 4 for ".SH ", 11 for the word and 1 for the newline.
  // Cutting at OPTIONS works because this root has no positional argument, whose ARGUMENTS section
  // would otherwise stand in between.
  std::size_t start = page.find(".SH DESCRIPTION\n") + 16;
  return page.substr(start, page.find(".SH OPTIONS\n") - start);
}

// Characters that roff cannot set as they are, and empty lines where no paragraph can start.
TEST(ManPage, SetsEveryCharacterAsASCIIAndStartsNoEmptyParagraph) {
  struct Case {
    const char* name;
    std::string abstract;
    std::string description;
  };
  // The first literal is split because a hex escape swallows every hex digit after it: "\x01b"
  // would be one character. Control characters become a caret and the character whose code differs
  // by 0x40, so 0x01 gives ^A, 0x7f gives ^? and 0x1c gives ^ with a backslash, itself written \e;
  // a tab becomes a space. Of the invalid bytes, 0xff cannot start a character and 0xc3 lacks its
  // second byte, so each gives one U+FFFD. In the last row 70 + 1 + 20 is 91 characters, too long
  // for one line, and the tab turns into the line break.
  const Case cases[] = {
      {"control characters",
       "a\x01"
       "b\x7f"
       "c\x1c"
       "d\te\rf",
       "a^Ab^?c^\\ed e^Mf\n"},
      {"beyond ASCII", "caf\xc3\xa9 \xf0\x9f\x91\x8d", "caf\\[u00E9] \\[u1F44D]\n"},
      {"invalid UTF-8", "a\xff\xc3", "a\\[uFFFD]\\[uFFFD]\n"},
      {"empty lines around and between", "\n\nFirst\n \n\nSecond\n\n", "First\n.PP\nSecond\n"},
      {"a tab where the line breaks", std::string(70, 'a') + "\t" + std::string(20, 'b'),
       std::string(70, 'a') + "\n" + std::string(20, 'b') + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(descriptionOf(c.abstract), c.description);
  }
  // The empty line before A is dropped and the block holding just a newline adds nothing, so a
  // single .PP separates A from B instead of two.
  const ManualBlock blocks[] = {{.text = "\nA"}, {.text = "\n"}, {.text = "B"}};
  EXPECT_EQ(descriptionOf("", blocks), "A\n.PP\nB\n");
  // The NAME line: one input line, without trailing blanks.
  const CommandSpec spaced = {.typeName = "Spaced", .commandName = "two\nlines\t "};
  const std::string page = manPage(testing_support::nodeAt({&spaced}), ManualText{.date = "2026-01-02"});
  // The length is the distance between the two headings, so the piece includes the NAME heading
  // itself. With neither a summary nor an abstract the name stands alone, without the \- that
  // joins it to a text.
  EXPECT_EQ(page.substr(page.find(".SH NAME\n"), page.find(".SH SYNOPSIS") - page.find(".SH NAME\n")),
            ".SH NAME\ntwo lines\n");
}

// Texts from the tree or the program that would end an argument or start a request.
TEST(ManPage, KeepsEveryTextOutOfRoffRequests) {
  struct Case {
    std::string text;
    std::string forbidden; // what the page would hold if the text got through unescaped
  };
  // In order: a period and an apostrophe open a request at the start of a line, a double quote
  // ends a quoted macro argument, \fB switches the font, and a backslash before a newline joins
  // two input lines. A forbidden text must not occur in the page's own markup either; the
  // completion-script entry uses \fI, which leaves \fB free to search for.
  const std::vector<Case> cases = {
      {"a\n.SH INJECTED", "\n.SH INJECTED"}, {"a\n'SH INJECTED", "\n'SH INJECTED"},
      {"a\" \".SH INJECTED", "\" \".SH"},    {"a\\fBINJECTED", "\\fB"},
      {"a\\\n.SH INJECTED", "\\\n"},
  };
  for (const Case& c : cases) {
    // The same text goes in as value name and abstract, so it reaches both macro arguments and
    // running text.
    const ArgumentSpec arguments[] = {
        {.key = "target", .kind = ArgumentKind::Positional, .valueName = c.text, .abstract = c.text},
        {.key = "output", .valueName = c.text, .abstract = c.text},
    };
    const CommandSpec build = {
        .typeName = "Build", .abstract = c.text, .discussion = c.text, .arguments = arguments};
    const CommandSpec* const children[] = {&build};
    // Build is a child here, so its texts are also set among the commands and not just for the
    // root.
    const CommandSpec kit = {.typeName = "Kit", .abstract = c.text, .subcommands = children};
    const CommandNode& root = testing_support::nodeAt({&kit});
    const ManualBlock blocks[] = {{.text = c.text},
                                  {.kind = Kind::Term, .term = c.text, .text = c.text},
                                  {.kind = Kind::Display, .text = c.text}};
    const ManualSection sections[] = {{.title = c.text, .blocks = blocks}};
    const ManualReference references[] = {{.name = c.text, .section = c.text}};
    // Two rounds are needed because the program's texts displace the tree's. With its own summary
    // and blocks the page uses those; without them NAME and DESCRIPTION fall back to the root's
    // abstract. The sections and references are present in both rounds.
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
} // namespace cairn
