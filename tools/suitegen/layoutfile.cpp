#include "tools/suitegen/layoutfile.h"

#include <algorithm>
#include <array>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "tools/suitegen/fielddirectives.h"
#include "tools/suitegen/recordfile.h"
#include "tools/suitegen/settings.h"

namespace suitegen {

namespace {

constexpr std::size_t kKeyLength = 5;
constexpr unsigned char kHeaderKind = 0;
constexpr unsigned char kTextKind = 1;
constexpr unsigned char kFillKind = 2;
constexpr unsigned char kFieldKind = 3;
constexpr unsigned char kPictureKind = 4;
constexpr unsigned char kRepeatKind = 5;
constexpr unsigned char kCatalogueKind = 255;
constexpr std::size_t kNameWidth = 25;
constexpr std::size_t kTextWidth = 24;
constexpr std::size_t kPictureNameWidth = 8;
constexpr std::size_t kPrefixWidth = 5;
constexpr std::size_t kMaxColumns = 27;
constexpr std::uint32_t kProvisionalCapacity = 100000;

constexpr std::string_view kLayoutsUsage = "layouts FOLDER/PPPPCCPL.DAT [capacity N]";
constexpr std::string_view kCatalogueUsage = "catalogue PROGRAM LAYOUT \"NAME\" ID";
constexpr std::string_view kLayoutUsage =
    "layout PROGRAM LAYOUT type N|R page L width W [foot F] [slots S] [records R]";
constexpr std::string_view kPictureUsage = "picture \"NAME\" LEFT TOP [pages F|S|A]";
constexpr std::string_view kSectionUsage = "section N type N|R lines L width W";
constexpr std::string_view kColumnsUsage = "columns START...";
constexpr std::string_view kLabelsUsage =
    "labels across A down D width W height H top T left L row-gap V column-gap G spacing E points P";
constexpr std::string_view kTextUsage = "text LINE COLUMN \"TEXT\"";
constexpr std::string_view kFillUsage = "fill LINE FIRST LAST \"C\"";
constexpr std::string_view kFieldUsage = "field LINE COLUMN V|D NUMBER WIDTH TYPE [setting VALUE]...";
constexpr std::string_view kRecordUsage = "record PROGRAM LAYOUT SECTION LINE KIND [COLUMN]";

constexpr std::array<SettingKind, 1> kCapacitySettings = {{{"capacity", 0, kProvisionalCapacity}}};
constexpr std::array<SettingKind, 6> kLayoutSettings = {{
    {"type", 0, 0, true},
    {"page", 0, 255},
    {"width", 0, 255},
    {"foot", 0, 255},
    {"slots", 0, 65535},
    {"records", 0, 65535},
}};
constexpr std::array<SettingKind, 1> kPictureSettings = {{{"pages", 0, 0, true}}};
constexpr std::array<SettingKind, 3> kSectionSettings = {{{"type", 0, 0, true}, {"lines", 0, 255}, {"width", 0, 255}}};
constexpr std::array<SettingKind, 10> kLabelSettings = {{
    {"across", 0, 255},
    {"down", 0, 255},
    {"width", 0, 65535},
    {"height", 0, 65535},
    {"top", 0, 65535},
    {"left", 0, 65535},
    {"row-gap", 0, 65535},
    {"column-gap", 0, 65535},
    {"spacing", 0, 65535},
    {"points", 0, 255},
}};
// A field's one-byte settings and where they go.
struct FieldByte {
  std::string_view keyword;
  std::size_t offset;
  bool isLetter;
};
constexpr std::array<FieldByte, 16> kFieldBytes = {{
    {"file", 15, false},
    {"set", 16, false},
    {"decimals", 20, false},
    {"round", 21, true},
    {"style", 22, true},
    {"parameter", 23, false},
    {"bar-height", 24, false},
    {"date", 27, false},
    {"separator", 28, false},
    {"currency", 29, false},
    {"positive", 30, false},
    {"negative", 31, false},
    {"flags", 32, false},
    {"right", 33, false},
    {"down", 34, false},
    {"barcode", 35, false},
}};

std::array<SettingKind, kFieldBytes.size() + 1> fieldSettings() {
  std::array<SettingKind, kFieldBytes.size() + 1> kinds{};
  for (std::size_t i = 0; i < kFieldBytes.size(); ++i) {
    kinds[i] = SettingKind{kFieldBytes[i].keyword, 0, 255, kFieldBytes[i].isLetter};
  }
  kinds.back() = SettingKind{"prefix", 0, 0, true};
  return kinds;
}

using Key = std::array<unsigned char, kKeyLength>;

struct LayoutRecord {
  Key sortKey{};
  Record record{kLayoutRecordLength, 0};
  bool isFree = false;
};

unsigned char byteArgument(const Line& line, std::size_t index, std::string_view what) {
  return static_cast<unsigned char>(wholeNumber(line.argument(index), 0, 255, what));
}

std::string quotedArgument(const Line& line, std::size_t index, std::string_view usage) {
  const Word& word = line.argument(index);
  if (!word.quoted) throw Error("'" + word.text + "' is not a quoted text (usage: " + std::string(usage) + ")");
  return quotedText(word);
}

// A text of at most width bytes, NUL bytes after it up to the width (none when it fills the width).
std::string nulFilled(const std::string& text, std::size_t width, std::string_view what) {
  if (text.size() > width) {
    throw Error(std::string(what) + " \"" + text + "\" is longer than " + std::to_string(width) + " characters");
  }
  return padded(text, width, '\0');
}

char letterSetting(const Settings& settings, std::string_view keyword, std::string_view allowed,
                   std::string_view usage) {
  const std::optional<Word> word = settings.word(keyword);
  if (!word) throw Error("missing " + std::string(keyword) + " (usage: " + std::string(usage) + ")");
  const char letter = oneCharacter(*word, keyword);
  if (allowed.find(letter) == std::string_view::npos) {
    throw Error(std::string(keyword) + " '" + word->text + "' is not one of " + std::string(allowed));
  }
  return letter;
}

class LayoutsBlock final : public Block {
 public:
  explicit LayoutsBlock(const Line& opening) : name_(openingFileName(opening, kLayoutsUsage)) {
    const Settings settings(opening, 2, kCapacitySettings, kLayoutsUsage);
    if (const auto capacity = settings.number("capacity")) capacity_ = static_cast<std::uint32_t>(*capacity);
  }

