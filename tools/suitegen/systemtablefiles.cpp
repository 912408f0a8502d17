/*
 * Builds the configuration, application and path tables from description lines, and encodes the
 * company records of a register. Each block reads its opening line in the constructor, writes
 * records as directives arrive, and settles the file's capacity in finish(), when the last
 * described record is known. The two numbered tables share TableBlock for their header lines and
 * capacity; the configuration differs, since its record 0 holds general options. Duplicate checks
 * remember the line that came first, so that an error can point to it. The company encoders work
 * on a record the caller passes in.
 */
#include "tools/suitegen/systemtablefiles.h"

#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "tools/suitegen/fielddirectives.h"
#include "tools/suitegen/recordfileblock.h"
#include "tools/suitegen/settings.h"

namespace suitegen {

namespace {

// Bytes 50 and 51 belong to record 0; the bar, dash and session date offsets below are places in a
// terminal's own record.
constexpr std::size_t kDateOrderByte = 50;
constexpr std::size_t kDateSeparatorByte = 51;
constexpr std::size_t kBarByte = 826;
constexpr std::size_t kDashByte = 827;
constexpr std::size_t kSessionDateOffset = 911;
constexpr std::size_t kSessionDateWidth = 9;
// This width and the terminal entry's include a closing NUL, so a prefix has at most 4 characters
// and a company code at most 2.
constexpr std::size_t kPrefixWidth = 5;
constexpr std::size_t kTerminalEntryOffset = 5;
constexpr std::size_t kTerminalEntryWidth = 3;
// Records a block may describe before its capacity is known (the file's size is settled at its end).
constexpr std::uint32_t kProvisionalCapacity = 100000;

constexpr std::string_view kConfigUsage = "config FOLDER/JXCONFIG.DAT [terminals N]";
constexpr std::string_view kOptionsUsage = "options [date-order N] [date-separator N]";
constexpr std::string_view kTerminalUsage = "terminal T [date YYYY-MM-DD] [date-text \"TEXT\"] [bar C] [dash C]";
constexpr std::string_view kApplicationsUsage = "applications FOLDER/JXAPPLTB.DAT [capacity N]";
constexpr std::string_view kModuleUsage = "module \"PPPP\" [company \"CC\"]";
constexpr std::string_view kEntryUsage = "terminal T \"CC\" | terminal T hex \"HEX\"";
constexpr std::string_view kPathsUsage = "paths FOLDER/JXPATHTB.DAT [capacity N]";
constexpr std::string_view kCompanyUsage = "company \"CC\" \"NAME\" [\"ADDRESS 1\" [\"ADDRESS 2\" [\"ADDRESS 3\"]]]";
constexpr std::string_view kIdentificationUsage = "identification \"ID 1\" [\"ID 2\" ... [\"ID 6\"]]";

constexpr std::array<SettingKind, 1> kConfigSettings = {{{"terminals", 0, kTerminalCount}}};
constexpr std::array<SettingKind, 2> kOptionsSettings = {{{"date-order", 0, 255}, {"date-separator", 0, 255}}};
// The zero ranges have no effect, as word settings are not read as numbers.
constexpr std::array<SettingKind, 4> kTerminalSettings = {{
    {"date", 0, 0, true},
    {"date-text", 0, 0, true},
    {"bar", 0, 0, true},
    {"dash", 0, 0, true},
}};
// The limit equals the room a table starts with, so a given capacity cannot exceed it.
constexpr std::array<SettingKind, 1> kCapacitySettings = {{{"capacity", 0, kProvisionalCapacity}}};
constexpr std::array<SettingKind, 1> kModuleSettings = {{{"company", 0, 0, true}}};


// The index counts from the word after the keyword: argument 0 is words[1].
std::string quotedArgument(const Line& line, std::size_t index, std::string_view usage) {
  const Word& word = line.argument(index);
  if (!word.quoted) throw Error("'" + word.text + "' is not a quoted text (usage: " + std::string(usage) + ")");
  return quotedText(word);
}

// A text of at most width bytes followed by NUL bytes up to the width.
std::string nulPadded(const std::string& text, std::size_t width, std::string_view what) {
  if (text.size() > width) {
    throw Error(std::string(what) + " \"" + text + "\" is longer than " + std::to_string(width) + " characters");
  }
  return padded(text, width, '\0');
}

std::string sessionDateField(const Word& date) {
  // This check must precede the sscanf, whose result is not tested.
  dateValue(date);  // throws for a date without a stored form
  int year = 0, month = 0, day = 0;
  std::sscanf(date.text.c_str(), "%d-%d-%d", &year, &month, &day);
  return storedDateText(year, month, day);
}

// Refuses a number described twice in one block.
void describeOnce(std::map<std::uint32_t, int>& described, std::uint32_t number, const Line& line,
                  std::string_view what) {
  // try_emplace leaves an existing entry alone, so the error names the line that described the
  // number first.
  const auto [found, added] = described.try_emplace(number, line.number);
  if (!added) {
    throw Error(std::string(what) + " " + std::to_string(number) + " is already described at line " +
                std::to_string(found->second));
  }
}

class ConfigBlock final : public Block {
 public:
  // The file starts with room for the full 100 terminals, and a `terminals` setting narrows it at
  // once, before a terminal is described.
  explicit ConfigBlock(const Line& opening)
      : name_(openingFileName(opening, kConfigUsage)), file_(kConfigRecordLength, kTerminalCount) {
    const Settings settings(opening, 2, kConfigSettings, kConfigUsage);
    if (const auto terminals = settings.number("terminals")) {
      terminals_ = static_cast<std::uint32_t>(*terminals);
      file_.setCapacity(*terminals_);
    }
    // These are the defaults for a block without an options line; options() overwrites just the
    // bytes it is given.
    file_.record(0).putU8(kDateOrderByte, 1).putU8(kDateSeparatorByte, 1);
  }

