/*
 * Turns the lines of a register block into a file register and the data and key files it
 * describes. The constructor reads the opening line, directive() routes each later line, and
 * finish() hands over the files collected in files_. Layout lines change the last definition until
 * it is settled, which copies it into the register and freezes it; data lines settle their target
 * first and then write rows, notes, chains or free marks. A new definition settles the one before
 * it, so the order of lines matters: layout first, then data or index.
 */
#include "tools/suitegen/registerblock.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>

#include "tools/suitegen/fielddirectives.h"
#include "tools/suitegen/historychain.h"
#include "tools/suitegen/notechain.h"
#include "tools/suitegen/payrollfileset.h"
#include "tools/suitegen/recordfileblock.h"
#include "tools/suitegen/registerfiles.h"
#include "tools/suitegen/settings.h"
#include "tools/suitegen/systemtablefiles.h"
#include "tools/suitegen/usersblock.h"

namespace suitegen {

namespace {

constexpr std::string_view kRegisterUsage = "register FOLDER/PPPPCCFR.DAT [capacity N] [payroll]";
constexpr std::string_view kDefineUsage =
    "define FILE kind M|K length L capacity C [grown N] [growth-done N] [growth-open N] [path N] [fields N] "
    "[hold N] [stored-length N] [folder F]";
constexpr std::string_view kNoteUsage = "note RECORDS OWNER-FILE OWNER-RECORD \"TEXT\"";
constexpr std::string_view kChainUsage = "chain OWNER-FILE HEAD-FIELD NEXT-FIELD";
constexpr std::string_view kLineUsage = "line OWNER-RECORD [times N] [step FIELD DAYS] [FIELD VALUE]...";
constexpr std::string_view kIndexUsage = "index keys-per-node N [max-levels M] [fill F] [damage-flag BYTE]";

// The highest capacity leaves room for record 0: 4294967294 + 1 is still a 32-bit record count.
constexpr std::array<SettingKind, 1> kRegisterSettings = {{{"capacity", 0, 4294967294LL}}};

// The settings marked true are read as words, the others as numbers in the range given. The ranges
// of fields, hold and stored-length span both the signed and the unsigned 16-bit values, so that a
// register can be made to lie either way.
constexpr std::array<SettingKind, 11> kDefineSettings = {{
    {"kind", 0, 0, true},
    {"length", 16, 65535},
    {"capacity", 0, 4294967295LL},
    {"grown", 0, 4294967295LL},
    {"growth-done", 0, 4294967295LL},
    {"growth-open", 0, 4294967295LL},
    {"path", 0, 255},
    {"fields", -32768, 65535},
    {"hold", -32768, 65535},
    {"stored-length", -32768, 65535},
    {"folder", 0, 0, true},
}};

constexpr std::array<SettingKind, 4> kIndexSettings = {{
    {"keys-per-node", static_cast<long long>(kMinLoadedKeysPerNode), static_cast<long long>(kMaxKeysPerNode)},
    {"max-levels", 1, static_cast<long long>(kMaxLevels)},
    {"fill", 1, static_cast<long long>(kMaxKeysPerNode)},
    {"damage-flag", 0, 0, true},
}};

char keyKind(const Word& word, std::string_view what) {
  const char kind = oneCharacter(word, what);
  // A blank kind is not accepted here: a field without a key kind simply leaves the word out.
  if (kind != 'P' && kind != 'S') throw Error(std::string(what) + " '" + word.text + "' is not P or S");
  return kind;
}

// A field value written as the field's type letter reads it.
void putValue(Row& row, const FieldEntry& field, const Word& value) {
  const std::string what = "field " + std::to_string(field.number) + "'s value";
  switch (field.type) {
    case 'T':
      row.textBytes(field.number, quotedText(value));
      break;
    case 'D':
      row.number(field.number, decimalNumber(value, what));
      break;
    case 'F':
      // The parsed value counts ten-thousandths while the row takes the number itself: 12.5 is
      // parsed as 125000 and divided back to 12.5.
      row.number(field.number, fixedPointValue(value) / 10000.0);
      break;
    case 'I':
      row.integer(field.number, wholeNumber(value, -32768, 32767, what));
      break;
    case 'L':
      row.integer(field.number, wholeNumber(value, -2147483648LL, 2147483647LL, what));
      break;
    case 'J':
      row.day(field.number, dateValue(value));
      break;
    default:
      // Letters without a case of their own are plain bytes given in hex, such as the payroll
      // set's Y and B fields.
      row.bytes(field.number, hexBytes(value));
      break;
  }
}

// One definition of the block: changed by its lines until its data or index line, or the next definition,
// settles it into the register.
struct Definition {
  // Once settled is true, the register has its own definition and changes made here would no
  // longer reach it.
  FileDefinition file;
  // Empty, or ending in a slash.
  std::string folder;  // where its data or key file goes
  int recordSet = 0;   // of the field lines; 0 before a set line
  // Lets a second keys line be refused, since one line has to list all key files.
  bool keysGiven = false;
  bool settled = false;
  // Set by whichever data line comes first, not just by `data`; a `data` line after it throws.
  bool dataBegun = false;
  // Kept between line directives, so that later lines continue the chains that earlier ones began.
  std::optional<ChainWriter> chain;  // the history chains its lines form
};

// A line's repetition: `times N` lines, each `step FIELD DAYS` later in its date field than the one before.
struct Repetition {
  // One line without a step when neither word is given.
  long long times = 1;
  int dateField = 0;  // 0: no step
  long long days = 0;
};

// Holds the state that the lines share: the definitions so far, which of them data lines write,
// and the company record that field lines fill. A line that throws is reported to the caller; the
// block does not undo what earlier lines did.
class RegisterBlock final : public Block {
 public:
  explicit RegisterBlock(const Line& opening) : files_(openingFileName(opening, kRegisterUsage)) {
    Line settingsLine = opening;
    // Recognised only as an unquoted last word after the file name.
    const bool payroll =
        opening.words.size() > 2 && !opening.words.back().quoted && opening.words.back().text == "payroll";
    // Settings come in name and value pairs from word 2 on, so the single word has to go first:
    // `register NAME capacity 200 payroll` leaves the pair capacity 200.
    if (payroll) settingsLine.words.pop_back();
    const Settings settings(settingsLine, 2, kRegisterSettings, kRegisterUsage);
    if (const std::optional<long long> capacity = settings.number("capacity")) {
      files_.fileRegister().setCapacity(static_cast<std::uint32_t>(*capacity));
    }
    if (payroll) definePayrollFileSet();
  }