  void directive(const Line& line) override {
    const std::string& keyword = line.keyword();
    if (keyword != "text" && keyword != "fill" && RecordFields::isFieldDirective(keyword)) {
      if (!fields_) throw Error("'" + keyword + "' belongs after a record of the layout file");
      fields_->apply(line);
      return;
    }
    fields_.reset();
    if (keyword == "catalogue") {
      catalogue(line);
    } else if (keyword == "layout") {
      layout(line);
    } else if (keyword == "picture") {
      picture(line);
    } else if (keyword == "section") {
      section(line);
    } else if (keyword == "columns") {
      columns(line);
    } else if (keyword == "labels") {
      labels(line);
    } else if (keyword == "text") {
      text(line);
    } else if (keyword == "fill") {
      fill(line);
    } else if (keyword == "field") {
      field(line);
    } else if (keyword == "record") {
      rawRecord(line);
    } else if (keyword == "free") {
      line.expectArguments(0, "free");
      freeRecord();
    } else {
      throw Error("unknown directive '" + keyword + "' in a layouts block");
    }
  }

  std::vector<SuiteFile> finish() override {
    std::vector<LayoutRecord*> order;
    for (LayoutRecord& entry : records_) order.push_back(&entry);
    std::stable_sort(order.begin(), order.end(),
                     [](const LayoutRecord* a, const LayoutRecord* b) { return a->sortKey < b->sortKey; });
    completeHeaders(order);
    const auto count = static_cast<std::uint32_t>(order.size());
    RecordFile file(kLayoutRecordLength, std::max(capacity_.value_or(count), count));
    for (std::uint32_t i = 0; i < count; ++i) {
      if (order[i]->isFree) {
        file.markDeleted(i + 1);
      } else {
        file.record(i + 1).putBytes(0, order[i]->record.bytes());
      }
    }
    return {{name_, file.bytes(), ""}};
  }

 private:
  // A new record with its key bytes and start column; the field directives after the line write into it.
  Record& add(const Key& key, unsigned char column) {
    LayoutRecord& entry = records_.emplace_back();
    entry.sortKey = key;
    entry.record.putBytes(0, std::string(key.begin(), key.end()));
    entry.record.putU8(5, column);
    fields_.emplace(entry.record, 0, "");
    return entry.record;
  }

  Key layoutKey(unsigned char section, unsigned char lineNumber, unsigned char kind) const {
    if (!layout_) throw Error("this directive belongs to a layout (layout PROGRAM LAYOUT ... before it)");
    return Key{layout_->first, layout_->second, section, lineNumber, kind};
  }
  Key sectionKey(unsigned char lineNumber, unsigned char kind) const {
    layoutKey(0, 0, 0);  // inside a layout
    if (section_ == 0) throw Error("this directive belongs to a section (section N ... before it)");
    return layoutKey(section_, lineNumber, kind);
  }

