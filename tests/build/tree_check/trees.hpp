// Small trees of constant declarations, each with one defect below a root `Tool`, and trees without
// one. The compile-time check refuses each malformed tree (tests/build/CMakeLists.txt) and the
// run-time check reports the same fault (tests/cli/model/tree_check_test.cpp).
#pragma once

#include <string_view>

#include "cairn/command.hpp"

namespace trees {

using cairn::CommandSpec;
using cairn::SubcommandGroup;

// A child that is its own child.
extern const CommandSpec kSelf;
inline constexpr const CommandSpec* kSelfChildren[] = {&kSelf};
inline constexpr CommandSpec kSelf{.typeName = "Self", .moduleName = "Fixture", .subcommands = kSelfChildren};
inline constexpr const CommandSpec* kToolWithSelfChildren[] = {&kSelf};
inline constexpr CommandSpec kToolWithSelf{.typeName = "Tool", .subcommands = kToolWithSelfChildren};

// A child that is its own grandchild, in a group.
extern const CommandSpec kLoop;
inline constexpr const CommandSpec* kLoopInnerChildren[] = {&kLoop};
inline constexpr CommandSpec kLoopInner{
    .typeName = "LoopInner", .moduleName = "Fixture", .subcommands = kLoopInnerChildren};
inline constexpr const CommandSpec* kLoopChildren[] = {&kLoopInner};
inline constexpr CommandSpec kLoop{.typeName = "Loop", .moduleName = "Fixture", .subcommands = kLoopChildren};
inline constexpr const CommandSpec* kLoops[] = {&kLoop};
inline constexpr SubcommandGroup kToolWithLoopGroups[] = {{"Loops", kLoops}};
inline constexpr CommandSpec kToolWithLoop{.typeName = "Tool", .groupedSubcommands = kToolWithLoopGroups};

// An alias equal to the name derived from the type name, after one that is not.
inline constexpr std::string_view kMirrorImageAliases[] = {"mirror", "mirror-image"};
inline constexpr CommandSpec kMirrorImage{
    .typeName = "MirrorImage", .moduleName = "Fixture", .aliases = kMirrorImageAliases};
inline constexpr const CommandSpec* kToolWithMirrorImageChildren[] = {&kMirrorImage};
inline constexpr CommandSpec kToolWithMirrorImage{.typeName = "Tool",
                                                  .subcommands = kToolWithMirrorImageChildren};

// An alias equal to the declared command name, one level down.
inline constexpr std::string_view kEchoAliases[] = {"repeat", "say"};
inline constexpr CommandSpec kEcho{
    .typeName = "EchoCommand", .moduleName = "Fixture", .commandName = "say", .aliases = kEchoAliases};
inline constexpr const CommandSpec* kSpeechChildren[] = {&kEcho};
inline constexpr CommandSpec kSpeech{
    .typeName = "Speech", .moduleName = "Fixture", .subcommands = kSpeechChildren};
inline constexpr const CommandSpec* kToolWithEchoChildren[] = {&kSpeech};
inline constexpr CommandSpec kToolWithEcho{.typeName = "Tool", .subcommands = kToolWithEchoChildren};

// Without a defect: a subtree declared at two places, which is no cycle, and aliases that are not
// the command name, among them the hyphenated type name of a command that declares its name.
inline constexpr std::string_view kShoutAliases[] = {"yell", "shout-command"};
inline constexpr CommandSpec kShout{
    .typeName = "ShoutCommand", .moduleName = "Fixture", .commandName = "shout", .aliases = kShoutAliases};
// "URLFetch" is "url-fetch": its aliases miss the name by a hyphen, a case, a character.
inline constexpr std::string_view kUrlFetchAliases[] = {"urlfetch", "URLFetch", "url_fetch", "url-fetc"};
inline constexpr CommandSpec kUrlFetch{
    .typeName = "URLFetch", .moduleName = "Fixture", .aliases = kUrlFetchAliases};
inline constexpr const CommandSpec* kSharedChildren[] = {&kShout, &kUrlFetch};
inline constexpr CommandSpec kShared{
    .typeName = "Shared", .moduleName = "Fixture", .subcommands = kSharedChildren};
inline constexpr const CommandSpec* kTwiceChildren[] = {&kShared};
inline constexpr CommandSpec kTwice{
    .typeName = "Twice", .moduleName = "Fixture", .subcommands = kTwiceChildren};
inline constexpr const CommandSpec* kWellFormedChildren[] = {&kShared, &kTwice};
inline constexpr SubcommandGroup kWellFormedGroups[] = {{"Again", kSharedChildren}};
inline constexpr CommandSpec kWellFormed{
    .typeName = "Tool", .subcommands = kWellFormedChildren, .groupedSubcommands = kWellFormedGroups};

// An alias equal to the name derived from a type name outside ASCII ("ÉlanVital" is "élan-vital"):
// a defect that only the run-time check decides.
inline constexpr std::string_view kElanVitalAliases[] = {"\u00e9lan-vital"};
inline constexpr CommandSpec kElanVital{
    .typeName = "\u00c9lanVital", .moduleName = "Fixture", .aliases = kElanVitalAliases};
inline constexpr const CommandSpec* kToolWithElanVitalChildren[] = {&kElanVital};
inline constexpr CommandSpec kToolWithElanVital{.typeName = "Tool",
                                                .subcommands = kToolWithElanVitalChildren};

} // namespace trees
