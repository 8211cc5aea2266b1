// Command lines of the helper and what the process ends with for each, shared by the tests that
// answer them in process (against the helper-shaped fixture tree) and those that run the built
// helper. The streams are the texts themselves or "golden:" and the golden file of the screen.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/support/helper_shaped_tree.hpp"

namespace helper_shape {

// One row of the table. It is an aggregate filled by position, so the order of the fields matters
// to every row, and a row may stop early: `{{"-h"}, 0, root, ""}` leaves the environment empty. A
// new field belongs at the end, with a default, or the existing rows shift.
struct CommandLineCase {
  // The words after the program name, which is not among them; an empty list is the bare `helper`.
  std::vector<std::string> args;
  // The table uses two values: 0 for help screens and success, 64 for each refused command line.
  int status = 0;
  // Empty means that nothing may be written to the stream, not that it goes unchecked. No row
  // expects text on both streams.
  std::string out{};
  // A literal text is the whole stream, so it includes the last newline; a golden file leaves that
  // newline out.
  std::string err{};
  // The only variables set; no terminal is attached.
  std::map<std::string, std::string> environment{};
};

// "helper [a] [b]", for traces.
inline std::string commandLineText(const std::vector<std::string>& args) {
  // The brackets keep the word boundaries visible where a plain join would lose them: {"x", "", "a
  // b"} gives "helper [x] [] [a b]", and no words at all give just "helper".
  std::string line = "helper";
  for (const std::string& arg : args)
    line += " [" + arg + "]";
  return line;
}

// 10,000 empty extra arguments, every one of them listed.
inline CommandLineCase manyEmptyArguments() {
  // These three words are a complete, valid command on their own, so the extra arguments are the
  // only thing wrong with the row.
  CommandLineCase row{{"reload-launch-agent", "--service-identifier", "x"}, 64};
  // Growing the vector appends empty strings: 3 words become 10,003.
  row.args.resize(row.args.size() + 10000);
  // The first pair of quotes stands outside the loop, which adds the other 9,999 with a separator
  // before each, so the list has no stray comma at either end.
  std::string listed = "''";
  for (int i = 1; i < 10000; ++i)
    listed += ", ''";
  // The count is spelled out in the message, so it must change together with the resize and the
  // loop bound above.
  row.err = "Error: 10000 unexpected arguments: " + listed + "\n" + kReloadUsage;
  return row;
}

// The rows are built on the first call and shared by later ones. They are const, so no test can
// change what another one sees.
inline const std::vector<CommandLineCase>& commandLineCases() {
  // The number in a golden name is the width of the screen: root-40 goes with COLUMNS=40, while
  // the 80 files serve rows where COLUMNS is unset or, as with "abc", not a number.
  static const std::string root = "golden:help/root-80.txt";
  static const std::string reload = "golden:help/reload-launch-agent-80.txt";
  // Stands between the error line and the usage block in each unsupported-shell row, and ends with
  // a newline so that "Usage:" starts a line of its own.
  static const std::string shellNames = "Please use --generate-completion-script=<shell> with one of:\n"
                                        "    zsh bash fish\n";
  // Neighbouring rows pin down which rule wins. A help flag beats an unknown word ("foo --help"),
  // but directly after `--service-identifier` it makes a missing value, not a help request. The
  // misspelt `--service-identifer` gets a suggestion only under the subcommand, since the root has
  // no such option. A failure ends with the usage of the command reached, except that shell errors
  // use the root's. The help line appears only when the required option or its value is missing.
  // SHELL is tried as an unsupported shell, unset, and as a path without a name.
  static const std::vector<CommandLineCase> cases = {
      // Help screens, on standard output with status 0.
      {{}, 0, root, ""},
      {{"-h"}, 0, root, ""},
      {{"--help"}, 0, root, ""},
      {{"--help-hidden"}, 0, root, ""},
      {{"--help", "--help-hidden"}, 0, root, ""},
      {{"--help", "--experimental-dump-help"}, 0, root, ""},
      {{"help"}, 0, root, ""},
      {{"help", "unknown-word"}, 0, root, ""},
      {{"help", "-h"}, 0, root, ""},
      {{"help", "--help"}, 0, root, ""},
      {{"help", "-help"}, 0, root, ""},
      {{"--help", "reload-launch-agent"}, 0, root, ""},
      {{"foo", "--help"}, 0, root, ""},
      {{"help", "reload-launch-agent"}, 0, reload, ""},
      {{"reload-launch-agent", "-h"}, 0, reload, ""},
      {{"reload-launch-agent", "--help"}, 0, reload, ""},
      {{"reload-launch-agent", "-xh"}, 0, reload, ""},
      {{"reload-launch-agent", "--service-identifier", "a", "-h"}, 0, reload, ""},
      {{"reload-launch-agent", "--service-identifier", "sample-agent", "--help"}, 0, reload, ""},
      {{"reload-launch-agent", "-h", "--service-identifier", "sample-agent"}, 0, reload, ""},
      {{"help", "reload-launch-agent", "extra", "words"}, 0, reload, ""},
      {{"help", "help"}, 0, "golden:help/help-80.txt", ""},
      {{}, 0, "golden:help/root-40.txt", "", {{"COLUMNS", "40"}}},
      {{"reload-launch-agent", "-h"}, 0, "golden:help/reload-launch-agent-26.txt", "", {{"COLUMNS", "26"}}},
      {{}, 0, root, "", {{"COLUMNS", "abc"}}},
      // Success writes nothing.
      {{"reload-launch-agent", "--service-identifier", "a"}, 0, "", ""},
      {{"reload-launch-agent", "--service-identifier=sample-agent"}, 0, "", ""},
      // Failures: the message, the help line when there is one, and the usage block of the path.
      {{"reload-launch-agent"},
       64,
       "",
       "Error: Missing expected argument '--service-identifier <service-identifier>'\n" + kReloadHelpLine +
           kReloadUsage},
      {{"reload-launch-agent", "--service-identifier"},
       64,
       "",
       "Error: Missing value for '--service-identifier <service-identifier>'\n" + kReloadHelpLine +
           kReloadUsage},
      {{"reload-launch-agent", "--service-identifier", "--help"},
       64,
       "",
       "Error: Missing value for '--service-identifier <service-identifier>'\n" + kReloadHelpLine +
           kReloadUsage},
      {{"reload-launch-agent", "--service-identifier", "x", "--bogus"},
       64,
       "",
       "Error: Unknown option '--bogus'\n" + kReloadUsage},
      {{"reload-launch-agent", "--service-identifier", "x", "--service-identifer", "y"},
       64,
       "",
       "Error: Unknown option '--service-identifer'. Did you mean '--service-identifier'?\n" + kReloadUsage},
      {{"--service-identifer", "x"}, 64, "", "Error: Unknown option '--service-identifer'\n" + kRootUsage},
      {{"--service-identifie", "x"}, 64, "", "Error: Unknown option '--service-identifie'\n" + kRootUsage},
      {{"--hlp"}, 64, "", "Error: Unknown option '--hlp'\n" + kRootUsage},
      {{"--version"}, 64, "", "Error: Unknown option '--version'\n" + kRootUsage},
      {{"reload-launch-agent", "--service-identifier", "x", "a"},
       64,
       "",
       "Error: Unexpected argument 'a'\n" + kReloadUsage},
      {{"reload-launch-agent", "--service-identifier", "x", "a", "b"},
       64,
       "",
       "Error: 2 unexpected arguments: 'a', 'b'\n" + kReloadUsage},
      {{"foo"}, 64, "", "Error: Unexpected argument 'foo'\n" + kRootUsage},
      {{"reload-launch-agent", "--service-identifier", "x", "", ""},
       64,
       "",
       "Error: 2 unexpected arguments: '', ''\n" + kReloadUsage},
      {{"reload-launch-agent", "--service-identifier", "x", "", "a"},
       64,
       "",
       "Error: 2 unexpected arguments: '', 'a'\n" + kReloadUsage},
      manyEmptyArguments(),
      // A dash or "=" with a combining mark or a joiner after it is another character.
      {{"-\u0301h"}, 64, "", "Error: Unexpected argument '-\u0301h'\n" + kRootUsage},
      {{"-\u200dh"}, 64, "", "Error: Unexpected argument '-\u200dh'\n" + kRootUsage},
      {{"--help=\u0301"}, 64, "", "Error: Unknown option '--help=\u0301'\n" + kRootUsage},
      {{"-x=\u0301"}, 64, "", "Error: Unknown option '-x=\u0301'\n" + kRootUsage},
      {{"---\u0301"}, 64, "", "Error: Unknown option '---\u0301'\n" + kRootUsage},
      {{"reload-launch-agent", "--service-identifier=\u0301x"},
       64,
       "",
       "Error: Missing expected argument '--service-identifier <service-identifier>'\n" + kReloadHelpLine +
           kReloadUsage},
      {{"---x"}, 64, "", "Error: Invalid option: ---x\n" + kRootUsage},
      {{"-=x"}, 64, "", "Error: Invalid option: -=x\n" + kRootUsage},
      {{"help", "--help=x"},
       64,
       "",
       "Error: The option '--help' does not take any value, but 'x' was specified.\n"
       "Usage: helper help [<subcommands> ...]\n"},
      {{"reload-launch-agent", "--service-identifier", "a/b"},
       64,
       "",
       "Error: The service identifier 'a/b' must not contain '/'.\n" + kReloadUsage},
      {{"---completion"},
       64,
       "",
       "Error: Internal error. Invalid state while parsing command-line arguments.\n" + kRootUsage},
      {{"---completion", "reload-launch-agent", "--", "--service-identifier"},
       64,
       "",
       "Error: Internal error. Invalid state while parsing command-line arguments.\n" + kRootUsage},
      // An unsupported shell is reported at the root, whatever path the request stood on.
      {{"--generate-completion-script", "foo"},
       64,
       "",
       "Error: Can't generate completion scripts for 'foo'.\n" + shellNames + kRootUsage},
      {{"reload-launch-agent", "--generate-completion-script=Bash"},
       64,
       "",
       "Error: Can't generate completion scripts for 'Bash'.\n" + shellNames + kRootUsage},
      {{"--generate-completion-script"},
       64,
       "",
       "Error: Can't autodetect a supported shell.\n" + shellNames + kRootUsage,
       {{"SHELL", "/bin/tcsh"}}},
      {{"--generate-completion-script"},
       64,
       "",
       "Error: Can't autodetect a supported shell.\n" + shellNames + kRootUsage},
      {{"--generate-completion-script"},
       64,
       "",
       "Error: Can't autodetect a supported shell.\n" + shellNames + kRootUsage,
       {{"SHELL", "/"}}},
  };
  // The table lives until the program ends, so callers may keep references to its rows.
  return cases;
}

} // namespace helper_shape
