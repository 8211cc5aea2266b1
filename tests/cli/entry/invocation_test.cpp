// The declarations' runs on the whole road: the values a run reads through each kind of handle,
// the whole numbers that `integerValue` takes, the help of a command without a run, the program
// context, and the texts of the failures a run reports.
#include "cairn/invocation.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cairn/definition.hpp"
#include "cairn/entry.hpp"
#include "cairn/outcome.hpp"
#include "cairn/values.hpp"
#include "cli/exit/exit.hpp"
#include "cli/help/help_screen.hpp"
#include "tests/support/expect_rendered.hpp"
#include "tests/support/fake_environment.hpp"
#include "tests/support/helper_command_lines.hpp"
#include "tests/support/tree_nodes.hpp"

namespace {

using testing_support::expectRendered;

// The program's own object, which its runs reach as the context.
struct Pantry {
  std::string name;
};

constexpr cairn::NameRequest kShortAndLong[] = {cairn::NameRequest::shortName(),
                                                cairn::NameRequest::longName()};
constexpr cairn::NameRequest kNoColor[] = {cairn::NameRequest::customLong("no-color")};
constexpr std::string_view kDefaultShelf = "top";

// `add`: every kind of handle, with and without a default value.
constexpr cairn::ArgumentSpec kAddArguments[] = {
    {.key = "item", .kind = cairn::ArgumentKind::Positional},
    {.key = "count", .isOptional = true, .check = cairn::integerValue},
    {.key = "times", .defaultValue = "3", .check = cairn::integerValue},
    {.key = "label", .isOptional = true},
    {.key = "shelf", .defaultValue = kDefaultShelf},
    {.key = "dryRun", .kind = cairn::ArgumentKind::Flag},
    {.key = "color", .kind = cairn::ArgumentKind::Flag, .defaultValue = "true"},
    {.key = "color", .kind = cairn::ArgumentKind::Flag, .nameSpec = kNoColor, .flagValue = false},
    {.key = "verbose", .kind = cairn::ArgumentKind::Flag, .nameSpec = kShortAndLong, .isRepeating = true},
    {.key = "tag", .isOptional = true, .isRepeating = true},
    {.key = "scope", .isRepeating = true, .defaultValue = "all"},
};
constexpr cairn::Text kItem{kAddArguments[0]};
constexpr cairn::Integer kCount{kAddArguments[1]};
constexpr cairn::Integer kTimes{kAddArguments[2]};
constexpr cairn::Text kLabel{kAddArguments[3]};
constexpr cairn::Text kShelf{kAddArguments[4]};
constexpr cairn::Flag kDryRun{kAddArguments[5]};
constexpr cairn::Flag kColor{kAddArguments[6]};
constexpr cairn::Count kVerbose{kAddArguments[8]};
constexpr cairn::TextList kTags{kAddArguments[9]};
constexpr cairn::TextList kScopes{kAddArguments[10]};

std::string shown(std::optional<std::string_view> text) {
  return text ? std::string(*text) : "(none)";
}
std::string shown(std::optional<long long> number) {
  return number ? std::to_string(*number) : "(none)";
}
std::string shown(std::span<const std::string_view> texts) {
  std::string out = "[";
  for (std::string_view text : texts)
    out.append(out.size() > 1 ? "," : "").append(text);
  return out + "]";
}

// Writes what it read, through the invocation's readers and the table's alike.
std::optional<cairn::Outcome> describeAdd(const cairn::Invocation& call) {
  EXPECT_EQ(call.get(kItem), call.values().get(kItem));
  EXPECT_EQ(call.get(kTags).data(), call.values().get(kTags).data());
  std::string out(call.command().typeName);
  out += " item=" + shown(call.get(kItem));
  out += " count=" + shown(call.get(kCount));
  out += " times=" + shown(call.get(kTimes));
  out += " label=" + shown(call.get(kLabel));
  out += " shelf=" + shown(call.get(kShelf));
  out += std::string(" dryRun=") + (call.get(kDryRun) ? "true" : "false");
  out += std::string(" color=") + (call.get(kColor) ? "true" : "false");
  out += " verbose=" + std::to_string(call.get(kVerbose));
  out += " tags=" + shown(call.get(kTags));
  out += " scopes=" + shown(call.get(kScopes));
  return cairn::EarlyExit::withMessage(out);
}

// `report <how>`: the failure that each constructor of `report` makes.
constexpr cairn::ArgumentSpec kReportArguments[] = {
    {.key = "how", .kind = cairn::ArgumentKind::Positional},
    {.key = "needed", .abstract = "What is needed.", .isOptional = true},
};
constexpr cairn::Text kHow{kReportArguments[0]};
constexpr cairn::Text kNeeded{kReportArguments[1]};

std::optional<cairn::Outcome> reportFailure(const cairn::Invocation& call) {
  const std::string_view how = call.get(kHow).value_or("");
  if (how == "missing") return cairn::report::missingValue(call, kNeeded);
  if (how == "invalid") return cairn::report::invalidState(call);
  if (how == "validation") return cairn::report::validationFailure("Give a name or --all.");
  if (how == "command") return cairn::report::commandFailure("The pantry is locked.");
  if (how == "system") return cairn::report::systemFailure(EACCES);
  return std::nullopt;
}

// `whose`: the program context as a run finds it, by the type asked for.
std::optional<cairn::Outcome> describeContext(const cairn::Invocation& call) {
  std::string out = "pantry=";
  const Pantry* pantry = call.context<Pantry>();
  out += pantry ? pantry->name : "(none)";
  const Pantry* readOnly = call.context<const Pantry>();
  out += " read-only=";
  out += readOnly ? readOnly->name : "(none)";
  out += std::string(" int=") + (call.context<int>() ? "yes" : "(none)");
  return cairn::EarlyExit::withMessage(out);
}

constexpr cairn::CommandSpec kAdd = {
    .typeName = "Add", .abstract = "Add an item.", .arguments = kAddArguments, .run = describeAdd};
constexpr cairn::CommandSpec kReport = {
    .typeName = "Report", .abstract = "Fail.", .arguments = kReportArguments, .run = reportFailure};
constexpr cairn::CommandSpec kWhose = {.typeName = "Whose", .abstract = "Tell.", .run = describeContext};
constexpr const cairn::CommandSpec* kShelfChildren[] = {&kAdd};
// A group without a run; its `add` is the same declaration as the root's.
constexpr cairn::CommandSpec kShelves = {
    .typeName = "Shelves", .abstract = "Manage shelves.", .subcommands = kShelfChildren};
constexpr const cairn::CommandSpec* kPantryChildren[] = {&kShelves, &kAdd, &kReport, &kWhose};
constexpr cairn::CommandSpec kPantry = {
    .typeName = "Pantry", .abstract = "Keep a pantry.", .subcommands = kPantryChildren};

cairn::RenderedOutcome respondTo(const std::vector<std::string>& args) {
  return cairn::respond(args, kPantry, testing_support::fakeEnvironment());
}

// A run's message on standard output, status 0.
void expectMessage(const std::vector<std::string>& args, const std::string& message) {
  expectRendered(respondTo(args), 0, message + "\n", "");
}

TEST(Invocation, ReadsEachHandleGivenAbsentDefaultedAndRepeated) {
  struct Row {
    std::vector<std::string> args;
    std::string read;
  };
  const std::vector<Row> rows = {
      {{"add", "milk"},
       "Add item=milk count=(none) times=3 label=(none) shelf=top dryRun=false color=true verbose=0 tags=[] "
       "scopes=[all]"},
      {{"add", "milk", "--count=-12", "--times", "+7", "--label", "fresh", "--shelf", "low", "--dry-run",
        "--no-color", "-v", "--tag", "a", "--scope", "cold"},
       "Add item=milk count=-12 times=7 label=fresh shelf=low dryRun=true color=false verbose=1 tags=[a] "
       "scopes=[cold]"},
      // The last of a single value wins; repeating arguments keep every value in order.
      {{"add",   "--count", "1",          "--label",   "a",         "milk",  "--count",
        "2",     "--label", "b",          "-vv",       "--verbose", "--tag", "x",
        "--tag", "y",       "--tag",      "x",         "--scope",   "a",     "--scope",
        "b",     "--color", "--no-color", "--dry-run", "--dry-run"},
       "Add item=milk count=2 times=3 label=b shelf=top dryRun=true color=false verbose=3 tags=[x,y,x] "
       "scopes=[a,b]"},
      // Whole numbers at the ends of the range. A value with a leading "-" is attached, as it would
      // otherwise read as an option.
      {{"add", "milk", "--count", "9223372036854775807", "--times=-9223372036854775808"},
       "Add item=milk count=9223372036854775807 times=-9223372036854775808 label=(none) shelf=top "
       "dryRun=false color=true verbose=0 tags=[] scopes=[all]"},
      {{"add", "milk", "--count=0", "--times=-0"},
       "Add item=milk count=0 times=0 label=(none) shelf=top dryRun=false color=true verbose=0 tags=[] "
       "scopes=[all]"},
      // The same declaration below a group reads the same.
      {{"shelves", "add", "jam", "--tag", "sweet"},
       "Add item=jam count=(none) times=3 label=(none) shelf=top dryRun=false color=true verbose=0 "
       "tags=[sweet] scopes=[all]"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(helper_shape::commandLineText(row.args));
    expectMessage(row.args, row.read);
  }
}

// A value that is not a whole number fails the command line in the layer's own words, with the
// usage of the command; the run is not reached.
TEST(Invocation, RejectsAnIntegerOutsideTheWholeNumbers) {
  const std::string usage = "Usage: pantry add <item> [--count <count>] [--times <times>] [--label <label>] "
                            "[--shelf <shelf>] [--dry-run] [--color] [--no-color] [--verbose ...] "
                            "[--tag <tag> ...] [--scope <scope> ...]\n"
                            "  See 'pantry add --help' for more information.\n";
  struct Row {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Row> rows = {
      {{"add", "milk", "--count", "9223372036854775808"},
       "The value '9223372036854775808' is invalid for '--count <count>'"},
      {{"add", "milk", "--times=-9223372036854775809"},
       "The value '-9223372036854775809' is invalid for '--times <times>'"},
      {{"add", "milk", "--count", "1.5"}, "The value '1.5' is invalid for '--count <count>'"},
      {{"add", "milk", "--count=0x10"}, "The value '0x10' is invalid for '--count <count>'"},
      {{"add", "milk", "--count", "+"}, "The value '+' is invalid for '--count <count>'"},
      {{"add", "milk", "--count", " 4"}, "The value ' 4' is invalid for '--count <count>'"},
      {{"add", "milk", "--count", "12abc"}, "The value '12abc' is invalid for '--count <count>'"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(helper_shape::commandLineText(row.args));
    const cairn::RenderedOutcome rendered = respondTo(row.args);
    EXPECT_EQ(rendered.status, 64);
    EXPECT_EQ(rendered.stream, cairn::OutputStream::StandardError);
    EXPECT_TRUE(rendered.bytes.starts_with("Error: " + row.message + "\n")) << rendered.bytes;
    EXPECT_TRUE(rendered.bytes.ends_with(usage)) << rendered.bytes;
  }
}

TEST(Invocation, IntegerInTakesASignAndDecimalDigitsInRange) {
  constexpr long long kMost = std::numeric_limits<long long>::max();
  constexpr long long kLeast = std::numeric_limits<long long>::min();
  struct Row {
    std::string_view text;
    std::optional<long long> value;
  };
  const Row rows[] = {
      {"0", 0},
      {"-0", 0},
      {"+5", 5},
      {"007", 7},
      {"-42", -42},
      {"9223372036854775807", kMost},
      {"-9223372036854775808", kLeast},
      {"09223372036854775807", kMost},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775809", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-1", std::nullopt},
      {"--1", std::nullopt},
      {"1 ", std::nullopt},
      {"1e3", std::nullopt},
      {"\xd9\xa1", std::nullopt}, // an Arabic-Indic digit one
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(cairn::integerIn(row.text), row.value);
    // The check accepts what reads as a number, and rejects the rest without a text of its own.
    const std::optional<std::string> rejection = cairn::integerValue(row.text);
    EXPECT_EQ(rejection.has_value(), !row.value.has_value());
    EXPECT_EQ(rejection.value_or(""), "");
  }
  static_assert(cairn::integerIn("-9223372036854775808") == kLeast);
}

// A command without a run shows its own help screen, the selected one's rather than the root's.
TEST(Invocation, ACommandWithoutARunShowsItsHelp) {
  const std::string rootHelp =
      cairn::helpScreenText(testing_support::nodeAt({&kPantry}), cairn::Visibility::Default, 80) + "\n";
  const std::string shelvesHelp =
      cairn::helpScreenText(testing_support::nodeAt({&kPantry, &kShelves}), cairn::Visibility::Default, 80) +
      "\n";
  ASSERT_NE(rootHelp, shelvesHelp);
  expectRendered(respondTo({}), 0, rootHelp, "");
  expectRendered(respondTo({"shelves"}), 0, shelvesHelp, "");
  expectRendered(respondTo({"shelves", "--help"}), 0, shelvesHelp, "");
}

// The context reaches a run as the object passed, by the type it was passed as; any other type
// finds none, and a read-only object is not given as a modifiable one.
TEST(Invocation, ARunFindsTheContextByItsType) {
  Pantry pantry{"home"};
  const Pantry office{"office"};
  int number = 7;
  const std::vector<std::string> whose = {"whose"};
  const cairn::Environment environment = testing_support::fakeEnvironment();
  expectRendered(cairn::respond(whose, kPantry, environment, pantry), 0,
                 "pantry=home read-only=home int=(none)\n", "");
  expectRendered(cairn::respond(whose, kPantry, environment, office), 0,
                 "pantry=(none) read-only=office int=(none)\n", "");
  expectRendered(cairn::respond(whose, kPantry, environment, number), 0,
                 "pantry=(none) read-only=(none) int=yes\n", "");
  expectRendered(cairn::respond(whose, kPantry, environment), 0,
                 "pantry=(none) read-only=(none) int=(none)\n", "");
  // Given as a prepared context, it is the same object.
  const cairn::ProgramContext context = cairn::ProgramContext::of(pantry);
  EXPECT_EQ(context.get<Pantry>(), &pantry);
  EXPECT_EQ(context.get<const Pantry>(), &pantry);
  EXPECT_EQ(context.get<Pantry*>(), nullptr);
  EXPECT_EQ(cairn::ProgramContext().get<Pantry>(), nullptr);
}

// The failures that a run reports, in the words of the exit routine, as they always read.
TEST(Invocation, ReportsARunsFailuresInTheLayersWords) {
  const std::string usage = "Usage: pantry report <how> [--needed <needed>]\n"
                            "  See 'pantry report --help' for more information.\n";
  struct Row {
    std::string how;
    int status;
    std::string err;
  };
  const std::vector<Row> rows = {
      {"missing", 64,
       "Error: Missing expected argument '--needed <needed>'\nHelp:  --needed <needed>  What is needed.\n" +
           usage},
      {"invalid", 64, "Error: Internal error. Invalid state while parsing command-line arguments.\n" + usage},
      {"validation", 64,
       "Error: Give a name or --all.\nUsage: pantry <subcommand>\n  See 'pantry --help' for more "
       "information.\n"},
      {"command", 1, "Error: The pantry is locked.\n"},
      {"system", 1, "Error: Permission denied\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.how);
    expectRendered(respondTo({"report", row.how}), row.status, "", row.err);
  }
  expectRendered(respondTo({"report", "fine"}), 0, "", "");
}

// A tree whose definition is faulty answers with the report that the process would write before
// reading any argument.
constexpr std::string_view kEchoAliases[] = {"echo"};
constexpr cairn::CommandSpec kEcho = {.typeName = "Echo", .moduleName = "M", .aliases = kEchoAliases};
constexpr const cairn::CommandSpec* kFaultyChildren[] = {&kEcho};
constexpr cairn::CommandSpec kFaulty = {
    .typeName = "Faulty", .moduleName = "M", .subcommands = kFaultyChildren};

TEST(Invocation, RespondReportsAFaultyDefinition) {
  const std::optional<cairn::DefinitionError> fault = cairn::definitionError(kFaulty);
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(fault->message,
            "The command \"M.Echo\" can't have an alias with the same name as the command itself.");
  const cairn::RenderedOutcome report = cairn::renderDefinitionError(*fault);
  EXPECT_EQ(report.status, 1);
  EXPECT_EQ(report.stream, cairn::OutputStream::StandardError);
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{}, {"--help"}, {"echo"}})
    EXPECT_EQ(cairn::respond(args, kFaulty, testing_support::fakeEnvironment()), report);
}

} // namespace
