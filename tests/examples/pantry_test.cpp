// The example program pantry: its tree answered in process through the public `respond` (help,
// failures, typed values, the runs' output, the completion call-back for each shell), and the built
// program where only a process shows it (a write that fails).
#include <unistd.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "cairn/definition.hpp"
#include "cairn/entry.hpp"
#include "examples/pantry/output.hpp"
#include "examples/pantry/tree.hpp"
#include "tests/support/fake_environment.hpp"
#include "tests/support/run_process.hpp"

namespace {

// What pantry answers to `args` with only `variables` set and no terminal: the layer's bytes, and
// what the runs wrote in `ranOutput`.
cairn::RenderedOutcome answer(const std::vector<std::string>& args, std::string& ranOutput,
                              const std::map<std::string, std::string>& variables = {}) {
  // The output object lasts for this one call, while the string it writes to belongs to the
  // caller, so a test can still read what a run wrote after the answer has come back.
  pantry::Output output(ranOutput);
  // The span views the caller's vector without copying it. The output goes in as the last
  // argument, where a run finds it; the test that leaves this argument out gets an internal error
  // instead of a ledger line.
  return cairn::respond(std::span<const std::string>(args), pantry::kPantry,
                        testing_support::fakeEnvironment(variables), output);
}

// Compared as a whole, so each space and line break counts. The text starts right after the
// opening parenthesis, without a leading line break, and ends with the line break after the hint.
constexpr std::string_view kRootHelp = R"(OVERVIEW: Keep track of what the kitchen pantry holds.

pantry keeps no files: `pantry stock add` prints the ledger line of an item,
for a file of your own (pantry stock add rice --count 2 >> pantry.tsv), and the
other commands say what they would do.

USAGE: pantry <subcommand>

OPTIONS:
  --version               Show the version.
  -h, --help              Show help information.

SUBCOMMANDS:
  stock                   Add, list and remove what the pantry holds.
  shop                    Plan what to buy.

HOUSEKEEPING SUBCOMMANDS:
  check                   Look for what is past its day.
  backup                  Back the pantry up.

  See 'pantry help <subcommand>' for detailed help.
)";

// The tail of each failure that `stock add` reports below. A new or renamed visible option of that
// command has to be entered here too. As a string_view it can't be joined to a literal with `+`,
// hence the std::string made of it in the cases.
constexpr std::string_view kAddUsage =
    "Usage: pantry stock add <item> [--count <n>] [--unit <unit>] [--shelf <shelf>] [--expires <day>] "
    "[--dry-run]\n"
    "  See 'pantry stock add --help' for more information.\n";

// Comparing with an empty list, instead of asking whether the list is empty, puts the errors found
// into the failure message.
TEST(Pantry, TreeIsWellFormed) {
  EXPECT_EQ(cairn::definitionErrors(pantry::kPantry), std::vector<cairn::DefinitionError>{});
}