  void directive(const Line& line) override {
    const std::string& keyword = line.keyword();
    // Field directives go to the terminal described last. Any other directive closes that record
    // first, so a field directive after an `options` line is refused until the next `terminal`.
    if (RecordFields::isFieldDirective(keyword)) {
      if (!fields_) throw Error("'" + keyword + "' belongs inside a terminal record (terminal T before it)");
      fields_->apply(line);
      return;
    }
    fields_.reset();
    if (keyword == "options") {
      options(line);
    } else if (keyword == "terminal") {
      terminal(line);
    } else {
      throw Error("unknown directive '" + keyword + "' in a config block");
    }
  }

  std::vector<SuiteFile> finish() override {
    // Without a `terminals` setting the highest terminal described decides: terminals 0 and 7 give
    // 8, so records 1 to 8 follow record 0. The loop asks for each of them, including those no
    // line described.
    const std::uint32_t terminals = terminals_.value_or(described_.empty() ? 0 : described_.rbegin()->first + 1);
    file_.setCapacity(terminals);
    for (std::uint32_t number = 1; number <= terminals; ++number) file_.record(number);
    return {{name_, file_.bytes(), ""}};
  }

 private:
  void options(const Line& line) {
    // Zero stands for no options line so far.
    if (optionsLine_ != 0) throw Error("the options are already given at line " + std::to_string(optionsLine_));
    optionsLine_ = line.number;
    const Settings settings(line, 1, kOptionsSettings, kOptionsUsage);
    Record& general = file_.record(0);
    if (const auto order = settings.number("date-order")) general.putU8(kDateOrderByte, *order);
    if (const auto separator = settings.number("date-separator")) general.putU8(kDateSeparatorByte, *separator);
  }

