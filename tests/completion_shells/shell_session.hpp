// Running the real shells on completion scripts: a scratch working directory per test, the
// scripts written into it, and the shells started there with the programs on PATH.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/model/tree.hpp"
#include "tests/support/run_process.hpp"
#include "tests/support/temporary_folder.hpp"

namespace completion_shells {

// The full path of `program` found on PATH, or nothing.
std::optional<std::string> findProgram(const std::string& program);

// A fresh directory, removed with everything in it at the end. The shells run in its folder
// "work", which holds nothing but what a test puts there; the hostile texts of the fixtures would
// create files named pwned-* in it if a shell ran them.
class ScratchDirectory {
public:
  ScratchDirectory();

  const std::string& path() const { return folder_.path(); }
  std::string workPath() const { return folder_.pathOf("work"); }
  // Writes `contents` to `name` inside the directory (creating the folders on the way) and gives
  // its full path.
  std::string write(const std::string& name, const std::string& contents) const {
    return folder_.write(name, contents);
  }
  // The names of the entries, anywhere in the directory, whose name starts with "pwned".
  std::vector<std::string> injectedFiles() const;

private:
  testing_support::TemporaryFolder folder_;
};

// Runs `program` with `arguments` in the work folder of `directory`, with the helper's and the fixture
// program's folders first on PATH.
testing_support::ProcessOutput runIn(const ScratchDirectory& directory, const std::string& program,
                                     const std::vector<std::string>& arguments);

// The candidates that an interactive zsh or fish on a pseudo-terminal offers for each of `lines`
// (typed, then completed with the cursor at the end): `mode` "zsh-fpath" (`script` is a folder on
// fpath holding the completion file), "zsh-source" or "fish" (`script` is the file sourced).
std::vector<std::vector<std::string>> completeOnTerminal(const ScratchDirectory& directory,
                                                         const std::string& mode, const std::string& script,
                                                         const std::vector<std::string>& lines);

// The root of the tree of `root` renamed `name`; the tree and its declaration are kept until the
// process ends.
const cairn::CommandNode& withRootName(const cairn::CommandSpec& root, const std::string& name);

// The completion script that `binary` prints for `shell`.
std::string generatedScript(const std::string& binary, const std::string& shell);

// The lines of `text`, without the empty last one.
std::vector<std::string> linesOf(const std::string& text);

// The path of a file of this test folder.
std::string driverPath(const std::string& name);

inline const std::string kHelperBinary = HELPER_BINARY_PATH;
inline const std::string kFixtureBinary = COMPLETION_FIXTURE_CLI_PATH;

} // namespace completion_shells
