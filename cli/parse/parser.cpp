// Parsing: the completion hand-off, tokens, the completion-script request, the descent through
// the command tree with its built-in request checkpoints, and the final check.
#include "cli/parse/parser.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "cli/model/built_ins.hpp"
#include "cli/model/naming.hpp"
#include "cli/parse/matching.hpp"
#include "cli/parse/tokenizer.hpp"

namespace cli {
namespace {

constexpr std::string_view kScriptRequestKey = "generateCompletionScript";

constexpr NameRequest kScriptRequestNames[] = {NameRequest::customLong(kCompletionScriptOptionName)};
constexpr ArgumentSpec kScriptRequestWithShell[] = {
    {.key = kScriptRequestKey, .kind = ArgumentKind::Option, .nameSpec = kScriptRequestNames}};
constexpr ArgumentSpec kScriptRequestAlone[] = {
    {.key = kScriptRequestKey, .kind = ArgumentKind::Flag, .nameSpec = kScriptRequestNames}};
constexpr CommandSpec kScriptRequestWithShellCommand = {.typeName = "ScriptRequest",
                                                        .arguments = kScriptRequestWithShell};
constexpr CommandSpec kScriptRequestAloneCommand = {.typeName = "ScriptRequest",
                                                    .arguments = kScriptRequestAlone};

bool containsName(const TokenList& tokens, const std::vector<ArgumentName>& names) {
  auto named = [&](const Token& token) {
    if (token.kind != Token::Kind::Option) return false;
    ArgumentName written = token.writtenName();
    return std::any_of(names.begin(), names.end(),
                       [&](const ArgumentName& name) { return namesMatch(name, written); });
  };
  // Letters are short names: without one among `names`, the whole arguments are enough.
  if (std::none_of(names.begin(), names.end(), [](const ArgumentName& name) { return name.isShort(); })) {
    for (std::size_t input = 0; input < tokens.arguments().size(); ++input)
      if (!tokens.removed().containsWhole(input) && named(tokens.whole(input))) return true;
    return false;
  }
  for (std::optional<Token> token = tokens.firstRemaining(); token; token = tokens.nextRemaining(*token))
    if (named(*token)) return true;
  return false;
}

// `--generate-completion-script` anywhere before "--", with a shell name or alone. The trials'
// own failures (a value given to the flag form, say) are not the user's concern and are dropped.
std::optional<ParseError> completionScriptRequest(const TokenList& tokens) {
  // Without the name on the command line the trials cannot match; most command lines skip them.
  static const std::vector<ArgumentName> kScriptRequest = {
      ArgumentName::longName(std::string(kCompletionScriptOptionName))};
  if (!containsName(tokens, kScriptRequest)) return std::nullopt;
  auto withShell = matchArguments(kScriptRequestWithShellCommand, tokens);
  if (const auto* match = std::get_if<MatchResult>(&withShell))
    if (const std::string* shell = match->values.text(kScriptRequestKey))
      return ParseError::completionScriptRequested(*shell);
  auto alone = matchArguments(kScriptRequestAloneCommand, tokens);
  if (const auto* match = std::get_if<MatchResult>(&alone))
    if (match->values.flag(kScriptRequestKey) == true)
      return ParseError::completionScriptRequested(std::nullopt);
  return std::nullopt;
}

CommandInstance helpInstance(const CommandPath& path, Visibility level) {
  return CommandInstance{{path.front(), &kHelpSubcommand}, {}, CommandInstance::HelpRequest{path, level}};
}

// The help names, the hidden-level help names, the dump request and the version request of
// `path`, in that order of precedence; letters of groups count and attached values are ignored.
std::optional<ParseResult> builtInRequest(const TokenList& tokens, const CommandPath& path) {
  if (containsName(tokens, effectiveHelpNames(path, Visibility::Default)))
    return helpInstance(path, Visibility::Default);
  if (containsName(tokens, effectiveHelpNames(path, Visibility::Hidden)))
    return helpInstance(path, Visibility::Hidden);
  static const std::vector<ArgumentName> kDumpHelp = {ArgumentName::longName(std::string(kDumpHelpFlagName))};
  static const std::vector<ArgumentName> kVersion = {ArgumentName::longName(std::string(kVersionFlagName))};
  if (containsName(tokens, kDumpHelp)) return ParseOutcome{ParseError::dumpHelpRequested(), path};
  if (pathVersion(path) && containsName(tokens, kVersion))
    return ParseOutcome{ParseError::versionRequested(), path};
  return std::nullopt;
}

// What is left after the last command: nothing, or a lone "--", is fine; an option is unknown;
// values are extra.
std::optional<ParseError> leftoverFailure(const TokenList& tokens) {
  const std::optional<Token> first = tokens.firstRemaining();
  if (!first || (first->kind == Token::Kind::Terminator && !tokens.nextRemaining(*first)))
    return std::nullopt;
  for (std::optional<Token> token = first; token; token = tokens.nextRemaining(*token))
    if (token->kind == Token::Kind::Option)
      return ParseError::unknownOption(token->index, token->writtenName());
  std::vector<std::pair<ArgumentOrigin, std::string>> extras;
  for (std::optional<Token> token = first; token; token = tokens.nextRemaining(*token))
    if (token->kind != Token::Kind::Terminator)
      extras.emplace_back(ArgumentOrigin::at({token->index}), writtenForm(tokens, *token));
  return ParseError::unexpectedExtraValues(std::move(extras));
}

// `helper help a b`: the deepest command that the words name, child by child; the first word
// that names no child ends the walk.
CommandPath helpTarget(const ValueTable& values, const ParseTree& tree) {
  CommandPath target = tree.rootPath();
  if (const std::vector<std::string>* words = values.list("subcommands")) {
    for (const std::string& word : *words) {
      const CommandSpec* child = childNamed(tree.children(target), word);
      if (child == nullptr) break;
      target.push_back(child);
    }
  }
  return target;
}

ParseResult descend(TokenList& tokens, const ParseTree& tree, std::size_t argumentCount) {
  CommandPath path = tree.rootPath();
  ValueTable values;
  for (;;) {
    const CommandSpec& command = *path.back();
    auto matched = matchArguments(command, tokens);
    if (auto* failure = std::get_if<ParseError>(&matched)) return ParseOutcome{std::move(*failure), path};
    auto& match = std::get<MatchResult>(matched);
    if (std::optional<ParseError> missing = missingValue(command, match.values)) {
      if (std::optional<ParseResult> request = builtInRequest(tokens, path)) return *std::move(request);
      return ParseOutcome{*std::move(missing), path};
    }
    removeTokens(tokens, match.used);
    values = std::move(match.values);
    if (command.validate != nullptr) {
      if (std::optional<std::string> rejection = command.validate(values)) {
        if (std::optional<ParseResult> request = builtInRequest(tokens, path)) return *std::move(request);
        return ParseOutcome{ParseError::validationRejected(*std::move(rejection)), path};
      }
    }
    std::vector<const CommandSpec*> children = tree.children(path);
    if (std::optional<Token> first = tokens.firstRemaining(); first && first->kind == Token::Kind::Value) {
      if (const CommandSpec* child = childNamed(children, tokens.arguments()[first->index.input])) {
        removeTokens(tokens, {first->index});
        path.push_back(child);
        continue;
      }
    }
    // A lone help name asks for this command's help, not the default subcommand's.
    if (argumentCount == 1)
      if (std::optional<ParseResult> request = builtInRequest(tokens, path)) return *std::move(request);
    if (command.defaultSubcommand == nullptr) break;
    // A default subcommand that is not a child would leave the tree (or loop without end).
    if (std::find(children.begin(), children.end(), command.defaultSubcommand) == children.end())
      return ParseOutcome{ParseError::invalidState(), path};
    path.push_back(command.defaultSubcommand);
  }

  if (std::optional<ParseResult> request = builtInRequest(tokens, path)) return *std::move(request);
  if (std::optional<ParseError> failure = leftoverFailure(tokens))
    return ParseOutcome{*std::move(failure), path};
  CommandInstance instance{path, std::move(values), std::nullopt};
  if (path.back() == &kHelpSubcommand)
    instance.helpRequest =
        CommandInstance::HelpRequest{helpTarget(instance.values, tree), Visibility::Default};
  return instance;
}

} // namespace

ParseResult parse(std::span<const std::string_view> args, const ParseTree& tree,
                  const CompletionCallback& callback) {
  CommandPath rootPath = tree.rootPath();
  if (!args.empty() && args.front() == kCompletionMarker) {
    if (!callback) return ParseOutcome{ParseError::invalidState(), rootPath};
    const std::vector<std::string> words(args.begin(), args.end());
    ParseOutcome answer = callback(words);
    answer.path = rootPath;
    return answer;
  }
  auto tokenized = tokenize(args);
  if (auto* failure = std::get_if<ParseError>(&tokenized)) return ParseOutcome{std::move(*failure), rootPath};
  auto& tokens = std::get<TokenList>(tokenized);
  if (!tree.root().parentToolName)
    if (std::optional<ParseError> request = completionScriptRequest(tokens))
      return ParseOutcome{*request, rootPath};

  ParseResult result = descend(tokens, tree, args.size());
  if (auto* outcome = std::get_if<ParseOutcome>(&result);
      outcome && args.empty() && !outcome->error.is<parse_error::InvalidState>())
    outcome->error = ParseError::noArguments(std::move(outcome->error));
  return result;
}

ParseResult parse(std::span<const std::string> args, const ParseTree& tree,
                  const CompletionCallback& callback) {
  const std::vector<std::string_view> views(args.begin(), args.end());
  return parse(std::span<const std::string_view>(views), tree, callback);
}

} // namespace cli