  void terminal(const Line& line) {
    if (line.words.size() < 2) throw Error("usage: " + std::string(kTerminalUsage));
    const auto number = static_cast<std::uint32_t>(
        wholeNumber(line.argument(0), 0, terminals_.value_or(kTerminalCount) - 1, "terminal"));
    const Settings settings(line, 2, kTerminalSettings, kTerminalUsage);
    describeOnce(described_, number, line, "terminal");
    // Record 0 is taken by the general options, so terminal 0 is in record 1 and terminal 99 in
    // record 100.
    Record& record = file_.record(number + 1);
    const std::optional<Word> date = settings.word("date");
    const std::optional<Word> dateText = settings.word("date-text");
    // Both settings fill the same nine bytes, so one would overwrite the other.
    if (date && dateText) throw Error("a terminal takes either date or date-text");
    // 2026-12-31 becomes "12.31.26", eight characters, and the padding adds the closing NUL as the
    // ninth byte.
    if (date) record.putBytes(kSessionDateOffset, padded(sessionDateField(*date), kSessionDateWidth, '\0'));
    if (dateText) {
      // The text is written as given, without a check that it is a date. It may have 8 characters,
      // which leaves the ninth byte for the NUL.
      record.putBytes(kSessionDateOffset,
                      nulPadded(quotedText(*dateText), kSessionDateWidth - 1, "the date text") + '\0');
    }
    if (const auto bar = settings.word("bar")) record.putBytes(kBarByte, std::string(1, oneCharacter(*bar, "bar")));
    if (const auto dash = settings.word("dash")) {
      record.putBytes(kDashByte, std::string(1, oneCharacter(*dash, "dash")));
    }
    // Opens the record for the field directives on the following lines.
    fields_.emplace(record, 0, "");
  }

  std::string name_;
  RecordFile file_;
  std::optional<std::uint32_t> terminals_;
  std::map<std::uint32_t, int> described_;  // terminal, line
  int optionsLine_ = 0;
  std::optional<RecordFields> fields_;
};

// The part shared by the tables whose records are numbered from 1 and whose capacity is their last record
// unless the opening line gives one.
class TableBlock : public Block {
 protected:
  // A given capacity is only stored here. The file keeps its provisional room until finishTable(),
  // and lastNumber() holds the directives to the limit meanwhile.
  TableBlock(const Line& opening, std::string_view usage, std::size_t recordLength)
      : name_(openingFileName(opening, usage)), file_(recordLength, kProvisionalCapacity) {
    const Settings settings(opening, 2, kCapacitySettings, usage);
    if (const auto capacity = settings.number("capacity")) capacity_ = static_cast<std::uint32_t>(*capacity);
  }

  // False means the line is not a header line and the derived block must try its own keywords.
  bool headerDirective(const Line& line) {
    if (line.keyword() != "header") return false;
    applyHeaderDirective(line, file_, headerLines_);
    return true;
  }

  std::uint32_t lastNumber() const { return capacity_.value_or(kProvisionalCapacity); }

  // With `capacity 10` and three records described the capacity is 10; without the setting it is
  // 3.
  std::vector<SuiteFile> finishTable(std::uint32_t lastDescribed) {
    file_.setCapacity(capacity_.value_or(lastDescribed));
    return {{name_, file_.bytes(), ""}};
  }

  RecordFile& file() { return file_; }

 private:
  std::string name_;
  RecordFile file_;
  std::optional<std::uint32_t> capacity_;
  std::map<std::string, int> headerLines_;
};

// Modules take records in the order of their lines, and a `terminal` line always changes the
// module before it. records_ is both the count and the number of the current record.
class ApplicationsBlock final : public TableBlock {
 public:
  explicit ApplicationsBlock(const Line& opening) : TableBlock(opening, kApplicationsUsage, kApplicationRecordLength) {}

  void directive(const Line& line) override {
    const std::string& keyword = line.keyword();
    if (headerDirective(line)) return;
    if (keyword == "module") {
      module(line);
    } else if (keyword == "terminal") {
      entry(line);
    } else {
      throw Error("unknown directive '" + keyword + "' in an applications block");
    }
  }

