// Tests of matching one command's arguments: flags, options by parsing strategy, short names,
// positional arguments, default values and value checks.
#include "cli/parse/matching.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/parse/parser.hpp"
#include "parse_summary.hpp"

namespace {

using cairn::ArgumentKind;
using cairn::ArgumentSpec;
using cairn::CommandSpec;
using cairn::NameRequest;
using cairn::ParsingStrategy;

// Keeps the contract of a value check: a returned text rejects the value and ends up in the
// reported error, no text accepts it. The empty value needs its own test, because
// find_first_not_of finds nothing in it and would let it pass. "12" is accepted; "1x" stops at
// position 1 and is rejected.
std::optional<std::string> checkNumber(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return "not a number";
  return std::nullopt;
}

struct MatchCase {
  std::vector<std::string> args;
  std::string result;
};

// Parses `args` with `command` as a root without children; values from defaults are left out.
void expectCases(const CommandSpec& command, std::span<const MatchCase> cases) {
  // EXPECT_EQ lets the loop go on after a mismatch, so one run shows each failing case, and the
  // printed arguments tell which one it was. Passing false drops entries that still hold their
  // default.
  for (const MatchCase& c : cases)
    EXPECT_EQ(parse_test::summary(cairn::parse(c.args, parse_test::treeOf(command)), false), c.result)
        << testing::PrintToString(c.args);
}

constexpr NameRequest kShortV[] = {NameRequest::shortName()};
// Spelled out instead of taken from the key, which lets two flags share one key under different
// names.
constexpr NameRequest kNoColor[] = {NameRequest::customLong("no-color")};
// Single and repeating options are paired under UpToNextOption and AllRemainingInput, because they
// take a different number of values there. Both "color" flags write to the same entry. Nothing
// here is required, so a case can use one argument without a missing-value error.
constexpr ArgumentSpec kOptionArguments[] = {
    {.key = "scan", .isOptional = true, .parsingStrategy = ParsingStrategy::ScanningForValue},
    {.key = "raw", .isOptional = true, .parsingStrategy = ParsingStrategy::Unconditional},
    {.key = "files",
     .isOptional = true,
     .isRepeating = true,
     .parsingStrategy = ParsingStrategy::UpToNextOption},
    {.key = "one", .isOptional = true, .parsingStrategy = ParsingStrategy::UpToNextOption},
    {.key = "rest",
     .isOptional = true,
     .isRepeating = true,
     .parsingStrategy = ParsingStrategy::AllRemainingInput},
    {.key = "tail", .isOptional = true, .parsingStrategy = ParsingStrategy::AllRemainingInput},
    {.key = "last", .isOptional = true},
    {.key = "count", .isOptional = true, .check = checkNumber},
    {.key = "verbose", .kind = ArgumentKind::Flag, .nameSpec = kShortV, .isRepeating = true},
    {.key = "color", .kind = ArgumentKind::Flag},
    {.key = "color", .kind = ArgumentKind::Flag, .nameSpec = kNoColor, .flagValue = false},
    {.key = "item", .kind = ArgumentKind::Positional, .isOptional = true},
};
constexpr CommandSpec kOptions = {.typeName = "Opts", .arguments = kOptionArguments};

// ScanningForValue steps over options to the next plain word but stops at --, so "--scan -v
// --color x" still sets both flags. Unconditional takes the next argument whatever it looks like,
// even --. UpToNextOption needs at least one value; a repeating option gathers words until an
// option or --, a single one leaves the second word to item.
TEST(MatchArguments, TakesOptionValuesByStrategy) {
  // AllRemainingInput on a repeating option takes options and -- as text and accepts an empty
  // rest; on a single option it takes one argument and fails without it. Results don't follow
  // command-line order: entries that start with a default, such as lists and flags, come first in
  // declaration order, so "-v --rest -abc x" prints rest before verbose.
  const MatchCase strategies[] = {
      {{"--scan", "-v", "--color", "x"}, "opts verbose=1 color=true scan='x'"},
      {{"--scan", "--", "x"}, "missingValueForOption --scan#0 @ opts"},
      {{"--scan", "-v"}, "missingValueForOption --scan#0 @ opts"},
      {{"--raw", "--color"}, "opts raw='--color'"},
      {{"--raw", "--"}, "opts raw='--'"},
      {{"--raw", "-vv", "-v"}, "opts verbose=1 raw='-vv'"},
      {{"--raw"}, "missingValueForOption --raw#0 @ opts"},
      {{"--files", "a", "b", "-v", "c"}, "opts files=['a','b'] verbose=1 item='c'"},
      {{"--files=a", "b", "--", "c"}, "opts files=['a','b'] item='c'"},
      {{"--files", "a", "--files", "b"}, "opts files=['a','b']"},
      {{"--files", "-v"}, "missingValueForOption --files#0 @ opts"},
      {{"--one", "a", "b"}, "opts one='a' item='b'"},
      {{"--rest", "a", "-v", "--", "b"}, "opts rest=['a','-v','--','b']"},
      {{"-v", "--rest", "-abc", "x"}, "opts rest=['-abc','x'] verbose=1"},
      {{"--rest"}, "opts rest=[]"},
      {{"--rest=a", "-v", "b"}, "opts rest=['a','-v','b']"},
      {{"--tail", "--color", "x"}, "opts tail='--color' item='x'"},
      {{"--tail=a", "b"}, "opts tail='a' item='b'"},
      {{"--tail"}, "missingValueForOption --tail#0 @ opts"},
      {{"--scan=a", "b"}, "opts scan='a' item='b'"},
      {{"--raw=a", "b"}, "opts raw='a' item='b'"},
      {{"--last", "a", "--last", "b"}, "opts last='b'"},
      {{"--last", "-v"}, "missingValueForOption --last#0 @ opts"},
      {{"x", "y"}, "unexpectedExtraValues 'y'#1 @ opts"},
  };
  expectCases(kOptions, strategies);
}

// A repeating flag counts its uses, while of two flags with one key the later on the command line
// wins. An attached value is refused, but = with nothing after it counts as no value, so
// "--no-color=" still sets false.
TEST(MatchArguments, SetsAndCountsFlags) {
  const MatchCase cases[] = {
      {{"-vvv"}, "opts verbose=3"},
      {{"-v", "-v"}, "opts verbose=2"},
      {{"--no-color"}, "opts color=false"},
      {{"--color", "--no-color"}, "opts color=false"},
      {{"--no-color", "--color"}, "opts color=true"},
      {{"--color=yes"}, "unexpectedValueForOption --color='yes'#0 @ opts"},
      {{"-v=2"}, "unexpectedValueForOption -v='2'#0 @ opts"},
      {{"--no-color="}, "opts color=false"},
  };
  expectCases(kOptions, cases);
}

// A bad value fails even if a later one would replace it, as "--count=1x --count 2" shows. A
// separate value has the origin #0#1, the option and then the value; an attached one has just #0.
TEST(MatchArguments, ChecksValues) {
  const MatchCase cases[] = {
      {{"--count", "12"}, "opts count='12'"},
      {{"--count", "x"}, "unableToParseValue count --count 'x'#0#1: not a number @ opts"},
      {{"--count=1x", "--count", "2"}, "unableToParseValue count --count '1x'#0: not a number @ opts"},
  };
  expectCases(kOptions, cases);
}

// The argument true lets a value follow the letter directly, as in -ofile. kShortN leaves it out.
constexpr NameRequest kJoinedO[] = {NameRequest::customShort("o", true)};
constexpr NameRequest kShortN[] = {NameRequest::customShort("n")};
// One visible character made of two code points, e and a combining acute accent. It has to match
// as a single letter, so a plain -e stays unknown.
constexpr NameRequest kAccent[] = {NameRequest::customShort("e\u0301")};
// This byte never occurs in valid UTF-8. It still counts as one letter and stays distinct from
// other such bytes.
constexpr NameRequest kByte[] = {NameRequest::customShort("\xff")};
constexpr ArgumentSpec kShortArguments[] = {
    {.key = "out", .nameSpec = kJoinedO, .isOptional = true},
    {.key = "name", .nameSpec = kShortN, .isOptional = true},
    {.key = "verbose", .kind = ArgumentKind::Flag, .nameSpec = kShortV},
    {.key = "accent", .kind = ArgumentKind::Flag, .nameSpec = kAccent},
    {.key = "byte", .kind = ArgumentKind::Flag, .nameSpec = kByte},
};
constexpr CommandSpec kShort = {.typeName = "Short", .arguments = kShortArguments};

// A joined value must start right after the group's first letter: -ov gives out the value "v"
// although v is also a flag, but in -vofile the o is letter 1 and needs the next argument. Without
// one, the error names the letter, its index 0.1 and the whole group; a lone -o gets the plain
// missing-value error.
TEST(MatchArguments, TakesShortNamesAndJoinedValues) {
  // An option may take the next argument while later letters of its group are still read, so "-nv
  // x" sets both. Each \xfe in an expected text ends at the #, which is not a hex digit.
  const MatchCase cases[] = {
      {{"-ofile"}, "short out='file'"},
      {{"-o", "file"}, "short out='file'"},
      {{"-o=file"}, "short out='file'"},
      {{"-ov"}, "short out='v'"},
      {{"-vo", "file"}, "short verbose=true out='file'"},
      {{"-vofile"}, "missingValueOrUnknownCompositeOption -o in -vofile#0.1 @ short"},
      {{"-vo"}, "missingValueOrUnknownCompositeOption -o in -vo#0.1 @ short"},
      {{"-o"}, "missingValueForOption -o#0 @ short"},
      {{"-nfile"}, "missingValueOrUnknownCompositeOption -n in -nfile#0.0 @ short"},
      {{"-nv", "x"}, "short verbose=true name='x'"},
      {{"-e\u0301"}, "short accent=true"},
      {{"-ve\u0301"}, "short verbose=true accent=true"},
      {{"-e"}, "unknownOption -e#0 @ short"},
      {{"-\xff"}, "short byte=true"},
      {{"-\xfe"}, "unknownOption -\xfe#0 @ short"},
      {{"-\xff\xfe"}, "unknownOption -\xfe#0.1 @ short"},
  };
  expectCases(kShort, cases);
}

constexpr ArgumentSpec kExecArguments[] = {
    {.key = "dry", .kind = ArgumentKind::Flag},
    {.key = "target", .kind = ArgumentKind::Positional, .isOptional = true},
    {.key = "args",
     .kind = ArgumentKind::Positional,
     .isOptional = true,
     .isRepeating = true,
     .parsingStrategy = ParsingStrategy::AllRemainingInput},
};
constexpr CommandSpec kExec = {.typeName = "Exec", .arguments = kExecArguments};

constexpr ArgumentSpec kCopyArguments[] = {
    {.key = "sources", .kind = ArgumentKind::Positional, .isOptional = true, .isRepeating = true},
    {.key = "extra",
     .kind = ArgumentKind::Positional,
     .isOptional = true,
     .isRepeating = true,
     .parsingStrategy = ParsingStrategy::PostTerminator},
};
constexpr CommandSpec kCopy = {.typeName = "Cp", .arguments = kCopyArguments};

constexpr NameRequest kShortQ[] = {NameRequest::shortName()};
// Although unknown is declared first, it gets what the other arguments leave over; the first plain
// word goes to first.
constexpr ArgumentSpec kWrapArguments[] = {
    {.key = "unknown",
     .kind = ArgumentKind::Positional,
     .isOptional = true,
     .isRepeating = true,
     .parsingStrategy = ParsingStrategy::AllUnrecognized},
    {.key = "quiet", .kind = ArgumentKind::Flag, .nameSpec = kShortQ},
    {.key = "name", .isOptional = true},
    {.key = "first", .kind = ArgumentKind::Positional, .isOptional = true, .check = checkNumber},
};
constexpr CommandSpec kWrap = {.typeName = "Wrap", .arguments = kWrapArguments};

// Strategies that take many values, on non-repeating positional arguments, and a second capture.
constexpr ArgumentSpec kPickArguments[] = {
    {.key = "after",
     .kind = ArgumentKind::Positional,
     .isOptional = true,
     .parsingStrategy = ParsingStrategy::PostTerminator},
    {.key = "first",
     .kind = ArgumentKind::Positional,
     .isOptional = true,
     .parsingStrategy = ParsingStrategy::AllRemainingInput},
    {.key = "rest",
     .kind = ArgumentKind::Positional,
     .isOptional = true,
     .isRepeating = true,
     .parsingStrategy = ParsingStrategy::AllRemainingInput},
    {.key = "more",
     .kind = ArgumentKind::Positional,
     .isOptional = true,
     .isRepeating = true,
     .parsingStrategy = ParsingStrategy::AllRemainingInput},
    {.key = "flag", .kind = ArgumentKind::Flag},
};
constexpr CommandSpec kPick = {.typeName = "Pick", .arguments = kPickArguments};

TEST(MatchArguments, FillsPositionalArgumentsByStrategy) {
  // Once target is filled, an unknown option such as -la starts the capture, and from there on
  // even --dry and -- are plain text. Directly after target, --dry is still a flag and a -- is
  // dropped. Before target, an unknown option is an error.
  const MatchCase exec[] = {
      {{"--dry", "ls", "-la", "--dry"}, "exec dry=true args=['-la','--dry'] target='ls'"},
      {{"ls"}, "exec target='ls'"},
      {{"--", "ls", "-la"}, "exec args=['-la'] target='ls'"},
      {{"ls", "--", "x"}, "exec args=['x'] target='ls'"},
      {{"ls", "-x", "--", "y"}, "exec args=['-x','--','y'] target='ls'"},
      {{"ls", "--dry"}, "exec dry=true target='ls'"},
      {{"ls", "--", "--dry"}, "exec args=['--dry'] target='ls'"},
      {{"ls", "-abc"}, "exec args=['-abc'] target='ls'"},
      {{"--bogus", "ls"}, "unknownOption --bogus#0 @ exec"},
  };
  expectCases(kExec, exec);
  // The terminator divides the values: "-- c" leaves sources empty although it is declared first.
  const MatchCase copy[] = {
      {{"a", "b", "--", "c", "d"}, "cp sources=['a','b'] extra=['c','d']"},
      {{"a"}, "cp sources=['a']"},
      {{"--", "c"}, "cp extra=['c']"},
  };
  expectCases(kCopy, copy);
  // Recognised letters are taken out of a group, so -qz leaves "-z", while --x=1 keeps its
  // spelling. A word that fails the check of first is an error and doesn't fall through to
  // unknown.
  const MatchCase wrap[] = {
      {{"-q", "--x", "1", "-ab", "y"}, "wrap unknown=['--x','-ab','y'] quiet=true first='1'"},
      {{"-qz"}, "wrap unknown=['-z'] quiet=true"},
      {{"2", "--", "-q"}, "wrap unknown=['-q'] first='2'"},
      {{"1", "a", "--name", "n", "--x=1"}, "wrap unknown=['a','--x=1'] name='n' first='1'"},
      {{"x"}, "unableToParseValue first 'x'#0: not a number @ wrap"},
  };
  expectCases(kWrap, wrap);
  // The single arguments take one value and rest gets what follows. Since rest takes the whole
  // remainder, more stays empty, and its default is left out of the text.
  const MatchCase pick[] = {
      {{"--", "a", "b"}, "pick rest=['b'] after='a'"},
      {{"a", "--", "b", "c"}, "pick rest=['b','c'] first='a'"},
      {{"a", "b", "--flag", "c"}, "pick rest=['b','--flag','c'] first='a'"},
      {{"--flag", "a"}, "pick flag=true first='a'"},
  };
  expectCases(kPick, pick);
}

// Defaults are given as text, also for the list and the flag. The second "on" flag is spelled
// --no-color here, since the name doesn't depend on the key.
constexpr ArgumentSpec kDefaultArguments[] = {
    {.key = "level", .defaultValue = "3"},
    {.key = "tags", .isRepeating = true, .defaultValue = "a"},
    {.key = "on", .kind = ArgumentKind::Flag, .defaultValue = "true"},
    {.key = "on", .kind = ArgumentKind::Flag, .nameSpec = kNoColor, .flagValue = false},
    {.key = "names", .kind = ArgumentKind::Positional, .isOptional = true, .isRepeating = true},
};
constexpr CommandSpec kDefaults = {.typeName = "Defaults", .arguments = kDefaultArguments};

TEST(MatchArguments, StartsFromDefaultValues) {
  // Given values replace a default list instead of extending it: tags becomes ['b','c'] without
  // the 'a'.
  const MatchCase cases[] = {
      {{}, "defaults level='3'(default) tags=['a'](default) on=true(default) names=[](default)"},
      {{"--level", "4", "--tags", "b", "--tags", "c", "--no-color", "x"},
       "defaults level='4' tags=['b','c'] on=false names=['x']"},
  };
  for (const MatchCase& c : cases)
    EXPECT_EQ(parse_test::summary(cairn::parse(c.args, parse_test::treeOf(kDefaults))), c.result);
}

// Calls tokenize and matchArguments directly to see what a summary hides. The second --last
// replaces the value but its index joins the origin: #0 and #1 from "--last a", #3 from
// "--last=b".
TEST(MatchArguments, ReplacesValuesAndUnitesOrigins) {
  const std::vector<std::string_view> args = {"--last", "a", "-v", "--last=b", "z"};
  auto tokens = std::get<cairn::TokenList>(cairn::tokenize(args));
  auto matched = cairn::matchArguments(cairn::CommandNode(kOptions, nullptr), tokens);
  ASSERT_TRUE(std::holds_alternative<cairn::MatchResult>(matched));
  const cairn::MatchResult& match = std::get<cairn::MatchResult>(matched);
  const cairn::ValueTable::Entry* last = match.values.find("last");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(parse_test::valueText(last->value), "'b'");
  EXPECT_EQ(parse_test::originText(last->origin), "#0#1#3");
  std::string used;
  for (std::optional<cairn::Token> token = tokens.first(); token; token = tokens.after(*token))
    if (match.used.contains(*token)) used += parse_test::indexText(token->index);
  EXPECT_EQ(used, "#0#1#2#3#4");
  // Matching reports the used tokens in its result but leaves the token list as it was, so the
  // five tokens still count as remaining.
  std::size_t left = 0;
  for (std::optional<cairn::Token> token = tokens.firstRemaining(); token;
       token = tokens.nextRemaining(*token))
    ++left;
  EXPECT_EQ(left, 5u);
}

// The search goes in declaration order and passes over the optional "a" and the flag "d". Adding
// an entry for "b" moves the answer on to "c".
TEST(MissingValue, NamesTheFirstRequiredArgumentWithoutValue) {
  // Static storage gives the array a constant address, which the constexpr declaration below needs
  // in order to refer to it.
  static constexpr ArgumentSpec arguments[] = {
      {.key = "a", .isOptional = true},
      {.key = "b"},
      {.key = "c", .kind = ArgumentKind::Positional},
      {.key = "d", .kind = ArgumentKind::Flag},
  };
  static constexpr CommandSpec declaration = {.typeName = "M", .arguments = arguments};
  const cairn::CommandNode command(declaration, nullptr);
  cairn::ValueTable values;
  EXPECT_EQ(parse_test::errorText(*cairn::missingValue(command, values)), "noValue b");
  values.entries.push_back(
      {"b", std::string_view("x"), cairn::ArgumentOrigin::at({cairn::TokenIndex::whole(0)})});
  EXPECT_EQ(parse_test::errorText(*cairn::missingValue(command, values)), "noValue c");
  values.entries.push_back(
      {"c", std::string_view("y"), cairn::ArgumentOrigin::at({cairn::TokenIndex::whole(1)})});
  EXPECT_FALSE(cairn::missingValue(command, values).has_value());
}

} // namespace