  void catalogue(const Line& line) {
    line.expectArguments(4, kCatalogueUsage);
    const unsigned char program = byteArgument(line, 0, "program");
    const unsigned char layout = byteArgument(line, 1, "layout");
    const std::string name = nulFilled(quotedArgument(line, 2, kCatalogueUsage), kNameWidth, "the name");
    const unsigned char id = byteArgument(line, 3, "layout id");
    Record& record = add(Key{program, 0, 0, 0, kCatalogueKind}, 0);
    record.putU8(8, layout).putBytes(9, name).putU8(34, id);
    layout_.reset();
    section_ = 0;
  }

  void layout(const Line& line) {
    if (line.words.size() < 3) throw Error("usage: " + std::string(kLayoutUsage));
    const unsigned char program = byteArgument(line, 0, "program");
    const unsigned char number = byteArgument(line, 1, "layout");
    if (number == 0) throw Error("layout 0 is the catalogue's");
    const Settings settings(line, 3, kLayoutSettings, kLayoutUsage);
    layout_ = {program, number};
    section_ = 0;
    Record& record = add(layoutKey(0, 0, kHeaderKind), 0);
    record.putU8(12, letterSetting(settings, "type", "NR", kLayoutUsage))
        .putU8(13, settings.required("page"))
        .putU8(14, settings.required("width"))
        .putU8(31, settings.number("foot").value_or(0));
    headers_.push_back(Header{&record, settings.number("records"), settings.number("slots")});
  }

  void picture(const Line& line) {
    if (line.words.size() < 4) throw Error("usage: " + std::string(kPictureUsage));
    const std::string name = nulFilled(quotedArgument(line, 0, kPictureUsage), kPictureNameWidth, "the picture name");
    const long long left = wholeNumber(line.argument(1), 0, 65535, "left edge");
    const long long top = wholeNumber(line.argument(2), 0, 65535, "top edge");
    const Settings settings(line, 4, kPictureSettings, kPictureUsage);
    const char pages = settings.word("pages") ? letterSetting(settings, "pages", "FSA", kPictureUsage) : 'A';
    add(layoutKey(0, 0, kPictureKind), 0).putBytes(8, name).putI16(16, left).putI16(18, top).putU8(21, pages);
  }

  void section(const Line& line) {
    if (line.words.size() < 2) throw Error("usage: " + std::string(kSectionUsage));
    const unsigned char number = byteArgument(line, 0, "section");
    if (number == 0) throw Error("sections are numbered from 1");
    const Settings settings(line, 2, kSectionSettings, kSectionUsage);
    layoutKey(0, 0, 0);  // inside a layout
    section_ = number;
    add(sectionKey(0, kHeaderKind), 0)
        .putU8(12, letterSetting(settings, "type", "NR", kSectionUsage))
        .putU8(13, settings.required("lines"))
        .putU8(14, settings.required("width"));
  }

  void columns(const Line& line) {
    const std::size_t count = line.words.size() - 1;
    if (count == 0) throw Error("usage: " + std::string(kColumnsUsage));
    if (count > kMaxColumns) throw Error("a repeat record holds at most 27 start columns");
    Record& record = add(sectionKey(0, kRepeatKind), 0);
    record.putU8(8, static_cast<long long>(count));
    for (std::size_t i = 0; i < count; ++i) record.putU8(9 + i, byteArgument(line, i, "start column"));
  }

  void labels(const Line& line) {
    const Settings settings(line, 1, kLabelSettings, kLabelsUsage);
    Record& record = add(sectionKey(0, kRepeatKind), 0);
    record.putU8(8, settings.required("across")).putU8(9, settings.required("down"));
    std::size_t offset = 10;
    for (const char* name : {"width", "height", "top", "left", "row-gap", "column-gap", "spacing"}) {
      record.putI16(offset, settings.required(name));
      offset += 2;
    }
    record.putU8(24, settings.required("points")).putU8(35, 'L');
  }

  void text(const Line& line) {
    line.expectArguments(3, kTextUsage);
    const unsigned char lineNumber = byteArgument(line, 0, "line");
    const unsigned char column = byteArgument(line, 1, "column");
    const std::string text = nulFilled(quotedArgument(line, 2, kTextUsage), kTextWidth, "the text");
    add(sectionKey(lineNumber, kTextKind), column).putBytes(10, text);
  }