  std::vector<SuiteFile> finish() override { return finishTable(records_); }

 private:
  void module(const Line& line) {
    if (line.words.size() < 2) throw Error("usage: " + std::string(kModuleUsage));
    // The prefix and the settings are checked before records_ grows, so an error in either leaves
    // the count as it was.
    const std::string prefix = nulPadded(quotedArgument(line, 0, kModuleUsage), kPrefixWidth - 1, "the prefix");
    const Settings settings(line, 2, kModuleSettings, kModuleUsage);
    if (records_ >= lastNumber()) throw Error("the table holds only " + std::to_string(lastNumber()) + " records");
    Record& record = file().record(++records_);
    record.putBytes(0, prefix + '\0');
    // The code goes into all 100 entries first; `terminal` lines after the module then replace
    // single ones.
    if (const std::optional<Word> company = settings.word("company")) {
      const std::string code = nulPadded(quotedText(*company), kTerminalEntryWidth - 1, "the company");
      for (int terminal = 0; terminal < kTerminalCount; ++terminal) putEntry(record, terminal, code + '\0');
    }
    // Terminals are described once per module, so a new module starts with none.
    entries_.clear();
  }

  void entry(const Line& line) {
    if (records_ == 0) throw Error("'terminal' belongs to a module (module \"PPPP\" before it)");
    if (line.words.size() != 3 && line.words.size() != 4) throw Error("usage: " + std::string(kEntryUsage));
    const auto terminal = static_cast<int>(wholeNumber(line.argument(0), 0, kTerminalCount - 1, "terminal"));
    describeOnce(entries_, static_cast<std::uint32_t>(terminal), line, "terminal");
    std::string bytes;
    // Four words are the hex form, whose three bytes are stored exactly as given. The quoted form
    // has three words and gets its NUL bytes here.
    if (line.words.size() == 4) {
      if (line.argument(1).text != "hex") throw Error("usage: " + std::string(kEntryUsage));
      bytes = hexBytes(line.argument(2));
      if (bytes.size() != kTerminalEntryWidth) throw Error("a terminal entry is exactly 3 bytes");
    } else {
      bytes = nulPadded(quotedArgument(line, 1, kEntryUsage), kTerminalEntryWidth - 1, "the company") + '\0';
    }
    putEntry(file().record(records_), terminal, bytes);
  }

  // Entries lie side by side after the prefix: terminal 0 at byte 5, terminal 99 at 5 + 3 * 99 =
  // 302, ending at byte 304 of the 332.
  static void putEntry(Record& record, int terminal, const std::string& bytes) {
    record.putBytes(kTerminalEntryOffset + kTerminalEntryWidth * static_cast<std::size_t>(terminal), bytes);
  }

  std::uint32_t records_ = 0;
  std::map<std::uint32_t, int> entries_;  // of the module last given: terminal, line
};

// Paths carry their own record numbers, so they may come in any order and leave gaps.
class PathsBlock final : public TableBlock {
 public:
  explicit PathsBlock(const Line& opening) : TableBlock(opening, kPathsUsage, kPathRecordLength) {}

  void directive(const Line& line) override {
    if (headerDirective(line)) return;
    if (line.keyword() != "path") throw Error("unknown directive '" + line.keyword() + "' in a paths block");
    line.expectArguments(2, "path N \"FOLDER\"");
    const auto number = static_cast<std::uint32_t>(wholeNumber(line.argument(0), 1, lastNumber(), "path"));
    describeOnce(described_, number, line, "path");
    // The folder may fill the whole record of 52 bytes, and then no NUL follows it.
    const std::string folder = nulPadded(quotedArgument(line, 1, "path N \"FOLDER\""), kPathRecordLength, "the folder");
    file().record(number).putBytes(0, folder);
  }

