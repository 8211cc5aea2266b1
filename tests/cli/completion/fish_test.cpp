/*
 * Checks the text of generated fish scripts without running fish. The helper tree's script is
 * compared in whole blocks, which fixes the order of its case blocks and `complete` lines, while
 * the rich tree's script is searched for single lines in no set order. Both tests pass a described
 * tree to `completionScript` and cut nested blocks out by their indentation.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/completion/completion_script.hpp"
#include "tests/cli/completion/script_fixtures.hpp"

namespace {

using script_fixtures::describedTree;

// The text of `script` from the line that starts with `first` up to the end of the line that
// starts with `last`.
std::string linesBetween(const std::string& script, const std::string& first, const std::string& last) {
  // Each search includes the newline before the line, so a match starts a line and the script's
  // very first line is never found. Prefixes carry their indentation: `end` after four spaces
  // skips a nested `end` after eight. In "x\nab\ncd\ne" with "a" and "c", start is 1 and end is 4,
  // then 7, so five characters from index 2 give "ab\ncd".
  std::size_t start = script.find("\n" + first);
  std::size_t end = script.find("\n" + last, start + 1);
  if (start == std::string::npos || end == std::string::npos) return "";
  end = script.find('\n', end + 1);
  return script.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

TEST(FishScript, WritesTheHelpersCaseBlocksAndCompleteLines) {
  const std::string script =
      cairn::completionScript(cairn::Shell::Fish, describedTree(script_fixtures::kHelper));
  EXPECT_EQ(
      script.substr(0, script.find('\n')),
      "function __helper_should_offer_completions_for -a expected_commands -a expected_positional_index");
  EXPECT_EQ(linesBetween(script, "    switch $unparsed_tokens[1]", "    end"),
            "    switch $unparsed_tokens[1]\n"
            "    case 'helper'\n"
            "        __helper_parse_subcommand 0 'h/help'\n"
            "        switch $unparsed_tokens[1]\n"
            "        case 'reload-launch-agent'\n"
            "            __helper_parse_subcommand 0 'service-identifier=' 'h/help'\n"
            "        case 'help'\n"
            "            __helper_parse_subcommand -r 1 \n"
            "        end\n"
            "    end");
  // Runs to the end of the script, so an added, lost or moved `complete` line fails, and so does a
  // newline after the last one.
  EXPECT_EQ(
      script.substr(script.find("\ncomplete -c") + 1),
      "complete -c 'helper' -f\n"
      "complete -c 'helper' -n '__helper_should_offer_completions_for \"helper\"' -s 'h' -l 'help' -d 'Show "
      "help "
      "information.'\n"
      "complete -c 'helper' -n '__helper_should_offer_completions_for \"helper\" 1' -fa "
      "'reload-launch-agent' -d "
      "'Reload the launch agent'\n"
      "complete -c 'helper' -n '__helper_should_offer_completions_for \"helper\" 1' -fa 'help' -d 'Show "
      "subcommand "
      "help information.'\n"
      "complete -c 'helper' -n '__helper_should_offer_completions_for \"helper reload-launch-agent\"' -l "
      "'service-identifier' -d 'The service identifier of the service.' -rfka ''\n"
      "complete -c 'helper' -n '__helper_should_offer_completions_for \"helper reload-launch-agent\"' -s 'h' "
      "-l "
      "'help' -d 'Show help information.'");
  // The name must fill the rest of its line, so `-S` has to stand here with the function that
  // declares it.
  for (const char* function : {"__helper_tokens", "__helper_parse_subcommand -S",
                               "__helper_complete_directories", "__helper_custom_completion"})
    EXPECT_NE(script.find(std::string("\nfunction ") + function + "\n"), std::string::npos) << function;
}

// Each row: one argument of the rich tree and its `complete` line after the condition.
TEST(FishScript, OffersEveryKindOfValue) {
  const std::string script =
      cairn::completionScript(cairn::Shell::Fish, describedTree(script_fixtures::kRich));
  // These three stop inside the condition's single quotes: a row for an option closes them at
  // once, and one for a subcommand or positional adds its position first, as in " 1'".
  const std::string rich = "complete -c 'rich' -n '__rich_should_offer_completions_for \"rich\"";
  const std::string build = "complete -c 'rich' -n '__rich_should_offer_completions_for \"rich build\"";
  const std::string add = "complete -c 'rich' -n '__rich_should_offer_completions_for \"rich remote add\"";
  // `-k` makes fish keep the given order, so lists and command output have it and file matches do
  // not. `legacy` sends only its path and name, because its callback takes just the words, while
  // `word` adds two values computed from the command line.
  const std::string lines[] = {
      rich + "' -s 'v' -l 'verbose' -d 'Say more.'",
      rich + "' -l 'debug' -d 'Print debug output; repeat for more.'",
      rich + "' -s 'c' -l 'color' -d 'The color [of] the output.' -rfka 'red green blue'",
      rich + "' -l 'input' -d 'A file to read.' -rfa '(set -l exts \\'json\\' \\'yaml\\'; set -l files "
             "(string replace "
             "-r -- \\'[^/]*$\\' \\'\\' (commandline -t))*.$exts; printf \\'%s\\\\n\\' $files; "
             "__fish_complete_directories (commandline -t))'",
      rich + "' -l 'log' -rF",
      rich + "' -l 'out-dir' -d 'Where to write.' -rfa '(__rich_complete_directories)'",
      rich + "' -l 'format' -d 'The output\\'s format.' -rfka '(printf \\'%s\\\\n\\' plain fancy)'",
      rich + " 1' -fa 'build' -d 'Build a target.'",
      rich + " 1' -fa 'remote' -d 'Manage the project\\'s remotes.'",
      build +
          "' -l 'word' -d 'Computed by the program.' -rfka '(__rich_custom_completion ---completion build -- "
          "--word (count (__rich_tokens -pc)) (__rich_tokens -tC))'",
      build + "' -l 'legacy' -d 'Computed the old way.' -rfka '(__rich_custom_completion ---completion build "
              "-- --legacy)'",
      build + " 1' -fka '(__rich_custom_completion ---completion build -- positional@0 (count (__rich_tokens "
              "-pc)) "
              "(__rich_tokens -tC))'",
      build + " 2' -fa '(set -l exts \\'c\\' \\'h\\'; set -l files (string replace -r -- \\'[^/]*$\\' \\'\\' "
              "(commandline -t))*.$exts; printf \\'%s\\\\n\\' $files; __fish_complete_directories "
              "(commandline -t))'",
      add + "' -l 'name' -d 'The remote\\'s name.' -rfka 'origin upstream'",
      add + " 1' -fka '(__rich_custom_completion ---completion remote add -- positional@0)'",
  };
  for (const std::string& line : lines)
    EXPECT_NE(script.find("\n" + line + "\n"), std::string::npos) << line;
  // The count 3 includes the hidden `extra` beside `target` and `files`, but the private
  // `internalToken` is not among the options. A trailing "=" marks an option that takes a value.
  EXPECT_NE(linesBetween(script, "        case 'build'", "            __rich_parse_subcommand")
                .find("__rich_parse_subcommand -r 3 'word=' 'fetched=' 'legacy=' 'h/help'"),
            std::string::npos);
  // These are substring searches over the whole script, so no displayed text of the rich tree may
  // contain these words.
  for (const char* absent : {"secret", "internal", "extra"})
    EXPECT_EQ(script.find(absent), std::string::npos) << absent;
}

} // namespace
