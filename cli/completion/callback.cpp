// The custom-completion call-back: resolving the command words and the argument's identifier,
// calling the argument's completion function, and joining its candidates.
#include "cli/completion/callback.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/completion/shell.hpp"
#include "cli/model/built_ins.hpp"
#include "cli/model/naming.hpp"
#include "cli/parse/tokenizer.hpp"
#include "cli/text/graphemes.hpp"
#include "cli/text/strings.hpp"

namespace cairn {
namespace {

const ArgumentSpec* positionalArgument(const CommandNode& command, std::size_t index) {
  for (const ArgumentSpec& argument : command.declaration->arguments) {
    if (argument.kind != ArgumentKind::Positional) continue;
    if (index == 0) return &argument;
    --index;
  }
  return nullptr;
}

const ArgumentSpec* argumentWithKey(const CommandNode& command, std::string_view key) {
  for (const ArgumentSpec& argument : command.declaration->arguments)
    if (argument.key == key) return &argument;
  return nullptr;
}

// The argument that `identifier` names: an option name, "positional@N" or a key. A word that
// cannot be split into tokens gives that failure.
std::variant<const ArgumentSpec*, ParseError> identifiedArgument(const CommandNode& command,
                                                                 std::string_view word) {
  std::variant<TokenList, ParseError> split = tokenize(std::span<const std::string_view>(&word, 1));
  if (ParseError* failure = std::get_if<ParseError>(&split)) return std::move(*failure);
  if (std::optional<Token> token = std::get<TokenList>(split).first();
      token && token->kind == Token::Kind::Option) {
    const ArgumentNode* named = command.argumentNamed(token->writtenName());
    return named ? named->declaration : nullptr;
  }

  if (word.starts_with(kPositionalIdentifierPrefix)) {
    std::optional<std::size_t> index =
        text::decimalNumber<std::size_t>(word.substr(kPositionalIdentifierPrefix.size()));
    if (index) return positionalArgument(command, *index);
  }
  return argumentWithKey(command, word);
}

// Calls a `custom` or `customAsync` function with the values "I K word...": the words, the index
// I and the first K characters of the last word, and the shell that asks; none for any other shape.
std::optional<std::vector<std::string>> callCustom(CustomCompletion function,
                                                   std::span<const std::string_view> values,
                                                   const RequestingShell& caller) {
  if (function == nullptr || values.size() < 2) return std::nullopt;
  std::optional<int> index = text::decimalNumber<int>(values[0]);
  std::optional<std::size_t> count = text::decimalNumber<std::size_t>(values[1]);
  if (!index || !count) return std::nullopt;
  std::vector<std::string> words(values.begin() + 2, values.end());
  std::string_view prefix;
  if (words.empty()) {
    if (*count != 0) return std::nullopt;
  } else {
    // A count beyond the word's length takes the whole word.
    prefix = std::string_view(words.back()).substr(0, text::prefixBytes(words.back(), *count));
  }
  return function(words, *index, prefix, caller);
}

// The candidates, one a line, written into room made once for all of them.
std::string joinedCandidates(const std::vector<std::string>& candidates, const RequestingShell& caller) {
  // The zsh script drops the last line of the answer, so a zsh caller gets one extra line to drop.
  constexpr std::string_view kLineToDrop = " ";
  const bool forZsh = caller.shell == Shell::Zsh;
  std::size_t size = forZsh ? kLineToDrop.size() + 1 : 0;
  for (const std::string& candidate : candidates)
    size += candidate.size() + 1;
  std::string joined;
  joined.reserve(size);
  text::appendJoined(joined, candidates, "\n");
  if (forZsh) joined.append(candidates.empty() ? "" : "\n").append(kLineToDrop);
  return joined;
}

} // namespace

ParseOutcome answerCompletionCallback(std::span<const std::string_view> args, const CommandTree& tree,
                                      const Environment& environment) {
  const CommandPath rootPath = {&tree.root()};
  auto invalid = [&] { return ParseOutcome{ParseError::invalidState(), rootPath}; };
  if (args.empty() || args.front() != builtIn(BuiltInKind::CompletionCallback).name) return invalid();

  auto terminator = std::find(args.begin() + 1, args.end(), kCallbackSeparator);
  if (terminator == args.end() || terminator + 1 == args.end()) return invalid();
  PathOfWords named = pathOfWords(tree.root(), std::span(args.begin() + 1, terminator));
  if (!named.complete) return invalid();

  std::variant<const ArgumentSpec*, ParseError> found =
      identifiedArgument(*named.path.back(), *(terminator + 1));
  if (ParseError* failure = std::get_if<ParseError>(&found)) return {std::move(*failure), rootPath};
  const ArgumentSpec* argument = std::get<const ArgumentSpec*>(found);
  if (argument == nullptr) return invalid();
  std::span<const std::string_view> values(terminator + 2, args.end());

  const RequestingShell caller = requestingShell(environment);
  std::optional<std::vector<std::string>> candidates;
  const CompletionKind& completion = argument->completion;
  switch (completion.kind) {
  case CompletionKind::Kind::Custom:
  // The function is an ordinary call; awaiting it as a task would change nothing observable.
  case CompletionKind::Kind::CustomAsync:
    candidates = callCustom(completion.custom, values, caller);
    break;
  case CompletionKind::Kind::CustomDeprecated:
    if (completion.deprecated != nullptr)
      candidates = completion.deprecated(std::vector<std::string>(values.begin(), values.end()));
    break;
  default:
    break;
  }
  if (!candidates) return invalid();
  return {ParseError::completionScriptCustomResponse(joinedCandidates(*candidates, caller)), rootPath};
}

ParseOutcome answerCompletionCallback(std::span<const std::string> args, const CommandTree& tree,
                                      const Environment& environment) {
  const std::vector<std::string_view> views(args.begin(), args.end());
  return answerCompletionCallback(std::span<const std::string_view>(views), tree, environment);
}

} // namespace cairn