  std::vector<SuiteFile> finish() override {
    // The map is ordered by number, so its last key is the highest path: paths 7 and 3 give a
    // capacity of 7.
    return finishTable(described_.empty() ? 0 : described_.rbegin()->first);
  }

 private:
  std::map<std::uint32_t, int> described_;  // path, line
};

// The bound is i + 1 because argument i is words[i + 1]; with no word left the list is empty.
std::vector<std::string> quotedArguments(const Line& line, std::size_t first, std::string_view usage) {
  std::vector<std::string> texts;
  for (std::size_t i = first; i + 1 < line.words.size(); ++i) texts.push_back(quotedArgument(line, i, usage));
  return texts;
}

// offsets and widths run in parallel, one pair per field. Fields beyond the given texts are not
// written and keep what the record held.
void putTexts(Record& record, const std::vector<std::string>& texts, const std::vector<std::size_t>& offsets,
              const std::vector<std::size_t>& widths, std::string_view what) {
  if (texts.size() > offsets.size()) throw Error("at most " + std::to_string(offsets.size()) + " " + std::string(what));
  for (std::size_t i = 0; i < texts.size(); ++i) record.putTextBytes(offsets[i], widths[i], texts[i]);
}

}  // namespace

// The separator alone tells the centuries apart: 1926 and 2026 both end in "26", but the first is
// joined by '/' and the second by '.'.
std::string storedDateText(int year, int month, int day) {
  dayNumber(year, month, day);  // throws for a date that has no day number
  char text[16];
  std::snprintf(text, sizeof text, "%02d%c%02d%c%02d", month, year >= 2000 ? '.' : '/', day,
                year >= 2000 ? '.' : '/', year % 100);
  return text;
}

// The fields are contiguous: the code takes bytes 0 and 1, the name 2 to 31, and the address lines
// start at 32, 62 and 92.
void putCompanyRecord(Record& record, std::string_view code, std::string_view name,
                      const std::vector<std::string>& addresses) {
  record.putTextBytes(0, 2, code).putTextBytes(2, 30, name);
  putTexts(record, addresses, {32, 62, 92}, {30, 30, 30}, "address lines");
}

// Byte 0 is left untouched. Each field starts where the one before ends, and the last runs from
// 121 to 140.
void putIdentificationRecord(Record& record, const std::vector<std::string>& fields) {
  putTexts(record, fields, {1, 31, 61, 81, 101, 121}, {30, 30, 20, 20, 20, 20}, "identification fields");
}

std::uint32_t companyDirectiveRecord(std::string_view keyword) {
  if (keyword == "company") return 1;
  if (keyword == "identification") return 2;
  return 0;
}

// Any keyword other than `company` is handled as `identification`, so the caller must first have a
// nonzero answer from companyDirectiveRecord(). The word counts include the keyword: 3 to 6 words
// are a code, a name and up to three address lines.
void applyCompanyDirective(const Line& line, Record& record) {
  Record written = record;  // the record changes only when the whole line is good
  if (line.keyword() == "company") {
    if (line.words.size() < 3 || line.words.size() > 6) throw Error("usage: " + std::string(kCompanyUsage));
    putCompanyRecord(written, quotedArgument(line, 0, kCompanyUsage), quotedArgument(line, 1, kCompanyUsage),
                     quotedArguments(line, 2, kCompanyUsage));
  } else {
    if (line.words.size() < 2 || line.words.size() > 7) throw Error("usage: " + std::string(kIdentificationUsage));
    putIdentificationRecord(written, quotedArguments(line, 0, kIdentificationUsage));
  }
  record = written;
}

std::unique_ptr<Block> openConfigBlock(const Line& opening) { return std::make_unique<ConfigBlock>(opening); }
std::unique_ptr<Block> openApplicationsBlock(const Line& opening) {
  return std::make_unique<ApplicationsBlock>(opening);
}
std::unique_ptr<Block> openPathsBlock(const Line& opening) { return std::make_unique<PathsBlock>(opening); }

}  // namespace suitegen
