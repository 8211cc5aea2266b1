// The JSON help dump: command, argument, name and completion objects with every empty value left
// out, written in one pass by a streaming writer, each object's keys in ascending order.
#include "cli/dump/json_dump.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <iterator>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/model/built_ins.hpp"
#include "cli/model/naming.hpp"
#include "cli/model/tree.hpp"
#include "cli/text/utf8.hpp"

namespace cairn {
namespace {

// Enough for the document of a small tree in one allocation.
constexpr std::size_t kInitialCapacity = 4096;

// The document's text as it is written: bytes are appended straight into the one string, which is
// kept longer than what has been written (twice as long when it runs full) and cut to it at the
// end, so that writing a few bytes is a copy without the string's own bookkeeping.
class Output {
public:
  explicit Output(std::string& text) : text_(text), written_(text.size()) {
    text_.resize(written_ + kInitialCapacity);
  }

  void put(char c) {
    makeRoom(1);
    text_[written_++] = c;
  }
  void put(std::string_view bytes) {
    makeRoom(bytes.size());
    bytes.copy(text_.data() + written_, bytes.size());
    written_ += bytes.size();
  }
  void put(std::size_t count, char c) {
    makeRoom(count);
    std::fill_n(text_.data() + written_, count, c);
    written_ += count;
  }
  void finish() { text_.resize(written_); }

private:
  void makeRoom(std::size_t count) {
    if (text_.size() - written_ < count) grow(count);
  }
  // Out of line: inlined into every put, it made the writer's code a quarter larger and the dump
  // request touch more pages of the image.
  [[gnu::noinline]] void grow(std::size_t count) {
    text_.resize(std::max(2 * text_.size(), written_ + count));
  }

  std::string& text_;
  std::size_t written_;
};

// The writer of one document, appending to one text: every member of an object and every element
// of an array on a line of its own, indented two spaces a level, a key followed by ": ", an empty
// object or array as "{}" or "[]". A text is escaped as JSON requires and no further: the
// quotation mark, the backslash and the control characters ("\b", "\f", "\n", "\r", "\t", the
// others as "\u001f" with small hexadecimal digits); a text that is not well-formed UTF-8 is
// mended first.
class JsonWriter {
public:
  explicit JsonWriter(std::string& out) : out_(out) {}

  // Cuts the text to the document.
  void finish() { out_.finish(); }

  // A key that the dump names itself: ASCII letters.
  void key(std::string_view key) {
    startValue();
    out_.put('"');
    out_.put(key);
    out_.put("\": ");
    afterKey_ = true;
  }
  // A key that a declaration gives.
  void textKey(std::string_view key) {
    startValue();
    appendString(key);
    out_.put(": ");
    afterKey_ = true;
  }
  void text(std::string_view text) {
    startValue();
    appendString(text);
  }
  void boolean(bool value) {
    startValue();
    out_.put(value ? "true" : "false");
  }
  void integer(int value) {
    startValue();
    char digits[20];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), value);
    out_.put(std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
  }
  void startObject() { open('{'); }
  void endObject() { close('}'); }
  void startArray() { open('['); }
  void endArray() { close(']'); }

  // A member whose value is a text, left out when the text is empty.
  void textMember(std::string_view name, std::string_view value) {
    if (value.empty()) return;
    key(name);
    text(value);
  }
  void booleanMember(std::string_view name, bool value) {
    key(name);
    boolean(value);
  }
  // A member whose value is an array of texts, left out when there are none.
  template <typename Texts> void textsMember(std::string_view name, const Texts& texts) {
    if (std::empty(texts)) return;
    key(name);
    textArray(texts);
  }
  template <typename Texts> void textArray(const Texts& texts) {
    startArray();
    for (const auto& value : texts)
      text(value);
    endArray();
  }

private:
  // What comes before a value: nothing after its key or at the top; else the comma after the
  // member before it, and its own line.
  void startValue() {
    if (afterKey_) {
      afterKey_ = false;
      return;
    }
    if (depth_ == 0) return;
    newLine(!empty_, depth_);
    empty_ = false;
  }
  void open(char bracket) {
    startValue();
    out_.put(bracket);
    ++depth_;
    empty_ = true;
  }
  // The object or array that closes was a member of the one around it, which is therefore not
  // empty.
  void close(char bracket) {
    --depth_;
    if (!empty_) newLine(false, depth_);
    out_.put(bracket);
    empty_ = false;
  }
  // A line break, after a comma when `comma`, and the indentation of `depth` levels.
  void newLine(bool comma, std::size_t depth) {
    static constexpr std::string_view kBreak = ",\n                                ";
    const std::string_view line = kBreak.substr(comma ? 0 : 1);
    const std::size_t breakSize = comma ? 2 : 1;
    const std::size_t spaces = 2 * depth;
    const std::size_t inLine = std::min(spaces, line.size() - breakSize);
    out_.put(line.substr(0, breakSize + inLine));
    if (spaces > inLine) out_.put(spaces - inLine, ' ');
  }