// Only the root screen is compared byte for byte. The deeper screens are searched for fragments,
// so rewording their other lines does not break this test.
TEST(Pantry, HelpShowsTheGroupAndEveryKindOfArgumentAtItsLevel) {
  std::string ran;
  const cairn::RenderedOutcome root = answer({"--help"}, ran);
  EXPECT_EQ(root.stream, cairn::OutputStream::StandardOutput);
  EXPECT_EQ(root.status, 0);
  EXPECT_EQ(root.bytes, kRootHelp);
  // A command without a run shows its help, as the help request does.
  EXPECT_EQ(answer({}, ran), root);

  struct Case {
    const char* name;
    std::vector<std::string> args;
    // Each fragment must occur somewhere in the help; neither their order nor their place is
    // checked. A fragment with a line break in it also fixes where that line ends.
    std::vector<std::string> shown;
    // Fragments that must occur nowhere in the help.
    std::vector<std::string> notShown;
  };
  // `--barcode` is absent from `--help` and present with `--help-hidden`, while `--today` is
  // absent even there. The private case also asks for `-v, --verbose`, which proves that the
  // screen of `check` was really rendered and that `--today` isn't missing merely because the text
  // is empty or another command's.
  const Case cases[] = {
      {"defaults and values",
       {"stock", "add", "--help"},
       {"-c, --count <n>         How many units of it. (default: 1)", "(values: piece, g, kg,\n",
        "USAGE: pantry stock add <item> [--count <n>]"},
       {"--barcode"}},
      {"hidden at the hidden level", {"stock", "add", "--help-hidden"}, {"--barcode <barcode>"}, {}},
      {"descriptions of values",
       {"stock", "list", "--help"},
       {"--sort <key>            The order of the list. (default: name)\n"
        "        name              - By name, A to Z.\n"},
       {}},
      {"the default subcommand's help", {"stock", "--help"}, {"OVERVIEW: List the items."}, {}},
      {"through an alias", {"help", "stock", "rm"}, {"USAGE: pantry stock remove <item> ..."}, {}},
      {"private at no level", {"check", "--help-hidden"}, {"-v, --verbose"}, {"--today"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const cairn::RenderedOutcome help = answer(c.args, ran);
    EXPECT_EQ(help.status, 0);
    // `find` gives npos for an absent fragment, so this loop demands anything but npos and the
    // next one demands npos. The message carries the fragment and the whole screen, since a
    // position alone would not tell what went wrong.
    for (const std::string& text : c.shown)
      EXPECT_NE(help.bytes.find(text), std::string::npos) << text << " in\n" << help.bytes;
    for (const std::string& text : c.notShown)
      EXPECT_EQ(help.bytes.find(text), std::string::npos) << text << " in\n" << help.bytes;
  }
  // The same string went to each answer above and must still be empty: help comes back as the
  // layer's bytes, without any command's run writing something.
  EXPECT_EQ(ran, "");
}

// Each case fills exactly one of `layer` and `ran`, and so pins down who answered: the layer for
// the version and for failures, the run for a command that succeeds. A failure must therefore
// leave no partial output. For example, `stock rm rice salt` stops at the staple salt with nothing
// written about rice, although rice comes first.
TEST(Pantry, RunsReadTypedValuesAndReportTheirFailures) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    // Filled only by the `backup` cases that take their folder from the environment.
    std::map<std::string, std::string> variables;
    // 0 for success, 64 for a command line that is refused, whether by the parser, a validation or
    // the run itself, and 1 for a command that fails on a valid command line.
    int status;
    std::string layer; // what the layer writes: standard output for status 0, else standard error
    std::string ran;   // what the run wrote through the program's output
  };
  // A ledger line has six fields separated by tabs: item, count, unit, shelf, day and barcode,
  // with `-` for the last three when they are not given. So `-c +12 --unit=kg` yields `12` and
  // `kg`, the plus sign gone. The refused count 9223372036854775808 is 2^63, one more than the
  // largest 64-bit long long. The day 2027-1-5 is refused because its month and day lack their
  // leading zeros.
  const Case cases[] = {
      {"version", {"--version"}, {}, 0, "1.2.0\n", ""},
      {"ledger line of defaults", {"stock", "add", "rice"}, {}, 0, "", "rice\t1\tpiece\t-\t-\t-\n"},
      {"ledger line of every field",
       {"stock", "add", "oats", "-c", "+12", "--unit=kg", "-s", "cupboard", "--expires", "2027-01-05",
        "--barcode", "400"},
       {},
       0,
       "",
       "oats\t12\tkg\tcupboard\t2027-01-05\t400\n"},
      {"the last count wins",
       {"stock", "add", "rice", "-c", "2", "--count", "3"},
       {},
       0,
       "",
       "rice\t3\tpiece\t-\t-\t-\n"},
      {"dry run",
       {"stock", "add", "-n", "rice", "-c", "2", "-u", "kg"},
       {},
       0,
       "",
       "Would add 2 kg of rice.\n"},
      {"default subcommand", {"stock"}, {}, 0, "", "Would list the items of every shelf, sorted by name.\n"},
      {"repeated values through an alias",
       {"stock", "ls", "--tag", "vegan", "--shelf", "fridge", "--tag", "baking", "--sort", "expiry"},
       {},
       0,
       "",
       "Would list the items on the fridge tagged vegan or baking, sorted by expiry.\n"},
      {"repeated positional", {"stock", "rm", "rice", "beans"}, {}, 0, "", "Would remove rice and beans.\n"},
      {"a staple with --force", {"stock", "remove", "-f", "salt"}, {}, 0, "", "Would remove salt.\n"},
      {"repeating flag count",
       {"check", "-vv", "--today", "2027-01-01"},
       {},
       0,
       "",
       "Would look for items that expire before 2027-01-01.\nWould look for items listed twice.\n"
       "Would look for items on no shelf.\n"},
      {"value from the environment",
       {"backup"},
       {{"PANTRY_BACKUP_DIR", "/backups"}},
       0,
       "",
       "Would back the pantry up to /backups.\n"},
      {"option over the environment",
       {"backup", "--to", "/mnt"},
       {{"PANTRY_BACKUP_DIR", "/backups"}},
       0,
       "",
       "Would back the pantry up to /mnt.\n"},
      {"missing positional",
       {"stock", "add"},
       {},
       64,
       "Error: Missing expected argument '<item>'\nHelp:  <item>  The item, e.g. rice.\n" +
           std::string(kAddUsage),
       ""},
      {"not an integer",
       {"stock", "add", "rice", "--count", "two"},
       {},
       64,
       "Error: The value 'two' is invalid for '--count <n>'\n" + std::string(kAddUsage),
       ""},
      {"an integer beyond long long",
       {"stock", "add", "rice", "--count", "9223372036854775808"},
       {},
       64,
       "Error: The value '9223372036854775808' is invalid for '--count <n>'\n" + std::string(kAddUsage),
       ""},
      {"validation of the count",
       {"stock", "add", "rice", "--count=-3"},
       {},
       64,
       "Error: The count must be at least 1, not -3.\n" + std::string(kAddUsage),
       ""},
      {"validation of the day",
       {"stock", "add", "rice", "--expires", "2027-1-5"},
       {},
       64,
       "Error: The day '2027-1-5' is not written as YYYY-MM-DD.\n" + std::string(kAddUsage),
       ""},
      {"validation of a field",
       {"stock", "add", "rice", "-s", "top\tshelf"},
       {},
       64,
       "Error: A value must not hold a tab or a line break.\n" + std::string(kAddUsage),
       ""},
      {"validation of the unit, which no list holds to its values",
       {"stock", "add", "rice", "--unit", "kg\n"},
       {},
       64,
       "Error: A value must not hold a tab or a line break.\n" + std::string(kAddUsage),
       ""},
      {"validation of the file against the format",
       {"shop", "export", "-o", "list.csv"},
       {},
       64,
       "Error: The file 'list.csv' does not end in .md, the format it is written in.\n"
       "Usage: pantry shop export [--format <format>] [--output <file>] [--locale <locale>]\n"
       "  See 'pantry shop export --help' for more information.\n",
       ""},
      {"validation in a run",
       {"check", "--today", "soon"},
       {},
       64,
       "Error: --today takes a day written as YYYY-MM-DD.\nUsage: pantry <subcommand>\n"
       "  See 'pantry --help' for more information.\n",
       ""},
      {"missing value reported by a run",
       {"backup"},
       {},
       64,
       "Error: Missing expected argument '--to <folder>'\n"
       "Help:  --to <folder>  The folder to back the pantry up to; $PANTRY_BACKUP_DIR when not given.\n"
       "Usage: pantry backup [--to <folder>]\n  See 'pantry backup --help' for more information.\n",
       ""},
      {"command failure",
       {"stock", "rm", "rice", "salt"},
       {},
       1,
       "Error: salt is a staple: remove it with --force.\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new string for each case, because `ran` is compared as a whole and must hold this run's
    // output alone.
    std::string ran;
    const cairn::RenderedOutcome answered = answer(c.args, ran, c.variables);
    EXPECT_EQ(answered.status, c.status);
    // The stream follows from the status, so a case need not name it. It is checked even when the
    // layer has no bytes: a successful `stock add` still reports standard output.
    EXPECT_EQ(answered.stream,
              c.status == 0 ? cairn::OutputStream::StandardOutput : cairn::OutputStream::StandardError);
    EXPECT_EQ(answered.bytes, c.layer);
    EXPECT_EQ(ran, c.ran);
  }
}

// The same words give a ledger line when an output is passed, so the missing argument is the only
// cause of the failure. The run must end in a reported error, not in a crash.
TEST(Pantry, RunWithoutItsOutputIsAnInternalError) {
  const std::string_view args[] = {"stock", "add", "rice"};
  const cairn::RenderedOutcome answered =
      cairn::respond(args, pantry::kPantry, testing_support::fakeEnvironment());
  EXPECT_EQ(answered.status, 64);
  // Only the first line is compared, so the usage text that may follow is free to change. Without
  // a line break `find` returns npos and `substr` takes the whole text.
  EXPECT_EQ(answered.bytes.substr(0, answered.bytes.find('\n')),
            "Error: Internal error. Invalid state while parsing command-line arguments.");
}

TEST(Pantry, CompletionCallBackAnswersEachShellInItsForm) {
  struct Case {
    const char* name;
    // `positional@0` in place of an option's name asks for the candidates of the command's first
    // positional.
    std::vector<std::string> args;
    std::map<std::string, std::string> variables;
    // One candidate per line. A description follows a colon for zsh and a tab for fish; bash gets
    // none.
    std::string candidates;
  };
  // The words that the scripts pass after the marker: the command, "--", the argument, then for
  // a function that takes them the word's index and the cursor's place in it, and the command line.
  const std::vector<std::string> shelf = {"---completion", "stock", "list", "--",      "--shelf", "4", "1",
                                          "pantry",        "stock", "list", "--shelf", "f"};
  // In `shelf`, 4 and 1 point into `pantry stock list --shelf f`: counting from pantry as 0, word
  // 4 is `f`, with the cursor after its one letter. Likewise 3 and 2 point behind `sa`, which
  // leaves salt, and 5 and 0 at the empty word after rice and salt, which are then not offered
  // again. The deprecated form passes no numbers, and its answer omits vegan and snacks, already
  // given as `--tag vegan` and `--tag=snacks`.
  const Case cases[] = {
      {"bash: names alone", shelf, {{"CLI_SHELL", "bash"}}, "fridge\nfreezer\n"},
      {"a caller that does not say", shelf, {}, "fridge\nfreezer\n"},
      // zsh's script drops the last line.
      {"zsh: with descriptions",
       shelf,
       {{"CLI_SHELL", "zsh"}},
       "fridge:The fridge\nfreezer:The chest freezer\n \n"},
      {"fish: with descriptions",
       shelf,
       {{"CLI_SHELL", "fish"}},
       "fridge\tThe fridge\nfreezer\tThe chest freezer\n"},
      {"async: items by prefix",
       {"---completion", "stock", "add", "--", "positional@0", "3", "2", "pantry", "stock", "add", "sa"},
       {},
       "salt\n"},
      {"custom: no item twice",
       {"---completion", "stock", "remove", "--", "positional@0", "5", "0", "pantry", "stock", "remove",
        "rice", "salt", ""},
       {},
       "beans\nflour\nlentils\noats\npasta\nsugar\n"},
      {"deprecated: the words alone",
       {"---completion", "stock", "list", "--", "--tag", "pantry", "stock", "list", "--tag", "vegan",
        "--tag=snacks", "--tag", ""},
       {},
       "baking\nbreakfast\nspicy\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string ran;
    const cairn::RenderedOutcome answered = answer(c.args, ran, c.variables);
    EXPECT_EQ(answered.status, 0);
    EXPECT_EQ(answered.bytes, c.candidates);
  }
}

TEST(PantryProgram, WritesItsLedgerLineAndReportsAWriteThatFails) {
  // This run with its output collected is the reference: the failing runs below pass the same
  // arguments and change nothing but standard output.
  const testing_support::ProcessOutput written =
      testing_support::runProcess(PANTRY_BINARY_PATH, {"stock", "add", "rice"});
  EXPECT_EQ(written.status, 0);
  EXPECT_EQ(written.out, "rice\t1\tpiece\t-\t-\t-\n");
  EXPECT_EQ(written.err, "");

  struct Case {
    const char* name;
    testing_support::Stream out;
    // The system's own descriptions of EBADF and ENOSPC, behind the usual prefix.
    std::string err;
  };
  const Case cases[] = {
      {"closed", testing_support::Stream::Closed, "Error: Bad file descriptor\n"},
      {"full disk", testing_support::Stream::Full, "Error: No space left on device\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A full disk is /dev/full, which not every system has.
    if (c.out == testing_support::Stream::Full && access("/dev/full", W_OK) != 0) continue;
    // Only `out` is set, so standard error is still collected and the message can be read.
    const testing_support::ProcessOutput failed =
        testing_support::runProcess(PANTRY_BINARY_PATH, {"stock", "add", "rice"}, {.out = c.out});
    // Not 64: the command line was right, and the failure came only with the write.
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err, c.err);
  }
}

} // namespace
