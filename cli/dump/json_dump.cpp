// The JSON help dump: command, argument, name and completion objects with every empty value left
// out, written in one pass by a streaming writer, each object's keys in ascending order.
#include "cli/dump/json_dump.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "cli/model/built_ins.hpp"
#include "cli/model/naming.hpp"
#include "cli/model/tree.hpp"
#include "cli/text/utf8.hpp"

namespace cli {
namespace {

// The C allocator of RapidJSON's buffers, reporting a failure as `std::bad_alloc` as the standard
// containers do, so that a document that cannot be held is given up as a whole.
struct Allocator {
  // Part of what RapidJSON asks of an allocator, though its writer never reads it.
  [[maybe_unused]] static constexpr bool kNeedFree = true;
  void* Malloc(std::size_t size) { return size == 0 ? nullptr : checked(std::malloc(size)); }
  void* Realloc(void* original, std::size_t /*originalSize*/, std::size_t newSize) {
    if (newSize == 0) {
      std::free(original);
      return nullptr;
    }
    return checked(std::realloc(original, newSize));
  }
  static void Free(void* memory) { std::free(memory); }

private:
  static void* checked(void* memory) {
    if (memory == nullptr) throw std::bad_alloc();
    return memory;
  }
};

using Buffer = rapidjson::GenericStringBuffer<rapidjson::UTF8<>, Allocator>;
using PrettyWriter = rapidjson::PrettyWriter<Buffer, rapidjson::UTF8<>, rapidjson::UTF8<>, Allocator>;

// Indentation as one run of spaces; RapidJSON's own fast form serves its default allocator alone,
// and the writer finds this one by the buffer's type.
void PutN(Buffer& buffer, char c, std::size_t count) {
  std::memset(buffer.Push(count), c, count);
}

// Enough for the document of a small tree in one allocation.
constexpr std::size_t kInitialCapacity = 4096;

// The writer of one document: two-space indentation, texts made well-formed UTF-8 before the
// writer escapes them.
class JsonWriter {
public:
  explicit JsonWriter(Buffer& buffer) : writer_(buffer, &allocator_) { writer_.SetIndent(' ', 2); }

  // A key that the dump names itself: ASCII letters.
  void key(std::string_view key) { writer_.Key(key.data(), size(key)); }
  // A key that a declaration gives.
  void textKey(std::string_view key) {
    std::string_view valid = validUtf8(key);
    writer_.Key(valid.data(), size(valid));
  }
  void text(std::string_view text) {
    std::string_view valid = validUtf8(text);
    writer_.String(valid.data(), size(valid));
  }
  void boolean(bool value) { writer_.Bool(value); }
  void integer(int value) { writer_.Int(value); }
  void startObject() { writer_.StartObject(); }
  void endObject() { writer_.EndObject(); }
  void startArray() { writer_.StartArray(); }
  void endArray() { writer_.EndArray(); }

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
  // `text` itself when it is well-formed, else its mended copy.
  std::string_view validUtf8(std::string_view text) {
    if (text::isValidUtf8(text)) return text;
    mended_.clear();
    text::appendValidUtf8(mended_, text);
    return mended_;
  }
  static rapidjson::SizeType size(std::string_view text) {
    return static_cast<rapidjson::SizeType>(text.size());
  }

  Allocator allocator_;
  PrettyWriter writer_;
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

// The writer spells the code of a control character with capital hexadecimal digits ("\u001F");
// the dump has always written small ones ("\u001f"). Backslashes occur only in escapes.
void lowercaseCodeEscapes(std::string& json) {
  for (std::size_t at = json.find('\\'); at != std::string::npos; at = json.find('\\', at + 2)) {
    if (json[at + 1] != 'u') continue;
    for (std::size_t digit = at + 2; digit < at + 6; ++digit)
      if (json[digit] >= 'A' && json[digit] <= 'F') json[digit] = static_cast<char>(json[digit] - 'A' + 'a');
  }
}

} // namespace

std::string renderHelpDump(const CommandNode& command) {
  // A document that cannot be held in memory is not produced; the exit routine then writes
  // nothing.
  try {
    Allocator allocator;
    Buffer buffer(&allocator, kInitialCapacity);
    JsonWriter json(buffer);
    json.startObject();
    json.key("command");
    std::string scratch;
    writeCommand(json, command, command, scratch);
    json.key("serializationVersion");
    json.integer(0);
    json.endObject();
    std::string document(buffer.GetString(), buffer.GetSize());
    lowercaseCodeEscapes(document);
    return document;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

} // namespace cli
