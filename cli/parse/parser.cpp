// Parsing: the completion hand-off, tokens, the completion-script request, the descent through
// the command tree with its built-in request checkpoints, and the final check.
#include "cli/parse/parser.hpp"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

#include "cli/model/built_ins.hpp"
#include "cli/model/naming.hpp"
#include "cli/parse/matching.hpp"
#include "cli/parse/tokenizer.hpp"

namespace cairn {
namespace {

// The root and a few levels of subcommands, as deep as nearly every path goes: a path gets room
// for this many commands at once.
constexpr std::size_t kUsualDepth = 4;

constexpr std::string_view kScriptRequestKey = "generateCompletionScript";

constexpr NameRequest kScriptRequestNames[] = {
    NameRequest::customLong(builtIn(BuiltInKind::CompletionScript).name)};
constexpr ArgumentSpec kScriptRequestWithShell[] = {
    {.key = kScriptRequestKey, .kind = ArgumentKind::Option, .nameSpec = kScriptRequestNames}};
constexpr ArgumentSpec kScriptRequestAlone[] = {
    {.key = kScriptRequestKey, .kind = ArgumentKind::Flag, .nameSpec = kScriptRequestNames}};
// The trials match their one argument alone: they have no help names to derive.
constexpr CommandSpec kScriptRequestWithShellCommand = {.typeName = "ScriptRequest",
                                                        .commandName = "script-request",
                                                        .helpNames = kNoHelpNames,
                                                        .arguments = kScriptRequestWithShell};
constexpr CommandSpec kScriptRequestAloneCommand = {.typeName = "ScriptRequest",
                                                    .commandName = "script-request",
                                                    .helpNames = kNoHelpNames,
                                                    .arguments = kScriptRequestAlone};

// True when a remaining option token is one that `named` takes (`named(kind, name)`); the letters
// of groups are walked only when `withShort`, since they are short names.
template <typename Named> bool containsOption(const TokenList& tokens, bool withShort, Named named) {
  auto isNamed = [&](const Token& token) {
    return token.kind == Token::Kind::Option && named(token.nameKind, token.name);
  };
  if (!withShort) {
    for (std::size_t input = 0; input < tokens.arguments().size(); ++input)
      if (!tokens.removed().containsWhole(input) && isNamed(tokens.whole(input))) return true;
    return false;
  }
  for (std::optional<Token> token = tokens.firstRemaining(); token; token = tokens.nextRemaining(*token))
    if (isNamed(*token)) return true;
  return false;
}

bool containsName(const TokenList& tokens, std::span<const ArgumentName> names) {
  const bool withShort =
      std::any_of(names.begin(), names.end(), [](const ArgumentName& name) { return name.isShort(); });
  return containsOption(tokens, withShort, [&](ArgumentName::Kind kind, std::string_view text) {
    return std::any_of(names.begin(), names.end(),
                       [&](const ArgumentName& name) { return namesMatch(name, kind, text); });
  });
}

// True when an option token is the long name `name` ("--name").
bool containsLongName(const TokenList& tokens, std::string_view name) {
  return containsOption(tokens, false, [&](ArgumentName::Kind kind, std::string_view text) {
    return kind == ArgumentName::Kind::Long && text == name;
  });
}

// `--generate-completion-script` anywhere before "--", with a shell name or alone. The trials'
// own failures (a value given to the flag form, say) are not the user's concern and are dropped.
std::optional<ParseError> completionScriptRequest(const TokenList& tokens) {
  // Without the name on the command line the trials cannot match; most command lines skip them.
  if (!containsLongName(tokens, builtIn(BuiltInKind::CompletionScript).name)) return std::nullopt;
  auto withShell = matchArguments(CommandNode(kScriptRequestWithShellCommand, nullptr), tokens);
  if (const auto* match = std::get_if<MatchResult>(&withShell))
    if (std::optional<std::string_view> shell = match->values.text(kScriptRequestKey))
      return ParseError::completionScriptRequested(std::string(*shell));
  auto alone = matchArguments(CommandNode(kScriptRequestAloneCommand, nullptr), tokens);
  if (const auto* match = std::get_if<MatchResult>(&alone))
    if (match->values.flag(kScriptRequestKey) == true)
      return ParseError::completionScriptRequested(std::nullopt);
  return std::nullopt;
}

// The help screen of `path` at `level`, asked for by a help name or by the `help` command.
ParseOutcome helpRequest(CommandPath path, Visibility level) {
  return {ParseError::helpRequested(level), std::move(path)};
}

// The first built-in request of the table that `path` recognises on the command line (help, hidden
// help, the dump, the version); letters of groups count and attached values are ignored.
std::optional<ParseResult> builtInRequest(const TokenList& tokens, const CommandPath& path) {
  const CommandNode& command = *path.back();
  for (const BuiltInRequest& request : kBuiltInRequests) {
    switch (request.scope) {
    case BuiltInScope::HelpNames:
      if (containsName(tokens, command.helpNamesAt(Visibility::Default)))
        return helpRequest(path, Visibility::Default);
      break;
    case BuiltInScope::HiddenHelpNames:
      if (containsName(tokens, command.helpNamesAt(Visibility::Hidden)))
        return helpRequest(path, Visibility::Hidden);
      break;
    case BuiltInScope::EveryCommand:
      if (containsLongName(tokens, request.name)) return ParseOutcome{ParseError::dumpHelpRequested(), path};
      break;
    case BuiltInScope::WithVersion:
      if (command.version && containsLongName(tokens, request.name))
        return ParseOutcome{ParseError::versionRequested(), path};
      break;
    case BuiltInScope::WithoutParentTool: // before the descent, for the whole command line
    case BuiltInScope::FirstArgument:     // before the tokens
      break;
    }
  }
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
  // Letters are options, so every value left is a whole argument.
  auto isValue = [](const Token& token) { return token.kind != Token::Kind::Terminator; };
  std::size_t count = 0;
  for (std::optional<Token> token = first; token; token = tokens.nextRemaining(*token))
    count += isValue(*token) ? 1 : 0;
  std::vector<parse_error::ExtraValue> extras;
  extras.reserve(count);
  for (std::optional<Token> token = first; token; token = tokens.nextRemaining(*token))
    if (isValue(*token)) extras.push_back({token->index.input, tokens.arguments()[token->index.input]});
  return ParseError::unexpectedExtraValues(std::move(extras));
}

// `helper help a b`: the deepest command that the words name, child by child; the first word
// that names no child ends the walk.
CommandPath helpTarget(const ValueTable& values, const CommandTree& tree) {
  const std::vector<std::string_view>* words = values.list(kHelpSubcommandWords);
  if (words == nullptr) return {&tree.root()};
  return pathOfWords(tree.root(), std::span<const std::string_view>(*words)).path;
}

ParseResult descend(TokenList& tokens, const CommandTree& tree, std::size_t argumentCount) {
  CommandPath path;
  path.reserve(kUsualDepth);
  path.push_back(&tree.root());
  ValueTable values;
  for (;;) {
    const CommandNode& command = *path.back();
    auto matched = matchArguments(command, tokens);
    if (auto* failure = std::get_if<ParseError>(&matched))
      return ParseOutcome{std::move(*failure), std::move(path)};
    auto& match = std::get<MatchResult>(matched);
    if (std::optional<ParseError> missing = missingValue(command, match.values)) {
      if (std::optional<ParseResult> request = builtInRequest(tokens, path)) return *std::move(request);
      return ParseOutcome{*std::move(missing), std::move(path)};
    }
    tokens.remove(match.used);
    values = std::move(match.values);
    if (command.declaration->validate != nullptr) {
      if (std::optional<std::string> rejection = command.declaration->validate(values)) {
        if (std::optional<ParseResult> request = builtInRequest(tokens, path)) return *std::move(request);
        return ParseOutcome{ParseError::validationRejected(*std::move(rejection)), std::move(path)};
      }
    }
    if (std::optional<Token> first = tokens.firstRemaining(); first && first->kind == Token::Kind::Value) {
      if (const CommandNode* child = command.childNamed(tokens.arguments()[first->index.input])) {
        const TokenIndex subcommandWord[] = {first->index};
        removeTokens(tokens, subcommandWord);
        path.push_back(child);
        continue;
      }
    }
    // A lone help name asks for this command's help, not the default subcommand's.
    if (argumentCount == 1)
      if (std::optional<ParseResult> request = builtInRequest(tokens, path)) return *std::move(request);
    const CommandSpec* byDefault = command.declaration->defaultSubcommand;
    if (byDefault == nullptr) break;
    // A default subcommand that is not a child would leave the tree (or loop without end).
    const CommandNode* child = command.childDeclaredAs(*byDefault);
    if (child == nullptr) return ParseOutcome{ParseError::invalidState(), std::move(path)};
    path.push_back(child);
  }

  if (std::optional<ParseResult> request = builtInRequest(tokens, path)) return *std::move(request);
  if (std::optional<ParseError> failure = leftoverFailure(tokens))
    return ParseOutcome{*std::move(failure), std::move(path)};
  // The `help` command is the layer's own: its words name the command whose help it asks for.
  if (path.back()->isBuiltInHelp) return helpRequest(helpTarget(values, tree), Visibility::Default);
  return CommandInstance{std::move(path), std::move(values)};
}

} // namespace

ParseResult parse(std::span<const std::string_view> args, const CommandTree& tree,
                  const CompletionCallback& callback) {
  // Made only for an outcome that needs it: most command lines get past these steps.
  auto rootPath = [&] { return CommandPath{&tree.root()}; };
  if (!args.empty() && args.front() == builtIn(BuiltInKind::CompletionCallback).name) {
    if (!callback) return ParseOutcome{ParseError::invalidState(), rootPath()};
    ParseOutcome answer = callback(args);
    answer.path = rootPath();
    return answer;
  }
  auto tokenized = tokenize(args);
  if (auto* failure = std::get_if<ParseError>(&tokenized))
    return ParseOutcome{std::move(*failure), rootPath()};
  auto& tokens = std::get<TokenList>(tokenized);
  if (!tree.root().declaration->parentToolName)
    if (std::optional<ParseError> request = completionScriptRequest(tokens))
      return ParseOutcome{*request, rootPath()};

  ParseResult result = descend(tokens, tree, args.size());
  if (auto* outcome = std::get_if<ParseOutcome>(&result);
      outcome && args.empty() && !outcome->error.is<parse_error::InvalidState>())
    outcome->error = ParseError::noArguments(std::move(outcome->error));
  return result;
}

ParseResult parse(std::span<const std::string> args, const CommandTree& tree,
                  const CompletionCallback& callback) {
  const std::vector<std::string_view> views(args.begin(), args.end());
  return parse(std::span<const std::string_view>(views), tree, callback);
}

} // namespace cairn
