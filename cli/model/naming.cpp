#include "cli/model/naming.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

#include "cairn/tree_check.hpp"
#include "cli/text/graphemes.hpp"

namespace cairn {

namespace {

// The classes of a grapheme cluster, for the hyphenation of a name outside ASCII.
struct ClusterLetters {
  static bool isUpper(std::string_view cluster) { return text::isUppercase(cluster); }
  static bool isLower(std::string_view cluster) { return text::isLowercase(cluster); }
  static bool isHyphen(std::string_view cluster) { return cluster == "-"; }
};

using detail::AsciiLetters;
using detail::hyphenateCharacters;
using detail::lowerAscii;

} // namespace

std::string hyphenated(std::string_view text) {
  // A plain ASCII name without capitals, most keys among them, is its own hyphenated form.
  if (std::none_of(text.begin(), text.end(),
                   [](char c) { return AsciiLetters::isUpper(c) || (c & 0x80) != 0; }))
    return std::string(text);
  // Plain ASCII names, nearly all of them, are walked byte by byte without the Unicode tables,
  // into room for a "-" before every letter but the first: on the stack for a name of up to 32
  // bytes, so that only a result too long to be held in place allocates.
  if (text::isPlainAscii(text)) {
    std::array<char, 64> small{};
    std::string large;
    char* out = small.data();
    if (2 * text.size() > small.size()) {
      large.resize(2 * text.size());
      out = large.data();
    }
    std::size_t end = 0;
    hyphenateCharacters<AsciiLetters>(text, [&](char c) { return out[end++] = lowerAscii(c), true; });
    if (large.empty()) return {small.data(), end};
    large.resize(end);
    return large;
  }
  std::string result;
  hyphenateCharacters<ClusterLetters>(text::graphemes(text),
                                      [&](const auto& c) { return result += c, true; });
  // Case maps code point by code point, so the whole result can be lowered at once.
  return text::lowercased(result);
}

void appendHyphenated(std::string& out, std::string_view text) {
  if (!text::isPlainAscii(text)) {
    out += hyphenated(text);
    return;
  }
  hyphenateCharacters<AsciiLetters>(text, [&](char c) { return out += lowerAscii(c), true; });
}

std::string commandName(const CommandSpec& command) {
  return command.commandName ? std::string(*command.commandName) : hyphenated(command.typeName);
}

void appendCommandName(std::string& out, const CommandSpec& command) {
  if (command.commandName)
    out += *command.commandName;
  else
    appendHyphenated(out, command.typeName);
}

bool hasCommandName(const CommandSpec& command, std::string_view word) {
  if (const std::optional<bool> same = detail::decidedCommandName(command, word)) return *same;
  return hyphenated(command.typeName) == word;
}

std::string qualifiedName(const CommandSpec& command) {
  if (command.moduleName.empty()) return std::string(command.typeName);
  std::string name(command.moduleName);
  name += '.';
  name += command.typeName;
  return name;
}

std::vector<ArgumentName> namesFromRequests(std::span<const NameRequest> requests, std::string_view key) {
  std::vector<ArgumentName> names;
  names.reserve(requests.size());
  appendNamesFromRequests(names, requests, key);
  return names;
}

void appendNamesFromRequests(std::vector<ArgumentName>& names, std::span<const NameRequest> requests,
                             std::string_view key) {
  for (std::size_t at = 0; at < requests.size(); ++at) {
    const NameRequest& request = requests[at];
    // A request equal to an earlier one gives no second name.
    if (std::find(requests.begin(), requests.begin() + static_cast<std::ptrdiff_t>(at), request) !=
        requests.begin() + static_cast<std::ptrdiff_t>(at))
      continue;
    // Each name's text is made once and moved into its place, without a copy on the way.
    using Kind = ArgumentName::Kind;
    switch (request.kind) {
    case NameRequest::Kind::Long:
      names.push_back({Kind::Long, hyphenated(key), false});
      break;
    case NameRequest::Kind::Short:
      if (!key.empty())
        names.push_back({Kind::Short, std::string(key.substr(0, text::prefixBytes(key, 1))), false});
      break;
    case NameRequest::Kind::CustomLong:
      names.push_back(
          {request.withSingleDash ? Kind::LongWithSingleDash : Kind::Long, std::string(request.text), false});
      break;
    case NameRequest::Kind::CustomShort:
      names.push_back({Kind::Short, std::string(request.text), request.allowingJoined});
      break;
    }
  }
}

std::span<const NameRequest> nameRequests(const ArgumentSpec& argument) {
  static constexpr NameRequest kLong[] = {NameRequest::longName()};
  if (argument.kind == ArgumentKind::Positional) return {};
  return argument.nameSpec.value_or(kLong);
}

std::vector<ArgumentName> argumentNames(const ArgumentSpec& argument) {
  return namesFromRequests(nameRequests(argument), argument.key);
}

void appendSpelledName(std::string& out, const ArgumentName& name) {
  out.append(dashesOf(name)).append(name.text);
}

std::string spelledName(const ArgumentName& name) {
  std::string spelled;
  appendSpelledName(spelled, name);
  return spelled;
}

bool namesMatch(const ArgumentName& declared, const ArgumentName& written) {
  return namesMatch(declared, written.kind, written.text);
}

bool namesMatch(const ArgumentName& declared, ArgumentName::Kind kind, std::string_view text) {
  return declared.kind == kind && declared.text == text;
}

const ArgumentName* preferredName(std::span<const ArgumentName> names) {
  for (const ArgumentName& name : names)
    if (!name.isShort()) return &name;
  return names.empty() ? nullptr : &names.front();
}

std::string valueName(const ArgumentSpec& argument) {
  const std::vector<ArgumentName> names = argumentNames(argument);
  std::string name;
  appendValueName(name, argument, preferredName(names));
  return name;
}

void appendValueName(std::string& out, const ArgumentSpec& argument, const ArgumentName* preferred) {
  if (argument.valueName && !argument.valueName->empty())
    out += *argument.valueName;
  else if (preferred != nullptr) // a positional argument has no names
    out += preferred->text;
  else if (argument.key.empty())
    out += "value";
  else
    out += hyphenated(argument.key);
}

void appendValuePlaceholder(std::string& out, const ArgumentSpec& argument, const ArgumentName* preferred) {
  out += '<';
  appendValueName(out, argument, preferred);
  out += '>';
}

bool mayBeLeftOut(const ArgumentSpec& argument) {
  return argument.isOptional || argument.defaultValue.has_value() || argument.kind == ArgumentKind::Flag;
}

std::string argumentSynopsis(const ArgumentSpec& argument, bool forceRequired) {
  const std::vector<ArgumentName> names = argumentNames(argument);
  std::string synopsis;
  appendSynopsis(synopsis, argument, preferredName(names), forceRequired);
  return synopsis;
}

void appendSynopsis(std::string& out, const ArgumentSpec& argument, const ArgumentName* preferred,
                    bool forceRequired) {
  const bool bracketed = mayBeLeftOut(argument) && !forceRequired;
  // The terminator goes before the brackets: "-- [<words> ...]".
  if (argument.parsingStrategy == ParsingStrategy::PostTerminator) out += "-- ";
  if (bracketed) out += '[';
  if (argument.kind == ArgumentKind::Positional) {
    appendValuePlaceholder(out, argument, preferred);
  } else {
    if (preferred != nullptr) appendSpelledName(out, *preferred);
    if (argument.kind == ArgumentKind::Option) {
      out += ' ';
      appendValuePlaceholder(out, argument, preferred);
    }
  }
  if (argument.isRepeating) out += " ...";
  if (bracketed) out += ']';
}

std::array<std::vector<ArgumentName>, 2> helpNamesFromRequests(std::span<const NameRequest> requests) {
  std::vector<ArgumentName> names;
  names.reserve(2 * requests.size());
  const auto atDefault = static_cast<std::ptrdiff_t>(appendHelpNames(names, requests));
  std::vector<ArgumentName> hidden(std::make_move_iterator(names.begin() + atDefault),
                                   std::make_move_iterator(names.end()));
  names.erase(names.begin() + atDefault, names.end());
  return {std::move(names), std::move(hidden)};
}

namespace {

// True when `a` written out ("--help") comes after `b` written out, without writing either.
bool spelledAfter(const ArgumentName& a, const ArgumentName& b) {
  const std::string_view aDashes = dashesOf(a);
  const std::string_view bDashes = dashesOf(b);
  const std::size_t aSize = aDashes.size() + a.text.size();
  const std::size_t bSize = bDashes.size() + b.text.size();
  auto at = [](std::string_view dashes, const std::string& text, std::size_t i) {
    return static_cast<unsigned char>(i < dashes.size() ? dashes[i] : text[i - dashes.size()]);
  };
  for (std::size_t i = 0; i < aSize && i < bSize; ++i)
    if (const unsigned char x = at(aDashes, a.text, i), y = at(bDashes, b.text, i); x != y) return x > y;
  return aSize > bSize;
}

} // namespace

std::size_t appendHelpNames(std::vector<ArgumentName>& names, std::span<const NameRequest> requests) {
  const std::size_t first = names.size();
  appendNamesFromRequests(names, requests, "help");
  const std::size_t hiddenFirst = names.size();
  // A single-dash long name keeps its form, so "-help" gives "-help-hidden".
  for (std::size_t at = first; at < hiddenFirst; ++at)
    if (!names[at].isShort()) names.push_back({names[at].kind, names[at].text + "-hidden", false});
  // An insertion sort keeps equal names in request order, like a stable sort, without the buffer
  // that std::stable_sort allocates for the two or three names a command has.
  auto sortDescending = [&](std::size_t begin, std::size_t end) {
    const auto from = names.begin() + static_cast<std::ptrdiff_t>(begin);
    const auto to = names.begin() + static_cast<std::ptrdiff_t>(end);
    for (auto next = from; next != to; ++next)
      std::rotate(std::upper_bound(from, next, *next, spelledAfter), next, std::next(next));
  };
  sortDescending(first, hiddenFirst);
  sortDescending(hiddenFirst, names.size());
  return hiddenFirst - first;
}

bool isVisibleAt(const ArgumentSpec& argument, Visibility level) {
  return static_cast<int>(argument.visibility) <= static_cast<int>(level);
}

std::string shortNameKeyError(std::string_view key) {
  return "Key '" + std::string(key) + "' has not characters to form short option name.";
}

} // namespace cairn
