// Micro-benchmarks of the help screens of every command of the helper at 80 columns, and of the
// usage line that error output repeats.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/command_tree.hpp"
#include "bench/request_fixture.hpp"
#include "cli/help/help_screen.hpp"
#include "cli/help/usage.hpp"
#include "cli/model/tree.hpp"

namespace {

// Times the full help screen and the usage line for the same set of commands. A static table pairs
// a command node with a visibility level, and the registration, run during static initialisation,
// walks that table and adds two benchmarks per row. The bodies run later and reach their row
// through a pointer.
struct Screen {
  const char* name;
  const cairn::CommandNode* command;
  cairn::Visibility level;
};

const std::vector<Screen>& screens() {
  const cairn::CommandTree& tree = bench::helperTree();
  // Static, because the registered bodies keep pointers to these rows; a local vector would leave
  // them dangling. The nodes pointed to belong to the fixture's tree, which is static too.
  static const std::vector<Screen> all = {
      {"helper", &tree.root(), cairn::Visibility::Default},
      {"helper-hidden", &tree.root(), cairn::Visibility::Hidden},
      {"reload-launch-agent", tree.nodeOf(app::kReloadLaunchAgent), cairn::Visibility::Default},
      {"help", &tree.help(), cairn::Visibility::Default},
  };
  return all;
}

const bool kRegistered = [] {
  for (const Screen& screen : screens()) {
    const Screen* s = &screen;
    benchmark::RegisterBenchmark((std::string("HelpScreen/") + s->name).c_str(),
                                 [s](benchmark::State& state) {
                                   for (auto _ : state) {
                                     std::string text = cairn::helpScreenText(*s->command, s->level, 80);
                                     benchmark::DoNotOptimize(text);
                                   }
                                 });
    benchmark::RegisterBenchmark((std::string("Usage/") + s->name).c_str(), [s](benchmark::State& state) {
      for (auto _ : state) {
        // The level applies to the usage line as well, so the helper gets one usage benchmark per
        // visibility: Usage/helper and Usage/helper-hidden.
        std::string text = cairn::usageString(*s->command, s->level);
        benchmark::DoNotOptimize(text);
      }
    });
  }
  return true;
}();

} // namespace
