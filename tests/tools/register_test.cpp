// File registers built through the C++ interface: definition and field-definition records against bytes
// worked out by hand, the sort order, and every rule broken on purpose or refused.
#include "tools/suitegen/register.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/hexbytes.h"

namespace {

using suitegen::Error;
using suitegen::FieldEntry;
using suitegen::FileDefinition;
using suitegen::Register;
using testbytes::fromHex;
using testbytes::toHex;

constexpr std::size_t kLength = suitegen::kRegisterRecordLength;

std::string recordOf(const std::string& file, std::size_t number) { return file.substr(number * kLength, kLength); }

// The hex of the first bytes of a record (or part of one); the rest must be zero.
void expectRecord(const std::string& record, const std::string& leadingHex, const std::string& what) {
  const std::string leading = fromHex(leadingHex);
  EXPECT_EQ(toHex(record.substr(0, leading.size())), toHex(leading)) << what;
  EXPECT_EQ(record.substr(leading.size()), std::string(record.size() - leading.size(), '\0')) << what;
}

FileDefinition payrollFile() {
  FileDefinition file;
  file.file = 1;
  file.kind = 'M';
  file.recordLength = 64;
  file.capacity = 20;
  file.grownCapacity = 25;
  file.growthDone = 1;
  file.pathNumber = 2;
  file.keyFiles = {{2, 'P'}, {3, 'S'}};
  file.recordSet1 = {{1, 'L', 4, ' '}};
  file.recordSet2 = {{1, 'T', 6, 'P'}, {2, 'T', 20, 'S'}, {3, 'F', 4, ' '}};
  return file;
}

FileDefinition keyFile(int number) {
  FileDefinition file;
  file.file = number;
  file.kind = 'K';
  file.recordLength = 128;
  file.capacity = 5;
  file.recordSet1 = {{1, 'T', 6, ' '}};
  return file;
}

TEST(Register, DefinitionsAndFieldRecordsHaveTheGoldenBytes) {
  Register fileRegister;
  fileRegister.file().record(1).putText(0, 2, "01").putText(2, 30, "Halvertone Payroll");
  fileRegister.define(payrollFile());
  const std::string bytes = fileRegister.bytes();
  ASSERT_EQ(bytes.size(), 6 * kLength);
  // next-free 6 (none free), 5 in use, capacity 5 (the last record), high-water 5; the mark at 111
  EXPECT_EQ(toHex(bytes.substr(0, 16)), "00 00 00 06 00 00 00 05 00 00 00 05 00 00 00 05");
  EXPECT_EQ(bytes[111], '!');
  EXPECT_EQ(bytes.substr(16, 95) + bytes.substr(112, kLength - 112), std::string(kLength - 17, '\0'));
  EXPECT_EQ(recordOf(bytes, 1).substr(0, 8), "01Halver");
  EXPECT_EQ(recordOf(bytes, 2), std::string(kLength, '\0'));
  expectRecord(recordOf(bytes, 3),
               // file 1, set 0, length 64, capacity 20, growth 1 and 0, grown to 25, 4 fields,
               "01 00 00 40 00 00 00 14 00 00 00 01 00 00 00 00 00 00 00 19 00 04 00 00"
               // hold 26 (the two key segments), path 2, kind M, key files 2 P and 3 S
               "00 1a 00 00 02 00 00 4d 00 00 02 50 03 53",
               "definition");
  const std::string set1 = recordOf(bytes, 4);
  expectRecord(set1.substr(0, 146), "01 01 00 00 00 01 20 4c 04 00", "record set 1");
  EXPECT_EQ(toHex(set1.substr(146)), "00 01");
  const std::string set2 = recordOf(bytes, 5);
  expectRecord(set2.substr(0, 146), "01 02 00 00 00 01 50 54 06 00 00 02 53 54 14 00 00 03 20 46 04 00",
               "record set 2");
  EXPECT_EQ(toHex(set2.substr(146)), "00 03");
}

TEST(Register, ARecordSetOf30FieldsTakesTwoRecordsAndItsOffsetsRunOn) {
  FileDefinition file;
  file.file = 4;
  file.recordLength = 200;
  file.capacity = 10;
  for (int number = 1; number <= 30; ++number) file.recordSet2.push_back({number, 'T', number <= 23 ? 5 : 2, ' '});
  const std::vector<std::string> records = suitegen::fieldDefinitionRecords(file);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(toHex(records[0].substr(0, 4)), "04 02 00 00");
  EXPECT_EQ(toHex(records[0].substr(4 + 22 * 6, 6)), "00 17 20 54 05 00");  // field 23, the last of the first
  EXPECT_EQ(toHex(records[0].substr(146)), "00 17");
  EXPECT_EQ(toHex(records[1].substr(0, 10)), "04 02 01 00 00 18 20 54 02 00");
  EXPECT_EQ(records[1].substr(4 + 7 * 6, 142 - 4 - 7 * 6), std::string(142 - 4 - 7 * 6, '\0'));
  EXPECT_EQ(toHex(records[1].substr(146)), "00 07");
  EXPECT_EQ(file.findField(2, 24)->offset, 115u);  // after 23 fields of 5 bytes
  EXPECT_EQ(file.findField(2, 30)->offset, 127u);
  EXPECT_EQ(file.computedFieldCount(), 30);
}

// The first two bytes (file number, record set) and the sequence of every record from 3 on.
std::vector<std::string> recordKeys(const std::string& bytes) {
  std::vector<std::string> keys;
  for (std::size_t number = 3; number * kLength < bytes.size(); ++number)
    keys.push_back(toHex(bytes.substr(number * kLength, 3)));
  return keys;
}

TEST(Register, RecordsAreSortedByFileNumberAndRecordSetUnlessWrittenAsGiven) {
  Register fileRegister;
  FileDefinition five = payrollFile();
  five.file = 5;
  fileRegister.define(five);
  fileRegister.define(keyFile(2));
  fileRegister.define(keyFile(9));
  EXPECT_EQ(recordKeys(fileRegister.bytes()), (std::vector<std::string>{"02 00 00", "02 01 00", "05 00 00", "05 01 00",
                                                                        "05 02 00", "09 00 00", "09 01 00"}));
  fileRegister.setOrder(suitegen::RegisterOrder::AsWritten);
  EXPECT_EQ(recordKeys(fileRegister.bytes()), (std::vector<std::string>{"05 00 00", "05 01 00", "05 02 00", "02 00 00",
                                                                        "02 01 00", "09 00 00", "09 01 00"}));
}

TEST(Register, CountsMarksAndLengthsThatLieAreWrittenAsGiven) {
  FileDefinition lying = payrollFile();
  lying.storedRecordLength = 8;
  lying.fieldCount = 99;
  lying.holdLength = 1;
  lying.usedCounts[{2, 0}] = 40;
  lying.unchecked = true;
  lying.recordSet2.push_back({4, 'D', 5, ' '});   // a D field of 5 bytes
  lying.recordSet2.push_back({1, 'T', 40, ' '});  // field 1 again, and the set now overruns 64 bytes
  Register fileRegister;
  fileRegister.setValidityMark(std::nullopt);
  fileRegister.setCapacity(8);
  fileRegister.define(lying);
  const std::string bytes = fileRegister.bytes();
  EXPECT_EQ(bytes[111], '\0');
  EXPECT_EQ(toHex(bytes.substr(8, 8)), "00 00 00 08 00 00 00 05");  // capacity 8, high-water 5
  EXPECT_EQ(toHex(recordOf(bytes, 3).substr(2, 2)), "00 08");
  EXPECT_EQ(toHex(recordOf(bytes, 3).substr(20, 6)), "00 63 00 00 00 01");
  EXPECT_EQ(toHex(recordOf(bytes, 5).substr(22, 12)), "00 04 20 44 05 00 00 01 20 54 28 00");
  EXPECT_EQ(toHex(recordOf(bytes, 5).substr(146)), "00 28");
  EXPECT_EQ(recordOf(bytes, 6), std::string(kLength, '\x1a'));
  fileRegister.setValidityMark('X');
  EXPECT_EQ(fileRegister.bytes()[111], 'X');
}

TEST(Register, DefinitionsThatBreakTheRulesAreRefused) {
  struct Case {
    const char* name;
    void (*change)(FileDefinition&);
    const char* error;
  };
  const Case cases[] = {
      {"file number", [](FileDefinition& f) { f.file = 255; }, "the file number 255 is outside 1..254"},
      {"kind", [](FileDefinition& f) { f.kind = 'X'; }, "file 1 has the kind 'X' (M or K)"},
      {"record length", [](FileDefinition& f) { f.recordLength = 15; },
       "file 1: the record length 15 is outside 16..65535"},
      {"eight key files",
       [](FileDefinition& f) {
         f.keyFiles.resize(8, {7, 'P'});
       },
       "file 1 lists more than 7 key files"},
      {"key file kind", [](FileDefinition& f) { f.keyFiles[0].kind = 'X'; },
       "file 1: key file 2 has the kind 'X' (P or S)"},
      {"type length", [](FileDefinition& f) { f.recordSet2[2].length = 8; },
       "file 1 record set 2: field 3 of type F is 4 bytes long, not 8"},
      {"overrun",
       [](FileDefinition& f) {
         f.recordSet2.push_back({4, 'T', 35, ' '});
       },
       "file 1 record set 2: its fields take 65 bytes, more than the record length 64"},
      {"field twice",
       [](FileDefinition& f) {
         f.recordSet2.push_back({2, 'T', 1, ' '});
       },
       "file 1 record set 2: field 2 is defined twice"},
      {"field length", [](FileDefinition& f) { f.recordSet1[0].length = 256; },
       "file 1 record set 1: field 1's length 256 is outside 1..255"},
      {"field key kind", [](FileDefinition& f) { f.recordSet2[0].keyKind = 'X'; },
       "file 1 record set 2: field 1 has the key kind 'X' (P, S or none)"},
      {"used count of no record",
       [](FileDefinition& f) {
         f.usedCounts[{2, 1}] = 3;
       },
       "file 1 has no field-definition record 1 of record set 2"},
  };
  for (const Case& bad : cases) {
    FileDefinition file = payrollFile();
    bad.change(file);
    Register fileRegister;
    try {
      fileRegister.define(file);
      ADD_FAILURE() << "accepted: " << bad.name;
    } catch (const Error& error) {
      EXPECT_STREQ(error.what(), bad.error) << bad.name;
    }
    EXPECT_TRUE(fileRegister.definitions().empty()) << bad.name;
  }
  Register twice;
  twice.define(payrollFile());
  EXPECT_THROW(twice.define(payrollFile()), Error);
  twice.setCapacity(4);
  EXPECT_THROW(twice.bytes(), Error);  // five records
}

}  // namespace