  void directive(const Line& line) override {
    const std::string& keyword = line.keyword();
    // Tested first because field lines continue the company record opened by the last `record`
    // line.
    if (RecordFields::isFieldDirective(keyword)) {
      if (!companyFields_) throw Error("'" + keyword + "' belongs inside a company record (record 1 or 2 before it)");
      companyFields_->apply(line);
      return;
    }
    // Any other line ends the company record. It cannot be opened again, since companyRecords_
    // already has its number.
    companyFields_.reset();
    if (keyword == "define") {
      define(line);
    } else if (registerDirective(line)) {
      // The register's own directives are tried before those of a definition, so they may stand
      // between a definition's lines without settling it.
      return;
    } else if (definitions_.empty()) {
      throw Error("unknown directive '" + keyword + "' in a register block (define FILE ... before it?)");
    } else {
      // Two definitions are passed on because `data-for` moves only the data lines; layout and
      // index lines stay with the last definition.
      definitionDirective(line, definitions_.back(), definitions_[dataTarget_]);
    }
  }

  std::vector<SuiteFile> finish() override {
    // The last definition has no successor to settle it, and may have had no data or index line
    // either.
    if (!definitions_.empty()) settle(definitions_.back());
    return files_.files();
  }

 private:

  Register& fileRegister() { return files_.fileRegister(); }

