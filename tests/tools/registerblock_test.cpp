// The register and keyfile blocks of a description: the files they make, the rules they let a test break,
// and the "source:line: message" of every bad line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/checkedkeys.h"
#include "tests/tools/hexbytes.h"
#include "tools/suitegen/description.h"
#include "tools/suitegen/keyfile.h"

namespace {

using testbytes::fromHex;
using testbytes::toHex;
using testkeys::keysOf;

constexpr const char* kPayroll = R"(register AUSER/JXPR01FR.DAT
  record 1
    text 0 2 "01"
    text 2 30 "Halvertone Payroll"
  define 1 kind M length 64 capacity 20
    keys 2 P 3 S
    set 2
      field 1 T 6 P
      field 2 T 20 S
      field 3 J 4
      field 4 F 4
      field 5 I 2
    row 1 1 "000010" 2 "Ann Ruiz" 3 1987-04-12 4 1250.5 5 -3
    row 2 1 "000030" 2 "Ben Okafor"
    deleted 3
    row 4 1 "000020" 2 "Ann Ruiz"
  define 2 kind K length 128 capacity 10
    set 1
      field 1 T 6
    index keys-per-node 4
  define 3 kind K length 128 capacity 10 folder KEYS
    set 1
      field 2 T 20
      field 1 T 6
    index keys-per-node 2
)";

std::vector<std::string> errorTexts(const suitegen::Suite& suite) {
  std::vector<std::string> texts;
  for (const suitegen::Diagnostic& error : suite.errors()) texts.push_back(error.text());
  return texts;
}

const suitegen::SuiteFile& fileNamed(const suitegen::Suite& suite, const std::string& name) {
  for (const suitegen::SuiteFile& file : suite.files()) {
    if (file.name == name) return file;
  }
  throw std::runtime_error("no file " + name);
}

TEST(RegisterBlock, MakesTheRegisterItsDataFileAndItsKeyFiles) {
  suitegen::Suite suite;
  suite.addDescription(kPayroll, "payroll.sgd");
  ASSERT_TRUE(suite.ok()) << errorTexts(suite).front();
  std::vector<std::string> names;
  for (const suitegen::SuiteFile& file : suite.files()) names.push_back(file.name);
  EXPECT_EQ(names, (std::vector<std::string>{"AUSER/JXPR01FR.DAT", "AUSER/JXPR0101.DAT", "AUSER/JXPR0102.DAT",
                                             "KEYS/JXPR0103.DAT"}));

  const std::string& fr = fileNamed(suite, "AUSER/JXPR01FR.DAT").bytes;
  ASSERT_EQ(fr.size(), 9u * 148u);  // header, company records, then 1, its set 2, 2, its set 1, 3, its set 1
  EXPECT_EQ(fr[111], '!');
  EXPECT_EQ(fr.substr(148, 20), "01Halvertone Payroll");
  for (const auto& [number, first] : std::vector<std::pair<int, std::string>>{
           {3, "01 00"}, {4, "01 02"}, {5, "02 00"}, {6, "02 01"}, {7, "03 00"}, {8, "03 01"}}) {
    EXPECT_EQ(toHex(fr.substr(static_cast<std::size_t>(number) * 148, 2)), first) << "record " << number;
  }
  EXPECT_EQ(toHex(fr.substr(3 * 148 + 20, 6)), "00 05 00 00 00 1a");  // 5 fields, hold 6 + 20
  EXPECT_EQ(toHex(fr.substr(3 * 148 + 34, 6)), "02 50 03 53 00 00");

  const std::string& data = fileNamed(suite, "AUSER/JXPR0101.DAT").bytes;
  ASSERT_EQ(data.size(), 21u * 64u);
  EXPECT_EQ(toHex(data.substr(0, 16)), "00 00 00 03 00 00 00 03 00 00 00 14 00 00 00 04");
  EXPECT_EQ(toHex(data.substr(64, 40)), toHex(std::string("000010Ann Ruiz            ") +
                                              fromHex("00 00 7c 87 00 be cf a8 ff fd") + std::string(4, '\0')));
  EXPECT_EQ(data.substr(3 * 64, 64), std::string(64, '\xff'));

  EXPECT_EQ(keysOf(fileNamed(suite, "AUSER/JXPR0102.DAT").bytes),
            (std::vector<std::string>{"000010@1", "000020@4", "000030@2"}));
  EXPECT_EQ(keysOf(fileNamed(suite, "KEYS/JXPR0103.DAT").bytes),
            (std::vector<std::string>{"Ann Ruiz            000010@1", "Ann Ruiz            000020@4",
                                      "Ben Okafor          000030@2"}));
}

