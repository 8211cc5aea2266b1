#include "app/run.hpp"

#include <gtest/gtest.h>

#include "app/command_tree.hpp"
#include "cli/model/parse_tree.hpp"

namespace {

TEST(Run, HelperAloneAsksForItsOwnHelp) {
  cli::CommandInstance instance{.path = {&app::kHelper}, .values = {}};
  std::optional<cli::Outcome> outcome = app::run(instance);
  ASSERT_TRUE(outcome.has_value());
  const auto* stop = std::get_if<cli::EarlyExit>(&*outcome);
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(stop->kind, cli::EarlyExit::Kind::HelpRequest);
  EXPECT_EQ(stop->command, &app::kHelper);
}

TEST(Run, AHelpRequestBecomesTheHelpOutcomeOfItsPath) {
  const cli::CommandPath requested = {&app::kHelper, &app::kReloadLaunchAgent};
  cli::CommandInstance instance{.path = {&app::kHelper, &cli::kHelpSubcommand},
                                .values = {},
                                .helpRequest =
                                    cli::CommandInstance::HelpRequest{requested, cli::Visibility::Hidden}};
  std::optional<cli::Outcome> outcome = app::run(instance);
  ASSERT_TRUE(outcome.has_value());
  const auto* parsed = std::get_if<cli::ParseOutcome>(&*outcome);
  ASSERT_NE(parsed, nullptr);
  EXPECT_EQ(parsed->path, requested);
  const auto* help = parsed->error.as<cli::parse_error::HelpRequested>();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->level, cli::Visibility::Hidden);
}

} // namespace
