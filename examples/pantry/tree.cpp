// pantry's commands: for each, its arguments, how their values complete and its run. The runs keep
// no files: `stock add` prints the ledger line that a pantry file would get (`pantry stock add rice
// >> pantry.tsv`), and every other run says what it would do.
#include "tree.hpp"

#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cairn/invocation.hpp"
#include "cairn/outcome.hpp"
#include "cairn/tree_check.hpp"
#include "cairn/values.hpp"
#include "output.hpp"

namespace pantry {
namespace {

using cairn::ArgumentKind;
using cairn::CompletionKind;
using cairn::NameRequest;

// Used by the shelf, count, unit and force arguments. An argument whose short name is chosen by
// hand has a list of its own, such as kDryRunNames.
constexpr NameRequest kShortAndLong[] = {NameRequest::shortName(), NameRequest::longName()};

// Writes `text` through the output that the program gives as its context. A program that gives
// none has a fault in its own entry, which no command line can cause.
std::optional<cairn::Outcome> say(const cairn::Invocation& call, std::string_view text) {
  // The runs reach the output only through here, so this one test for null covers them all.
  const Output* output = call.context<Output>();
  if (output == nullptr) return cairn::report::invalidState(call);
  return output->write(text);
}

// Appends `items` joined by `separator`.
void appendList(std::string& out, std::span<const std::string_view> items, std::string_view separator) {
  // The separator goes before each item but the first, so none is left at the end and an empty
  // list adds nothing: vegan and spicy with " or " give "vegan or spicy".
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i != 0) out += separator;
    out += items[i];
  }
}

// Whether `text` is a day written as YYYY-MM-DD (the digits are not checked against a calendar).
bool isDay(std::string_view text) {
  // The length is tested first because the fixed positions read here and below need ten
  // characters. "2026-1-05" has nine and fails at once; "2026-99-99" passes, being digits and
  // dashes in the right places.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  // These are the positions of the digits; 4 and 7 hold the dashes tested above.
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

// ---- Completions

// The items that pantry knows by name.
constexpr std::string_view kCatalogue[] = {"beans", "flour", "lentils", "oats",
                                           "pasta", "rice",  "salt",    "sugar"};

// The known items that start with `prefix`, but for those that another word of the command line
// already names: `pantry stock remove rice <TAB>` offers no second rice.
std::vector<std::string> catalogueItems(const std::vector<std::string>& words, int index,
                                        std::string_view prefix, const cairn::RequestingShell&) {
  // The result keeps the order of kCatalogue, and is empty when nothing starts with the prefix or
  // all that do are already named.
  std::vector<std::string> found;
  for (std::string_view item : kCatalogue) {
    if (!item.starts_with(prefix)) continue;
    bool named = false;
    // The word at `index` is the one being completed and does not count: otherwise typing rice in
    // full would hide rice itself. The other words count wherever they stand. With the words
    // "pantry", "stock", "remove", "rice", "" and index 4, rice is dropped and the other seven
    // items are offered.
    for (std::size_t i = 0; i < words.size(); ++i)
      named = named || (static_cast<int>(i) != index && words[i] == item);
    if (!named) found.emplace_back(item);
  }
  return found;
}

// These serve completion alone: kShelfOption declares no allValues, so they are suggestions and
// not the set of accepted shelves. A name must hold no colon, since zsh would take what follows it
// for the description.
constexpr cairn::ValueDescription kShelves[] = {{"cupboard", "The dry-goods cupboard"},
                                                {"fridge", "The fridge"},
                                                {"freezer", "The chest freezer"},
                                                {"cellar", "The shelves in the cellar"}};

// The shelves that start with `prefix`. zsh shows a candidate written "value:description" as the
// value with its description beside it, and fish one written "value<tab>description"; bash would
// offer such a line as the value itself, so it (and a caller that does not say) gets the names alone.
std::vector<std::string> shelves(const std::vector<std::string>&, int, std::string_view prefix,
                                 const cairn::RequestingShell& caller) {
  // zsh's separator or fish's; none for the others.
  const std::string_view separator = caller.shell == cairn::Shell::Zsh    ? ":"
                                     : caller.shell == cairn::Shell::Fish ? "\t"
                                                                          : "";
  // For the prefix "f" this gives "fridge:The fridge" and "freezer:The chest freezer" to zsh, the
  // same with a tab in place of the colon to fish, and "fridge" and "freezer" to bash.
  std::vector<std::string> found;
  for (const cairn::ValueDescription& shelf : kShelves) {
    if (!shelf.value.starts_with(prefix)) continue;
    // The string is built in place in the vector. The reference holds only until the next element
    // is added, so it is not kept beyond this turn of the loop.
    std::string& candidate = found.emplace_back();
    candidate.reserve(shelf.value.size() + separator.size() + shelf.description.size());
    candidate.append(shelf.value);
    if (!separator.empty()) candidate.append(separator).append(shelf.description);
  }
  return found;
}

// Suggestions only, like the shelves: the tag option declares no allValues.
constexpr std::string_view kTags[] = {"baking", "breakfast", "snacks", "spicy", "vegan"};

// The older form of a completion function, which gets the command-line words alone: the tags that
// no `--tag` on the line names yet (the shell keeps those that start with what is typed).
std::vector<std::string> unusedTags(const std::vector<std::string>& words) {
  // This form gets no index, so the word under the cursor counts like the rest: once `--tag vegan`
  // is typed in full, vegan is no longer offered.
  std::vector<std::string> found;
  for (std::string_view tag : kTags) {
    bool named = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
      const std::string_view word = words[i];
      // An option's value may be the next word or be joined by "=", so both spellings are looked
      // for. The bound on i + 1 comes before the read, for a line that ends in `--tag`.
      const bool separate = word == "--tag" && i + 1 < words.size() && words[i + 1] == tag;
      // "--tag=" has six characters, so the value starts at 6: "--tag=vegan" leaves "vegan". The
      // prefix test comes first, which also keeps substr within the word.
      const bool joined = word.starts_with("--tag=") && word.substr(6) == tag;
      named = named || separate || joined;
    }
    if (!named) found.emplace_back(tag);
  }
  return found;
}