  // Defines the definition in the register once its layout is complete.
  void settle(Definition& definition) {
    // Makes repeated calls harmless: each data line calls this, not just the first.
    if (definition.settled) return;
    files_.define(definition.file, definition.folder);
    // Set after the register took the definition, so one that was refused does not count as
    // settled.
    definition.settled = true;
  }

  // The register's own directives; false for another.
  bool registerDirective(const Line& line) {
    const std::string& keyword = line.keyword();
    if (keyword == "validity-mark") {
      line.expectArguments(1, "validity-mark \"!\"|none");
      const Word& mark = line.argument(0);
      // Only the unquoted word none clears the mark; anything else has to be a single character.
      fileRegister().setValidityMark(
          !mark.quoted && mark.text == "none" ? std::nullopt : std::optional<char>(oneCharacter(mark, "the mark")));
    } else if (keyword == "order") {
      line.expectArguments(1, "order sorted|as-written");
      const std::string& order = line.argument(0).text;
      if (order != "sorted" && order != "as-written") throw Error("usage: order sorted|as-written");
      fileRegister().setOrder(order == "sorted" ? RegisterOrder::Sorted : RegisterOrder::AsWritten);
    } else if (keyword == "header") {
      // headerLines_ outlives the line, so a header field set by an earlier header line is refused
      // here too.
      applyHeaderDirective(line, fileRegister().file(), headerLines_);
    } else if (keyword == "record") {
      line.expectArguments(1, "record 1|2");
      const auto number = static_cast<std::uint32_t>(wholeNumber(line.argument(0), 1, 2, "company record"));
      // The field lines that follow write into this record until another directive resets
      // companyFields_.
      companyFields_.emplace(unclaimedCompanyRecord(number), 0, "");
      companyRecords_.insert(number);
    } else if (const std::uint32_t number = companyDirectiveRecord(keyword); number != 0) {
      // companyDirectiveRecord gives 0 for a keyword that is no company directive, so number is 1
      // or 2 here. The record is claimed after the directive succeeded.
      applyCompanyDirective(line, unclaimedCompanyRecord(number));
      companyRecords_.insert(number);
    } else {
      return false;
    }
    return true;
  }

  // A company record not described yet (each is described once).
  Record& unclaimedCompanyRecord(std::uint32_t number) {
    // Checked before the record is asked for, because asking for it already puts it in use.
    if (companyRecords_.count(number) != 0) throw Error("record " + std::to_string(number) + " is already described");
    return fileRegister().file().record(number);
  }