TEST(RegisterBlock, RulesAreBrokenOnlyWhereTheDescriptionSaysSo) {
  suitegen::Suite suite;
  suite.addDescription(R"(register JXPR01FR.DAT capacity 9
  validity-mark none
  order as-written
  header high-water 4
  define 7 kind M length 32 capacity 5 grown 6 growth-done 1 growth-open 2 path 3 fields 9 hold 1 stored-length 8
    unchecked
    set 2
      field 1 D 5
      field 2 T 40
    used 2 0 30
  define 2 kind K length 64 capacity 3
    set 1
      field 1 D 8
    index keys-per-node 3 damage-flag "Y"
)",
                       "broken.sgd");
  ASSERT_TRUE(suite.ok()) << errorTexts(suite).front();
  const std::string& fr = fileNamed(suite, "JXPR01FR.DAT").bytes;
  ASSERT_EQ(fr.size(), 10u * 148u);
  EXPECT_EQ(fr[111], '\0');
  EXPECT_EQ(toHex(fr.substr(8, 8)), "00 00 00 09 00 00 00 04");
  EXPECT_EQ(toHex(fr.substr(3 * 148, 29)),
            "07 00 00 08 00 00 00 05 00 00 00 01 00 00 00 02 00 00 00 06 00 09 00 00 00 01 00 00 03");
  EXPECT_EQ(toHex(fr.substr(4 * 148 + 4, 12)), "00 01 20 44 05 00 00 02 20 54 28 00");
  EXPECT_EQ(toHex(fr.substr(4 * 148 + 146, 2)), "00 1e");
  EXPECT_EQ(toHex(fr.substr(5 * 148, 2)), "02 00");  // as written: file 7 before file 2
  const std::string& keys = fileNamed(suite, "JXPR0102.DAT").bytes;
  EXPECT_EQ(keys[28], 'Y');
  EXPECT_EQ(toHex(keys.substr(16, 10)), "00 00 00 00 00 00 00 0c 00 03");  // empty: no data file lists it
}

TEST(RegisterBlock, BadLinesAreReportedWithTheirLines) {
  struct BadCase {
    const char* name;
    const char* error;
  };
  const BadCase cases[] = {
      {"register A/JXPR01FR.DAT\n  text 0 2 \"01\"\n",
       "bad.sgd:2: 'text' belongs inside a company record (record 1 or 2 before it)"},
      {"register A/JXPR01FR.DAT\n  set 1\n",
       "bad.sgd:2: unknown directive 'set' in a register block (define FILE ... before it?)"},
      {"register A/JXPR01FR.DAT\n  record 3\n", "bad.sgd:2: company record 3 is outside 1..2"},
      {"register A/JXPR01FR.DAT\n  define 1 kind M capacity 5\n",
       "bad.sgd:2: the setting 'length' is missing (usage: define FILE kind M|K length L capacity C [grown N] "
       "[growth-done N] [growth-open N] [path N] [fields N] [hold N] [stored-length N] [folder F])"},
      {"register A/JXPR01FR.DAT\n  define 1 kind Q length 16 capacity 5\n",
       "bad.sgd:2: file 1 has the kind 'Q' (M or K)"},
      {"register A/JXPR01FR.DAT\n  define 1 kind M length 16 capacity 5\n  define 1 kind K length 16 capacity 5\n",
       "bad.sgd:3: file 1 is already defined"},
      {"register A/JXPR01FR.DAT\n  define 1 kind M length 16 capacity 5\n    field 1 T 2\n",
       "bad.sgd:3: 'field' belongs inside a record set (set 1 or set 2 before it)"},
      {"register A/JXPR01FR.DAT\n  define 1 kind M length 16 capacity 5\n    set 2\n    field 1 T 17\n",
       "bad.sgd:4: file 1 record set 2: its fields take 17 bytes, more than the record length 16"},
      {"register A/JXPR01FR.DAT\n  define 1 kind M length 16 capacity 5\n    set 2\n    field 1 L 2\n",
       "bad.sgd:4: file 1 record set 2: field 1 of type L is 4 bytes long, not 2"},
      {"register A/JXPR01FR.DAT\n  define 1 kind M length 16 capacity 5\n    keys 2 P 3 X\n",
       "bad.sgd:3: the key kind 'X' is not P or S"},
      {"register A/JXPR01FR.DAT\n  define 1 kind M length 16 capacity 5\n    index keys-per-node 4\n",
       "bad.sgd:3: 'index' belongs to a key file (kind K)"},
      {"register A/JXPR01FR.DAT\n  define 1 kind K length 16 capacity 5\n    row 1\n",
       "bad.sgd:3: 'row' belongs to a data file (kind M)"},
      {"register A/JXPR01FR.DAT\n  define 1 kind M length 16 capacity 5\n    data\n    set 2\n",
       "bad.sgd:4: 'set' comes after the definition's data or index line"},
      {"register A/JXPR01FR.DAT\n  define 1 kind M length 16 capacity 5\n    set 2\n    field 1 I 2\n"
       "    row 1 1 40000\n",
       "bad.sgd:5: field 1's value 40000 is outside -32768..32767"},
      {"register A/JXPR01FR.DAT\n  define 1 kind M length 16 capacity 5\n    set 2\n    field 1 I 2\n"
       "    row 6 1 4\n",
       "bad.sgd:5: row 6 is outside 0..5"},
      {"register A/JXPR01FR.DAT\n  define 1 kind M length 16 capacity 5\n    set 2\n    field 1 I 2\n"
       "    row 1 2 4\n",
       "bad.sgd:5: file 1 has no field 2 in record set 2"},
      {"register A/REGISTER.DAT\n  define 1 kind M length 16 capacity 5\n    data\n",
       "bad.sgd:3: the register's name REGISTER.DAT is not PPPPCCFR.DAT, so it names no data or key file"},
      {"register A/JXPR01FR.DAT\n  define 1 kind M length 16 capacity 5\n    keys 2 P\n    set 2\n"
       "    field 1 T 6\n    row 1 1 \"A\"\n  define 2 kind K length 64 capacity 5\n    set 1\n"
       "    field 1 T 5\n    index keys-per-node 4\n",
       "bad.sgd:1: key file 2: the key takes field 1 as T of 5 bytes; file 1 has it as T of 6"},
      {"keyfile K.DAT key-length 6 keys-per-node 4\n",
       "bad.sgd:1: the setting 'capacity' is missing (usage: keyfile "
       "NAME key-length L keys-per-node N capacity C [max-levels M] "
       "[length R] [fill F])"},
      {"keyfile K.DAT key-length 6 keys-per-node 4 capacity 2\n  key \"ABC\" 1\n",
       "bad.sgd:2: a text of 3 characters does not fit in 2"},
      {"keyfile K.DAT key-length 6 keys-per-node 4 capacity 2\n  key \"AB\" 1\n  key \"AB\" 1\n",
       "bad.sgd:3: a key is given twice"},
      {"keyfile K.DAT key-length 6 keys-per-node 4 capacity 2\n  keys 99-100\n",
       "bad.sgd:2: the number 100 has more digits than the 2-byte key segments"},
      {"keyfile K.DAT key-length 6 keys-per-node 4 capacity 2\n  node 3 free\n",
       "bad.sgd:2: node 3 is outside the nodes 1..2"},
      {"keyfile K.DAT key-length 6 keys-per-node 4 capacity 2\n  node 1 child 1\n",
       "bad.sgd:2: usage: node N count C | node N child I VALUE | node N key I \"HEX\" | node N free"},
      {"keyfile K.DAT key-length 6 keys-per-node 4 capacity 2\n  header levels 2\n  header levels 3\n",
       "bad.sgd:3: header levels is already set at line 2"},
      {"keyfile K.DAT key-length 6 keys-per-node 2 capacity 1\n  keys 1-3\n",
       "bad.sgd:1: the 3 keys need 3 nodes, more than the capacity 1"},
  };
  for (const BadCase& bad : cases) {
    suitegen::Suite suite;
    suite.addDescription(bad.name, "bad.sgd");
    EXPECT_EQ(errorTexts(suite), std::vector<std::string>{bad.error}) << bad.name;
  }
}

