// A manual page (roff, man(7) macros) for a command and everything below it, from its description,
// with the sections that the tree cannot tell (what the program does, its exit statuses, its
// environment, its files, examples) given by the program.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "cairn/command.hpp"
#include "cairn/definition.hpp"

namespace cairn {

// One paragraph of a manual section: running text, a term with its description (a tagged
// paragraph: an exit status, a variable, a file), or lines shown as typed (an example).
struct ManualBlock {
  enum class Kind { Text, Term, Display };
  Kind kind = Kind::Text;
  std::string_view term{}; // Term only
  std::string_view text{}; // Display: one line of the display per line of the text
};

struct ManualSection {
  std::string_view title{}; // upper case by convention, e.g. "EXIT STATUS"
  std::span<const ManualBlock> blocks{};
};

// Another page, e.g. {"launchctl", "1"}.
struct ManualReference {
  std::string_view name{};
  std::string_view section{};
};

// What a page says beyond the command tree.
struct ManualText {
  std::string_view section = "1";
  std::string_view date{};    // the page's date, e.g. "2026-12-16"
  std::string_view source{};  // the program and its version, e.g. "helper 1.0.0"
  std::string_view manual{};  // the manual's title, e.g. "User Commands"
  std::string_view summary{}; // the NAME line after the name; the root's abstract when empty
  // DESCRIPTION before the commands; the root's abstract and discussion when empty.
  std::span<const ManualBlock> description{};
  std::span<const ManualSection> sections{}; // after the commands, in this order
  std::span<const ManualReference> seeAlso{};
  // The shells that the completion-script request takes, named in its entry, e.g. {"zsh", "bash",
  // "fish"}; the entry names none when empty.
  std::span<const std::string_view> completionShells{};
};

// The manual page of the tree of `root` (see `manPage` of a resolved tree for its sections), or the
// defect that keeps the tree from being built.
std::variant<std::string, DefinitionError> manualPage(const CommandSpec& root, const ManualText& text);

// The whole of a build-time tool that writes the manual page of `root` into the file its one
// argument names (`cairn_install_program_files(... MANUAL_TOOL <tool>)` runs it so): 0 when the
// page is written; 1 with a message on standard error, named after the tool, when the tree has a
// defect, the file cannot be written or memory runs out; 2 with its usage for another count of
// arguments.
//
//   int main(int argc, char** argv) { return cairn::runManualTool(argc, argv, kRoot, kManualText); }
int runManualTool(int argc, char** argv, const CommandSpec& root, const ManualText& text);

} // namespace cairn
