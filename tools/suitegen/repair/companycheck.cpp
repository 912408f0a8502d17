/*
 * Checks a company's data files and key files against its register and against each other, and
 * prints one line per finding. checkCommand reads the register and passes each data file to
 * checkDataFile, which surveys the records once. That survey is then the measure for the header's
 * counts and for the keys of each key file. The shared Report counts the faults, and the exit code
 * rests on that count: 0 for none, 1 for some, 2 when the arguments or the register cannot be
 * used.
 */
#include "tools/suitegen/repair/companycheck.h"

#include <ostream>

#include "brimla/data/keyfile.h"
#include "tools/suitegen/btreecheck.h"
#include "tools/suitegen/repair/companyfiles.h"
#include "tools/suitegen/repair/recordsurvey.h"

namespace suitegen::repair {

namespace {

// Position of the flag byte in a key file's image, which checkKeyFileOf both reads and overwrites.
constexpr std::size_t kDamageFlagOffset = 28;

std::string n(std::int64_t value) { return std::to_string(value); }

// A key as the reports show it: its segments in hex.
std::string keyText(const std::string& key) { return hexBytes(std::string_view(key).substr(0, key.size() - 4)); }

// Shows a printable flag as itself and any other byte as two hex digits, so byte 7 appears as
// "\x07" and cannot disturb the report's line.
std::string flagText(char flag) {
  // A plain char may be signed; without the cast a byte of 0x80 or above could be negative and
  // index kDigits out of range.
  const auto byte = static_cast<unsigned char>(flag);
  if (byte >= 32 && byte < 127) return std::string("\"") + flag + "\"";
  static constexpr char kDigits[] = "0123456789abcdef";
  return std::string("\"\\x") + kDigits[byte >> 4] + kDigits[byte & 0xF] + "\"";
}

// The findings of one run, as lines led by their verdicts.
class Report {
 public:
  explicit Report(std::ostream& out) : out_(out) {}

  void ok(const std::string& file, const std::string& text) { line("ok", file, text); }
  // Only this raises the count behind the exit code; hints and notes leave the result untouched.
  void fault(const std::string& file, const std::string& text) {
    ++faults_;
    line("FAULT", file, text);
  }
  void hint(const std::string& file, const std::string& text) { line("hint", file, text); }
  void note(const std::string& file, const std::string& text) { line("note", file, text); }
  // ok when the two agree, else a fault.
  void compare(const std::string& file, bool agrees, const std::string& text) {
    agrees ? ok(file, text) : fault(file, text);
  }
  int faults() const { return faults_; }

 private:
  void line(const char* verdict, const std::string& file, const std::string& text) {
    // Pads the verdict to six columns: "ok" gets four spaces, "FAULT" one. The subtraction is
    // unsigned, so a verdict must not be longer than six characters.
    out_ << verdict << std::string(6 - std::char_traits<char>::length(verdict), ' ') << file << ' ' << text << '\n';
  }