TEST(KeyFileBlock, WritesTheKeysAndPatchesItLists) {
  suitegen::Suite suite;
  suite.addDescription(R"(keyfile IDX/K.DAT key-length 7 keys-per-node 4 capacity 6 length 64 fill 2
  keys 1-4
  key "A" 9
  key-hex "00 ff 10" 8
  header next-free 6
  damage-flag "\x00"
  node 3 count 3
  node 2 child 0 12
  node 4 key 1 "41 41 41 00 00 00 01"
  node 5 free
)",
                       "k.sgd");
  ASSERT_TRUE(suite.ok()) << errorTexts(suite).front();
  suitegen::KeyFileShape shape;
  shape.keyLength = 7;
  shape.keysPerNode = 4;
  shape.capacity = 6;
  shape.recordLength = 64;
  shape.fill = 2;
  suitegen::KeyFile expected(shape);
  for (std::uint32_t number = 1; number <= 4; ++number) expected.addKey("00" + std::to_string(number), number);
  expected.addKey("A  ", 9);
  expected.addKey(fromHex("00 ff 10"), 8);
  expected.setHeaderField(suitegen::IndexField::NextFree, 6);
  expected.setDamageFlag('\0');
  expected.setNodeCount(3, 3);
  expected.setNodeChild(2, 0, 12);
  expected.setNodeKey(4, 1, fromHex("41 41 41 00 00 00 01"));
  expected.markNodeFree(5);
  ASSERT_EQ(suite.files().size(), 1u);
  EXPECT_EQ(suite.files().front().name, "IDX/K.DAT");
  EXPECT_EQ(toHex(suite.files().front().bytes), toHex(expected.bytes()));
  // six keys at two a node would leave a leaf below the minimum fill of 2: two leaves of 3 and 2 and the root
  EXPECT_EQ(expected.tree().nodes, 3u);
}

}  // namespace
