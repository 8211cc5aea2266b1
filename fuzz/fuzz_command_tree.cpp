// The whole layer over every command tree: a tree decoded from the input is checked for faults of
// its definition, then answers command lines (help, error texts, the dump, the three completion
// scripts, the call-back) and gives its manual page. Input: see fuzz/command_tree_input.hpp.
#include <rapidjson/document.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/completion/shell.hpp"
#include "cli/dump/json_dump.hpp"
#include "cli/dump/man_page.hpp"
#include "cli/entry/command_line.hpp"
#include "cli/exit/error_text.hpp"
#include "cli/model/naming.hpp"
#include "fuzz/command_tree_input.hpp"
#include "fuzz/fuzz_input.hpp"

namespace {

using fuzz::CommandTreeInput;
using fuzz::require;
using Result = CommandTreeInput::RunResult;

std::optional<cairn::Outcome> runAsDecoded(const CommandTreeInput& input,
                                           const cairn::CommandInstance& instance) {
  require(!instance.path.back()->isBuiltInHelp, "a run never sees a help request");
  const cairn::CommandSpec* selected = instance.path.empty() ? nullptr : instance.path.back()->declaration;
  switch (input.runResult()) {
  case Result::Success:
    return std::nullopt;
  case Result::HelpOfTheCommand:
    return cairn::EarlyExit::helpRequest(selected);
  case Result::DumpOfTheCommand:
    return cairn::EarlyExit::dumpRequest(selected);
  case Result::Message:
    return cairn::EarlyExit::withMessage(input.runText());
  case Result::ValidationError:
    return cairn::ValidationError{input.runText()};
  case Result::CommandError:
    return cairn::CommandError{input.runNumber() % 2 == 0 ? std::optional<std::string>(input.runText())
                                                          : std::nullopt,
                               input.runText()};
  case Result::SystemError:
    return cairn::SystemError{input.runNumber()};
  case Result::ExitRequest:
    return cairn::ExitRequest{input.runNumber()};
  }
  return std::nullopt;
}

// The command lines every tree answers, besides the decoded one: for each command, the command
// alone, its help and a call-back for each of its arguments with a completion; for the root, its
// help at the hidden level and through `help`, the version and the three scripts. (The dumps are
// checked on their own.)
std::vector<std::vector<std::string>> commandLines(const cairn::CommandNode& command,
                                                   std::vector<std::vector<std::string>> lines = {}) {
  const std::vector<std::string> words(command.words.begin() + 1, command.words.end());
  auto with = [&](std::vector<std::string> after) {
    std::vector<std::string> line = words;
    line.insert(line.end(), after.begin(), after.end());
    lines.push_back(std::move(line));
  };
  with({});
  with({"--help"});
  if (words.empty()) {
    with({"--help-hidden"});
    with({"--version"});
    lines.push_back({"help"});
    for (const char* shell : {"bash", "zsh", "fish"})
      lines.push_back({"--generate-completion-script", shell});
  }
  std::size_t positional = 0;
  for (const cairn::ListedArgument& argument : command.listedArguments(false)) {
    const cairn::ArgumentName* preferred = argument.preferredName();
    std::string identifier =
        preferred != nullptr ? cairn::spelledName(*preferred) : "positional@" + std::to_string(positional);
    if (argument.kind() == cairn::ArgumentKind::Positional) ++positional;
    if (argument.declaration->completion.kind == cairn::CompletionKind::Kind::None) continue;
    std::vector<std::string> call = {"---completion"};
    call.insert(call.end(), words.begin(), words.end());
    call.insert(call.end(), {"--", identifier, "1", "0", "tool", "a'b"});
    lines.push_back(std::move(call));
  }
  for (const cairn::CommandNode& child : command.listedChildren(command.root(), false))
    lines = commandLines(child, std::move(lines));
  return lines;
}

// The dump of every command of the tree is a JSON document.
void checkDumps(const cairn::CommandNode& command) {
  std::string dump = cairn::renderHelpDump(command);
  rapidjson::Document document;
  if (document.Parse(dump.data(), dump.size()).HasParseError()) {
    std::fprintf(stderr, "%s\n", dump.c_str());
    require(false, "the dump is a JSON document");
  }
  for (const cairn::CommandNode* child : command.children())
    checkDumps(*child);
}

void checkResponse(const CommandTreeInput& input, const std::vector<std::string>& args,
                   const cairn::RenderedOutcome& response, const cairn::CommandNode* ran) {
  auto check = [&](bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "command line:");
    for (const std::string& word : args)
      std::fprintf(stderr, " [%s]", word.c_str());
    std::fprintf(stderr, "\nstatus %d, written: [%s]\n", response.status, response.bytes.c_str());
    require(false, what);
  };
  if (ran && input.runResult() == Result::ExitRequest) {
    // The run's own status, and nothing written.
    check(response.status == input.runNumber() && response.bytes.empty(), "an exit request ends quietly");
    return;
  }
  check(response.status == 0 || response.status == 1 || response.status == 64, "status is 0, 1 or 64");
  const bool toStandardOutput = response.stream == cairn::OutputStream::StandardOutput;
  check(toStandardOutput == (response.status == 0),
        "help kind on standard output, failures on standard error");
  check(response.bytes.empty() || response.bytes.back() == '\n', "what is written ends with a newline");
  // A run's error with an empty text is written as nothing at all; so is a run's validation error
  // with an empty message from a command whose usage block is empty.
  const bool emptyRunError =
      ran && input.runText().empty() &&
      (input.runResult() == Result::CommandError ||
       (input.runResult() == Result::ValidationError && cairn::usageBlock(*ran).empty()));
  if (!toStandardOutput && !emptyRunError)
    check(!response.bytes.empty(), "a failure always says what failed");
}

