// The JSON help dump: the documents of a helper-shaped tree, every optional key, the omission
// rules, key order and texts that are not valid UTF-8.
#include "cli/dump/json_dump.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "cli/model/tree.hpp"
#include "tests/support/golden.hpp"
#include "tests/support/helper_shaped_tree.hpp"
#include "tests/support/tree_nodes.hpp"

namespace cli {
namespace {

using Json = nlohmann::ordered_json;
using testing_support::expectMatchesGolden;

using helper_shape::kHelper;
using helper_shape::kReload;

// A tree that uses every key the helper never emits.
std::vector<std::string> noCandidates(const std::vector<std::string>&, int, std::string_view) {
  return {};
}
std::vector<std::string> noOldCandidates(const std::vector<std::string>&) {
  return {};
}

constexpr std::string_view kModes[] = {"debug", "release"};
constexpr ValueDescription kModeDescriptions[] = {{"release", "Optimised"}, {"debug", "With symbols"}};
constexpr std::string_view kConfigExtensions[] = {"toml", "json"};
constexpr NameRequest kVerboseNames[] = {NameRequest::customShort("v"), NameRequest::longName()};
constexpr NameRequest kConfigNames[] = {NameRequest::customLong("config", true)};
constexpr NameRequest kAssistNames[] = {NameRequest::customLong("assist")};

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

Json parsedDump(const CommandNode& command) {
  std::string text = renderHelpDump(command);
  EXPECT_TRUE(Json::accept(text)) << text;
  return Json::parse(text, nullptr, false);
}

const Json kHelpFlag = Json::parse(R"({
  "abstract": "Show help information.", "isOptional": true, "isRepeating": false, "kind": "flag",
  "names": [{"kind": "short", "name": "h"}, {"kind": "long", "name": "help"}],
  "parsingStrategy": "default", "preferredName": {"kind": "long", "name": "help"},
  "shouldDisplay": true, "valueName": "help"})");

const Json kServiceIdentifier = Json::parse(R"({
  "abstract": "The service identifier of the service.", "isOptional": false, "isRepeating": false,
  "kind": "option", "names": [{"kind": "long", "name": "service-identifier"}],
  "parsingStrategy": "default", "preferredName": {"kind": "long", "name": "service-identifier"},
  "shouldDisplay": true, "valueName": "service-identifier"})");

const Json kHelpArguments = Json::parse(R"([
  {"isOptional": true, "isRepeating": true, "kind": "positional", "parsingStrategy": "default",
   "shouldDisplay": true, "valueName": "subcommands"},
  {"isOptional": true, "isRepeating": false, "kind": "flag",
   "names": [{"kind": "short", "name": "h"}, {"kind": "long", "name": "help"},
             {"kind": "longWithSingleDash", "name": "help"}],
   "parsingStrategy": "default", "preferredName": {"kind": "long", "name": "help"},
   "shouldDisplay": false, "valueName": "help"}])");

Json helpCommand(const std::vector<std::string>& superCommands) {
  Json help = Json::object();
  help["abstract"] = "Show subcommand help information.";
  help["arguments"] = kHelpArguments;
  help["commandName"] = "help";
  help["shouldDisplay"] = true;
  help["superCommands"] = superCommands;
  return help;
}

TEST(HelpDump, DescribesTheRootWithItsSubcommandsAndHelp) {
  Json reload = Json::object();
  reload["abstract"] = "Reload the launch agent";
  reload["arguments"] = Json::array({kServiceIdentifier, kHelpFlag});
  reload["commandName"] = "reload-launch-agent";
  reload["shouldDisplay"] = true;
  reload["superCommands"] = {"helper"};

  Json command = Json::object();
  command["abstract"] = "Helper CLI for Corvallo";
  command["arguments"] = Json::array({kHelpFlag});
  command["commandName"] = "helper";
  command["shouldDisplay"] = true;
  command["subcommands"] = Json::array({reload, helpCommand({"helper"})});
  Json expected = Json::object();
  expected["command"] = command;
  expected["serializationVersion"] = 0;

  // Ordered comparison: equal structure and the same key order in every object.
  EXPECT_EQ(parsedDump(testing_support::nodeAt({&kHelper})), expected);
  expectMatchesGolden(renderHelpDump(testing_support::nodeAt({&kHelper})), "dump/helper.json");
}

