// A register with its data and key files through the C++ interface: the files made and their names, empty
// data and key files against bytes worked out by hand, key files loaded from rows, writing, and misuse.
#include "tools/suitegen/registerfiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/tempdir.h"
#include "tests/tools/checkedkeys.h"
#include "tests/tools/hexbytes.h"

namespace {

using suitegen::Error;
using suitegen::FileDefinition;
using suitegen::RegisterFiles;
using testbytes::toHex;
using testkeys::keysOf;

// File 1: employees (number T6 primary, name T20 secondary) with the key files 2 (number) and 3 (name,
// number); file 4: a data file given no file.
RegisterFiles payroll() {
  // Paths are built from this name: the folder and the stem JXPR01 are kept and the two-digit file
  // number is added, so file 2 becomes AUSER/JXPR0102.DAT. File 3 is defined with the folder KEYS,
  // which takes the place of AUSER for that file alone.
  RegisterFiles files("AUSER/JXPR01FR.DAT");
  files.define({.file = 1,
                .kind = 'M',
                .recordLength = 64,
                .capacity = 20,
                .keyFiles = {{2, 'P'}, {3, 'S'}},
                .recordSet2 = {{1, 'T', 6, 'P'}, {2, 'T', 20, 'S'}}});
  files.define({.file = 2, .kind = 'K', .recordLength = 128, .capacity = 10, .recordSet1 = {{1, 'T', 6, ' '}}});
  files.define({.file = 3,
                .kind = 'K',
                .recordLength = 128,
                .capacity = 10,
                .recordSet1 = {{2, 'T', 20, ' '}, {1, 'T', 6, ' '}}},
               "KEYS");
  files.define({.file = 4, .kind = 'M', .recordLength = 16, .capacity = 2});
  return files;
}

std::vector<std::string> namesOf(const std::vector<suitegen::SuiteFile>& files) {
  std::vector<std::string> names;
  for (const suitegen::SuiteFile& file : files) names.push_back(file.name);
  return names;
}

TEST(RegisterFiles, MakesTheRegisterAndTheFileEachDefinitionIsGivenLoadingKeysFromTheRows) {
  RegisterFiles files = payroll();
  files.fileRegister().file().record(1).putText(0, 2, "01");
  // The rows run against number order and skip row 2, so the expected keys 000010@3 and 000020@1
  // show both that the keys are sorted and that an unused row gives no key.
  files.data(1).row(1).text(1, "000020").text(2, "Ben Okafor");
  files.data(1).row(3).text(1, "000010").text(2, "Ann Ruiz");
  files.index(2, {.keysPerNode = 4});
  files.index(3, {.keysPerNode = 2, .damageFlag = 'Y'});
  const std::vector<suitegen::SuiteFile> made = files.files();
  EXPECT_EQ(namesOf(made), (std::vector<std::string>{"AUSER/JXPR01FR.DAT", "AUSER/JXPR0101.DAT", "AUSER/JXPR0102.DAT",
                                                     "KEYS/JXPR0103.DAT"}));
  EXPECT_EQ(made[0].bytes, files.fileRegister().bytes());
  // Register records are 148 bytes long, so text put at offset 0 of record 1 lands at byte 148,
  // just after record 0.
  EXPECT_EQ(made[0].bytes.substr(148, 2), "01");
  EXPECT_EQ(made[1].bytes, files.data(1).bytes());
  EXPECT_EQ(keysOf(made[2].bytes), (std::vector<std::string>{"000010@3", "000020@1"}));
  // Record 0 is the header, hence one record more than the capacity of 10. ASSERT ends the test on
  // a wrong size, so the fixed offsets below stay inside the string.
  ASSERT_EQ(made[3].bytes.size(), 11u * 128u);
  EXPECT_EQ(made[3].bytes[28], 'Y');
  EXPECT_EQ(toHex(made[3].bytes.substr(16, 10)), "00 00 00 01 00 01 00 1e 00 02");  // root 1, 1 level, 26 + 4, 2
  EXPECT_EQ(files.fileName(4), "AUSER/JXPR0104.DAT") << "named, though it makes no file";
}

TEST(RegisterFiles, DataAndKeyFilesWithoutRowsAreEmpty) {
  RegisterFiles files = payroll();
  // Asking for the data is enough to have the file made, even with no row used. File 3 gets no
  // index here, so the list is the register, file 1 and file 2.
  files.data(1);
  files.index(2, {.keysPerNode = 4});
  const std::vector<suitegen::SuiteFile> made = files.files();
  ASSERT_EQ(made.size(), 3u);
  const std::string& data = made[1].bytes;
  ASSERT_EQ(data.size(), 21u * 64u);
  EXPECT_EQ(toHex(data.substr(0, 16)), "00 00 00 01 00 00 00 00 00 00 00 14 00 00 00 00");  // next-free 1, 0 used
  EXPECT_EQ(data.substr(16, 48), std::string(48, '\0'));
  // Records not in use are filled with 0x1a, unlike the rest of the header, which is zero. The key
  // file below follows the same rule for its 10 nodes.
  EXPECT_EQ(data.substr(64), std::string(20u * 64u, '\x1a'));
  const std::string& keys = made[2].bytes;
  ASSERT_EQ(keys.size(), 11u * 128u);
  // next-free 1, active 0, capacity 10, high-water 0, root 0, levels 0, key length 10, 4 a node, 8 levels, N
  EXPECT_EQ(toHex(keys.substr(0, 29)),
            "00 00 00 01 00 00 00 00 00 00 00 0a 00 00 00 00 00 00 00 00 00 00 00 0a 00 04 00 08 4e");
  EXPECT_EQ(keys.substr(128), std::string(10u * 128u, '\x1a'));
  EXPECT_TRUE(keysOf(keys).empty());
}

TEST(RegisterFiles, WritesEveryFileBelowTheFolder) {
  RegisterFiles files = payroll();
  files.data(1).row(2).text(1, "000030");
  files.index(3, {.keysPerNode = 3});
  testsupport::TempDir dir;
  // The names carry folders, so the read below finds the files only if write has put them under
  // AUSER and KEYS inside the temporary folder.
  files.write(dir.path());
  for (const suitegen::SuiteFile& file : files.files()) {
    EXPECT_EQ(testsupport::readFile(dir.file(file.name)), file.bytes) << file.name;
  }
}

TEST(RegisterFiles, MisuseIsRefusedAndChangesNothing) {
  struct Case {
    const char* name;
    std::function<void(RegisterFiles&)> misuse;
    const char* error;
    std::size_t filesAfter;  // the register and what the misuse did before it was refused
  };
  const Case cases[] = {
      {"an undefined file", [](RegisterFiles& f) { f.data(9); }, "file 9 is not defined", 1},
      {"rows of a key file", [](RegisterFiles& f) { f.data(2); }, "file 2 is not a data file (kind M)", 1},
      {"an index of a data file", [](RegisterFiles& f) { f.index(1, {.keysPerNode = 4}); },
       "file 1 is not a key file (kind K)", 1},
      {"an index twice",
       [](RegisterFiles& f) {
         f.index(2, {.keysPerNode = 4});
         f.index(2, {.keysPerNode = 3});
       },
       "the index of file 2 is already given", 2},
      {"a file defined twice", [](RegisterFiles& f) { f.define({.file = 4, .kind = 'M', .recordLength = 16}); },
       "file 4 is already defined", 1},
  };
  for (const Case& bad : cases) {
    RegisterFiles files = payroll();
    try {
      bad.misuse(files);
      ADD_FAILURE() << "accepted: " << bad.name;
    } catch (const Error& error) {
      EXPECT_STREQ(error.what(), bad.error) << bad.name;
    }
    EXPECT_EQ(files.files().size(), bad.filesAfter) << bad.name;
    EXPECT_EQ(files.fileRegister().definitions().size(), 4u) << bad.name;
  }

  RegisterFiles unnamed("REGISTER.DAT");
  unnamed.define({.file = 1, .kind = 'M', .recordLength = 16, .capacity = 2});
  EXPECT_THROW(unnamed.data(1), Error) << "a register named otherwise names no data file";
  EXPECT_EQ(namesOf(unnamed.files()), std::vector<std::string>{"REGISTER.DAT"});
}

TEST(RegisterFiles, AKeyFileThatCannotBeLoadedIsNamedInTheError) {
  RegisterFiles files = payroll();
  files.data(1).row(1).text(1, "000001");
  // The index is given while one row exists and the rest follow, yet the error counts all 5 keys:
  // they are gathered when files() runs. One level is a single node of 4 keys, so the fifth key
  // needs a second level, above the limit of 1.
  files.index(2, {.keysPerNode = 4, .maxLevels = 1});
  for (std::uint32_t row = 2; row <= 5; ++row) files.data(1).row(row).text(1, "00000" + std::to_string(row));
  try {
    files.files();
    ADD_FAILURE() << "five keys fitted one level of four";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "key file 2: the 5 keys need 2 levels, more than the maximum 1");
  }
}

}  // namespace