  void define(const Line& line) {
    if (line.words.size() < 2) throw Error("usage: " + std::string(kDefineUsage));
    Definition definition;
    FileDefinition& file = definition.file;
    file.file = static_cast<int>(wholeNumber(line.argument(0), 1, 254, "file number"));
    const Settings settings(line, 2, kDefineSettings, kDefineUsage);
    // The kind is a word, so its absence is tested here; required() below does the same for the
    // two numbers.
    const std::optional<Word> kind = settings.word("kind");
    if (!kind) throw Error("the setting 'kind' is missing (usage: " + std::string(kDefineUsage) + ")");
    file.kind = oneCharacter(*kind, "the kind");
    file.recordLength = static_cast<std::size_t>(settings.required("length"));
    file.capacity = static_cast<std::uint32_t>(settings.required("capacity"));
    // Left unset when not given, which differs from 0: fileCapacity() then falls back to the
    // capacity. With capacity 60 and grown 120, rows up to 120 are accepted.
    if (const auto grown = settings.number("grown")) file.grownCapacity = static_cast<std::uint32_t>(*grown);
    file.growthDone = static_cast<std::uint32_t>(settings.number("growth-done").value_or(0));
    file.growthOpen = static_cast<std::uint32_t>(settings.number("growth-open").value_or(0));
    file.pathNumber = static_cast<int>(settings.number("path").value_or(0));
    // These three stay unset unless given, so the register computes them from the fields and key
    // files.
    if (const auto count = settings.number("fields")) file.fieldCount = static_cast<int>(*count);
    if (const auto hold = settings.number("hold")) file.holdLength = static_cast<int>(*hold);
    if (const auto stored = settings.number("stored-length")) file.storedRecordLength = static_cast<int>(*stored);
    if (const std::optional<Word> folder = settings.word("folder")) {
      definition.folder = folder->text.back() == '/' ? folder->text : folder->text + "/";
      // The X stands in for a file name, so that the folder can go through the check for whole
      // names.
      checkFileName(definition.folder + "X");
    }
    // The definition has no fields yet, so this covers the opening line's values; each layout line
    // checks the whole again.
    file.check();
    for (const Definition& earlier : definitions_) {
      if (earlier.file.file == file.file) throw Error("file " + std::to_string(file.file) + " is already defined");
    }
    // Has to come before the push, while back() is still the previous definition. It also comes
    // after the new line's checks, so a bad define line does not settle anything.
    if (!definitions_.empty()) settle(definitions_.back());
    definitions_.push_back(std::move(definition));
    // A new definition takes over the data lines, which ends an earlier `data-for`.
    dataTarget_ = definitions_.size() - 1;
  }

  // The payroll module's file set (payrollfileset.h): every file defined, each data file begun (empty unless
  // rows follow), each key file loaded from its data file's rows, the history files' chains given.
  void definePayrollFileSet() {
    for (const FileDefinition& file : payrollFileSet()) {
      Definition definition;
      definition.file = file;
      // Settled at once, so layout lines cannot alter the payroll files.
      settle(definition);
      if (file.kind == 'M') {
        files_.data(file.file);
        // Rows can follow directly, but a `data` line for these files is refused as already begun.
        definition.dataBegun = true;
      } else {
        files_.index(file.file, {.keysPerNode = kPayrollKeysPerNode});
      }
      for (const HistoryFile& history : payrollHistoryFiles()) {
        // Matches files 16 and 17, so their `line` directives need no `chain` line, and giving one
        // throws.
        if (history.file == file.file) definition.chain.emplace(history.link);
      }
      definitions_.push_back(std::move(definition));
    }
    // The last file of the set is 19, the notes: without a `data-for` or a new define, data lines
    // go there. Employee rows need `data-for 1` first.
    dataTarget_ = definitions_.size() - 1;
  }

  // `data-for FILE`: the data lines that follow write the data file of FILE, defined before.
  void dataFor(const Line& line) {
    line.expectArguments(1, "data-for FILE");
    const auto file = static_cast<int>(wholeNumber(line.argument(0), 1, 254, "file number"));
    for (std::size_t index = 0; index < definitions_.size(); ++index) {
      // A key file's number fails like an undefined one. File numbers are unique among the
      // definitions, so at most one entry matches.
      if (definitions_[index].file.file == file && definitions_[index].file.kind == 'M') {
        dataTarget_ = index;
        return;
      }
    }
    throw Error("file " + std::to_string(file) + " is not a data file defined before");
  }

  // A line of the last definition, or a data line of the data target (the last definition unless data-for
  // named another).
  void definitionDirective(const Line& line, Definition& definition, Definition& dataTarget) {
    const std::string& keyword = line.keyword();
    if (keyword == "data-for") {
      dataFor(line);
    } else if (keyword == "data" || keyword == "row" || keyword == "note" || keyword == "deleted" ||
               keyword == "never-used" || keyword == "chain" || keyword == "line") {
      // The target may be an earlier definition, already settled by the define line that followed
      // it.
      dataDirective(line, dataTarget);
    } else if (keyword == "index") {
      index(line, definition);
    } else if (definition.settled) {
      // The register already holds the layout, and rows may have been placed by its offsets.
      throw Error("'" + keyword + "' comes after the definition's data or index line");
    } else {
      // The line works on a copy, so a layout that fails the check leaves the definition's file as
      // it was.
      FileDefinition changed = definition.file;
      layoutDirective(line, definition, changed);
      changed.check();
      definition.file = std::move(changed);
    }
  }

