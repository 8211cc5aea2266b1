// The JSON help dump: the documents of a helper-shaped tree, every optional key, the omission
// rules, key order and texts that are not valid UTF-8.
#include "cli/dump/json_dump.hpp"

#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "cli/model/tree.hpp"
#include "tests/support/golden.hpp"
#include "tests/support/helper_shaped_tree.hpp"
#include "tests/support/tree_nodes.hpp"

namespace cairn {
namespace {

using testing_support::expectMatchesGolden;

using helper_shape::kHelper;
using helper_shape::kReload;

// A tree that uses every key the helper never emits.
std::vector<std::string> noCandidates(const std::vector<std::string>&, int, std::string_view,
                                      const RequestingShell&) {
  // Never has to offer anything: the dump writes an empty object for a computed completion, so
  // only the kind built around this function matters.
  return {};
}
std::vector<std::string> noOldCandidates(const std::vector<std::string>&) {
  return {};
}

constexpr std::string_view kModes[] = {"debug", "release"};
// Listed in the opposite order to kModes, so the dump shows whether the object is written in key
// order: "debug" must come out before "release".
constexpr ValueDescription kModeDescriptions[] = {{"release", "Optimised"}, {"debug", "With symbols"}};
constexpr std::string_view kConfigExtensions[] = {"toml", "json"};
constexpr NameRequest kVerboseNames[] = {NameRequest::customShort("v"), NameRequest::longName()};
// The second argument asks for a single dash, a name the dump records with the kind
// longWithSingleDash.
constexpr NameRequest kConfigNames[] = {NameRequest::customLong("config", true)};
constexpr NameRequest kAssistNames[] = {NameRequest::customLong("assist")};

// Together these arguments use the optional keys, parsing strategies and completion kinds that the
// helper tree leaves unused. Tests below read the first two by index, so "target" and "jobs" must
// keep their places. The empty default of "jobs" is there to be left out of the dump.
constexpr ArgumentSpec kBuildArguments[] = {
    {.key = "target",
     .kind = ArgumentKind::Positional,
     .valueName = "mode",
     .abstract = "What to build.",
     .discussion = "Debug builds keep symbols.",
     .isOptional = true,
     .defaultValue = "debug",
     .allValues = kModes,
     .allValueDescriptions = kModeDescriptions,
     .completion = CompletionKind::list(kModes)},
    {.key = "jobs",
     .abstract = "Parallel jobs.",
     .visibility = Visibility::Hidden,
     .sectionTitle = "Tuning",
     .isOptional = true,
     .parsingStrategy = ParsingStrategy::ScanningForValue,
     .defaultValue = "",
     .completion = CompletionKind::shellCommand("nproc")},
    {.key = "output",
     .visibility = Visibility::Private,
     .isOptional = true,
     .isRepeating = true,
     .parsingStrategy = ParsingStrategy::UpToNextOption,
     .completion = CompletionKind::directory()},
    {.key = "name",
     .parsingStrategy = ParsingStrategy::Unconditional,
     .completion = CompletionKind::customCompletion(noCandidates)},
    {.key = "later",
     .isOptional = true,
     .parsingStrategy = ParsingStrategy::AllRemainingInput,
     .completion = CompletionKind::customAsync(noCandidates)},
    {.key = "legacy", .isOptional = true, .completion = CompletionKind::customDeprecated(noOldCandidates)},
    {.key = "rest",
     .kind = ArgumentKind::Positional,
     .isOptional = true,
     .isRepeating = true,
     .parsingStrategy = ParsingStrategy::AllUnrecognized},
    {.key = "extra",
     .kind = ArgumentKind::Positional,
     .isOptional = true,
     .isRepeating = true,
     .parsingStrategy = ParsingStrategy::PostTerminator},
};
constexpr std::string_view kBuildAliases[] = {"b"};
constexpr CommandSpec kBuild = {
    .typeName = "Build",
    .abstract = "Build the kit",
    .helpNames = kAssistNames,
    .aliases = kBuildAliases,
    .arguments = kBuildArguments,
};
// Sits in a group and is not displayed, so it shows that such a command is still written, with
// shouldDisplay false.
constexpr CommandSpec kClean = {
    .typeName = "Clean", .abstract = "Remove built files", .shouldDisplay = false};
constexpr const CommandSpec* kMaintenance[] = {&kClean};
constexpr SubcommandGroup kKitGroups[] = {{.title = "Maintenance", .commands = kMaintenance}};
constexpr const CommandSpec* kKitChildren[] = {&kBuild};
constexpr ArgumentSpec kKitArguments[] = {
    {.key = "verbose", .kind = ArgumentKind::Flag, .nameSpec = kVerboseNames, .isOptional = true},
    {.key = "configuration",
     .nameSpec = kConfigNames,
     .abstract = "The configuration file.",
     .sectionTitle = "Settings",
     .isOptional = true,
     .defaultValue = "kit.toml",
     .completion = CompletionKind::file(kConfigExtensions)},
};
// The root of the second tree. It sets the command-level keys that the helper lacks, such as the
// version, the discussion and the default subcommand.
constexpr CommandSpec kKit = {
    .typeName = "Kit",
    .commandName = "kit",
    .abstract = "A kit of tools",
    .discussion = "Builds and cleans.\nTwo lines of discussion.",
    .version = "1.2.3",
    .subcommands = kKitChildren,
    .groupedSubcommands = kKitGroups,
    .defaultSubcommand = &kBuild,
    .arguments = kKitArguments,
};

// The parsed document; a text that is not JSON in well-formed UTF-8 fails the test.
rapidjson::Document parsed(std::string_view text) {
  rapidjson::Document document;
  // RapidJSON does not check the encoding of strings unless this flag is set. Without it, a stray
  // byte in the dump would parse without complaint and the tests on invalid texts would prove
  // less.
  document.Parse<rapidjson::kParseValidateEncodingFlag>(text.data(), text.size());
  // Not a fatal assertion, because GoogleTest allows those only in functions that return void. The
  // test is marked as failed and the document is returned anyway.
  EXPECT_FALSE(document.HasParseError()) << rapidjson::GetParseError_En(document.GetParseError()) << " at "
                                         << document.GetErrorOffset() << " in " << text;
  return document;
}

rapidjson::Document parsedDump(const CommandNode& command) {
  return parsed(renderHelpDump(command));
}

// A value written without white space, its members in their order: two values give the same
// text exactly when they hold the same structure with the same key order in every object.
std::string compact(const rapidjson::Value& value) {
  // The writer emits members in stored order and never sorts them. This is what makes a plain
  // string comparison sensitive to key order.
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  value.Accept(writer);
  return std::string(buffer.GetString(), buffer.GetSize());
}

// Expected texts pass through the same parser and writer as the dump, so they can be laid out
// freely in the source, but their keys must be in the order the dump uses.
std::string compact(std::string_view json) {
  return compact(parsed(json));
}

// The member `key` of `object`; a missing one fails the test and reads as null.
const rapidjson::Value& member(const rapidjson::Value& object, const char* key) {
  // Static, because the function returns a reference: a local null would be gone by the time the
  // caller looks at it.
  static const rapidjson::Value kNull;
  // Both checks come before the lookup, since RapidJSON asserts when the value is not an object or
  // the key is missing.
  if (!object.IsObject() || !object.HasMember(key)) {
    ADD_FAILURE() << "no member " << key << " in " << compact(object);
    return kNull;
  }
  return object[key];
}

// The same contract as member, for arrays: a wrong type or an index past the end is reported and
// reads as null, so a chain of lookups goes on to its end instead of stopping the program.
const rapidjson::Value& element(const rapidjson::Value& array, rapidjson::SizeType index) {
  static const rapidjson::Value kNull;
  if (!array.IsArray() || index >= array.Size()) {
    ADD_FAILURE() << "no element " << index << " in " << compact(array);
    return kNull;
  }
  return array[index];
}

std::string textOf(const rapidjson::Value& value) {
  if (!value.IsString()) {
    ADD_FAILURE() << "not a text: " << compact(value);
    return {};
  }
  // Uses the stored length because a JSON string may contain a zero character, at which a plain C
  // string would end.
  return std::string(value.GetString(), value.GetStringLength());
}

// The keys are in ascending order because comparisons through compact depend on it. The same rule
// holds for the other JSON fragments below.
const std::string kHelpFlag = R"({
  "abstract": "Show help information.", "isOptional": true, "isRepeating": false, "kind": "flag",
  "names": [{"kind": "short", "name": "h"}, {"kind": "long", "name": "help"}],
  "parsingStrategy": "default", "preferredName": {"kind": "long", "name": "help"},
  "shouldDisplay": true, "valueName": "help"})";

