// Micro-benchmarks of the help screens of every command of the helper at 80 columns, and of the
// usage line that error output repeats.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/command_tree.hpp"
#include "cli/help/help_screen.hpp"
#include "cli/help/usage.hpp"
#include "cli/model/parse_tree.hpp"

namespace {

struct Screen {
  const char* name;
  cli::CommandPath path;
  cli::Visibility level;
};

const std::vector<Screen>& screens() {
  static const std::vector<Screen> all = {
      {"helper", {&app::kHelper}, cli::Visibility::Default},
      {"helper-hidden", {&app::kHelper}, cli::Visibility::Hidden},
      {"reload-launch-agent", {&app::kHelper, &app::kReloadLaunchAgent}, cli::Visibility::Default},
      {"help", {&app::kHelper, &cli::kHelpSubcommand}, cli::Visibility::Default},
  };
  return all;
}

const bool kRegistered = [] {
  for (const Screen& screen : screens()) {
    const Screen* s = &screen;
    benchmark::RegisterBenchmark((std::string("HelpScreen/") + s->name).c_str(),
                                 [s](benchmark::State& state) {
                                   for (auto _ : state) {
                                     std::string text = cli::helpScreenText(s->path, s->level, 80);
                                     benchmark::DoNotOptimize(text);
                                   }
                                 });
    benchmark::RegisterBenchmark((std::string("Usage/") + s->name).c_str(), [s](benchmark::State& state) {
      for (auto _ : state) {
        std::string text = cli::usageString(s->path, s->level);
        benchmark::DoNotOptimize(text);
      }
    });
  }
  return true;
}();

} // namespace