// Where an item is kept; the same option in `stock add` and `stock list`.
constexpr cairn::ArgumentSpec kShelfOption = {.key = "shelf",
                                              .kind = ArgumentKind::Option,
                                              .nameSpec = kShortAndLong,
                                              .abstract = "The shelf the item is on.",
                                              .isOptional = true,
                                              .completion = CompletionKind::customCompletion(shelves)};

// ---- stock add

constexpr std::string_view kUnits[] = {"piece", "g", "kg", "ml", "l"};
// shortName() takes no letter, so the n is given by hand.
constexpr NameRequest kDryRunNames[] = {NameRequest::customShort("n"), NameRequest::longName()};

// The order matters: the handles below pick their argument by its position. Defaults are written
// as text, even for the count, and addItem repeats the ones for count and unit as its fallbacks,
// so a changed default must be changed there too.
constexpr cairn::ArgumentSpec kAddArguments[] = {
    {.key = "item",
     .kind = ArgumentKind::Positional,
     .abstract = "The item, e.g. rice.",
     .completion = CompletionKind::customAsync(catalogueItems)},
    {.key = "count",
     .kind = ArgumentKind::Option,
     .nameSpec = kShortAndLong,
     .valueName = "n",
     .abstract = "How many units of it.",
     .defaultValue = "1",
     .check = cairn::integerValue},
    {.key = "unit",
     .kind = ArgumentKind::Option,
     .nameSpec = kShortAndLong,
     .abstract = "The unit that the count is in.",
     .defaultValue = "piece",
     .allValues = kUnits,
     .completion = CompletionKind::list(kUnits)},
    kShelfOption,
    {.key = "expires",
     .kind = ArgumentKind::Option,
     .valueName = "day",
     .abstract = "The day it expires, as YYYY-MM-DD.",
     .isOptional = true},
    {.key = "dryRun",
     .kind = ArgumentKind::Flag,
     .nameSpec = kDryRunNames,
     .abstract = "Say what would be added instead of printing its ledger line."},
    {.key = "barcode",
     .kind = ArgumentKind::Option,
     .abstract = "The code that a barcode scanner read, kept in the ledger line.",
     .visibility = cairn::Visibility::Hidden,
     .isOptional = true},
};
// Each handle is built from its argument's place in the array, and its type decides what a get
// returns: a number for kCount, a text for kUnit. An argument inserted after the count would move
// the unit to place 3, and every later handle with it. The handles of the other commands follow
// the same rule.
constexpr cairn::Text kItem{kAddArguments[0]};
constexpr cairn::Integer kCount{kAddArguments[1]};
constexpr cairn::Text kUnit{kAddArguments[2]};
constexpr cairn::Text kAddShelf{kAddArguments[3]};
constexpr cairn::Text kExpires{kAddArguments[4]};
constexpr cairn::Flag kDryRun{kAddArguments[5]};
constexpr cairn::Text kBarcode{kAddArguments[6]};

