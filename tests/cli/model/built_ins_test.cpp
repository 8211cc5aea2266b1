// The built-in requests of a path: the version in force and the flags that help and the dump list.
#include "cli/model/built_ins.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/model/naming.hpp"

namespace cli {
namespace {

// Checks which version and built-in flags apply to a command path that runs from the root to the
// command itself. Specs are combined into paths, and pathVersion and builtInFlags are compared
// with expected text, the flags through listed. This list declares the long name first, yet the
// expected line is "-a --assist", so short names are put in front.
constexpr NameRequest kAssist[] = {NameRequest::customLong("assist"), NameRequest::customShort("a")};
constexpr std::span<const NameRequest> kNoHelp{};
constexpr CommandSpec kPlain{.typeName = "Plain"};
constexpr CommandSpec kVersioned{.typeName = "Versioned", .version = "1.0"};
constexpr CommandSpec kNewer{.typeName = "Newer", .version = "2.0"};
constexpr CommandSpec kAssisted{.typeName = "Assisted", .helpNames = kAssist};
// An empty name list counts as declared and removes the help flag, but a version from further up
// still applies.
constexpr CommandSpec kSilent{.typeName = "Silent", .helpNames = kNoHelp};

// "names: abstract" for each flag, names spelled and joined by spaces.
std::vector<std::string> listed(const std::vector<BuiltInFlag>& flags) {
  std::vector<std::string> out;
  for (const BuiltInFlag& flag : flags) {
    std::string line;
    for (const ArgumentName& name : flag.names)
      line += spelledName(name) + " ";
    out.push_back(line + "| " + std::string(flag.abstract));
  }
  return out;
}

// The search goes from the end of the path towards the root. For Newer, Versioned, Plain the last
// has no version, so "1.0" from Versioned wins over the root's "2.0".
TEST(BuiltIns, VersionAndFlagsComeFromTheNearestDeclaringCommand) {
  struct Case {
    CommandPath path;
    std::optional<std::string_view> version;
    std::vector<std::string> flags;
  };
  const Case cases[] = {
      {{&kPlain}, std::nullopt, {"-h --help | Show help information."}},
      {{&kVersioned, &kPlain},
       "1.0",
       {"--version | Show the version.", "-h --help | Show help information."}},
      {{&kVersioned, &kNewer},
       "2.0",
       {"--version | Show the version.", "-h --help | Show help information."}},
      {{&kNewer, &kVersioned, &kPlain},
       "1.0",
       {"--version | Show the version.", "-h --help | Show help information."}},
      {{&kAssisted}, std::nullopt, {"-a --assist | Show help information."}},
      {{&kVersioned, &kSilent}, "1.0", {"--version | Show the version."}},
      {{&kSilent}, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toolPath(c.path));
    EXPECT_EQ(pathVersion(c.path), c.version);
    EXPECT_EQ(listed(builtInFlags(c.path)), c.flags);
  }
}

} // namespace
} // namespace cli