  // A line that changes the definition itself, applied to a copy that is checked before it is kept.
  void layoutDirective(const Line& line, Definition& definition, FileDefinition& changed) {
    const std::string& keyword = line.keyword();
    if (keyword == "keys") {
      // The keyword and whole pairs make an odd count: `keys 2 P 3 S` has five words.
      if (line.words.size() < 3 || line.words.size() % 2 == 0) throw Error("usage: keys FILE P|S [FILE P|S]...");
      if (definition.keysGiven)
        throw Error("the key files of file " + std::to_string(changed.file) + " are already given");
      definition.keysGiven = true;
      // The bound is the count of arguments, one less than the words: for `keys 2 P 3 S` i takes 0
      // and 2.
      for (std::size_t i = 0; i + 1 < line.words.size() - 1; i += 2) {
        changed.keyFiles.push_back({static_cast<int>(wholeNumber(line.argument(i), 1, 254, "key file number")),
                                    keyKind(line.argument(i + 1), "the key kind")});
      }
    } else if (keyword == "set") {
      line.expectArguments(1, "set 1|2");
      definition.recordSet = static_cast<int>(wholeNumber(line.argument(0), 1, 2, "record set"));
    } else if (keyword == "field") {
      if (line.words.size() != 4 && line.words.size() != 5) throw Error("usage: field NUMBER TYPE LENGTH [P|S]");
      // The set stays chosen for the following field lines until another set line.
      if (definition.recordSet == 0) throw Error("'field' belongs inside a record set (set 1 or set 2 before it)");
      // Fields are appended in line order, and that order fixes their offsets: T 20 followed by I
      // 2 puts them at 0 and 20.
      FieldEntry entry;
      entry.number = static_cast<int>(wholeNumber(line.argument(0), 1, kMaxFieldNumber, "field number"));
      entry.type = oneCharacter(line.argument(1), "the type letter");
      entry.length = static_cast<int>(wholeNumber(line.argument(2), 1, 255, "field length"));
      if (line.words.size() == 5) entry.keyKind = keyKind(line.argument(3), "the key kind");
      (definition.recordSet == 1 ? changed.recordSet1 : changed.recordSet2).push_back(entry);
    } else if (keyword == "used") {
      line.expectArguments(3, "used SET SEQUENCE COUNT");
      const auto recordSet = static_cast<int>(wholeNumber(line.argument(0), 1, 2, "record set"));
      const auto sequence = static_cast<int>(wholeNumber(line.argument(1), 0, 255, "sequence"));
      // A repeated set and sequence replaces the earlier count.
      changed.usedCounts[{recordSet, sequence}] =
          static_cast<int>(wholeNumber(line.argument(2), 0, 65535, "used count"));
    } else if (keyword == "unchecked") {
      line.expectArguments(0, "unchecked");
      // Has to stand before the lines that break the rules, because each layout line is checked as
      // soon as it is applied.
      changed.unchecked = true;
    } else {
      throw Error("unknown directive '" + keyword + "' in a file definition");
    }
  }

