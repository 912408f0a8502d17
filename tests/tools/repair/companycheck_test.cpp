// suitegen check on a company whose files are damaged one way at a time: the faults it names are exactly
// the damage done, and a sound company answers 0.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/workstationclient.h"
#include "tests/tools/repair/companyfixture.h"

namespace {

using repairtest::CompanyTest;
using repairtest::Damage;
using repairtest::faultLines;
using Lines = std::vector<std::string>;

class CheckDamage : public CompanyTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(CheckDamage, NamesExactlyTheDamageDone) {
  const Damage& damage = GetParam();
  writeCompany(damage.primaryKeys, damage.secondaryIndex);
  if (!damage.patchedFile.empty()) patch(damage.patchedFile, damage.offset, damage.bytes);
  const testsuitegen::Outcome run = suitegen({"check", "JXPR", "01"});
  EXPECT_EQ(faultLines(run.output), damage.faults) << run.output << run.errors;
  EXPECT_EQ(run.exitCode, damage.faults.empty() ? 0 : 1) << run.output << run.errors;
  EXPECT_EQ(run.errors, "");
}

INSTANTIATE_TEST_SUITE_P(Check, CheckDamage, ::testing::ValuesIn(repairtest::companyDamages()),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(CompanyTest, CheckReportsEveryCountOfASoundCompany) {
  writeCompany();
  const testsuitegen::Outcome run = suitegen({"check", "JXPR", "01"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.output,
            "ok    JXPR0101.DAT capacity 12, the file holds records 0 to 12\n"
            "ok    JXPR0101.DAT active count 6, records in use 6\n"
            "ok    JXPR0101.DAT high-water mark 7, highest record in use 7\n"
            "hint  JXPR0101.DAT next-free 3, lowest free record 3\n"
            "ok    JXPR0102.DAT damage flag \"N\"\n"
            "ok    JXPR0102.DAT key length 10, the register's key fields give 10\n"
            "ok    JXPR0102.DAT tree: 6 keys in 3 nodes, 2 levels\n"
            "ok    JXPR0102.DAT keys: 6 keys, one for each record in use\n"
            "ok    JXPR0103.DAT damage flag \"N\"\n"
            "ok    JXPR0103.DAT key length 14, the register's key fields give 14\n"
            "ok    JXPR0103.DAT tree: 6 keys in 3 nodes, 2 levels\n"
            "ok    JXPR0103.DAT keys: 6 keys, one for each record in use\n"
            "JXPR01: every file agrees (1 data file and 2 key files)\n");
}

TEST_F(CompanyTest, CheckTellsAWrongHintAndAnotherCapacityInTheRegisterWithoutFaultingThem) {
  writeCompany();
  patch("JXPR0101.DAT", 0, repairtest::big32(9));
  patch("JXPR01FR.DAT", 148 * 3 + 16, repairtest::big32(30));
  const testsuitegen::Outcome run = suitegen({"check", "JXPR", "01"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("hint  JXPR0101.DAT next-free 9, lowest free record 3\n"), std::string::npos);
  EXPECT_NE(run.output.find("note  JXPR0101.DAT capacity 12, the register's grown-to capacity 30\n"),
            std::string::npos);
}

TEST_F(CompanyTest, CheckOfAMissingDataFileIsAFault) {
  writeCompany();
  std::remove(userFile("JXPR0101.DAT").c_str());
  const testsuitegen::Outcome run = suitegen({"check", "JXPR", "01"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(faultLines(run.output),
            Lines{"FAULT JXPR0101.DAT its file set does not open: file not found (1), at JXPR0101.DAT"});
}

// The current folder of the test process for as long as it lives.
class InFolder {
 public:
  explicit InFolder(const std::string& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InFolder() { std::filesystem::current_path(previous_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

TEST_F(CompanyTest, CheckFindsAFileInTheFolderOfItsPathNumber) {
  const InFolder here(folder_.path());
  describe(
      "register user/JXPR01FR.DAT\n"
      "  define 1 kind M length 32 capacity 4\n"
      "    keys 2 P\n"
      "    set 2\n"
      "      field 1 T 6 P\n"
      "    row 1 1 \"000010\"\n"
      "  define 2 kind K length 64 capacity 4 path 1 folder data\n"
      "    set 1\n"
      "      field 1 T 6\n"
      "    index keys-per-node 4\n"
      "paths system/JXPATHTB.DAT\n"
      "  path 1 \"data/\"\n");
  const testsuitegen::Outcome run = suitegen({"check", "JXPR", "01"});
  EXPECT_EQ(run.exitCode, 0) << run.output << run.errors;
  EXPECT_NE(run.output.find("ok    JXPR0102.DAT keys: 1 key, one for each record in use\n"), std::string::npos);
  std::filesystem::remove(folder_.file("system/JXPATHTB.DAT"));
  const testsuitegen::Outcome withoutTable = suitegen({"check", "JXPR", "01"});
  EXPECT_EQ(repairtest::faultLines(withoutTable.output),
            Lines{"FAULT JXPR0101.DAT its file set does not open: file not found (1), at JXPR0102.DAT"});
}

TEST_F(CompanyTest, CheckFaultsARecordThatAnotherWorkstationHoldsAndJudgesNoKeyOfIt) {
  writeCompany();
  testsupport::WorkstationClient other;
  ASSERT_EQ(other.send("open " + userFile("JXPR0101.DAT") + " 1"), "ok 1");
  ASSERT_EQ(other.send("lock 1 " + std::to_string(4 * 64) + " 64"), "ok");
  const testsuitegen::Outcome run = suitegen({"check", "JXPR", "01"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(repairtest::faultLines(run.output),
            Lines{"FAULT JXPR0101.DAT record 4 cannot be read: open or locked by another workstation (6)"})
      << run.output;
  EXPECT_NE(run.output.find("note  JXPR0101.DAT active count 6 and high-water mark 7 not judged: 1 record not read\n"),
            std::string::npos);
}

struct BadInput {
  const char* name;
  std::vector<std::string> arguments;
  std::string message;
};

void PrintTo(const BadInput& bad, std::ostream* out) { *out << bad.name; }

class CommandInput : public CompanyTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(CommandInput, IsRefusedWithOneLine) {
  writeCompany();
  const BadInput& bad = GetParam();
  const testsuitegen::Outcome run = suitegen(bad.arguments);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.output, "");
  const std::string folder = folder_.file("user/");
  std::string expected = bad.message;
  if (const auto at = expected.find("USER/"); at != std::string::npos) expected.replace(at, 5, folder);
  EXPECT_EQ(run.errors, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandInput,
    ::testing::Values(
        BadInput{"CheckWithoutCompany", {"check", "JXPR"}, "usage: suitegen check PREFIX COMPANY\n"},
        BadInput{"CheckWithAWordTooMany", {"check", "JXPR", "01", "1"}, "usage: suitegen check PREFIX COMPANY\n"},
        BadInput{
            "RebuildWithoutCompany", {"rebuild-keys", "JXPR"}, "usage: suitegen rebuild-keys PREFIX COMPANY [FILE]\n"},
        BadInput{"ShortPrefix", {"check", "JXP", "01"}, "suitegen: the module prefix 'JXP' is not four characters\n"},
        BadInput{"LongCompany", {"rebuild-keys", "JXPR", "011"}, "suitegen: the company '011' is not two characters\n"},
        BadInput{"TemplateCompany",
                 {"check", "JXPR", "00"},
                 "suitegen: company 00 is the template company, which has no files of its own\n"},
        BadInput{"NoRegister",
                 {"check", "JXPR", "02"},
                 "suitegen: cannot open the register USER/JXPR02FR.DAT: file not found (1)\n"},
        BadInput{"RebuildOfAKeyFile",
                 {"rebuild-keys", "JXPR", "01", "2"},
                 "suitegen: '2' is not the number of a data file of USER/JXPR01FR.DAT\n"},
        BadInput{"RebuildOfNoNumber",
                 {"rebuild-keys", "JXPR", "01", "1x"},
                 "suitegen: '1x' is not the number of a data file of USER/JXPR01FR.DAT\n"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(CompanyTest, CheckRefusesARegisterWithoutItsValidityMark) {
  writeCompany();
  patch("JXPR01FR.DAT", 111, std::string(1, '\0'));
  const testsuitegen::Outcome run = suitegen({"check", "JXPR", "01"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.errors,
            "suitegen: " + userFile("JXPR01FR.DAT") + " is not a file register: it lacks the validity mark \"!\"\n");
}

}  // namespace