// Required, since it has neither a default nor an optional mark, and so the one argument of the
// helper tree with isOptional false.
const std::string kServiceIdentifier = R"({
  "abstract": "The service identifier of the service.", "isOptional": false, "isRepeating": false,
  "kind": "option", "names": [{"kind": "long", "name": "service-identifier"}],
  "parsingStrategy": "default", "preferredName": {"kind": "long", "name": "service-identifier"},
  "shouldDisplay": true, "valueName": "service-identifier"})";

// Neither argument has an abstract, so that key is missing altogether. The positional also has no
// names and no preferred name.
const std::string kHelpArguments = R"([
  {"isOptional": true, "isRepeating": true, "kind": "positional", "parsingStrategy": "default",
   "shouldDisplay": true, "valueName": "subcommands"},
  {"isOptional": true, "isRepeating": false, "kind": "flag",
   "names": [{"kind": "short", "name": "h"}, {"kind": "long", "name": "help"},
             {"kind": "longWithSingleDash", "name": "help"}],
   "parsingStrategy": "default", "preferredName": {"kind": "long", "name": "help"},
   "shouldDisplay": false, "valueName": "help"}])";

// The members of the `help` command object before its subcommands.
const std::string kHelpCommandHead = R"("abstract": "Show subcommand help information.", "arguments": )" +
                                     kHelpArguments + R"(, "commandName": "help", "shouldDisplay": true)";

