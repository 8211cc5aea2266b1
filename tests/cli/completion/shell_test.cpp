// Shell names, choosing a shell by name or from SHELL, and the shell that calls back.
#include "cli/completion/shell.hpp"
#include "tests/support/fake_environment.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace cairn {
namespace {

// The loop joins the names in the order of kAllShells, so one string comparison checks both which
// shells exist and how they are ordered; adding or moving a shell there changes the expected text.
// Lookup by name is exact: another letter case, a trailing blank and an empty text all give
// nullopt.
TEST(ShellName, NamesEveryShellInFailureTextOrder) {
  std::string names;
  for (Shell shell : kAllShells) {
    EXPECT_EQ(shellNamed(shellName(shell)), shell);
    names += std::string(shellName(shell)) + " ";
  }
  EXPECT_EQ(names, "zsh bash fish ");
  EXPECT_EQ(shellNamed("Zsh"), std::nullopt);
  EXPECT_EQ(shellNamed("bash "), std::nullopt);
  EXPECT_EQ(shellNamed(""), std::nullopt);
}

TEST(ChooseShell, TakesTheNamedShellOrDetectsItFromShellVariable) {
  struct Case {
    std::optional<std::string> name;
    // Unset and empty are separate inputs here, and both end in an error when no name is given.
    std::optional<std::string> shellVariable;
    std::optional<Shell> expected; // none: unsupportedShell carrying `name`
  };
  // A given name wins over SHELL, so "fish" with /bin/zsh gives Fish, and a given but empty name
  // is an error even though /bin/bash could be detected. Without a name the last path component
  // decides, after trailing slashes are dropped: "//opt//bash//" gives bash, while
  // "/opt/zsh/bin/sh" gives sh, which matches no shell.
  const Case cases[] = {
      {"bash", std::nullopt, Shell::Bash},
      {"zsh", std::nullopt, Shell::Zsh},
      {"fish", "/bin/zsh", Shell::Fish},
      {"Bash", "/bin/bash", std::nullopt},
      {"", "/bin/bash", std::nullopt},
      {"/bin/zsh", std::nullopt, std::nullopt},
      {std::nullopt, "/bin/zsh", Shell::Zsh},
      {std::nullopt, "/usr/local/bin/fish/", Shell::Fish},
      {std::nullopt, "//opt//bash//", Shell::Bash},
      {std::nullopt, "zsh", Shell::Zsh},
      {std::nullopt, "/bin/tcsh", std::nullopt},
      {std::nullopt, "/usr/bin/Bash", std::nullopt},
      {std::nullopt, "/opt/zsh/bin/sh", std::nullopt},
      {std::nullopt, "/bin/zsh-5.9", std::nullopt},
      {std::nullopt, "/", std::nullopt},
      {std::nullopt, "//", std::nullopt},
      {std::nullopt, "", std::nullopt},
      {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.value_or("(no name)") + " SHELL=" + c.shellVariable.value_or("(unset)"));
    std::map<std::string, std::string> variables;
    // The key is left out for nullopt, so the environment truly lacks SHELL instead of holding an
    // empty value.
    if (c.shellVariable) variables["SHELL"] = *c.shellVariable;
    std::variant<Shell, ParseError> chosen = chooseShell(c.name, testing_support::fakeEnvironment(variables));
    if (c.expected) {
      // A fatal assertion is needed because std::get throws when the variant holds the other
      // alternative.
      ASSERT_TRUE(std::holds_alternative<Shell>(chosen));
      EXPECT_EQ(std::get<Shell>(chosen), *c.expected);
    } else {
      ASSERT_TRUE(std::holds_alternative<ParseError>(chosen));
      const auto* unsupported = std::get<ParseError>(chosen).as<parse_error::UnsupportedShell>();
      // Stops the test before the pointer is dereferenced below.
      ASSERT_NE(unsupported, nullptr);
      // The detected text is never reported, only a name that was asked for.
      EXPECT_EQ(unsupported->shell, c.name);
    }
  }
}

TEST(RequestingShell, ComesFromTheCallBacksEnvironment) {
  struct Case {
    std::map<std::string, std::string> variables;
    cairn::RequestingShell expected;
  };
  const Case cases[] = {
      {{}, {std::nullopt, std::nullopt}},
      {{{"CLI_SHELL", "zsh"}, {"CLI_SHELL_VERSION", "5.9"}}, {Shell::Zsh, "5.9"}},
      {{{"CLI_SHELL", "bash"}, {"CLI_SHELL_VERSION", "5.2.15"}}, {Shell::Bash, "5.2.15"}},
      {{{"CLI_SHELL", "fish"}}, {Shell::Fish, std::nullopt}},
      // A name that is none of the three gives no shell; the version stands apart from it.
      {{{"CLI_SHELL", "tcsh"}, {"CLI_SHELL_VERSION", "6"}}, {std::nullopt, "6"}},
      {{{"CLI_SHELL", ""}}, {std::nullopt, std::nullopt}},
      {{{"CLI_SHELL", "Zsh"}}, {std::nullopt, std::nullopt}},
      {{{"CLI_SHELL_VERSION", "5.8"}}, {std::nullopt, "5.8"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(requestingShell(testing_support::fakeEnvironment(c.variables)), c.expected)
        << c.variables.size() << " variables, version " << c.expected.version.value_or("none");
  // A default-constructed Environment must read as one without variables, giving neither shell nor
  // version.
  EXPECT_EQ(requestingShell(Environment{}), cairn::RequestingShell{});
}

} // namespace
} // namespace cairn
