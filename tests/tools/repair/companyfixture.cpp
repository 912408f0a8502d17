#include "tests/tools/repair/companyfixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "brimla/data/fileregister.h"
#include "brimla/data/filetable.h"
#include "tools/suitegen/description.h"

namespace repairtest {

const std::vector<Row>& rowsInUse() {
  static const std::vector<Row> rows = {{1, "000010", "ANN"}, {2, "000020", "BEN"}, {4, "000040", "CID"},
                                        {5, "000050", "DOT"}, {6, "000060", "EVE"}, {7, "000070", "FAY"}};
  return rows;
}

std::string primaryKeyFile(const std::string& settings, const std::vector<std::uint32_t>& leftOut) {
  std::string block = "keyfile user/JXPR0102.DAT key-length 10 capacity 8 length 64 " + settings + "\n";
  for (const Row& row : rowsInUse()) {
    if (std::find(leftOut.begin(), leftOut.end(), row.record) != leftOut.end()) continue;
    block += "  key \"" + row.number + "\" " + std::to_string(row.record) + "\n";
  }
  return block;
}

namespace {

// Keys in the reports: the segments in hex.
constexpr const char* k10 = "303030303130";
constexpr const char* k30 = "303030303330";
constexpr const char* k40 = "303030303430";
constexpr const char* k45 = "303030303435";
constexpr const char* k50 = "303030303530";

std::string fault(const std::string& file, const std::string& text) { return "FAULT JXPR01" + file + ".DAT " + text; }

}  // namespace

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

void CompanyTest::SetUp() {
  std::filesystem::create_directories(folder_.file("user"));
  std::filesystem::create_directories(folder_.file("system"));
  setenv("AUSER", folder_.file("user/").c_str(), 1);
  setenv("AFILES", folder_.file("system/").c_str(), 1);
}

void CompanyTest::TearDown() { endfio(); }

void CompanyTest::writeCompany(const std::string& primaryKeyFile, const std::string& secondaryIndex) {
  std::string description =
      "register user/JXPR01FR.DAT\n"
      "  company \"01\" \"Harbour Freight\"\n"
      "  define 1 kind M length 64 capacity 12\n"
      "    keys 2 P 3 S\n"
      "    set 2\n"
      "      field 1 T 6 P\n"
      "      field 2 T 10 S\n"
      "    deleted 3\n";
  for (const Row& row : rowsInUse()) {
    description += "    row " + std::to_string(row.record) + " 1 \"" + row.number + "\" 2 \"" + row.name + "\"\n";
  }
  description +=
      "  define 2 kind K length 64 capacity 8\n"
      "    set 1\n"
      "      field 1 T 6\n"
      "  define 3 kind K length 96 capacity 8\n"
      "    set 1\n"
      "      field 2 T 10\n"
      "    index keys-per-node 4 " +
      secondaryIndex + "\n" + primaryKeyFile;
  describe(description);
}

void CompanyTest::describe(const std::string& description) {
  suitegen::Suite suite;
  suite.addDescription(description, "company");
  for (const suitegen::Diagnostic& error : suite.errors()) FAIL() << error.text();
  suite.write(folder_.path());
}

std::string CompanyTest::bytesOf(const std::string& name) const { return testsupport::readFile(userFile(name)); }

void CompanyTest::patch(const std::string& name, std::size_t offset, const std::string& bytes) const {
  std::string contents = bytesOf(name);
  ASSERT_LE(offset + bytes.size(), contents.size());
  contents.replace(offset, bytes.size(), bytes);
  testsupport::writeFile(userFile(name), contents);
}

void CompanyTest::append(const std::string& name, const std::string& bytes) const {
  testsupport::writeFile(userFile(name), bytesOf(name) + bytes);
}

std::vector<Damage> companyDamages() {
  const std::string sound = soundPrimaryKeys();
  return {
      {"Sound", sound, "", "", 0, "", {}},
      {"KeyFileFlaggedDamaged", sound, "damage-flag \"Y\"", "", 0, "", {fault("03", "damage flag \"Y\"")}},
      {"FlagNeitherYNorN", sound, "damage-flag \"\\x00\"", "", 0, "", {fault("03", "damage flag \"\\x00\"")}},
      {"KeyMissing", primaryKeyFile("keys-per-node 4", {5}), "", "", 0, "",
       {fault("02", std::string("missing key ") + k50 + " of record 5")}},
      {"KeyNamingADeletedRecord", sound + "  key \"000030\" 3\n", "", "", 0, "",
       {fault("02", std::string("key ") + k30 + " names free record 3")}},
      {"KeyNamingANeverUsedRecord", sound + "  key \"000030\" 9\n", "", "", 0, "",
       {fault("02", std::string("key ") + k30 + " names free record 9")}},
      {"KeyNamingARecordOutsideTheFile", sound + "  key \"000010\" 13\n", "", "", 0, "",
       {fault("02", std::string("key ") + k10 + " names record 13, outside the records 1 to 12")}},
      {"KeyNotOfItsRecord", primaryKeyFile("keys-per-node 4", {4}) + "  key \"000045\" 4\n", "", "", 0, "",
       {fault("02", std::string("key ") + k45 + " names record 4, whose key is " + k40),
        fault("02", std::string("missing key ") + k40 + " of record 4")}},
      {"TornTree", sound, "", "JXPR0102.DAT", 64 * 2, big16(9),
       {fault("02", "tree: node 2 holds 9 keys, more than the 4 a node holds")}},
      {"ActiveCountWrong", sound, "", "JXPR0101.DAT", 4, big32(9),
       {fault("01", "active count 9, records in use 6")}},
      {"HighWaterWrong", sound, "", "JXPR0101.DAT", 12, big32(3),
       {fault("01", "high-water mark 3, highest record in use 7")}},
      {"CapacityBeyondTheFile", sound, "", "JXPR0101.DAT", 8, big32(40),
       {fault("01", "capacity 40, the file holds records 0 to 12")}},
      {"KeyLengthNotTheRegisters", sound, "", "JXPR0102.DAT", 22, big16(12),
       {fault("02", "key length 12, the register's key fields give 10"),
        fault("02", "tree: the record length 64 cannot hold a node of 4 keys of 12 bytes and the header (70 bytes)")}},
  };
}

std::vector<std::string> faultLines(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("FAULT", 0) == 0) lines.push_back(line);
  }
  return lines;
}

std::string big32(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

std::string big16(std::uint16_t value) { return {static_cast<char>(value >> 8), static_cast<char>(value)}; }

}  // namespace repairtest