// Takes the parents as a JSON array text, for example ["helper"], and puts them last because
// "superCommands" sorts after "shouldDisplay". A help command made here has no subcommands, as
// help is added only below the command being dumped.
std::string helpCommand(std::string_view superCommands) {
  return "{" + kHelpCommandHead + R"(, "superCommands": )" + std::string(superCommands) + "}";
}

// Wraps a command the way the dump does, with the command before the version number, as key order
// demands.
std::string document(std::string_view command) {
  return R"({"command": )" + std::string(command) + R"(, "serializationVersion": 0})";
}

TEST(HelpDump, DescribesTheRootWithItsSubcommandsAndHelp) {
  // The declared option comes before the added help flag. There is no "subcommands" key here:
  // nothing is declared below this command, and help is added only under the root of the dump.
  const std::string reload = R"({"abstract": "Reload the launch agent", "arguments": [)" +
                             kServiceIdentifier + ", " + kHelpFlag +
                             R"(], "commandName": "reload-launch-agent", "shouldDisplay": true,
                                 "superCommands": ["helper"]})";
  const std::string command = R"({"abstract": "Helper CLI for Corvallo", "arguments": [)" + kHelpFlag +
                              R"(], "commandName": "helper", "shouldDisplay": true, "subcommands": [)" +
                              reload + ", " + helpCommand(R"(["helper"])") + "]}";

  // Equal structure and the same key order in every object.
  EXPECT_EQ(compact(renderHelpDump(testing_support::nodeAt({&kHelper}))), compact(document(command)));
  // The comparison above drops white space, so the text as rendered, with its line breaks and
  // indentation, is compared separately.
  expectMatchesGolden(renderHelpDump(testing_support::nodeAt({&kHelper})), "dump/helper.json");
}

TEST(HelpDump, DescribesASubcommandPathWithHelpBelowIt) {
  // Now that this command is the top of the dump, it gains a "subcommands" key whose only entry is
  // help. That entry lists both commands of the path as its parents, while the command itself
  // lists only the root.
  const std::string command =
      R"({"abstract": "Reload the launch agent", "arguments": [)" + kServiceIdentifier + ", " + kHelpFlag +
      R"(], "commandName": "reload-launch-agent", "shouldDisplay": true, "subcommands": [)" +
      helpCommand(R"(["helper", "reload-launch-agent"])") + R"(], "superCommands": ["helper"]})";

  EXPECT_EQ(compact(renderHelpDump(testing_support::nodeAt({&kHelper, &kReload}))),
            compact(document(command)));
  expectMatchesGolden(renderHelpDump(testing_support::nodeAt({&kHelper, &kReload})),
                      "dump/helper_reload-launch-agent.json");
}