  void dataDirective(const Line& line, Definition& definition) {
    const std::string& keyword = line.keyword();
    // After a key file's define line the target is that key file, so data lines throw until
    // `data-for` names a data file.
    if (definition.file.kind != 'M') throw Error("'" + keyword + "' belongs to a data file (kind M)");
    if (keyword == "data") {
      if (definition.dataBegun)
        throw Error("the data of file " + std::to_string(definition.file.file) + " is already begun");
      // Read before the data is started, so a mistake in the settings neither settles the
      // definition nor begins its data.
      const Settings settings(line, 1, kDataSettings, "data [records N]");
      DataFile& data = startData(definition);
      if (const auto records = settings.number("records")) data.setRecordCount(static_cast<std::uint32_t>(*records));
      return;
    }
    // Every other data line begins the data by itself; `data` is needed just to set the record
    // count.
    DataFile& data = startData(definition);
    // The grown capacity where one was given, so records added by growth can be written.
    const std::uint32_t capacity = definition.file.fileCapacity();
    if (keyword == "row") {
      row(line, data, capacity);
      return;
    }
    if (keyword == "note") {
      note(line, data, capacity);
      return;
    }
    if (keyword == "chain") {
      chain(line, definition);
      return;
    }
    if (keyword == "line") {
      chainLine(line, definition);
      return;
    }
    // Only deleted and never-used are left here; both take the same range and extent.
    const FreeRecords free = readFreeDirective(line, capacity);
    for (std::uint32_t number = free.first; number <= free.last; ++number) {
      if (keyword == "deleted") {
        data.markDeleted(number, free.extent);
      } else {
        data.markNeverUsed(number, free.extent);
      }
    }
  }

  DataFile& startData(Definition& definition) {
    // The first data line of a definition freezes its layout here.
    settle(definition);
    DataFile& data = files_.data(definition.file.file);
    definition.dataBegun = true;
    return data;
  }

  void row(const Line& line, DataFile& data, std::uint32_t capacity) {
    // The keyword, the number and whole pairs make an even count: `row 3 16 "A"` has four words.
    if (line.words.size() < 2 || line.words.size() % 2 != 0) throw Error("usage: row N [FIELD VALUE]...");
    const auto number = static_cast<std::uint32_t>(wholeNumber(line.argument(0), 0, capacity, "row"));
    // Record 0 has a layout of its own: in payroll file 1, row 0 takes field 337 of the company
    // record and row 1 takes field 16 of the employee.
    const int recordSet = number == 0 ? 1 : 2;
    Row row = data.row(number);
    writeFields(row, data.definition(), recordSet, line, 1);
  }

  // The FIELD VALUE pairs of the line from argument first on, each field once.
  static void writeFields(Row& row, const FileDefinition& definition, int recordSet, const Line& line,
                          std::size_t first) {
    std::set<int> given;
    // Callers make sure the pairs are whole, so argument i + 1 exists. For `row 3 16 "A"` with
    // first 1, the loop reads arguments 1 and 2 and stops at i = 3.
    for (std::size_t i = first; i + 1 < line.words.size(); i += 2) {
      const PlacedField placed = fieldOf(definition, recordSet, line.argument(i));
      // Compared by number rather than by text, and within this one line.
      if (!given.insert(placed.entry.number).second) {
        throw Error("field " + std::to_string(placed.entry.number) + " is given twice");
      }
      putValue(row, placed.entry, line.argument(i + 1));
    }
  }

  static PlacedField fieldOf(const FileDefinition& definition, int recordSet, const Word& word) {
    const auto field = static_cast<int>(wholeNumber(word, 1, kMaxFieldNumber, "field number"));
    // A field of the other record set is not found, even when the file has it.
    const std::optional<PlacedField> placed = definition.findField(recordSet, field);
    if (!placed) {
      throw Error("file " + std::to_string(definition.file) + " has no field " + std::to_string(field) +
                  " in record set " + std::to_string(recordSet));
    }
    return *placed;
  }