// A ledger line holds one field between tabs, so no value may hold a tab or a line break.
std::optional<std::string> checkAdd(const cairn::ValueTable& values) {
  // A count that is not there passes as 1, the declared default. 0 and -3 are refused here;
  // integerValue on the argument looks at the single value and does not carry this limit in its
  // declaration.
  if (long long count = values.get(kCount).value_or(1); count < 1)
    return "The count must be at least 1, not " + std::to_string(count) + ".";
  // The expiry is optional, so an absent one passes; the test for a value comes before the
  // dereference.
  if (std::optional<std::string_view> day = values.get(kExpires); day && !isDay(*day))
    return "The day '" + std::string(*day) + "' is not written as YYYY-MM-DD.";
  // The count and the expiry are left out because they cannot hold a tab or a line break by now:
  // one is a number, and the other has passed isDay, which admits only digits and dashes. A new
  // text field of the ledger line belongs in this list. An absent value passes.
  for (const cairn::Text& field : {kItem, kUnit, kAddShelf, kBarcode}) {
    std::optional<std::string_view> text = values.get(field);
    if (text && text->find_first_of("\t\r\n") != std::string_view::npos)
      return "A value must not hold a tab or a line break.";
  }
  return std::nullopt;
}

// The ledger line: item, count, unit, shelf, expiry, barcode, between tabs; "-" for what is not known.
std::optional<cairn::Outcome> addItem(const cairn::Invocation& call) {
  // The tests of checkAdd are not repeated here; the run relies on kAdd naming it as its
  // validation. The item is still tested, because get gives an optional and the value is
  // dereferenced below.
  std::optional<std::string_view> item = call.get(kItem);
  if (!item) return cairn::report::missingValue(call, kItem);
  // Kept in a named string because the field loop below takes a view of it. It is written from the
  // number, not from the text that was typed.
  const std::string count = std::to_string(call.get(kCount).value_or(1));
  const std::string_view unit = call.get(kUnit).value_or("piece");
  const std::optional<std::string_view> shelf = call.get(kAddShelf);
  const std::optional<std::string_view> expires = call.get(kExpires);
  std::string text;
  // The dry run puts the same values into a sentence and returns before the ledger line is built:
  // rice with count 2, unit kg and shelf cupboard gives "Would add 2 kg of rice to the cupboard."
  // An unknown shelf or expiry drops its clause instead of showing "-", and the barcode is not
  // mentioned.
  if (call.get(kDryRun)) {
    text.append("Would add ").append(count).append(" ").append(unit).append(" of ").append(*item);
    if (shelf) text.append(" to the ").append(*shelf);
    if (expires) text.append(", expiring ").append(*expires);
    text += ".\n";
    return say(call, text);
  }
  // The order here is the column order of the ledger, which the discussion text of kAdd also
  // states, so the two change together. The dash keeps the place of an unknown value: `pantry
  // stock add rice --count 2` prints rice, 2, piece and three dashes, with tabs between them.
  for (std::string_view field : {*item, std::string_view(count), unit, shelf.value_or("-"),
                                 expires.value_or("-"), call.get(kBarcode).value_or("-")}) {
    if (!text.empty()) text += '\t';
    text += field;
  }
  text += '\n';
  return say(call, text);
}

// ---- stock list

constexpr std::string_view kSortKeys[] = {"name", "expiry", "count"};
// Pairs with kSortKeys value for value, so a new sort key needs an entry in both arrays.
constexpr cairn::ValueDescription kSortDescriptions[] = {{"name", "By name, A to Z."},
                                                         {"expiry", "What expires first, first."},
                                                         {"count", "What is running out, first."}};
// kShelfOption is copied into this array, so the list has a handle of its own, kListShelf, beside
// kAddShelf. The tag's completion goes through customDeprecated because unusedTags takes the words
// alone.
constexpr cairn::ArgumentSpec kListArguments[] = {
    kShelfOption,
    {.key = "sort",
     .kind = ArgumentKind::Option,
     .valueName = "key",
     .abstract = "The order of the list.",
     .defaultValue = "name",
     .allValues = kSortKeys,
     .allValueDescriptions = kSortDescriptions,
     .completion = CompletionKind::list(kSortKeys)},
    {.key = "tag",
     .kind = ArgumentKind::Option,
     .abstract = "Only the items with this tag; repeat it for more.",
     .isOptional = true,
     .isRepeating = true,
     .completion = CompletionKind::customDeprecated(unusedTags)},
};
// A repeating option is read through a TextList, which gives a span of all its values and not an
// optional.
constexpr cairn::Text kListShelf{kListArguments[0]};
constexpr cairn::Text kSort{kListArguments[1]};
constexpr cairn::TextList kTag{kListArguments[2]};