  std::ostream& out_;
  int faults_ = 0;
};

void reportHeader(const std::string& name, const RecordSurvey& survey, std::int32_t registerCapacity, Report& report) {
  const ::FileHeader& header = survey.header;
  // Records count from 0, so 101 whole records print as "records 0 to 100"; with none there is no
  // last record to name.
  const std::string held = survey.fileRecords == 0 ? "no whole record"
                                                    : "records 0 to " + n(std::int64_t(survey.fileRecords - 1));
  report.compare(name, survey.headerCapacityFits(), "capacity " + n(header.capacity) + ", the file holds " + held);
  // A difference from the register is a note, so by itself it does not make the check fail.
  if (header.capacity != registerCapacity) {
    report.note(name, "capacity " + n(header.capacity) + ", the register's grown-to capacity " + n(registerCapacity));
  }
  // A negative capacity marks a survey that read no records, so the counts below would have
  // nothing to be compared with.
  if (survey.capacity < 0) {
    report.fault(name, "records not read: neither the header's capacity nor the register's fits the file");
    return;
  }
  // A record that was not read might be in use. Both header values are therefore judged only when
  // every record was read.
  if (survey.unread == 0) {
    report.compare(name, header.activeCount == survey.inUse,
                   "active count " + n(header.activeCount) + ", records in use " + n(survey.inUse));
    report.compare(name, header.highWater == survey.highest,
                   "high-water mark " + n(header.highWater) + ", highest record in use " + n(survey.highest));
  } else {
    report.note(name, "active count " + n(header.activeCount) + " and high-water mark " + n(header.highWater) +
                          " not judged: " + counted(std::uint64_t(survey.unread), "record") + " not read");
  }
  report.hint(name, "next-free " + n(header.nextFree) + ", lowest free record " + n(survey.lowestFree));
  for (const std::string& problem : survey.problems) report.fault(name, problem);
}

// Every key of the tree against the keys of the records in use.
void compareKeys(const std::string& name, const std::vector<IndexKey>& stored,
                 const std::map<std::string, std::int32_t>& expected, const RecordSurvey& survey, Report& report) {
  // Turns the expected keys round, from record to key, to tell which key a wrongly indexed record
  // should have. The pointers refer to the keys inside expected.
  std::map<std::int32_t, const std::string*> keyOfRecord;
  for (const auto& [key, record] : expected) keyOfRecord[record] = &key;
  std::size_t matched = 0;
  for (const IndexKey& key : stored) {
    const std::int64_t record = key.record;
    // The order of these tests decides the message: an exact match settles the key, then come
    // unjudged records, records out of range, free ones, and last those in use under another key
    // or none.
    if (expected.count(key.key) != 0) {
      ++matched;
    } else if (survey.unjudged.count(static_cast<std::int32_t>(record)) != 0) {
      continue;  // its record is reported already
    } else if (record < 1 || record > survey.capacity) {
      report.fault(name, "key " + keyText(key.key) + " names record " + n(record) + ", outside the records 1 to " +
                             n(survey.capacity));
    } else if (!survey.isUsed(record)) {
      report.fault(name, "key " + keyText(key.key) + " names free record " + n(record));
    } else if (const auto own = keyOfRecord.find(static_cast<std::int32_t>(record)); own != keyOfRecord.end()) {
      report.fault(
          name, "key " + keyText(key.key) + " names record " + n(record) + ", whose key is " + keyText(*own->second));
    } else {
      report.fault(name, "key " + keyText(key.key) + " names record " + n(record) + ", which gives no key");
    }
  }
  std::map<std::string, bool> storedKeys;
  for (const IndexKey& key : stored) storedKeys[key.key] = true;
  for (const auto& [key, record] : expected) {
    if (storedKeys.count(key) == 0) report.fault(name, "missing key " + keyText(key) + " of record " + n(record));
  }
  // Both sizes must agree. With 3 stored keys, all matched, and 5 expected, two are missing and no
  // ok line appears. A key passed over as unjudged also withholds it, without a fault here.
  if (matched == stored.size() && matched == expected.size()) {
    report.ok(name, "keys: " + counted(matched, "key") + ", one for each record in use");
  }
}

// index picks the key file's slot and the survey's keys for it, so both lists must keep the same
// order.
void checkKeyFileOf(const OpenDataSet& set, std::size_t index, const RecordSurvey& survey, Report& report) {
  const std::int16_t slot = set.keySlots()[index];
  const std::string name = getFileName(slot).GetString();
  std::string bytes;
  if (const FileStatus status = readKeyFileImage(slot, bytes); status != FS_OK) {
    report.fault(name, "cannot be read: " + statusText(status));
    return;
  }
  if (bytes.size() > kDamageFlagOffset) {
    const char flag = bytes[kDamageFlagOffset];
    report.compare(name, flag == indexUsableFlag, "damage flag " + flagText(flag));
    // Only the copy in memory is changed. Otherwise a damage flag could hide the state of the tree
    // behind it.
    bytes[kDamageFlagOffset] = indexUsableFlag;  // the tree is judged apart from the flag
  }
  if (bytes.size() >= indexHeaderSize) {
    const int stored = loadBig16(reinterpret_cast<const unsigned char*>(bytes.data()) + 22);
    const int registered = registeredKeyLength(slot);
    report.compare(name, stored == registered,
                   "key length " + n(stored) + ", the register's key fields give " + n(registered));
  }
  KeyFileCheckOptions options;
  options.recordLength = fileTable[slot].recordLength;
  const KeyFileCheck tree = checkKeyFileBytes(bytes, options);
  // Keys from a broken tree may be incomplete, and comparing them would report missing keys that
  // merely could not be reached.
  if (!tree.ok()) {
    report.fault(name, "tree: " + tree.error);
    report.note(name, "keys not compared with the records: the tree is unsound");
    return;
  }
  report.ok(name, "tree: " + counted(tree.keys.size(), "key") + " in " + counted(tree.nodes, "node") + ", " +
                      counted(tree.header.levels, "level"));
  // With a negative capacity no records were read; reportHeader has already reported that as a
  // fault.
  if (survey.capacity >= 0) compareKeys(name, tree.keys, survey.keys[index], survey, report);
}

void checkDataFile(const CompanyRegister& company, const RegisteredFile& dataFile, Report& report) {
  const std::string name = company.fileName(dataFile.file);
  // The set must stay open to the end of the function, because checkKeyFileOf works through its
  // key slots. A failure here ends the check of this data file only, and the caller goes on to the
  // next.
  const OpenDataSet set(company, dataFile, 0);
  if (!set.isOpen()) {
    report.fault(name, set.failureText());
    return;
  }
  RecordSurvey survey;
  if (const FileStatus status = surveyRecords(set, survey); status != FS_OK) {
    report.fault(name, "header cannot be read: " + statusText(status));
    return;
  }
  reportHeader(name, survey, dataFile.grownCapacity, report);
  for (std::size_t k = 0; k < set.keySlots().size(); ++k) checkKeyFileOf(set, k, survey, report);
}

}  // namespace

int checkCommand(std::span<const std::string> arguments, std::ostream& out, std::ostream& errors) {
  if (arguments.size() != 2) {
    errors << "usage: suitegen check PREFIX COMPANY\n";
    return 2;
  }
  // Lives until the command returns, so each data set is opened and closed within its lifetime.
  const EngineUse engine(errors);
  CompanyRegister company;
  try {
    company = readCompanyRegister(arguments[0], arguments[1]);
  } catch (const InputError& bad) {
    errors << "suitegen: " << bad.what() << '\n';
    return 2;
  }
  Report report(out);
  std::size_t keyFiles = 0;
  const std::vector<const RegisteredFile*> dataFiles = company.dataFiles();
  for (const RegisteredFile* dataFile : dataFiles) {
    checkDataFile(company, *dataFile, report);
    // Counts the key files the register lists, including those of a data file that could not be
    // opened, so the closing line gives files listed and not files read.
    keyFiles += dataFile->keyFiles.size();
  }
  const std::string files = counted(dataFiles.size(), "data file") + " and " + counted(keyFiles, "key file");
  if (report.faults() == 0) {
    out << company.modulePrefix << company.company << ": every file agrees (" << files << ")\n";
    return 0;
  }
  out << company.modulePrefix << company.company << ": " << counted(report.faults(), "fault") << " in " << files
      << '\n';
  return 1;
}

}  // namespace suitegen::repair
