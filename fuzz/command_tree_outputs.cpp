// Writes what the shells and the manual-page linter read, for the trees of the kept corpus of
// fuzz_command_tree: `command_tree_outputs FOLDER ENTRY...` decodes each ENTRY (a file of the
// corpus) and, when its tree has no fault of definition, writes FOLDER/<n>.bash, <n>.zsh, <n>.fish
// and <n>.1, n counting the entries from 0, and a line "<n> ENTRY" to FOLDER/entries.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "cli/completion/completion_script.hpp"
#include "cli/completion/shell.hpp"
#include "cli/dump/man_page.hpp"
#include "cli/model/tree.hpp"
#include "fuzz/command_tree_input.hpp"

namespace {

bool writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string folder = argv[1];
  std::ofstream entries(folder + "/entries");
  std::vector<std::unique_ptr<fuzz::CommandTreeInput>> inputs;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && in.fail()) return 3;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const fuzz::CommandTreeInput& input =
        *inputs.emplace_back(std::make_unique<fuzz::CommandTreeInput>(data, bytes.size()));
    std::variant<cairn::CommandTree, cairn::DefinitionError> built = cairn::CommandTree::build(input.root());
    const auto* tree = std::get_if<cairn::CommandTree>(&built);
    if (tree == nullptr) continue;
    const cairn::CommandNode& root = tree->root();
    const std::string stem = folder + "/" + std::to_string(i - 2);
    for (cairn::Shell shell : cairn::kAllShells) {
      if (!writeFile(stem + "." + std::string(cairn::shellName(shell)),
                     cairn::completionScript(shell, root) + "\n"))
        return 3;
    }
    if (!writeFile(stem + ".1", cairn::manPage(root, input.manualText()))) return 3;
    entries << i - 2 << ' ' << argv[i] << '\n';
  }
  return entries ? 0 : 3;
}