TEST(HelpDump, DescribesTheHelpCommandWithoutAHelpFlag) {
  // The help command is treated like any other top command, so it receives a help command below
  // itself, with the path "helper help". The flag in its arguments is the one that is not
  // displayed, taken from kHelpArguments.
  const std::string command = "{" + kHelpCommandHead + R"(, "subcommands": [)" +
                              helpCommand(R"(["helper", "help"])") + R"(], "superCommands": ["helper"]})";

  EXPECT_EQ(compact(renderHelpDump(testing_support::nodeAt({&kHelper, &kHelpSubcommand}))),
            compact(document(command)));
  expectMatchesGolden(renderHelpDump(testing_support::nodeAt({&kHelper, &kHelpSubcommand})),
                      "dump/helper_help.json");
}

TEST(HelpDump, WritesEveryOptionalKeyOfATreeThatUsesThem) {
  expectMatchesGolden(renderHelpDump(testing_support::nodeAt({&kKit})), "dump/kit.json");
}

// Walks every object of a document: keys ascend, and nothing is null or empty except the
// payload of a completion kind that carries none.
void expectKeysAscendAndNothingEmpty(const rapidjson::Value& value, const std::string& where,
                                     bool mayBeEmptyObject = false) {
  // The failures are not fatal, so one run reports each offending place. `where` grows into a path
  // such as /command/arguments/0/names, which tells where in the document the problem lies.
  if (value.IsNull()) ADD_FAILURE() << "null at " << where;
  if (value.IsString() && value.GetStringLength() == 0) ADD_FAILURE() << "empty text at " << where;
  if (value.IsArray()) {
    if (value.Empty()) ADD_FAILURE() << "empty array at " << where;
    for (rapidjson::SizeType i = 0; i < value.Size(); ++i)
      expectKeysAscendAndNothingEmpty(value[i], where + "/" + std::to_string(i));
  }
  if (value.IsObject()) {
    // The permission covers this object alone. It is not handed on to array elements, and members
    // get their own value below.
    if (value.ObjectEmpty() && !mayBeEmptyObject) ADD_FAILURE() << "empty object at " << where;
    std::string previous;
    for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it) {
      const std::string key = textOf(it->name);
      // The first key has nothing before it to be compared with. For the rest the comparison is
      // strict, so a duplicated key fails as well as a misplaced one.
      if (it != value.MemberBegin()) {
        EXPECT_LT(previous, key) << "at " << where;
      }
      previous = key;
      // The members of a completionKind object are the payloads. At a path ending in
      // /completionKind, the key "directory" may therefore hold {}, while an empty array or text
      // deeper inside is still reported.
      bool isCompletionPayload = where.ends_with("/completionKind");
      expectKeysAscendAndNothingEmpty(it->value, where + "/" + key, isCompletionPayload);
    }
  }
}

TEST(HelpDump, OrdersKeysAndLeavesOutEmptyValuesInEveryObject) {
  using testing_support::nodeAt;
  // Stores addresses, so nodeAt must return references to nodes that live beyond the call. The
  // list takes both roots and commands below them, because superCommands and the added help depend
  // on which node is dumped.
  const CommandNode* commands[] = {
      &nodeAt({&kHelper}), &nodeAt({&kHelper, &kReload}), &nodeAt({&kHelper, &kHelpSubcommand}),
      &nodeAt({&kKit}),    &nodeAt({&kKit, &kBuild}),     &nodeAt({&kKit, &kClean})};
  for (const CommandNode* command : commands) {
    SCOPED_TRACE(command->declaration->typeName);
    expectKeysAscendAndNothingEmpty(parsedDump(*command), "");
  }
}