TEST(HelpDump, DescribesASubcommandPathWithHelpBelowIt) {
  Json command = Json::object();
  command["abstract"] = "Reload the launch agent";
  command["arguments"] = Json::array({kServiceIdentifier, kHelpFlag});
  command["commandName"] = "reload-launch-agent";
  command["shouldDisplay"] = true;
  command["subcommands"] = Json::array({helpCommand({"helper", "reload-launch-agent"})});
  command["superCommands"] = {"helper"};

  EXPECT_EQ(parsedDump(testing_support::nodeAt({&kHelper, &kReload})),
            (Json{{"command", command}, {"serializationVersion", 0}}));
  expectMatchesGolden(renderHelpDump(testing_support::nodeAt({&kHelper, &kReload})),
                      "dump/helper_reload-launch-agent.json");
}

TEST(HelpDump, DescribesTheHelpCommandWithoutAHelpFlag) {
  Json command = helpCommand({"helper"});
  command.erase("superCommands");
  command["subcommands"] = Json::array({helpCommand({"helper", "help"})});
  command["superCommands"] = {"helper"};

  EXPECT_EQ(parsedDump(testing_support::nodeAt({&kHelper, &kHelpSubcommand})),
            (Json{{"command", command}, {"serializationVersion", 0}}));
  expectMatchesGolden(renderHelpDump(testing_support::nodeAt({&kHelper, &kHelpSubcommand})),
                      "dump/helper_help.json");
}

TEST(HelpDump, WritesEveryOptionalKeyOfATreeThatUsesThem) {
  expectMatchesGolden(renderHelpDump(testing_support::nodeAt({&kKit})), "dump/kit.json");
}

// Walks every object of a document: keys ascend, and nothing is null or empty except the
// payload of a completion kind that carries none.
void expectKeysAscendAndNothingEmpty(const Json& value, const std::string& where,
                                     bool mayBeEmptyObject = false) {
  if (value.is_null()) ADD_FAILURE() << "null at " << where;
  if (value.is_string() && value.get<std::string>().empty()) ADD_FAILURE() << "empty text at " << where;
  if (value.is_array()) {
    if (value.empty()) ADD_FAILURE() << "empty array at " << where;
    for (std::size_t i = 0; i < value.size(); ++i)
      expectKeysAscendAndNothingEmpty(value[i], where + "/" + std::to_string(i));
  }
  if (value.is_object()) {
    if (value.empty() && !mayBeEmptyObject) ADD_FAILURE() << "empty object at " << where;
    std::string previous;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (it != value.begin()) {
        EXPECT_LT(previous, it.key()) << "at " << where;
      }
      previous = it.key();
      bool isCompletionPayload = where.ends_with("/completionKind");
      expectKeysAscendAndNothingEmpty(it.value(), where + "/" + it.key(), isCompletionPayload);
    }
  }
}

TEST(HelpDump, OrdersKeysAndLeavesOutEmptyValuesInEveryObject) {
  using testing_support::nodeAt;
  const CommandNode* commands[] = {
      &nodeAt({&kHelper}), &nodeAt({&kHelper, &kReload}), &nodeAt({&kHelper, &kHelpSubcommand}),
      &nodeAt({&kKit}),    &nodeAt({&kKit, &kBuild}),     &nodeAt({&kKit, &kClean})};
  for (const CommandNode* command : commands) {
    SCOPED_TRACE(command->spec->typeName);
    expectKeysAscendAndNothingEmpty(parsedDump(*command), "");
  }
}

TEST(HelpDump, WritesTheDescribedKeysOfAnArgument) {
  Json build = parsedDump(testing_support::nodeAt({&kKit, &kBuild}))["command"];
  EXPECT_EQ(build["superCommands"], Json({"kit"}));
  EXPECT_FALSE(build.contains("defaultSubcommand"));
  Json target = build["arguments"][0];
  EXPECT_EQ(target, Json::parse(R"({
    "abstract": "What to build.",
    "allValueDescriptions": {"debug": "With symbols", "release": "Optimised"},
    "allValues": ["debug", "release"],
    "completionKind": {"list": {"values": ["debug", "release"]}},
    "defaultValue": "debug", "discussion": "Debug builds keep symbols.",
    "isOptional": true, "isRepeating": false, "kind": "positional", "parsingStrategy": "default",
    "shouldDisplay": true, "valueName": "mode"})"));
  // An empty default value is left out like an absent one.
  EXPECT_FALSE(build["arguments"][1].contains("defaultValue"));
  EXPECT_EQ(build["arguments"][1]["sectionTitle"], "Tuning");
}

