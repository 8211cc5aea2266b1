// cloud: the large tree's program. Every action succeeds once its options parse, and writes nothing.
#include <optional>

#include "bench/large_tree/large_tree.hpp"
#include "cairn/entry.hpp"

namespace large_tree {

std::optional<cairn::Outcome> succeed(const cairn::Invocation&) {
  return std::nullopt;
}

std::vector<std::string> profiles(const std::vector<std::string>&, int, std::string_view,
                                  const cairn::RequestingShell&) {
  return {"default", "production", "staging"};
}

} // namespace large_tree

int main(int argc, char** argv) {
  cairn::runCommandLine(argc, argv, large_tree::kCloud);
}