TEST(HelpDump, WritesTheDescribedKeysOfAnArgument) {
  // The document needs a name of its own, because member and element return references into it.
  // Calling them on a temporary would leave those references dangling.
  const rapidjson::Document dump = parsedDump(testing_support::nodeAt({&kKit, &kBuild}));
  const rapidjson::Value& build = member(dump, "command");
  EXPECT_EQ(compact(member(build, "superCommands")), R"(["kit"])");
  // Only a command that sets a default subcommand has this key; the default that the parent
  // declares is not repeated on the child.
  EXPECT_FALSE(build.HasMember("defaultSubcommand"));
  const rapidjson::Value& arguments = member(build, "arguments");
  // The value name "mode" is written and the key "target" is not. The descriptions become an
  // object keyed by value, sorted although they were declared the other way round, while allValues
  // keeps its declared order.
  EXPECT_EQ(compact(element(arguments, 0)), compact(R"({
    "abstract": "What to build.",
    "allValueDescriptions": {"debug": "With symbols", "release": "Optimised"},
    "allValues": ["debug", "release"],
    "completionKind": {"list": {"values": ["debug", "release"]}},
    "defaultValue": "debug", "discussion": "Debug builds keep symbols.",
    "isOptional": true, "isRepeating": false, "kind": "positional", "parsingStrategy": "default",
    "shouldDisplay": true, "valueName": "mode"})"));
  // An empty default value is left out like an absent one.
  EXPECT_FALSE(element(arguments, 1).HasMember("defaultValue"));
  // This argument is hidden, and its section title is written all the same.
  EXPECT_EQ(textOf(member(element(arguments, 1), "sectionTitle")), "Tuning");
}

TEST(HelpDump, NamesTheDefaultSubcommand) {
  const rapidjson::Document dump = parsedDump(testing_support::nodeAt({&kKit}));
  const rapidjson::Value& kit = member(dump, "command");
  // Written as the command's name, although the spec holds a pointer.
  EXPECT_EQ(textOf(member(kit, "defaultSubcommand")), "build");
  // The line break in the discussion survives the round trip as one character of the string.
  EXPECT_EQ(textOf(member(kit, "discussion")), "Builds and cleans.\nTwo lines of discussion.");
  std::vector<std::string> subcommands;
  for (const rapidjson::Value& subcommand : member(kit, "subcommands").GetArray())
    subcommands.push_back(textOf(member(subcommand, "commandName")));
  // Direct children come first, then grouped ones, then the added help, the same order that the
  // descriptions have.
  EXPECT_EQ(subcommands, (std::vector<std::string>{"build", "clean", "help"}));
  // Index 1 is "clean", which is listed even though it is not displayed.
  EXPECT_TRUE(member(element(member(kit, "subcommands"), 1), "shouldDisplay").IsFalse());
}

TEST(HelpDump, WritesAnObjectForEveryCompletionKind) {
  static constexpr std::string_view kValues[] = {"a", "b"};
  // Holds one extension, "x", so that a file completion with a list can be told apart from one
  // without, which gives an empty array.
  static constexpr std::string_view kNoExtensions[] = {"x"};
  // One probe command with an argument per completion kind, and the object each one gets.
  static constexpr ArgumentSpec kArguments[] = {
      {.key = "value", .completion = CompletionKind::none()},
      {.key = "value", .completion = CompletionKind::list(kValues)},
      {.key = "value", .completion = CompletionKind::file()},
      {.key = "value", .completion = CompletionKind::file(kNoExtensions)},
      {.key = "value", .completion = CompletionKind::directory()},
      {.key = "value", .completion = CompletionKind::shellCommand("ls -1")},
      {.key = "value", .completion = CompletionKind::customCompletion(noCandidates)},
      {.key = "value", .completion = CompletionKind::customAsync(noCandidates)},
      {.key = "value", .completion = CompletionKind::customDeprecated(noOldCandidates)},
  };
  // Matched to kArguments by index. The size comes from that table, so an extra text does not
  // compile, but a text left out would leave a null pointer at the end, which the loop below
  // dereferences. Add both rows together.
  const char* const expected[std::size(kArguments)] = {
      "", // no completionKind key
      R"({"list":{"values":["a","b"]}})",
      R"({"file":{"extensions":[]}})",
      R"({"file":{"extensions":["x"]}})",
      R"({"directory":{}})",
      R"({"shellCommand":{"command":"ls -1"}})",
      R"({"custom":{}})",
      R"({"customAsync":{}})",
      R"({"customDeprecated":{}})",
  };
  static constexpr CommandSpec kProbe{.typeName = "Probe", .arguments = kArguments};
  const rapidjson::Document dump = parsedDump(testing_support::nodeAt({&kProbe}));
  const rapidjson::Value& arguments = member(member(dump, "command"), "arguments");
  for (std::size_t i = 0; i < std::size(kArguments); ++i) {
    SCOPED_TRACE(expected[i]);
    const rapidjson::Value& argument = element(arguments, static_cast<rapidjson::SizeType>(i));
    // An empty text stands for "the key must be absent", which is how the kind none is written.
    if (*expected[i] == '\0') {
      EXPECT_FALSE(argument.HasMember("completionKind"));
    } else {
      EXPECT_EQ(compact(member(argument, "completionKind")), expected[i]);
    }
  }
}