TEST(HelpDump, NamesTheDefaultSubcommand) {
  Json kit = parsedDump(testing_support::nodeAt({&kKit}))["command"];
  EXPECT_EQ(kit["defaultSubcommand"], "build");
  EXPECT_EQ(kit["discussion"], "Builds and cleans.\nTwo lines of discussion.");
  std::vector<std::string> subcommands;
  for (const Json& subcommand : kit["subcommands"])
    subcommands.push_back(subcommand["commandName"]);
  EXPECT_EQ(subcommands, (std::vector<std::string>{"build", "clean", "help"}));
  EXPECT_EQ(kit["subcommands"][1]["shouldDisplay"], false);
}

TEST(HelpDump, WritesAnObjectForEveryCompletionKind) {
  static constexpr std::string_view kValues[] = {"a", "b"};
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
  Json arguments = parsedDump(testing_support::nodeAt({&kProbe}))["command"]["arguments"];
  for (std::size_t i = 0; i < std::size(kArguments); ++i) {
    SCOPED_TRACE(expected[i]);
    if (*expected[i] == '\0') {
      EXPECT_FALSE(arguments[i].contains("completionKind"));
    } else {
      EXPECT_EQ(arguments[i]["completionKind"].dump(), expected[i]);
    }
  }
}

TEST(HelpDump, SpellsEveryArgumentAndNameKind) {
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
  Json arguments = parsedDump(testing_support::nodeAt({&kProbe}))["command"]["arguments"];
  for (std::size_t i = 0; i < std::size(kArguments); ++i) {
    SCOPED_TRACE(texts[i].strategyText);
    const Json& described = arguments[i];
    EXPECT_EQ(described["kind"], texts[i].kindText);
    EXPECT_EQ(described["parsingStrategy"], texts[i].strategyText);
    if (kArguments[i].kind == ArgumentKind::Positional) {
      EXPECT_FALSE(described.contains("names"));
      EXPECT_FALSE(described.contains("preferredName"));
    } else {
      EXPECT_EQ(
          described["names"].dump(),
          R"([{"kind":"short","name":"x"},{"kind":"long","name":"ex"},{"kind":"longWithSingleDash","name":"e"}])");
      EXPECT_EQ(described["preferredName"].dump(), R"({"kind":"long","name":"ex"})");
    }
  }
}

TEST(HelpDump, LeavesOutEveryEmptyKeyOfABareCommand) {
  static constexpr std::span<const NameRequest> kNoHelp{};
  static constexpr ArgumentSpec kBare[] = {
      {.key = "thing", .kind = ArgumentKind::Positional, .defaultValue = ""}};
  static constexpr CommandSpec kCommand = {.typeName = "Bare", .helpNames = kNoHelp, .arguments = kBare};
  Json command = parsedDump(testing_support::nodeAt({&kCommand}))["command"];
  std::vector<std::string> keys;
  for (auto it = command.begin(); it != command.end(); ++it)
    keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"arguments", "commandName", "shouldDisplay", "subcommands"}));
  EXPECT_EQ(command["arguments"].dump(),
            R"([{"isOptional":true,"isRepeating":false,"kind":"positional","parsingStrategy":"default",)"
            R"("shouldDisplay":true,"valueName":"thing"}])");
}

TEST(HelpDump, ReplacesInvalidUtf8InsteadOfFailing) {
  static constexpr ArgumentSpec kArguments[] = {{.key = "value", .abstract = "bad \xff byte"}};
  static constexpr CommandSpec kCommand = {.typeName = "Odd", .abstract = "caf\xc3", .arguments = kArguments};
  Json command = parsedDump(testing_support::nodeAt({&kCommand}))["command"];
  EXPECT_EQ(command["abstract"], "caf\xef\xbf\xbd");
  EXPECT_EQ(command["arguments"][0]["abstract"], "bad \xef\xbf\xbd byte");
}

} // namespace
} // namespace cli