// Every line of the page that roff reads as a request is one of the page's own macros.
void checkManualPage(std::string_view page) {
  static constexpr std::array<std::string_view, 17> kMacros = {".TH", ".SH", ".SS", ".PP", ".IP", ".TP",
                                                               ".B",  ".BI", ".BR", ".I",  ".IR", ".RB",
                                                               ".RI", ".EX", ".EE", ".SY", ".YS"};
  require(page.ends_with('\n'), "the page ends with a newline");
  while (!page.empty()) {
    std::string_view line = page.substr(0, page.find('\n'));
    page.remove_prefix(std::min(page.size(), line.size() + 1));
    require(!line.starts_with('\''), "no line of the page is a request with the no-break control character");
    if (!line.starts_with('.')) continue;
    bool known = false;
    for (std::string_view macro : kMacros)
      known = known || line == macro || line.starts_with(std::string(macro) + " ");
    require(known, "every request of the page is one of its own macros");
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const CommandTreeInput input(data, size);

  std::variant<cairn::CommandTree, cairn::DefinitionError> built = cairn::CommandTree::build(input.root());
  if (const auto* error = std::get_if<cairn::DefinitionError>(&built)) {
    require(error->message.starts_with("The command \""), "a definition error names the command");
    require(error->message.ends_with("\" can't have itself as its own subcommand.") ||
                error->message.ends_with("\" can't have an alias with the same name as the command itself."),
            "a definition error is one of the two");
    return 0;
  }
  const cairn::CommandTree& tree = std::get<cairn::CommandTree>(built);
  const cairn::Environment environment{[&](std::string_view name) -> std::optional<std::string> {
                                         if (name == "COLUMNS") return input.columns();
                                         return std::nullopt;
                                       },
                                       [] { return std::optional<long long>(); }};

  const cairn::CommandNode* ran = nullptr; // the command whose run the last command line reached
  auto respond = [&](const std::vector<std::string>& args) {
    ran = nullptr;
    return cairn::respond(
        args, tree,
        [&](const cairn::CommandInstance& instance, const cairn::Environment&) {
          ran = instance.path.empty() ? &tree.root() : instance.path.back();
          return runAsDecoded(input, instance);
        },
        environment);
  };

  const cairn::CommandNode& root = tree.root();
  std::vector<std::vector<std::string>> lines = commandLines(root);
  for (const std::vector<std::string>& args : lines) {
    const cairn::RenderedOutcome response = respond(args);
    checkResponse(input, args, response, ran);
  }
  const cairn::RenderedOutcome decoded = respond(input.commandLine());
  checkResponse(input, input.commandLine(), decoded, ran);
  require(respond(input.commandLine()) == decoded, "the same command line gives the same output");
  checkDumps(tree.root());

  checkManualPage(cairn::manPage(root, input.manualText()));
  return 0;
}
