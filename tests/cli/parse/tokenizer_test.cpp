// Tests of splitting the argument vector into tokens and of taking tokens out of the list.
#include "cli/parse/tokenizer.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/model/naming.hpp"
#include "parse_summary.hpp"

namespace {

using parse_test::indexText;

// "v:text#0" for a value, "t#0" for the terminator, "o:-a#0.1" for an option, with "=text"
// after the name when a value is attached.
std::string tokenText(const cairn::TokenList& list, const cairn::Token& token) {
  // A value token's text is looked up in the list's arguments through its input index, so a wrong
  // index shows up as wrong text and not only as a wrong number. An option breaks out of the
  // switch to the code below.
  switch (token.kind) {
  case cairn::Token::Kind::Value:
    return "v:" + std::string(list.arguments()[token.index.input]) + indexText(token.index);
  case cairn::Token::Kind::Terminator:
    return "t" + indexText(token.index);
  case cairn::Token::Kind::Option:
    break;
  }
  // The test is on whether the optional is set, not on whether its text is empty, so "-a=" prints
  // as "o:-a=#1" while "--x=" prints as "o:--x#1".
  std::string text = "o:" + cairn::spelledName(token.writtenName());
  if (token.attachedValue) text += "=" + std::string(*token.attachedValue);
  return text + indexText(token.index);
}

// The tokens left in `list`, in order.
std::string tokensText(const cairn::TokenList& list) {
  std::string text;
  // This walk goes through the remaining tokens only, so the same function serves a fresh list and
  // one that removeTokens has thinned out. An empty optional ends it.
  for (std::optional<cairn::Token> token = list.firstRemaining(); token; token = list.nextRemaining(*token))
    text += (text.empty() ? "" : " ") + tokenText(list, *token);
  return text;
}

// The list of `args`; `views` and `args` must outlive it.
std::variant<cairn::TokenList, cairn::ParseError> tokenizeViews(std::vector<std::string_view>& views,
                                                                const std::vector<std::string>& args) {
  // The views point into the strings of `args`, and assign replaces what `views` held, so a list
  // made earlier from the same vector must no longer be used.
  views.assign(args.begin(), args.end());
  return cairn::tokenize(views);
}

// Turns either outcome into one string, the error's text or the tokens' text, so that one kind of
// table can expect both. The views are local, so the list has to become text before the function
// returns.
std::string tokenized(const std::vector<std::string>& args) {
  std::vector<std::string_view> views;
  auto result = tokenizeViews(views, args);
  if (const auto* failure = std::get_if<cairn::ParseError>(&result)) return parse_test::errorText(*failure);
  const auto& list = std::get<cairn::TokenList>(result);
  // Tokenizing must keep the arguments as they were given, empty ones included. A mismatch is
  // recorded and the token text is still returned.
  EXPECT_EQ(std::vector<std::string>(list.arguments().begin(), list.arguments().end()), args);
  return tokensText(list);
}

// `tokens` is compared with the result of tokenized(), so it holds either token texts or an error
// such as "invalidOption ---".
struct TokenizeCase {
  std::vector<std::string> args;
  std::string tokens;
};

// An option argument gives a token for the whole, then one per letter if it has a single dash, two
// or more letters and no attached value. So "-abc" gives #0, #0.0, #0.1 and #0.2, but "-a" and
// "-ab=c=d" give #0 alone. In "-a-b" the middle letter is a dash, which is spelled "--" with its
// own dash in front. After the first "--" each argument is a value, even another "--".
TEST(Tokenize, SplitsEveryShapeOfArgument) {
  const TokenizeCase cases[] = {
      {{}, ""},
      {{"a", "", "-"}, "v:a#0 v:#1 v:-#2"},
      {{"-a"}, "o:-a#0"},
      {{"-abc"}, "o:-abc#0 o:-a#0.0 o:-b#0.1 o:-c#0.2"},
      {{"-a-b"}, "o:-a-b#0 o:-a#0.0 o:--#0.1 o:-b#0.2"},
      {{"-help", "x"}, "o:-help#0 o:-h#0.0 o:-e#0.1 o:-l#0.2 o:-p#0.3 v:x#1"},
      // A single dash keeps an empty attached value; two dashes drop it.
      {{"-a=1", "-a=", "-ab=c=d"}, "o:-a=1#0 o:-a=#1 o:-ab=c=d#2"},
      {{"--x=1", "--x=", "--x=a=b", "--x"}, "o:--x=1#0 o:--x#1 o:--x=a=b#2 o:--x#3"},
      {{"--=v", "--="}, "o:--=v#0 o:--#1"},
      {{"--", "--x", "-a", "--", "---"}, "t#0 v:--x#1 v:-a#2 v:--#3 v:---#4"},
      {{"x", "--", "-"}, "v:x#0 t#1 v:-#2"},
      // A letter is a grapheme cluster: "e" with a combining acute accent is one letter.
      {{"-e\u0301"}, "o:-e\u0301#0"},
      {{"-e\u0301x"}, "o:-e\u0301x#0 o:-e\u0301#0.0 o:-x#0.1"},
      {{"-e\u0301=1"}, "o:-e\u0301=1#0"},
      // A byte that is not valid UTF-8 is one letter.
      {{"-\xff"}, "o:-\xff#0"},
      {{"-\xff\xfe"}, "o:-\xff\xfe#0 o:-\xff#0.0 o:-\xfe#0.1"},
      {{"--\xff"}, "o:--\xff#0"},
      // Dashes and "=" are characters too: with a combining mark or a joiner after them they are
      // other characters.
      {{"-\u0301h", "-\u200dh"}, "v:-\u0301h#0 v:-\u200dh#1"},
      {{"--help=\u0301"}, "o:--help=\u0301#0"},
      {{"-x=\u0301"}, "o:-x=\u0301#0 o:-x#0.0 o:-=\u0301#0.1"},
      {{"---\u0301", "--\u0301"}, "o:---\u0301#0 o:--\u0301#1"},
      {{"--service-identifier=\u0301x"}, "o:--service-identifier=\u0301x#0"},
  };
  for (const TokenizeCase& c : cases)
    EXPECT_EQ(tokenized(c.args), c.tokens) << testing::PrintToString(c.args);
}

TEST(Tokenize, SplitsNameAndValueAtTheFirstCharacterEquals) {
  using cairn::ArgumentName;
  struct Case {
    std::string argument;
    ArgumentName name;
    std::optional<std::string> attached;
  };
  const Case cases[] = {
      {"--x=\u0301=1", ArgumentName::longName("x=\u0301"), "1"},
      {"-x=\u0301=", ArgumentName::longWithSingleDash("x=\u0301"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    const std::vector<std::string> args = {c.argument};
    std::vector<std::string_view> views;
    // std::get throws when tokenizing failed, so the case cannot go on without a list.
    auto list = std::get<cairn::TokenList>(tokenizeViews(views, args));
    std::optional<cairn::Token> token = list.first();
    // The lines below dereference the token, hence an assertion that leaves the test at once.
    ASSERT_TRUE(token);
    // The attached value keeps the letters from becoming tokens, so even the single-dash name of
    // two letters leaves one token.
    EXPECT_FALSE(list.after(*token));
    EXPECT_EQ(token->writtenName(), c.name);
    EXPECT_EQ(token->attachedValue, c.attached);
  }
}

// One bad argument turns the whole result into an error: in the last case "a" and "--help" before
// it leave no tokens, and the "--" after it comes too late to make "---x" a value.
TEST(Tokenize, RejectsTooManyDashesAndEmptySingleDashNames) {
  const TokenizeCase cases[] = {
      {{"---"}, "invalidOption ---"},   {{"----"}, "invalidOption ----"},
      {{"---x"}, "invalidOption ---x"}, {{"-=x"}, "invalidOption -=x"},
      {{"-="}, "invalidOption -="},     {{"a", "--help", "---x", "--"}, "invalidOption ---x"},
  };
  for (const TokenizeCase& c : cases)
    EXPECT_EQ(tokenized(c.args), c.tokens) << testing::PrintToString(c.args);
}

struct RemovalCase {
  std::vector<cairn::TokenIndex> removed;
  std::string left;
};

TEST(RemoveTokens, WholeTakesTheArgumentAndLetterTakesItsGroup) {
  using cairn::TokenIndex;
  // Removing letter 1 of "-abc" takes the group token #0 as well but leaves letters 0 and 2.
  // Letters may be given in any order, as 2 before 0 shows, and index 7, beyond the three
  // arguments, removes nothing.
  const RemovalCase cases[] = {
      {{TokenIndex::whole(0)}, "v:x#1 o:-d#2"},
      {{TokenIndex::letterOf(0, 1)}, "o:-a#0.0 o:-c#0.2 v:x#1 o:-d#2"},
      {{TokenIndex::letterOf(0, 2), TokenIndex::letterOf(0, 0)}, "o:-b#0.1 v:x#1 o:-d#2"},
      {{TokenIndex::whole(1), TokenIndex::whole(2)}, "o:-abc#0 o:-a#0.0 o:-b#0.1 o:-c#0.2"},
      {{TokenIndex::whole(7)}, "o:-abc#0 o:-a#0.0 o:-b#0.1 o:-c#0.2 v:x#1 o:-d#2"},
  };
  for (const RemovalCase& c : cases) {
    // removeTokens changes the list in place, so each case builds a new one.
    const std::vector<std::string> args = {"-abc", "x", "-d"};
    std::vector<std::string_view> views;
    auto list = std::get<cairn::TokenList>(tokenizeViews(views, args));
    cairn::removeTokens(list, c.removed);
    EXPECT_EQ(tokensText(list), c.left);
  }
}

// Four arguments give seven forms, because "-abc" is followed by its three letters, each with a
// dash of its own. An attached value stays in the form: "--x=1".
TEST(WrittenForm, IsTheArgumentOrTheLoneLetter) {
  const std::vector<std::string> args = {"-abc", "--x=1", "--", "y"};
  std::vector<std::string_view> views;
  auto list = std::get<cairn::TokenList>(tokenizeViews(views, args));
  std::vector<std::string> forms;
  for (std::optional<cairn::Token> token = list.first(); token; token = list.after(*token))
    forms.push_back(cairn::writtenForm(list, *token));
  EXPECT_EQ(forms, (std::vector<std::string>{"-abc", "-a", "-b", "-c", "--x=1", "--", "y"}));
}

} // namespace
