/*
 * Turns the lines of one description block into the bytes of a dictionary file. The opening line
 * fixes the file name and whether the dictionary starts empty or already filled; each further line
 * goes through directive, which adds a field record or overrides a header number in the one
 * DictionaryFile the block holds. The file's bytes are put together in finish, so first and last
 * lines may stand before or after the fields they concern.
 */
#include "tools/suitegen/dictionaryblock.h"

#include <array>
#include <optional>

#include "tools/suitegen/dictionaryfile.h"
#include "tools/suitegen/settings.h"

namespace suitegen {

namespace {

constexpr std::string_view kDictionaryUsage = "dictionary NAME [payroll]";
constexpr std::string_view kFieldUsage =
    "field LETTER NUMBER TYPE LENGTH \"DESCRIPTION\" [decimals N] [class C] [from \"TEXT\"] [to \"TEXT\"] "
    "[justify J] [in-use N]";

// The two numeric settings are bounded to signed 16 bits, so their casts to int and the 16-bit
// encoding fit; the others are read back as words and carry no range.
constexpr std::array<SettingKind, 6> kFieldSettings = {{{"decimals", -32768, 32767},
                                                        {"class", 0, 0, true},
                                                        {"from", 0, 0, true},
                                                        {"to", 0, 0, true},
                                                        {"justify", 0, 0, true},
                                                        {"in-use", -32768, 32767}}};

// On a field line this is the sole check of the letter, as DictionaryFile::add stores the one it
// is given. A lowercase letter is refused, not converted.
char letterOf(const Word& word) {
  const char letter = oneCharacter(word, "the file id letter");
  if (letter < 'A' || letter > 'Z') throw Error("a file id letter is one of A to Z");
  return letter;
}

class DictionaryBlock final : public Block {
 public:
  explicit DictionaryBlock(const Line& opening) : name_(openingFileName(opening, kDictionaryUsage)) {
    // The keyword counts as a word: two words are a bare name, and three with anything but payroll
    // at the end fall through to the usage error.
    if (opening.words.size() == 3 && opening.argument(1).text == "payroll") {
      file_ = payrollDictionary();
    } else if (opening.words.size() != 2) {
      throw Error("usage: " + std::string(kDictionaryUsage));
    }
  }

  void directive(const Line& line) override {
    const std::string& keyword = line.keyword();
    if (keyword == "field") {
      addField(line);
    } else if (keyword == "first") {
      line.expectArguments(2, "first LETTER RECORD");
      file_.setFirstRecord(letterOf(line.argument(0)), static_cast<std::int32_t>(wholeNumber(
                                                           line.argument(1), -2147483648LL, 2147483647, "a record")));
    } else if (keyword == "last") {
      line.expectArguments(1, "last RECORD");
      file_.setLastRecord(
          static_cast<std::int32_t>(wholeNumber(line.argument(0), -2147483648LL, 2147483647, "a record")));
    } else {
      throw Error("unknown directive '" + keyword + "' in a dictionary block");
    }
  }

  std::vector<SuiteFile> finish() override { return {{name_, file_.bytes(), ""}}; }

 private:
  void addField(const Line& line) {
    if (line.words.size() < 6) throw Error("usage: " + std::string(kFieldUsage));
    const Settings settings(line, 6, kFieldSettings, kFieldUsage);
    DictionaryField field;
    field.fileId = letterOf(line.argument(0));
    field.number = static_cast<int>(wholeNumber(line.argument(1), -32768, 32767, "a field number"));
    field.type = oneCharacter(line.argument(2), "the type letter");
    // Reaches 65535 where the other numbers stop at 32767; big16 takes both ranges, so 65535 and
    // -1 are both stored as FF FF.
    field.length = static_cast<int>(wholeNumber(line.argument(3), -32768, 65535, "a length"));
    field.description = quotedText(line.argument(4));
    // A setting left out keeps the DictionaryField default: 0 decimals, a blank class, empty range
    // texts, justification L, in-use 1.
    if (std::optional<long long> decimals = settings.number("decimals")) field.decimals = static_cast<int>(*decimals);
    if (std::optional<Word> decimalsClass = settings.word("class")) {
      field.decimalsClass = oneCharacter(*decimalsClass, "the decimals class");
    }
    if (std::optional<Word> from = settings.word("from")) field.from = quotedText(*from);
    if (std::optional<Word> to = settings.word("to")) field.to = quotedText(*to);
    if (std::optional<Word> justify = settings.word("justify"))
      field.justification = oneCharacter(*justify, "the justification");
    if (std::optional<long long> inUse = settings.number("in-use")) field.inUse = static_cast<int>(*inUse);
    file_.add(field);
  }

  std::string name_;
  DictionaryFile file_;
};

}  // namespace

std::unique_ptr<Block> openDictionaryBlock(const Line& opening) { return std::make_unique<DictionaryBlock>(opening); }

}  // namespace suitegen
