// The entry of a program built on the layer: from the argument vector and the command tree to the
// bytes written and the status the process ends with.
//
//   int main(int argc, char** argv) {
//     Store store;                                  // what the runs work on
//     cairn::runCommandLine(argc, argv, kRoot, store);
//   }
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "cairn/command.hpp"
#include "cairn/environment.hpp"
#include "cairn/invocation.hpp"
#include "cairn/outcome.hpp"
#include "cairn/rendered_outcome.hpp"

namespace cairn {

// Whether `Context` may be given as a program context: any object but a `ProgramContext` itself,
// which the forms below take as it is.
template <typename Context>
concept ContextObject = !std::is_same_v<std::remove_cv_t<Context>, ProgramContext>;

// The whole life of a program: resolves the tree of `root` (a fault in its definition is
// reported before any argument is read), parses the process's arguments in the process's
// environment, answers the layer's own requests (help, version, dump, completion), else calls
// the selected command's `run` (its help screen when it has none), writes the response once and
// ends the process with its status. An exception that escapes (memory running out, say) ends in
// "<root's error label>: <what>" and status 1. The runs get `context` (none in the first form).
[[noreturn]] void runCommandLine(int argc, char** argv, const CommandSpec& root);
[[noreturn]] void runCommandLine(int argc, char** argv, const CommandSpec& root, ProgramContext context);
// The runs get `context` through `call.context<Context>()`.
template <ContextObject Context>
[[noreturn]] void runCommandLine(int argc, char** argv, const CommandSpec& root, Context& context) {
  runCommandLine(argc, argv, root, ProgramContext::of(context));
}

// For a program's own tests: what the process would end with for the words `args` (those after
// the program path) in `environment`, by the whole road of `runCommandLine` in this process, the
// runs included; no process is ended and nothing is written. A fault in the tree's definition
// gives its report (standard error, status 1).
//
//   const std::string_view args[] = {"add", "milk", "--count", "2"};
//   cairn::RenderedOutcome answer = cairn::respond(args, kRoot, testEnvironment, store);
//   // answer.stream, answer.status and answer.bytes as the process would write them
RenderedOutcome respond(std::span<const std::string_view> args, const CommandSpec& root,
                        const Environment& environment, ProgramContext context = {});
RenderedOutcome respond(std::span<const std::string> args, const CommandSpec& root,
                        const Environment& environment, ProgramContext context = {});
template <ContextObject Context>
RenderedOutcome respond(std::span<const std::string_view> args, const CommandSpec& root,
                        const Environment& environment, Context& context) {
  return respond(args, root, environment, ProgramContext::of(context));
}
template <ContextObject Context>
RenderedOutcome respond(std::span<const std::string> args, const CommandSpec& root,
                        const Environment& environment, Context& context) {
  return respond(args, root, environment, ProgramContext::of(context));
}

} // namespace cairn
