// A command tree decoded from a fuzzer's bytes: names, aliases, groups, default subcommands,
// visibility, every completion kind and every parsing strategy, with texts that hold quotes,
// backslashes, colons, newlines and invalid UTF-8; and, from the bytes left, a manual page's own
// sections, a terminal width, what the run of a command gives, and a command line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cairn/command.hpp"
#include "cli/dump/man_page.hpp"

namespace fuzz {

class CommandTreeInput {
public:
  // What the run of every selected command gives, besides the built-in help command's request.
  enum class RunResult {
    Success,
    HelpOfTheCommand,
    DumpOfTheCommand,
    Message,
    ValidationError,
    CommandError,
    SystemError,
    ExitRequest,
  };

  // Decodes `size` bytes at `data`; every byte sequence gives a tree (at most 16 commands, 4 deep).
  CommandTreeInput(const std::uint8_t* data, std::size_t size);
  CommandTreeInput(const CommandTreeInput&) = delete;
  CommandTreeInput& operator=(const CommandTreeInput&) = delete;

  const cairn::CommandSpec& root() const { return *root_; }
  const cairn::ManualText& manualText() const { return manual_; }
  // The terminal's width, as COLUMNS gives it.
  const std::string& columns() const { return columns_; }
  RunResult runResult() const { return runResult_; }
  // The text, status or error number that the run result carries.
  const std::string& runText() const { return runText_; }
  int runNumber() const { return runNumber_; }
  // The words after the program's name.
  const std::vector<std::string>& commandLine() const { return commandLine_; }

private:
  class Reader;

  cairn::CommandSpec& command(Reader& in, int depth, std::vector<const cairn::CommandSpec*>& above);
  cairn::ArgumentSpec argument(Reader& in);
  cairn::CompletionKind completion(Reader& in);
  std::span<const cairn::NameRequest> nameRequests(Reader& in);
  std::span<const std::string_view> texts(Reader& in, std::size_t most);
  void decodeManualText(Reader& in);
  std::string_view keep(std::string text);

  // Every object of the tree, at an address that stays while the input lives.
  std::deque<std::string> texts_;
  std::deque<std::vector<std::string_view>> textLists_;
  std::deque<std::vector<cairn::NameRequest>> nameLists_;
  std::deque<std::vector<cairn::ValueDescription>> valueDescriptionLists_;
  std::deque<std::vector<cairn::ArgumentSpec>> argumentLists_;
  std::deque<std::vector<const cairn::CommandSpec*>> commandLists_;
  std::deque<std::vector<cairn::SubcommandGroup>> groupLists_;
  std::deque<cairn::CommandSpec> commands_;
  std::deque<std::vector<cairn::ManualBlock>> blockLists_;
  std::vector<cairn::ManualSection> sections_;
  std::vector<cairn::ManualReference> references_;

  const cairn::CommandSpec* root_ = nullptr;
  cairn::ManualText manual_{};
  std::string columns_;
  RunResult runResult_ = RunResult::Success;
  std::string runText_;
  int runNumber_ = 0;
  std::vector<std::string> commandLine_;
};

} // namespace fuzz
