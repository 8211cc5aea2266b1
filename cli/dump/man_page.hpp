// The manual page of a resolved tree.
#pragma once

#include <string>

#include "cairn/manual.hpp"
#include "cli/model/tree.hpp"

namespace cairn {

// The page for `root` and the commands below it, the built-in `help` included: NAME, SYNOPSIS (one line per
// displayed command), DESCRIPTION, ARGUMENTS (the root's positional arguments, when it has any),
// OPTIONS (every option and flag of the displayed commands, once each, then the completion-script
// and JSON-description requests that every command answers), COMMANDS (each displayed command
// below the root with its positional arguments), the sections of `text`, SEE ALSO. Every text is
// escaped, so no name, abstract or section text can inject a roff request.
//
// OPTIONS keeps to the shape that programs reading manual pages for options look for (fish makes
// completions from it): each entry is a tagged paragraph whose first line holds the names and
// whose abstract runs to the next paragraph macro; the paragraphs that the page adds to an entry
// (the commands that take it, the requests' second paragraphs) start with no option name, and the
// last entry has a second paragraph, so that its abstract ends at a paragraph macro too.
std::string manPage(const CommandNode& root, const ManualText& text);

} // namespace cairn
