/*
 * Holds the prose of pantry's manual page as constant tables and hands them out as one
 * `ManualText`. Blocks are grouped into sections, and the description stands apart from them in a
 * field of its own. The shell names are the one part computed at run time, on the first request.
 * Only the version is checked against the program at compile time; the rest of the prose has to be
 * kept in step with the commands by hand.
 */
#include "manual.hpp"

#include <array>
#include <cstddef>
#include <string_view>

#include "tree.hpp"

namespace pantry {
namespace {

using Block = cairn::ManualBlock;
using Kind = cairn::ManualBlock::Kind;

// Blocks without a `kind` take the default of `ManualBlock`; here they are running paragraphs.
constexpr Block kDescription[] = {
    {.text = "pantry keeps track of what the kitchen pantry holds. It keeps no files of its own: "
             "pantry stock add prints the ledger line of an item, one line of fields separated by tabs "
             "(item, count, unit, shelf, expiry and barcode, \"-\" for a field not given), for a file "
             "of the user's own; the other commands say what they would do."},
    {.text = "The commands complete in bash, zsh and fish: items, shelves and tags by name, units, "
             "sort keys and formats from their lists, files and folders, and locales from locale -a."},
};

// Each entry pairs a status with its meaning. The causes listed under 64 and 1 are plain text, so
// a command that starts to fail in a new way needs its cause added here.
constexpr Block kExitStatus[] = {
    {.kind = Kind::Term,
     .term = "0",
     .text = "The command did what it says, or pantry wrote the help, the version or a completion "
             "script that was asked for."},
    {.kind = Kind::Term,
     .term = "64",
     .text = "The command line is not valid: an unknown command or option, a missing value, a count "
             "that is not a whole number of at least 1, a day not written as YYYY-MM-DD, or an output "
             "file whose name does not end in the format's extension.\n"
             "pantry writes an error message and the command's usage to standard error."},
    {.kind = Kind::Term,
     .term = "1",
     .text = "The command failed: a staple removed without --force, or what it wrote could not be "
             "written in full (a full disk, a closed standard output).\n"
             "pantry writes an error message to standard error."},
};

// The variables that change what pantry does, each with what happens when it is not set.
constexpr Block kEnvironment[] = {
    {.kind = Kind::Term,
     .term = "PANTRY_BACKUP_DIR",
     .text = "The folder that pantry backup backs up to when it is given no --to."},
    {.kind = Kind::Term,
     .term = "COLUMNS",
     .text = "The width that help screens are wrapped to, when it is an integer; otherwise the "
             "terminal's width, and 80 without a terminal."},
};

// Sentences and commands alternate: each paragraph introduces the `Display` block right after it,
// so the two must be moved or removed together. A line feed inside a `Display` text separates
// commands, as in the last block with one for each shell.
constexpr Block kExamples[] = {
    {.text = "Add two kilograms of rice on the cupboard shelf to the ledger file pantry.tsv:"},
    {.kind = Kind::Display,
     .text = "pantry stock add rice --count 2 --unit kg --shelf cupboard >> pantry.tsv"},
    {.text = "See what it would add, without a ledger line:"},
    {.kind = Kind::Display, .text = "pantry stock add rice --count 2 --dry-run"},
    {.text = "List what is in the fridge, what expires first first (pantry stock alone lists everything):"},
    {.kind = Kind::Display, .text = "pantry stock ls --shelf fridge --sort expiry"},
    {.text = "Complete pantry's commands in the running shell without installing a script:"},
    {.kind = Kind::Display,
     .text = "source <(pantry --generate-completion-script bash)\n"
             "source <(pantry --generate-completion-script zsh)\n"
             "pantry --generate-completion-script fish | source"},
};

// A new block table has to be listed here, or it does not reach the page.
constexpr cairn::ManualSection kSections[] = {
    {.title = "EXIT STATUS", .blocks = kExitStatus},
    {.title = "ENVIRONMENT", .blocks = kEnvironment},
    {.title = "EXAMPLES", .blocks = kExamples},
};

// An array even for a single reference, so that another page is one more element.
constexpr cairn::ManualReference kSeeAlso[] = {{.name = "locale", .section = "1"}};

// The page's date changes with its content, so that the same source always gives the same page.
constexpr std::string_view kManualDate = "2026-12-19";
// The program's name, one space, then the version: the check below relies on this form.
constexpr std::string_view kSource = "pantry 1.2.0";
// Compares what follows the first space, here "1.2.0", with `kVersion`, so raising the version
// without changing the text above stops the build. A program name with a space in it would break
// the comparison.
static_assert(kSource.substr(kSource.find(' ') + 1) == kVersion, "the page names the program's version");

// The names of the shells that completion scripts exist for, in the layer's order.
const std::array<std::string_view, cairn::kAllShells.size()>& shellNames() {
  // Filled once, on the first call, and kept until the program ends, so the reference returned
  // stays valid for whoever holds the manual text. The size comes from `kAllShells`, so a shell
  // added there appears here without a change.
  static const std::array<std::string_view, cairn::kAllShells.size()> names = [] {
    std::array<std::string_view, cairn::kAllShells.size()> named{};
    for (std::size_t i = 0; i < named.size(); ++i)
      named[i] = cairn::shellName(cairn::kAllShells[i]);
    return named;
  }();
  return names;
}

} // namespace

// Everything the result is built from has static storage: the tables, the literals and the array
// of shell names. Turning one of them into a local variable could leave the caller with a view of
// something already destroyed.
cairn::ManualText manualText() {
  return {
      .section = "1",
      .date = kManualDate,
      .source = kSource,
      .manual = "User Commands",
      .summary = "keep track of what the kitchen pantry holds",
      .description = kDescription,
      .sections = kSections,
      .seeAlso = kSeeAlso,
      .completionShells = shellNames(),
  };
}

} // namespace pantry