std::optional<cairn::Outcome> listItems(const cairn::Invocation& call) {
  // The sentence is put together clause by clause: shelf cellar with tags vegan and spicy gives
  // "Would list the items on the cellar tagged vegan or spicy, sorted by name."
  std::string text = "Would list the items ";
  if (std::optional<std::string_view> shelf = call.get(kListShelf))
    text.append("on the ").append(*shelf);
  else
    text += "of every shelf";
  // No tag at all comes as an empty span, which leaves the whole clause out.
  if (std::span<const std::string_view> tags = call.get(kTag); !tags.empty()) {
    text += " tagged ";
    appendList(text, tags, " or ");
  }
  text.append(", sorted by ").append(call.get(kSort).value_or("name")).append(".\n");
  return say(call, text);
}

// ---- stock remove

// What a kitchen runs out of last: removed only when asked with --force.
constexpr std::string_view kStaples[] = {"flour", "salt", "sugar"};

// The same completion function serves here and in stock add, where it is wrapped by customAsync.
// It matters more here: the items repeat, and the function leaves out the ones already on the
// line.
constexpr cairn::ArgumentSpec kRemoveArguments[] = {
    {.key = "items",
     .kind = ArgumentKind::Positional,
     .valueName = "item",
     .abstract = "The items to remove.",
     .isRepeating = true,
     .completion = CompletionKind::customCompletion(catalogueItems)},
    {.key = "force",
     .kind = ArgumentKind::Flag,
     .nameSpec = kShortAndLong,
     .abstract = "Remove staples too."},
};
constexpr cairn::TextList kItems{kRemoveArguments[0]};
constexpr cairn::Flag kForce{kRemoveArguments[1]};

std::optional<cairn::Outcome> removeItems(const cairn::Invocation& call) {
  // The values come in one span, in which the staple check and the joined list below walk the same
  // items.
  const std::span<const std::string_view> items = call.get(kItems);
  // The check runs before any text is written, so one staple refuses the whole request: `pantry
  // stock remove rice salt` fails over salt and says nothing of rice. The first staple in the
  // order of the items is the one reported. Names are compared whole and with their case, so
  // "Salt" is not held back.
  if (!call.get(kForce)) {
    for (std::string_view item : items)
      for (std::string_view staple : kStaples)
        if (item == staple)
          return cairn::report::commandFailure(std::string(item) + " is a staple: remove it with --force.");
  }
  std::string text = "Would remove ";
  // Two items read "Would remove rice and beans."; a single one stands without the joining word.
  appendList(text, items, " and ");
  text += ".\n";
  return say(call, text);
}

// ---- shop export

constexpr std::string_view kFormats[] = {"md", "csv", "txt"};
// The o is chosen by hand, as the n of the dry run is.
constexpr NameRequest kOutputNames[] = {NameRequest::customShort("o"), NameRequest::longName()};

// kFormats serves three ends: the accepted formats, their completion, and the extensions by which
// files are completed for the output. A format added there reaches all three, and checkExport too,
// which builds its extension from the chosen format. The locale's candidates come from running
// `locale -a`, which lists the locales the system has.
constexpr cairn::ArgumentSpec kExportArguments[] = {
    {.key = "format",
     .kind = ArgumentKind::Option,
     .abstract = "The format of the list.",
     .defaultValue = "md",
     .allValues = kFormats,
     .completion = CompletionKind::list(kFormats)},
    {.key = "output",
     .kind = ArgumentKind::Option,
     .nameSpec = kOutputNames,
     .valueName = "file",
     .abstract = "The file to write; standard output when not given.",
     .isOptional = true,
     .completion = CompletionKind::file(kFormats)},
    {.key = "locale",
     .kind = ArgumentKind::Option,
     .abstract = "The locale that quantities are written in.",
     .isOptional = true,
     .completion = CompletionKind::shellCommand("locale -a")},
};
// By position again: format, output, locale.
constexpr cairn::Text kFormat{kExportArguments[0]};
constexpr cairn::Text kOutput{kExportArguments[1]};
constexpr cairn::Text kLocale{kExportArguments[2]};