TEST(HelpDump, SpellsEveryArgumentAndNameKind) {
  // The order is deliberate: the short name comes first, yet the preferred name must be the long
  // one with two dashes.
  static constexpr NameRequest kNames[] = {NameRequest::customShort("x"), NameRequest::customLong("ex"),
                                           NameRequest::customLong("e", true)};
  // One probe command with an argument per kind and strategy, and the texts each one gets.
  static constexpr ArgumentSpec kArguments[] = {
      {.key = "value",
       .kind = ArgumentKind::Option,
       .nameSpec = kNames,
       .parsingStrategy = ParsingStrategy::Default},
      {.key = "value",
       .kind = ArgumentKind::Option,
       .nameSpec = kNames,
       .parsingStrategy = ParsingStrategy::ScanningForValue},
      {.key = "value",
       .kind = ArgumentKind::Option,
       .nameSpec = kNames,
       .parsingStrategy = ParsingStrategy::Unconditional},
      {.key = "value",
       .kind = ArgumentKind::Option,
       .nameSpec = kNames,
       .parsingStrategy = ParsingStrategy::UpToNextOption},
      {.key = "value",
       .kind = ArgumentKind::Flag,
       .nameSpec = kNames,
       .parsingStrategy = ParsingStrategy::Default},
      {.key = "value",
       .kind = ArgumentKind::Positional,
       .nameSpec = kNames,
       .parsingStrategy = ParsingStrategy::AllRemainingInput},
      {.key = "value",
       .kind = ArgumentKind::Positional,
       .nameSpec = kNames,
       .parsingStrategy = ParsingStrategy::PostTerminator},
      {.key = "value",
       .kind = ArgumentKind::Positional,
       .nameSpec = kNames,
       .parsingStrategy = ParsingStrategy::AllUnrecognized},
  };
  struct Texts {
    const char* kindText;
    const char* strategyText;
  };
  // Matched to kArguments by index. A row left out would give null texts at the end, so the two
  // tables have to grow together.
  const Texts texts[std::size(kArguments)] = {
      {"option", "default"},
      {"option", "scanningForValue"},
      {"option", "unconditional"},
      {"option", "upToNextOption"},
      {"flag", "default"},
      {"positional", "allRemainingInput"},
      {"positional", "postTerminator"},
      {"positional", "allUnrecognized"},
  };
  static constexpr CommandSpec kProbe{.typeName = "Probe", .arguments = kArguments};
  const rapidjson::Document dump = parsedDump(testing_support::nodeAt({&kProbe}));
  const rapidjson::Value& arguments = member(member(dump, "command"), "arguments");
  for (std::size_t i = 0; i < std::size(kArguments); ++i) {
    // The strategy text names the failing row in the output, because all the arguments share the
    // same key.
    SCOPED_TRACE(texts[i].strategyText);
    const rapidjson::Value& described = element(arguments, static_cast<rapidjson::SizeType>(i));
    EXPECT_EQ(textOf(member(described, "kind")), texts[i].kindText);
    EXPECT_EQ(textOf(member(described, "parsingStrategy")), texts[i].strategyText);
    // The positionals in the table are given the same names as the others, so this shows that the
    // names are dropped because of the kind and not because none were declared.
    if (kArguments[i].kind == ArgumentKind::Positional) {
      EXPECT_FALSE(described.HasMember("names"));
      EXPECT_FALSE(described.HasMember("preferredName"));
    } else {
      EXPECT_EQ(
          compact(member(described, "names")),
          R"([{"kind":"short","name":"x"},{"kind":"long","name":"ex"},{"kind":"longWithSingleDash","name":"e"}])");
      // "ex" is chosen over the earlier "x" and the later single-dash "e".
      EXPECT_EQ(compact(member(described, "preferredName")), R"({"kind":"long","name":"ex"})");
    }
  }
}