  void chain(const Line& line, Definition& definition) {
    line.expectArguments(3, kChainUsage);
    // One link per file. A payroll history file has its link from the start.
    if (definition.chain)
      throw Error("the chains of file " + std::to_string(definition.file.file) + " are already given");
    ChainLink link;
    link.ownerFile = static_cast<int>(wholeNumber(line.argument(0), 1, 254, "owner file"));
    link.headField = static_cast<int>(wholeNumber(line.argument(1), 1, kMaxFieldNumber, "head field"));
    link.nextField = static_cast<int>(wholeNumber(line.argument(2), 1, kMaxFieldNumber, "next-line field"));
    const Definition* owner = nullptr;
    for (const Definition& earlier : definitions_) {
      // A file cannot own its own chains, so the definition itself is passed over.
      if (earlier.file.file == link.ownerFile && &earlier != &definition) owner = &earlier;
    }
    if (owner == nullptr || owner->file.kind != 'M') {
      throw Error("the owner file " + std::to_string(link.ownerFile) + " is not a data file defined before");
    }
    // Checked before the link is kept, so a refused one leaves the file without chains and a
    // corrected line could still set them.
    checkChainLink(definition.file, owner->file, link);
    definition.chain.emplace(link);
  }

  void chainLine(const Line& line, Definition& definition) {
    if (line.words.size() < 2) throw Error("usage: " + std::string(kLineUsage));
    if (!definition.chain) throw Error("'line' needs the file's chains (chain OWNER-FILE ... before it)");
    ChainWriter& chain = *definition.chain;
    const ChainLink link = chain.link();
    // The range starts at 1: record 0 owns no chain.
    const auto owner = static_cast<std::uint32_t>(
        wholeNumber(line.argument(0), 1, files_.data(link.ownerFile).definition().fileCapacity(), "owner record"));
    std::size_t first = 1;
    const Repetition repetition = readRepetition(line, definition.file, first);
    if ((line.words.size() - 1 - first) % 2 != 0) throw Error("usage: " + std::string(kLineUsage));
    std::int32_t firstDay = 0;
    if (repetition.dateField != 0) {
      // Read before the loop, so a step without a starting date throws before a line is appended.
      firstDay = stepStart(line, first, repetition.dateField);
    }
    for (long long time = 0; time < repetition.times; ++time) {
      Row row = chain.append(files_.data(definition.file.file), files_.data(link.ownerFile), owner);
      // Writes the same values on each line, including the starting date, which the step then
      // overwrites.
      writeFields(row, definition.file, 2, line, first);
      if (repetition.dateField != 0) {
        // Worked out in 64 bits, so a long run cannot wrap before the range check. With a step of
        // 14 the third line (time 2) lies 28 days after the first.
        const long long day = firstDay + time * repetition.days;
        // A negative step may run below day 0, which stops here. The message counts lines from 1.
        checkRange(day, 0, 2147483647LL, "the date of line " + std::to_string(time + 1));
        row.day(repetition.dateField, static_cast<std::int32_t>(day));
      }
    }
  }

  // The `times` and `step` words after the owner record; first is left at the first FIELD word.
  static Repetition readRepetition(const Line& line, const FileDefinition& file, std::size_t& first) {
    Repetition repetition;
    std::set<std::string> seen;
    // The two words may come in either order; the first other word, normally a field number, ends
    // them.
    while (first < line.words.size() - 1 && !line.argument(first).quoted &&
           (line.argument(first).text == "times" || line.argument(first).text == "step")) {
      const std::string& word = line.argument(first).text;
      if (!seen.insert(word).second) throw Error("'" + word + "' is given twice");
      if (word == "times") {
        if (first + 1 >= line.words.size() - 1) throw Error("usage: " + std::string(kLineUsage));
        // Each repeated line takes a record of its own, so more than the file's capacity could not
        // fit.
        repetition.times = wholeNumber(line.argument(first + 1), 1, file.fileCapacity(), "times");
        first += 2;
      } else {
        // Step needs two words after it, so the check reaches one further than for times.
        if (first + 2 >= line.words.size() - 1) throw Error("usage: " + std::string(kLineUsage));
        const PlacedField field = fieldOf(file, 2, line.argument(first + 1));
        if (field.entry.type != 'J') {
          throw Error("step needs a date field (J); field " + std::to_string(field.entry.number) + " is " +
                      std::string(1, field.entry.type));
        }
        repetition.dateField = field.entry.number;
        // A negative count makes each line earlier than the one before.
        repetition.days = wholeNumber(line.argument(first + 2), -36500, 36500, "days");
        first += 3;
      }
    }
    return repetition;
  }

