#include "tools/suitegen/lookupblock.h"

#include <array>
#include <optional>

#include "tools/suitegen/lookupfile.h"
#include "tools/suitegen/settings.h"

namespace suitegen {

namespace {

constexpr std::string_view kLookupsUsage = "lookups NAME [version \"TEXT\"] [last N]";
constexpr std::string_view kDefinitionUsage =
    "definition \"PREFIX\" FILE KIND [owner F] [next-link N] [first-link N] [dialog-width W]";
constexpr std::string_view kKeyUsage = "key FIELD TYPE JUST WIDTH LENGTH \"TITLE\" [index I] [pixels P]";
constexpr std::string_view kDisplayUsage = "display FIELD TYPE JUST WIDTH LENGTH \"TITLE\" [decimals D] [pixels P]";

constexpr std::array<SettingKind, 2> kLookupsSettings = {
    {{"version", 0, 0, true}, {"last", -2147483648LL, 2147483647}}};
constexpr std::array<SettingKind, 4> kDefinitionSettings = {
    {{"owner", 0, 255}, {"next-link", -32768, 32767}, {"first-link", -32768, 32767}, {"dialog-width", -32768, 32767}}};
constexpr std::array<SettingKind, 2> kKeySettings = {{{"index", 0, 255}, {"pixels", -32768, 32767}}};
constexpr std::array<SettingKind, 2> kDisplaySettings = {{{"decimals", 0, 255}, {"pixels", -32768, 32767}}};
constexpr std::size_t kColumnWords = 6;

// The positional part of a key or display line.
LookupColumnSpec column(const Line& line, std::string_view usage) {
  if (line.words.size() < 1 + kColumnWords) throw Error("usage: " + std::string(usage));
  LookupColumnSpec c;
  c.field = static_cast<std::uint16_t>(wholeNumber(line.argument(0), 0, 32767, "the field number"));
  c.type = oneCharacter(line.argument(1), "the type letter");
  c.justification = oneCharacter(line.argument(2), "the justification");
  c.width = static_cast<std::uint8_t>(wholeNumber(line.argument(3), 0, 255, "the width"));
  c.length = static_cast<std::uint8_t>(wholeNumber(line.argument(4), 0, 255, "the length"));
  c.title = quotedText(line.argument(5));
  if (c.title.size() > kLookupTitleWidth) throw Error("the title is longer than 26 bytes");
  return c;
}

class LookupsBlock final : public Block {
 public:
  explicit LookupsBlock(const Line& opening) : name_(openingFileName(opening, kLookupsUsage)) {
    const Settings settings(opening, 2, kLookupsSettings, kLookupsUsage);
    if (std::optional<Word> version = settings.word("version")) file_.setVersion(quotedText(*version));
    if (std::optional<long long> last = settings.number("last")) file_.setLast(static_cast<std::int32_t>(*last));
  }

  void directive(const Line& line) override {
    const std::string& keyword = line.keyword();
    if (keyword == "definition") {
      finishDefinition();
      startDefinition(line);
    } else if (keyword == "key") {
      addKey(line);
    } else if (keyword == "display") {
      addDisplay(line);
    } else {
      throw Error("unknown directive '" + keyword + "' in a lookups block");
    }
  }

  std::vector<SuiteFile> finish() override {
    finishDefinition();
    return {{name_, file_.bytes(), ""}};
  }

 private:
  void startDefinition(const Line& line) {
    if (line.words.size() < 4) throw Error("usage: " + std::string(kDefinitionUsage));
    const Settings settings(line, 4, kDefinitionSettings, kDefinitionUsage);
    LookupDefinitionSpec d;
    d.prefix = quotedText(line.argument(0));
    if (d.prefix.size() > 5) throw Error("the prefix is longer than 5 bytes");
    d.dataFile = static_cast<std::uint8_t>(wholeNumber(line.argument(1), 0, 255, "the data file"));
    d.kind = oneCharacter(line.argument(2), "the kind");
    d.ownerFile = static_cast<std::uint8_t>(settings.number("owner").value_or(0));
    d.nextLinkField = static_cast<std::int16_t>(settings.number("next-link").value_or(0));
    d.firstLinkField = static_cast<std::int16_t>(settings.number("first-link").value_or(0));
    d.dialogWidth = static_cast<std::int16_t>(settings.number("dialog-width").value_or(0));
    definition_ = d;
    keys_ = 0;
    displays_ = 0;
  }

  LookupDefinitionSpec& current() {
    if (!definition_) throw Error("a column comes before any definition");
    return *definition_;
  }

  void addKey(const Line& line) {
    LookupDefinitionSpec& d = current();
    if (keys_ == kLookupKeys) throw Error("a definition has at most five keys");
    LookupColumnSpec c = column(line, kKeyUsage);
    const Settings settings(line, 1 + kColumnWords, kKeySettings, kKeyUsage);
    c.pixels = static_cast<std::int16_t>(settings.number("pixels").value_or(0));
    d.indexFiles[keys_] = static_cast<std::uint8_t>(settings.number("index").value_or(0));
    d.keys[keys_++] = c;
  }

  void addDisplay(const Line& line) {
    LookupDefinitionSpec& d = current();
    if (displays_ == kLookupDisplays) throw Error("a definition has at most ten display columns");
    LookupColumnSpec c = column(line, kDisplayUsage);
    const Settings settings(line, 1 + kColumnWords, kDisplaySettings, kDisplayUsage);
    c.pixels = static_cast<std::int16_t>(settings.number("pixels").value_or(0));
    c.decimals = static_cast<std::uint8_t>(settings.number("decimals").value_or(0));
    d.displays[displays_++] = c;
  }

  void finishDefinition() {
    if (definition_) file_.add(*definition_);
    definition_.reset();
  }

  std::string name_;
  LookupFile file_;
  std::optional<LookupDefinitionSpec> definition_;
  std::size_t keys_ = 0;
  std::size_t displays_ = 0;
};

}  // namespace

std::unique_ptr<Block> openLookupsBlock(const Line& opening) { return std::make_unique<LookupsBlock>(opening); }

}  // namespace suitegen