// A file's extension names its format: one that does not end in it would be misread.
std::optional<std::string> checkExport(const cairn::ValueTable& values) {
  // The dot is part of what must match, so "list.md" passes for md and "listmd" does not. Without
  // a format the default md applies, so `--output list.csv` alone is refused and needs `--format
  // csv` with it.
  const std::string extension = "." + std::string(values.get(kFormat).value_or("md"));
  // Without an output file there is no name to check, and the export goes to standard output.
  if (std::optional<std::string_view> file = values.get(kOutput); file && !file->ends_with(extension))
    return "The file '" + std::string(*file) + "' does not end in " + extension +
           ", the format it is written in.";
  return std::nullopt;
}

// With no options the text is "Would write the shopping list as md to standard output." The
// fallback md repeats the declared default, as it does in checkExport.
std::optional<cairn::Outcome> exportList(const cairn::Invocation& call) {
  std::string text = "Would write the shopping list as ";
  text.append(call.get(kFormat).value_or("md"))
      .append(" to ")
      .append(call.get(kOutput).value_or("standard output"));
  if (std::optional<std::string_view> locale = call.get(kLocale)) text.append(", in ").append(*locale);
  text += ".\n";
  return say(call, text);
}

// ---- check

constexpr NameRequest kVerboseNames[] = {NameRequest::customShort("v"), NameRequest::longName()};

// The repeating flag is read through a Count, so that the run gets how often it was given and not
// just whether it was.
constexpr cairn::ArgumentSpec kCheckArguments[] = {
    {.key = "verbose",
     .kind = ArgumentKind::Flag,
     .nameSpec = kVerboseNames,
     .abstract = "Check more; repeat it for more still.",
     .isRepeating = true},
    {.key = "today",
     .kind = ArgumentKind::Option,
     .valueName = "day",
     .abstract = "The day to check against in place of today, for pantry's own tests.",
     .visibility = cairn::Visibility::Private,
     .isOptional = true},
};
constexpr cairn::Count kVerbose{kCheckArguments[0]};
constexpr cairn::Text kToday{kCheckArguments[1]};

std::optional<cairn::Outcome> checkPantry(const cairn::Invocation& call) {
  std::string text = "Would look for items that expire before ";
  // A given day replaces the clock altogether. A malformed one ends the run before say is reached,
  // so nothing is written.
  if (std::optional<std::string_view> today = call.get(kToday)) {
    // Only pantry's own tests give it, so the run checks it rather than a validation step.
    if (!isDay(*today)) return cairn::report::validationFailure("--today takes a day written as YYYY-MM-DD.");
    text += *today;
  } else {
    // The date takes ten characters and a closing NUL for a year of four digits, which leaves some
    // room for longer years.
    char day[16];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct and gives the day in the local time zone, which
    // may differ from the UTC day. It comes first because strftime reads what it filled. strftime
    // returns 0 when the text does not fit, and the buffer must not be read then.
    if (localtime_r(&now, &local) == nullptr || std::strftime(day, sizeof day, "%Y-%m-%d", &local) == 0)
      return cairn::report::commandFailure("Today's date is not known.");
    text += day;
  }
  text += ".\n";
  // The levels add up: given once, the flag brings the first line below, given twice, both; a
  // third time changes nothing.
  const int verbosity = call.get(kVerbose);
  if (verbosity >= 1) text += "Would look for items listed twice.\n";
  if (verbosity >= 2) text += "Would look for items on no shelf.\n";
  return say(call, text);
}

// ---- backup

constexpr std::string_view kBackupVariable = "PANTRY_BACKUP_DIR";

// The abstract spells out the name that kBackupVariable holds, so renaming the variable means
// changing both.
constexpr cairn::ArgumentSpec kBackupArguments[] = {
    {.key = "to",
     .kind = ArgumentKind::Option,
     .valueName = "folder",
     .abstract = "The folder to back the pantry up to; $PANTRY_BACKUP_DIR when not given.",
     .isOptional = true,
     .completion = CompletionKind::directory()},
};
constexpr cairn::Text kBackupTo{kBackupArguments[0]};

std::optional<cairn::Outcome> backUp(const cairn::Invocation& call) {
  // An owned string holds the folder, whichever of the two sources it comes from.
  std::optional<std::string> folder;
  // The option wins over the environment whenever it is given, even with an empty value: `--to ""`
  // does not fall back to the variable but is reported as missing below.
  if (std::optional<std::string_view> given = call.get(kBackupTo))
    folder.emplace(*given);
  else
    folder = call.environment().variable(kBackupVariable);
  // A variable set to nothing counts as unset. The missing value is reported against the option.
  if (!folder || folder->empty()) return cairn::report::missingValue(call, kBackupTo);
  return say(call, "Would back the pantry up to " + *folder + ".\n");
}