  // The bytes that a JSON string escapes: the control characters, the quotation mark and the
  // backslash.
  static constexpr std::array<bool, 256> kEscaped = [] {
    std::array<bool, 256> escaped{};
    for (std::size_t c = 0; c < 0x20; ++c)
      escaped[c] = true;
    escaped['"'] = true;
    escaped['\\'] = true;
    return escaped;
  }();

  void appendString(std::string_view text) {
    if (!text::isValidUtf8(text)) {
      mended_.clear();
      text::appendValidUtf8(mended_, text);
      text = mended_;
    }
    out_.put('"');
    std::size_t plainFrom = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
      const auto c = static_cast<unsigned char>(text[at]);
      if (!kEscaped[c]) continue;
      out_.put(text.substr(plainFrom, at - plainFrom));
      appendEscape(c);
      plainFrom = at + 1;
    }
    out_.put(text.substr(plainFrom));
    out_.put('"');
  }
  void appendEscape(unsigned char c) {
    out_.put('\\');
    switch (c) {
    case '"':
    case '\\':
      out_.put(static_cast<char>(c));
      return;
    case '\b':
      out_.put('b');
      return;
    case '\f':
      out_.put('f');
      return;
    case '\n':
      out_.put('n');
      return;
    case '\r':
      out_.put('r');
      return;
    case '\t':
      out_.put('t');
      return;
    default:
      break;
    }
    static constexpr std::string_view kDigits = "0123456789abcdef";
    out_.put("u00");
    out_.put(kDigits[c >> 4]);
    out_.put(kDigits[c & 0xf]);
  }

  Output out_;
  std::size_t depth_ = 0;
  bool empty_ = true;     // no member or element yet in the object or array that is open
  bool afterKey_ = false; // a key was written, its value comes next
  std::string mended_;
};

std::string_view kindText(ArgumentKind kind) {
  switch (kind) {
  case ArgumentKind::Positional:
    return "positional";
  case ArgumentKind::Option:
    return "option";
  case ArgumentKind::Flag:
    return "flag";
  }
  return "option";
}

std::string_view strategyText(ParsingStrategy strategy) {
  switch (strategy) {
  case ParsingStrategy::Default:
    return "default";
  case ParsingStrategy::ScanningForValue:
    return "scanningForValue";
  case ParsingStrategy::Unconditional:
    return "unconditional";
  case ParsingStrategy::UpToNextOption:
    return "upToNextOption";
  case ParsingStrategy::AllRemainingInput:
    return "allRemainingInput";
  case ParsingStrategy::PostTerminator:
    return "postTerminator";
  case ParsingStrategy::AllUnrecognized:
    return "allUnrecognized";
  }
  return "default";
}

std::string_view nameKindText(ArgumentName::Kind kind) {
  switch (kind) {
  case ArgumentName::Kind::Long:
    return "long";
  case ArgumentName::Kind::Short:
    return "short";
  case ArgumentName::Kind::LongWithSingleDash:
    return "longWithSingleDash";
  }
  return "long";
}

void writeName(JsonWriter& json, const ArgumentName& name) {
  json.startObject();
  json.key("kind");
  json.text(nameKindText(name.kind));
  json.key("name");
  json.text(name.text);
  json.endObject();
}

// The value descriptions as a map: ascending by value, the last description of a value kept.
void writeValueDescriptions(JsonWriter& json, std::span<const ValueDescription> descriptions) {
  std::vector<const ValueDescription*> sorted;
  sorted.reserve(descriptions.size());
  for (const ValueDescription& description : descriptions)
    sorted.push_back(&description);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const ValueDescription* a, const ValueDescription* b) { return a->value < b->value; });
  json.startObject();
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (i + 1 < sorted.size() && sorted[i + 1]->value == sorted[i]->value) continue;
    json.textKey(sorted[i]->value);
    json.text(sorted[i]->description);
  }
  json.endObject();
}

