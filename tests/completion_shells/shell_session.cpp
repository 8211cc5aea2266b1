/*
 * Finds shells on PATH, runs them inside a scratch directory, and turns what they print into lists
 * of candidates. `completeOnTerminal` starts the zsh driver through `runIn`, which sets the
 * working folder and environment, and cuts its output up with `linesOf`. `generatedScript` runs a
 * binary directly, without a scratch directory. Failed runs are reported by non-fatal
 * expectations, so callers still get a value and go on.
 */
#include "tests/completion_shells/shell_session.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "tests/support/tree_nodes.hpp"

namespace completion_shells {
namespace {

std::string folderOf(const std::string& path) {
  return std::filesystem::path(path).parent_path().string();
}

} // namespace

std::optional<std::string> findProgram(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  // The `<=` admits an empty entry after a trailing colon. For `/a:` the second round starts at 3,
  // the size of the string, and yields an empty folder, which like any empty PATH entry means the
  // current directory.
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::filesystem::path candidate = std::filesystem::path(folder.empty() ? "." : folder) / program;
    std::error_code error;
    // The overload with an error code keeps a missing or unreadable folder from throwing; the
    // search just moves on to the next entry.
    if (std::filesystem::is_regular_file(candidate, error)) return candidate.string();
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return std::nullopt;
}

// The work folder must exist before `runIn` is called, since its wrapper exits with 125 when it
// can't change into it.
ScratchDirectory::ScratchDirectory() : folder_("completion-shells") {
  std::filesystem::create_directories(workPath());
}

// Searches the whole directory and not only `work`, as HOME and the configuration folders of the
// shells lie in it too.
std::vector<std::string> ScratchDirectory::injectedFiles() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path())) {
    std::string name = entry.path().filename().string();
    if (name.rfind("pwned", 0) == 0) names.push_back(name);
  }
  return names;
}

testing_support::ProcessOutput runIn(const ScratchDirectory& directory, const std::string& program,
                                     const std::vector<std::string>& arguments) {
  // `sh` becomes `$0` and the work folder `$1`. After the `shift`, `"$@"` is the program and its
  // arguments, each still one word whatever it contains. `exec` replaces the wrapper, so the
  // status is the program's own.
  std::vector<std::string> wrapped = {"-c", "cd \"$1\" || exit 125; shift; exec \"$@\"", "sh",
                                      directory.workPath(), program};
  wrapped.insert(wrapped.end(), arguments.begin(), arguments.end());
  testing_support::RunOptions options;
  const char* path = std::getenv("PATH");
  // The folders of the tested binaries come first, so that a script calling back by command name
  // reaches them before an installed program of that name.
  options.environment["PATH"] = folderOf(kHelperBinary) + ":" + folderOf(kFixtureBinary) + ":" +
                                (path != nullptr ? path : "/usr/bin:/bin");
  // Moves the home and configuration folders into the scratch directory, so the personal start-up
  // files of whoever runs the tests don't change the results.
  options.environment["HOME"] = directory.path();
  options.environment["XDG_CONFIG_HOME"] = directory.path() + "/.config";
  options.environment["XDG_DATA_HOME"] = directory.path() + "/.local/share";
  options.environment["XDG_CACHE_HOME"] = directory.path() + "/.cache";
  options.environment["ZDOTDIR"] = directory.path();
  options.environment["CLI_SHELL"] = std::nullopt;
  options.environment["CLI_SHELL_VERSION"] = std::nullopt;
  return testing_support::runProcess("/bin/sh", wrapped, options);
}

std::vector<std::vector<std::string>> completeOnTerminal(const ScratchDirectory& directory,
                                                         const std::string& mode, const std::string& script,
                                                         const std::vector<std::string>& lines) {
  std::vector<std::string> arguments = {driverPath("pty_complete.zsh"), mode, script};
  arguments.insert(arguments.end(), lines.begin(), lines.end());
  testing_support::ProcessOutput output = runIn(directory, *findProgram("zsh"), arguments);
  EXPECT_EQ(output.status, 0) << output.out << output.err;
  // A line `--` closes one list and opens the next, so a complete output leaves one empty list too
  // many, dropped below. For two lines, `a`, `b`, `--`, `--` gives {a, b}, {} and the extra {}.
  std::vector<std::vector<std::string>> candidates(1);
  for (const std::string& line : linesOf(output.out)) {
    if (line == "--")
      candidates.emplace_back();
    else
      candidates.back().push_back(line);
  }
  candidates.pop_back();
  EXPECT_EQ(candidates.size(), lines.size()) << output.out;
  // The expectation above doesn't stop the test, so the size is forced here for callers that index
  // by line.
  candidates.resize(lines.size());
  return candidates;
}

const cairn::CommandNode& withRootName(const cairn::CommandSpec& root, const std::string& name) {
  // Deques, because adding at the end leaves earlier elements where they are. The stored
  // declarations refer to these names and the trees to the declarations; a growing vector would
  // move them.
  static std::deque<std::string> names;
  static std::deque<cairn::CommandSpec> roots;
  cairn::CommandSpec& renamed = roots.emplace_back(root);
  renamed.commandName = names.emplace_back(name);
  return testing_support::treeOf(renamed).root();
}

std::string generatedScript(const std::string& binary, const std::string& shell) {
  testing_support::ProcessOutput output =
      testing_support::runProcess(binary, {"--generate-completion-script", shell});
  EXPECT_EQ(output.status, 0) << output.err;
  // The program ends its output with one newline of its own.
  if (!output.out.empty() && output.out.back() == '\n') output.out.pop_back();
  return output.out;
}

// Inner empty lines are kept and a final newline adds none: `a\n\nb\n` gives `a`, an empty line
// and `b`. Empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string driverPath(const std::string& name) {
  return std::string(COMPLETION_SHELLS_DIR) + "/" + name;
}

} // namespace completion_shells
