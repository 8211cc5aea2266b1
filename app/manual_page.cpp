/*
 * Holds the prose of the helper's manual page as constant tables of text blocks and gathers them
 * into one value for the library. The description goes in by its own field, while the other block
 * tables are reached through a list of titled sections. The names of the shells are the one part
 * built at run time, from the library's own list of shells. The wording restates behavior that is
 * implemented elsewhere, so a change to that behavior needs a matching change here.
 */
#include "app/manual_page.hpp"

#include <vector>

#include "cairn/command.hpp"

#ifndef HELPER_VERSION
#error "HELPER_VERSION must name the project version"
#endif

namespace app {
namespace {

using Block = cairn::ManualBlock;
using Kind = cairn::ManualBlock::Kind;

// The blocks read as one running text, so their order matters: the displayed command is the
// subject of the sentence that starts with "runs" in the block after it. Adjacent literals join
// with nothing between them, so each piece needs its closing space or "\n": "desktop " and
// "application" give "desktop application". The PATH value repeats the one LaunchctlRunner passes,
// and the refusal of "/" is the one made by rejectPathSeparators.
constexpr Block kDescription[] = {
    {.text = "helper restarts a per-user launch agent of the current user on macOS, for the desktop "
             "application Corvallo."},
    {.kind = Kind::Display, .text = "helper reload-launch-agent --service-identifier <id>"},
    {.text = "runs /bin/launchctl unload and then /bin/launchctl load on the agent's property list,\n"
             "~/Library/LaunchAgents/<id>.plist in the current user's home folder.\n"
             "A failed unload is ignored, so that an agent that is not loaded at the time still gets "
             "loaded;\n"
             "a failed load ends helper with an error message and exit status 1.\n"
             "Each launchctl runs with PATH=/usr/bin as its whole environment;\n"
             "what it writes to standard output is discarded, its messages on standard error "
             "reach helper's standard error,\n"
             "and it gets no other open descriptor of helper's caller.\n"
             "An identifier that contains \"/\" is refused before anything runs,\n"
             "so that no property list outside ~/Library/LaunchAgents is loaded."},
    {.text = "helper also describes itself: help screens wrapped to the terminal, from its help options and "
             "its help command,\n"
             "completion scripts for bash, zsh and fish, and a JSON description of its commands;\n"
             "OPTIONS lists the options that ask for each."},
};

// Each term is a status as text, and its block gathers the causes that share it. An identifier
// such as "a/b" belongs under 64, since it is refused while the command line is validated, whereas
// a home folder that can't be found belongs under 1, since it is looked up for the reload itself.
constexpr Block kExitStatus[] = {
    {.kind = Kind::Term,
     .term = "0",
     .text = "The agent was reloaded, or helper wrote the help, a completion script or the JSON "
             "description that was asked for."},
    {.kind = Kind::Term,
     .term = "64",
     .text = "The command line is not valid: an unknown command or option, a missing option or value, "
             "or an identifier that contains \"/\".\n"
             "helper writes an error message and the command's usage to standard error."},
    {.kind = Kind::Term,
     .term = "1",
     .text = "The reload failed: launchctl load ended with a status other than 0 or could not be run, "
             "or the current user's home folder could not be found or read;\n"
             "or the help, a completion script or the JSON description could not be written in full "
             "(a full disk, a file-size limit, a closed standard output).\n"
             "helper writes an error message to standard error."},
};

// These are variables that helper itself reads; launchctl gets none of them, only the fixed array
// of the same name in launchctl_runner.cpp. The HOME entry follows homeFolder: "/Users/a" is used
// as it is, while an empty value or "users/a" doesn't start with "/" and leads to the user
// database.
constexpr Block kEnvironment[] = {
    {.kind = Kind::Term,
     .term = "HOME",
     .text = "The home folder whose Library/LaunchAgents holds the agent's property list.\n"
             "When it is not set or is not an absolute path, the home folder from the user database "
             "is used; a statically linked Linux build reads it from /etc/passwd alone."},
    {.kind = Kind::Term,
     .term = "COLUMNS",
     .text = "The width that help screens are wrapped to, when it is an integer.\n"
             "Otherwise the width of the terminal on standard output is used, and 80 when standard "
             "output is not a terminal."},
    {.kind = Kind::Term,
     .term = "LINES",
     .text = "The height of the terminal. When both COLUMNS and LINES are integers, helper does "
             "not ask the terminal for its size."},
    {.kind = Kind::Term,
     .term = "SHELL",
     .text = "The shell whose completion script --generate-completion-script writes when it is given "
             "no shell name."},
};

// The first path has the shape that propertyListPath builds. The /etc/passwd entry mirrors
// passwordFileHome, which keeps two failures apart: a missing file counts as listing nobody, like
// a file without the user, while a refused open keeps its errno, from which a reason such as
// "Permission denied" comes. The messages are quoted word for word, so they must change together
// with the code that prints them.
constexpr Block kFiles[] = {
    {.kind = Kind::Term,
     .term = "~/Library/LaunchAgents/<id>.plist",
     .text = "The property list of the launch agent with the service identifier <id>."},
    {.kind = Kind::Term, .term = "/bin/launchctl", .text = "The tool that unloads and loads the agent."},
    {.kind = Kind::Term,
     .term = "/etc/passwd",
     .text = "Where a statically linked Linux build finds the current user's home folder when HOME is not "
             "an absolute path:\n"
             "the home of the user's first entry, read only from a regular file.\n"
             "A user whom it does not list gets \"The home folder of the current user could not be "
             "found.\";\n"
             "a file that cannot be read gives the system's reason, as in \"The home folder of the current "
             "user could not be read: Permission denied.\";\n"
             "the exit status is 1 either way."},
    {.kind = Kind::Term,
     .term = "<prefix>/share/bash-completion/completions/helper",
     .text = "The bash completion script, found by bash-completion when <prefix>/share is in "
             "XDG_DATA_DIRS or <prefix> is ~/.local."},
    {.kind = Kind::Term,
     .term = "<prefix>/share/zsh/site-functions/_helper",
     .text = "The zsh completion function, found when its folder is in fpath before compinit runs."},
    {.kind = Kind::Term,
     .term = "<prefix>/share/fish/vendor_completions.d/helper.fish",
     .text = "The fish completion script, found when <prefix>/share is in XDG_DATA_DIRS or <prefix> "
             "is ~/.local."},
};

// Each plain block introduces the displayed one after it, so the two must move together. The last
// display has one line per shell, in the order its introduction names them; fish gets a pipe
// because it has no "<( )" substitution.
constexpr Block kExamples[] = {
    {.text = "Restart the agent com.example.agent:"},
    {.kind = Kind::Display, .text = "helper reload-launch-agent --service-identifier com.example.agent"},
    {.text = "Show the help of that command:"},
    {.kind = Kind::Display, .text = "helper help reload-launch-agent"},
    {.text = "Complete helper's commands and options in the running bash, zsh or fish without "
             "installing a script:"},
    {.kind = Kind::Display,
     .text = "source <(helper --generate-completion-script bash)\n"
             "source <(helper --generate-completion-script zsh)\n"
             "helper --generate-completion-script fish | source"},
};

// A block table reaches the page only through a row here, apart from the description, which has
// its own field. The rows keep the customary order of manual pages, with the examples last.
constexpr cairn::ManualSection kSections[] = {
    {.title = "EXIT STATUS", .blocks = kExitStatus},
    {.title = "ENVIRONMENT", .blocks = kEnvironment},
    {.title = "FILES", .blocks = kFiles},
    {.title = "EXAMPLES", .blocks = kExamples},
};

// The sections are those of the manual itself: 1 for user commands, 5 for file formats.
constexpr cairn::ManualReference kSeeAlso[] = {{.name = "launchctl", .section = "1"},
                                               {.name = "launchd.plist", .section = "5"}};

// The names of the shells that completion scripts exist for, as the page lists them.
const std::vector<std::string_view>& completionShellNames() {
  // The lambda runs once, on the first call, and later calls get the same list. Being static, the
  // list outlives the call, so the returned reference stays valid. Its elements are views that own
  // no text, so the names that shellName gives must last as long as the list does.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> found;
    found.reserve(cairn::kAllShells.size());
    // Walking the library's list rather than naming shells here means that a shell added there
    // appears on the page without an edit in this function.
    for (cairn::Shell shell : cairn::kAllShells)
      found.push_back(cairn::shellName(shell));
    return found;
  }();
  return names;
}

} // namespace

cairn::ManualText manualText() {
  // Designated initializers must follow the order in which the struct declares its fields, so a
  // new one can't simply go at the end. HELPER_VERSION has to be a string literal, because it is
  // joined to "helper " during compilation: "1.2" would give "helper 1.2".
  return {
      .section = "1",
      .date = kManualDate,
      .source = "helper " HELPER_VERSION,
      .manual = "User Commands",
      .summary = "restart a launch agent of the current user on macOS",
      .description = kDescription,
      .sections = kSections,
      .seeAlso = kSeeAlso,
      .completionShells = completionShellNames(),
  };
}

} // namespace app
