// The whole layer over every command tree: a tree decoded from the input is checked for faults of
// its definition, then answers command lines (help, error texts, the dump, the three completion
// scripts, the call-back) and gives its manual page. Input: see fuzz/command_tree_input.hpp.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/completion/completion_script.hpp"
#include "cli/completion/shell.hpp"
#include "cli/dump/describe.hpp"
#include "cli/dump/man_page.hpp"
#include "cli/exit/command_line.hpp"
#include "cli/model/naming.hpp"
#include "fuzz/command_tree_input.hpp"
#include "fuzz/fuzz_input.hpp"

namespace {

using fuzz::CommandTreeInput;
using fuzz::require;
using Result = CommandTreeInput::RunResult;

std::optional<cli::Outcome> runAsDecoded(const CommandTreeInput& input, const cli::CommandInstance& instance) {
  if (instance.helpRequest)
    return cli::ParseOutcome{cli::ParseError::helpRequested(instance.helpRequest->level), instance.helpRequest->path};
  const cli::CommandSpec* selected = instance.path.empty() ? nullptr : instance.path.back();
  switch (input.runResult()) {
  case Result::Success:
    return std::nullopt;
  case Result::HelpOfTheCommand:
    return cli::EarlyExit::helpRequest(selected);
  case Result::DumpOfTheCommand:
    return cli::EarlyExit::dumpRequest(selected);
  case Result::Message:
    return cli::EarlyExit::withMessage(input.runText());
  case Result::ValidationError:
    return cli::ValidationError{input.runText()};
  case Result::CommandError:
    return cli::CommandError{input.runNumber() % 2 == 0 ? std::optional<std::string>(input.runText()) : std::nullopt,
                             input.runText()};
  case Result::SystemError:
    return cli::SystemError{input.runNumber()};
  case Result::ExitRequest:
    return cli::ExitRequest{input.runNumber()};
  }
  return std::nullopt;
}

// The command lines every tree answers, besides the decoded one: for each command, its help at
// both levels (as a flag and through `help`), its dump, the command alone, and a call-back for
// each of its arguments; for the root, the three scripts.
std::vector<std::vector<std::string>> commandLines(const cli::CommandDescription& command,
                                                    std::vector<std::vector<std::string>> lines = {}) {
  std::vector<std::string> words = cli::commandWords(command);
  words.erase(words.begin());
  auto with = [&](std::vector<std::string> before, std::vector<std::string> after) {
    before.insert(before.end(), words.begin(), words.end());
    before.insert(before.end(), after.begin(), after.end());
    lines.push_back(std::move(before));
  };
  with({}, {});
  with({}, {"--help"});
  with({}, {"--help-hidden"});
  with({}, {"--experimental-dump-help"});
  with({}, {"--version"});
  with({"help"}, {});
  if (words.empty()) {
    for (const char* shell : {"bash", "zsh", "fish"})
      lines.push_back({"--generate-completion-script", shell});
  }
  std::size_t positional = 0;
  for (const cli::ArgumentDescription& argument : command.arguments) {
    std::string identifier = argument.preferredName ? cli::spelledName(*argument.preferredName)
                                                    : "positional@" + std::to_string(positional);
    if (argument.kind == cli::ArgumentKind::Positional) ++positional;
    std::vector<std::string> call = {"---completion"};
    call.insert(call.end(), words.begin(), words.end());
    call.insert(call.end(), {"--", identifier, "1", "0", "tool", "a'b"});
    lines.push_back(std::move(call));
  }
  for (const cli::CommandDescription& child : command.subcommands)
    lines = commandLines(child, std::move(lines));
  return lines;
}

void checkResponse(const CommandTreeInput& input, const cli::RenderedOutcome& response, bool ranCommand) {
  if (ranCommand && input.runResult() == Result::ExitRequest) {
    // The run's own status, and nothing written.
    require(response.status == input.runNumber() && response.bytes.empty(), "an exit request ends quietly");
    return;
  }
  require(response.status == 0 || response.status == 1 || response.status == 64, "status is 0, 1 or 64");
  const bool toStandardOutput = response.stream == cli::OutputStream::StandardOutput;
  require(toStandardOutput == (response.status == 0), "help kind on standard output, failures on standard error");
  require(response.bytes.empty() || response.bytes.back() == '\n', "what is written ends with a newline");
  if (!toStandardOutput) require(!response.bytes.empty(), "a failure always says what failed");
}

// Every line of the page that roff reads as a request is one of the page's own macros.
void checkManualPage(std::string_view page) {
  static constexpr std::array<std::string_view, 17> kMacros = {
      ".TH", ".SH", ".SS", ".PP", ".IP", ".TP", ".B", ".BI", ".BR", ".I", ".IR", ".RB", ".RI", ".EX", ".EE", ".SY", ".YS"};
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
  // Views of the declarations are kept for the process, by address: every tree stays.
  static std::vector<std::unique_ptr<CommandTreeInput>> kept;
  const CommandTreeInput& input = *kept.emplace_back(std::make_unique<CommandTreeInput>(data, size));

  std::variant<cli::ParseTree, cli::DefinitionError> built = cli::ParseTree::build(input.root());
  if (const auto* error = std::get_if<cli::DefinitionError>(&built)) {
    require(error->message.starts_with("The command \""), "a definition error names the command");
    require(error->message.ends_with("\" can't have itself as its own subcommand.") ||
                error->message.ends_with("\" can't have an alias with the same name as the command itself."),
            "a definition error is one of the two");
    return 0;
  }
  const cli::ParseTree& tree = std::get<cli::ParseTree>(built);
  const cli::Environment environment{[&](std::string_view name) -> std::optional<std::string> {
                                       if (name == "COLUMNS") return input.columns();
                                       return std::nullopt;
                                     },
                                     [] { return std::optional<long long>(); }};

  bool ranCommand = false;
  auto respond = [&](const std::vector<std::string>& args) {
    // The requesting shell is process-wide; each request starts without one, as a process does.
    cli::setRequestingShell(std::nullopt);
    cli::setRequestingShellVersion(std::nullopt);
    ranCommand = false;
    return cli::respond(args, tree,
                        [&](const cli::CommandInstance& instance, const cli::Environment&) {
                          ranCommand = !instance.helpRequest;
                          return runAsDecoded(input, instance);
                        },
                        environment);
  };

  const cli::CommandDescription root = cli::describeTopCommand(tree.rootPath());
  std::vector<std::vector<std::string>> lines = commandLines(root);
  lines.push_back(input.commandLine());
  for (const std::vector<std::string>& args : lines) {
    cli::RenderedOutcome first = respond(args);
    const bool firstRan = ranCommand;
    checkResponse(input, first, firstRan);
    require(respond(args) == first, "the same command line gives the same output");
    if (!args.empty() && args.back() == "--experimental-dump-help" && first.status == 0)
      require(nlohmann::json::accept(first.bytes), "the dump is a JSON document");
  }

  for (cli::Shell shell : cli::kAllShells) {
    cli::setRequestingShell(shell);
    std::string script = cli::completionScript(shell, root);
    require(!script.empty() && script.back() != '\n', "a script ends without a newline of its own");
  }
  cli::setRequestingShell(std::nullopt);
  checkManualPage(cli::manPage(root, input.manualText()));
  return 0;
}