TEST(HelpDump, LeavesOutEveryEmptyKeyOfABareCommand) {
  static constexpr std::span<const NameRequest> kNoHelp{};
  // The default value is set but empty. It still makes the argument optional, as the expected text
  // below shows, while the key defaultValue itself is left out.
  static constexpr ArgumentSpec kBare[] = {
      {.key = "thing", .kind = ArgumentKind::Positional, .defaultValue = ""}};
  static constexpr CommandSpec kCommand = {.typeName = "Bare", .helpNames = kNoHelp, .arguments = kBare};
  const rapidjson::Document dump = parsedDump(testing_support::nodeAt({&kCommand}));
  const rapidjson::Value& command = member(dump, "command");
  std::vector<std::string> keys;
  // Collects the keys in the order they are written, so the comparison checks the order along with
  // the set.
  for (auto it = command.MemberBegin(); it != command.MemberEnd(); ++it)
    keys.push_back(textOf(it->name));
  // Only "subcommands" is there without being declared, since the dumped command always gets help.
  // A root has no parents, so "superCommands" is missing.
  EXPECT_EQ(keys, (std::vector<std::string>{"arguments", "commandName", "shouldDisplay", "subcommands"}));
  EXPECT_EQ(compact(member(command, "arguments")),
            R"([{"isOptional":true,"isRepeating":false,"kind":"positional","parsingStrategy":"default",)"
            R"("shouldDisplay":true,"valueName":"thing"}])");
}

TEST(HelpDump, ReplacesInvalidUtf8InsteadOfFailing) {
  // Two forms of invalid text: 0xff can never occur in UTF-8, and 0xc3 opens a two-byte character
  // whose second byte is missing because the string ends.
  static constexpr ValueDescription kDescriptions[] = {{"ok\xff", "d\xc3"}};
  static constexpr ArgumentSpec kArguments[] = {
      {.key = "value", .abstract = "bad \xff byte", .allValueDescriptions = kDescriptions}};
  static constexpr CommandSpec kCommand = {.typeName = "Odd", .abstract = "caf\xc3", .arguments = kArguments};
  // Parsing validates the encoding, so a bad byte that reached the dump unchanged would fail here
  // already.
  const rapidjson::Document dump = parsedDump(testing_support::nodeAt({&kCommand}));
  const rapidjson::Value& command = member(dump, "command");
  // The bytes ef bf bd are U+FFFD, the replacement character. One of them takes the place of the
  // single bad byte, and the text around it is kept.
  EXPECT_EQ(textOf(member(command, "abstract")), "caf\xef\xbf\xbd");
  const rapidjson::Value& argument = element(member(command, "arguments"), 0);
  EXPECT_EQ(textOf(member(argument, "abstract")), "bad \xef\xbf\xbd byte");
  // A value is a key of its own object.
  EXPECT_EQ(compact(member(argument, "allValueDescriptions")), "{\"ok\xef\xbf\xbd\":\"d\xef\xbf\xbd\"}");
}

TEST(HelpDump, EscapesControlCharactersQuotesAndBackslashesOnly) {
  // Contains a zero byte in the middle and ends with DEL and a two-byte character, so it covers
  // both characters that need escaping and ones that must pass unchanged.
  static constexpr char kAbstract[] = "\b\f\n\r\t\x01\x0b\x1f\0 \"\\/\x7f\xc3\xa9";
  static constexpr CommandSpec kCommand = {.typeName = "Odd",
                                           .abstract = std::string_view(kAbstract, sizeof(kAbstract) - 1)};
  // Searched as raw text, because parsing would turn the escapes back into characters and hide
  // which form was written.
  const std::string dump = renderHelpDump(testing_support::nodeAt({&kCommand}));
  EXPECT_NE(dump.find(R"("abstract": "\b\f\n\r\t\u0001\u000b\u001f\u0000 \"\\/)"
                      "\x7f\xc3\xa9\",\n"),
            std::string::npos)
      << dump;
}

} // namespace
} // namespace cairn