// The completion object, one key naming the kind; nothing for the default completion.
void writeCompletionMember(JsonWriter& json, const CompletionKind& completion) {
  using Kind = CompletionKind::Kind;
  std::string_view kind;
  switch (completion.kind) {
  case Kind::None:
    return;
  case Kind::List:
    kind = "list";
    break;
  case Kind::File:
    kind = "file";
    break;
  case Kind::Directory:
    kind = "directory";
    break;
  case Kind::ShellCommand:
    kind = "shellCommand";
    break;
  case Kind::Custom:
    kind = "custom";
    break;
  case Kind::CustomAsync:
    kind = "customAsync";
    break;
  case Kind::CustomDeprecated:
    kind = "customDeprecated";
    break;
  }
  json.key("completionKind");
  json.startObject();
  json.key(kind);
  json.startObject();
  if (completion.kind == Kind::List) {
    json.key("values");
    json.textArray(completion.values);
  } else if (completion.kind == Kind::File) {
    json.key("extensions");
    json.textArray(completion.values);
  } else if (completion.kind == Kind::ShellCommand) {
    json.key("command");
    json.text(completion.command);
  }
  json.endObject();
  json.endObject();
}

// An argument object: the declaration's own fields, and its names, value name and whether it may
// be left out as the model derives them.
void writeArgument(JsonWriter& json, const ListedArgument& listed, std::string& valueName) {
  const ArgumentSpec& argument = *listed.declaration;
  json.startObject();
  json.textMember("abstract", argument.abstract);
  if (!argument.allValueDescriptions.empty()) {
    json.key("allValueDescriptions");
    writeValueDescriptions(json, argument.allValueDescriptions);
  }
  json.textsMember("allValues", argument.allValues);
  writeCompletionMember(json, argument.completion);
  if (argument.defaultValue) json.textMember("defaultValue", *argument.defaultValue);
  json.textMember("discussion", argument.discussion);
  json.booleanMember("isOptional", listed.mayBeLeftOut);
  json.booleanMember("isRepeating", argument.isRepeating);
  json.key("kind");
  json.text(kindText(argument.kind));
  if (!listed.names.empty()) {
    json.key("names");
    json.startArray();
    for (const ArgumentName& name : listed.names)
      writeName(json, name);
    json.endArray();
  }
  json.key("parsingStrategy");
  json.text(strategyText(argument.parsingStrategy));
  const ArgumentName* preferred = listed.preferredName();
  if (preferred) {
    json.key("preferredName");
    writeName(json, *preferred);
  }
  json.textMember("sectionTitle", argument.sectionTitle);
  json.booleanMember("shouldDisplay", listed.isDisplayed());
  valueName.clear();
  listed.appendValueName(valueName);
  json.textMember("valueName", valueName);
  json.endObject();
}

// The command object of `command` and everything below it, `top` being the command that the dump
// describes.
void writeCommand(JsonWriter& json, const CommandNode& command, const CommandNode& top,
                  std::string& scratch) {
  const CommandSpec& declaration = *command.declaration;
  json.startObject();
  json.textMember("abstract", declaration.abstract);
  const ListedArguments arguments = command.listedArguments(false);
  if (!arguments.empty()) {
    json.key("arguments");
    json.startArray();
    for (const ListedArgument& argument : arguments)
      writeArgument(json, argument, scratch);
    json.endArray();
  }
  json.key("commandName");
  json.text(command.name);
  if (std::optional<std::string> name = command.defaultSubcommandName())
    json.textMember("defaultSubcommand", *name);
  json.textMember("discussion", declaration.discussion);
  json.booleanMember("shouldDisplay", command.isDisplayed());

  const ListedChildren children = command.listedChildren(top, false);
  if (!children.empty()) {
    json.key("subcommands");
    json.startArray();
    for (const CommandNode& child : children)
      writeCommand(json, child, top, scratch);
    json.endArray();
  }

  if (command.words.size() > 1) {
    json.key("superCommands");
    json.startArray();
    for (std::size_t i = 0; i + 1 < command.words.size(); ++i)
      json.text(command.words[i]);
    json.endArray();
  }
  json.endObject();
}

} // namespace

std::string renderHelpDump(const CommandNode& command) {
  // A document that cannot be held in memory is not produced; the exit routine then writes
  // nothing.
  try {
    std::string document;
    JsonWriter json(document);
    json.startObject();
    json.key("command");
    std::string scratch;
    writeCommand(json, command, command, scratch);
    json.key("serializationVersion");
    json.integer(0);
    json.endObject();
    json.finish();
    return document;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

} // namespace cairn