// ---- The tree

constexpr std::string_view kListAliases[] = {"ls"};
constexpr std::string_view kRemoveAliases[] = {"rm"};

// Commands are defined from the leaves up, since a parent's array holds the addresses of its
// children: a new command goes above the array it joins.
constexpr cairn::CommandSpec kAdd = {.typeName = "Add",
                                     .moduleName = "Pantry",
                                     .abstract = "Add an item.",
                                     .discussion = "Prints the item's ledger line: item, count, unit, shelf, "
                                                   "expiry and barcode, separated by tabs.",
                                     .arguments = kAddArguments,
                                     .validate = checkAdd,
                                     .run = addItem};
constexpr cairn::CommandSpec kList = {.typeName = "List",
                                      .moduleName = "Pantry",
                                      .abstract = "List the items.",
                                      .aliases = kListAliases,
                                      .arguments = kListArguments,
                                      .run = listItems};
// There is no validate here because the refusal of staples is made by the run, as a command
// failure.
constexpr cairn::CommandSpec kRemove = {.typeName = "Remove",
                                        .moduleName = "Pantry",
                                        .abstract = "Remove items.",
                                        .aliases = kRemoveAliases,
                                        .arguments = kRemoveArguments,
                                        .run = removeItems};
constexpr const cairn::CommandSpec* kStockChildren[] = {&kAdd, &kList, &kRemove};
// The default must be one of the children too: kList stands in kStockChildren and is named again
// here by the same address.
constexpr cairn::CommandSpec kStock = {.typeName = "Stock",
                                       .moduleName = "Pantry",
                                       .abstract = "Add, list and remove what the pantry holds.",
                                       .subcommands = kStockChildren,
                                       .defaultSubcommand = &kList};

// checkExport sees the format and the output together, which a check on a single argument could
// not.
constexpr cairn::CommandSpec kExport = {.typeName = "Export",
                                        .moduleName = "Pantry",
                                        .abstract = "Write the shopping list.",
                                        .arguments = kExportArguments,
                                        .validate = checkExport,
                                        .run = exportList};
constexpr const cairn::CommandSpec* kShopChildren[] = {&kExport};
constexpr cairn::CommandSpec kShop = {.typeName = "Shop",
                                      .moduleName = "Pantry",
                                      .abstract = "Plan what to buy.",
                                      .subcommands = kShopChildren};

constexpr cairn::CommandSpec kCheck = {.typeName = "Check",
                                       .moduleName = "Pantry",
                                       .abstract = "Look for what is past its day.",
                                       .arguments = kCheckArguments,
                                       .run = checkPantry};
constexpr cairn::CommandSpec kBackup = {.typeName = "Backup",
                                        .moduleName = "Pantry",
                                        .abstract = "Back the pantry up.",
                                        .arguments = kBackupArguments,
                                        .run = backUp};

// kCheck and kBackup are left out here because they join the root through kPantryGroups, under
// their own title.
constexpr const cairn::CommandSpec* kPantryChildren[] = {&kStock, &kShop};
constexpr const cairn::CommandSpec* kHousekeeping[] = {&kCheck, &kBackup};
constexpr cairn::SubcommandGroup kPantryGroups[] = {{.title = "Housekeeping", .commands = kHousekeeping}};

} // namespace

// Stands outside the unnamed namespace, for other sources to link to. A constexpr variable would
// have internal linkage by itself; the extern declaration in tree.hpp, seen first, gives it
// external linkage, so that include must stay. The commands it points to can remain in the unnamed
// namespace, as they are reached by address.
constexpr cairn::CommandSpec kPantry = {
    .typeName = "Pantry",
    .moduleName = "Pantry",
    .commandName = "pantry",
    .abstract = "Keep track of what the kitchen pantry holds.",
    .discussion =
        "pantry keeps no files: `pantry stock add` prints the ledger line of an item, for a file of "
        "your own (pantry stock add rice --count 2 >> pantry.tsv), and the other commands say what "
        "they would do.",
    .version = kVersion,
    .subcommands = kPantryChildren,
    .groupedSubcommands = kPantryGroups,
};

// Every declaration of the tree is defined above, so a defect in it fails the build here.
static_assert(cairn::wellFormedTree<kPantry>);

} // namespace pantry