  // The first line's date of a stepped field: its value on the line, which must give it.
  static std::int32_t stepStart(const Line& line, std::size_t first, int dateField) {
    // Looks through the same pairs that writeFields writes later, which is where a field given
    // twice is refused.
    for (std::size_t i = first; i + 1 < line.words.size(); i += 2) {
      if (wholeNumber(line.argument(i), 1, kMaxFieldNumber, "field number") == dateField) {
        return dateValue(line.argument(i + 1));
      }
    }
    throw Error("step names field " + std::to_string(dateField) + ", which the line gives no date");
  }

  void note(const Line& line, DataFile& data, std::uint32_t capacity) {
    line.expectArguments(4, kNoteUsage);
    // The list is read as int while a capacity may reach 4294967295, so the bound is cut to the
    // largest int.
    const int highest = static_cast<int>(std::min<std::uint32_t>(capacity, 2147483647u));
    std::vector<std::uint32_t> records;
    // The order of the list is the order of the chain.
    for (const int number : numberList(line.argument(0).text, 1, highest, "note record")) {
      records.push_back(static_cast<std::uint32_t>(number));
    }
    const auto ownerFile = static_cast<int>(wholeNumber(line.argument(1), -32768, 32767, "owner file"));
    const auto ownerRecord =
        static_cast<std::int32_t>(wholeNumber(line.argument(2), -2147483648LL, 2147483647LL, "owner record"));
    // The count of records has to fit the text: 250 characters make pieces of 100, 100 and 50, so
    // three records. The owner's own fields are left to its row.
    writeNoteChain(data, records, ownerFile, ownerRecord, quotedText(line.argument(3)));
  }

  void index(const Line& line, Definition& definition) {
    if (definition.file.kind != 'K') throw Error("'index' belongs to a key file (kind K)");
    const Settings settings(line, 1, kIndexSettings, kIndexUsage);
    IndexOptions index;
    index.keysPerNode = static_cast<std::size_t>(settings.required("keys-per-node"));
    index.maxLevels = static_cast<std::size_t>(settings.number("max-levels").value_or(kMaxLevels));
    // 0 means that no fill was given; the setting itself starts at 1, so the two cannot be
    // confused.
    index.fill = static_cast<std::size_t>(settings.number("fill").value_or(0));
    if (const std::optional<Word> flag = settings.word("damage-flag"))
      index.damageFlag = oneCharacter(*flag, "the damage flag");
    // Comes after the options are read, so a faulty index line leaves the layout open.
    settle(definition);
    files_.index(definition.file.file, index);
  }

  static constexpr std::array<SettingKind, 1> kDataSettings = {{{"records", 1, 4294967295LL}}};

  // Owns the register and the data and key files; finish() takes its result from here.
  RegisterFiles files_;
  // Header field name to the line that set it.
  std::map<std::string, int> headerLines_;
  // Company records already described, whether by a record line or by a directive of their own.
  std::set<std::uint32_t> companyRecords_;
  // Set between a `record` line and the next line that is no field directive.
  std::optional<RecordFields> companyFields_;
  // In the order defined; all but the last are settled.
  std::vector<Definition> definitions_;
  // An index rather than a pointer, because adding a definition may move the others in memory. It
  // is used only once a definition exists.
  std::size_t dataTarget_ = 0;  // the definition that data lines write
};

}  // namespace

std::unique_ptr<Block> openRegisterBlock(const Line& opening) { return std::make_unique<RegisterBlock>(opening); }

}  // namespace suitegen