  void fill(const Line& line) {
    line.expectArguments(4, kFillUsage);
    const unsigned char lineNumber = byteArgument(line, 0, "line");
    const unsigned char first = byteArgument(line, 1, "first column");
    const unsigned char last = byteArgument(line, 2, "last column");
    const char character = oneCharacter(Word{quotedArgument(line, 3, kFillUsage), true}, "fill character");
    add(sectionKey(lineNumber, kFillKind), first).putU8(11, last).putU8(12, static_cast<unsigned char>(character));
  }

  void field(const Line& line) {
    if (line.words.size() < 7) throw Error("usage: " + std::string(kFieldUsage));
    const unsigned char lineNumber = byteArgument(line, 0, "line");
    const unsigned char column = byteArgument(line, 1, "column");
    const char source = oneCharacter(line.argument(2), "source");
    if (source != 'V' && source != 'D') throw Error("the source is V or D");
    const long long number = wholeNumber(line.argument(3), 0, 65535, "variable or field number");
    const unsigned char width = byteArgument(line, 4, "width");
    const char type = oneCharacter(line.argument(5), "type letter");
    static const auto kinds = fieldSettings();
    const Settings settings(line, 7, kinds, kFieldUsage);
    Record written(kLayoutRecordLength, 0);
    written.putI16(8, number).putU8(17, source).putU8(18, width).putU8(19, static_cast<unsigned char>(type));
    if (const std::optional<Word> prefix = settings.word("prefix")) {
      written.putBytes(10, nulFilled(quotedText(*prefix), kPrefixWidth - 1, "the prefix") + '\0');
    }
    for (const FieldByte& byte : kFieldBytes) {
      if (byte.isLetter) {
        if (settings.word(byte.keyword)) {
          written.putU8(byte.offset,
                        static_cast<unsigned char>(oneCharacter(*settings.word(byte.keyword), byte.keyword)));
        }
      } else if (const auto value = settings.number(byte.keyword)) {
        written.putU8(byte.offset, *value);
      }
    }
    Record& record = add(sectionKey(lineNumber, kFieldKind), column);
    record.putBytes(8, written.bytes().substr(8));
  }

  void rawRecord(const Line& line) {
    if (line.words.size() != 6 && line.words.size() != 7) throw Error("usage: " + std::string(kRecordUsage));
    Key key{};
    const char* names[] = {"program", "layout", "section", "line", "kind"};
    for (std::size_t i = 0; i < kKeyLength; ++i) key[i] = byteArgument(line, i, names[i]);
    const unsigned char column = line.words.size() == 7 ? byteArgument(line, 5, "column") : 0;
    add(key, column);
  }

  void freeRecord() {
    if (records_.empty()) throw Error("a free record follows a record of the file");
    const Key key = records_.back().sortKey;
    LayoutRecord& entry = records_.emplace_back();
    entry.sortKey = key;
    entry.isFree = true;
  }

  struct Header {
    Record* record;
    std::optional<long long> records;
    std::optional<long long> slots;
  };

  // Each layout header's record count and slot count, from the sorted records, unless given.
  void completeHeaders(const std::vector<LayoutRecord*>& order) const {
    for (const Header& header : headers_) {
      const auto first =
          std::find_if(order.begin(), order.end(), [&](const LayoutRecord* r) { return &r->record == header.record; });
      long long count = 0;
      std::set<std::pair<int, int>> pairs;
      for (auto at = first; at != order.end(); ++at) {
        if ((*at)->sortKey[0] != (*first)->sortKey[0] || (*at)->sortKey[1] != (*first)->sortKey[1]) break;
        ++count;
        const std::string& bytes = (*at)->record.bytes();
        if (!(*at)->isFree && static_cast<unsigned char>(bytes[4]) == kFieldKind && bytes[17] == 'V') {
          const int variable = (static_cast<unsigned char>(bytes[8]) << 8) | static_cast<unsigned char>(bytes[9]);
          pairs.emplace(static_cast<unsigned char>(bytes[2]), std::min(variable, 255));
        }
      }
      header.record->putI16(8, header.records.value_or(count));
      header.record->putI16(10, header.slots.value_or(static_cast<long long>(pairs.size())));
    }
  }

  std::string name_;
  std::optional<std::uint32_t> capacity_;
  std::deque<LayoutRecord> records_;  // in the order written; a deque keeps the records where they are
  std::vector<Header> headers_;
  std::optional<std::pair<unsigned char, unsigned char>> layout_;  // program, layout of the lines that follow
  unsigned char section_ = 0;
  std::optional<RecordFields> fields_;
};

}  // namespace

std::unique_ptr<Block> openLayoutsBlock(const Line& opening) { return std::make_unique<LayoutsBlock>(opening); }

}  // namespace suitegen
