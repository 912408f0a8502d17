// The run settings and statement tables: the fixed tables that turn the pages' controls into settings, the
// payroll and sales file sets, the tables' blocks, and the job's copy, which later changes leave alone.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "EW06/moduledata.h"
#include "EW06/runsettings.h"
#include "EW06/statementtables.h"
#include "brimla/data/jobstate.h"

namespace {

// The choice is matched exactly, with case and trailing blanks counting: "Employee Name" gives 3,
// but "employee name" and "Employee Name " fall back to 2. No selection and an empty text fall
// back to the same key, which is also the default of fresh settings.
TEST(RunSettingsTest, ThePrintOrderChoiceNamesTheKeyFileToWalk) {
  const struct {
    const char* selected;
    std::int16_t keyFile;
  } cases[] = {{"Employee Number", 2}, {"Employee Name", 3}, {"Social Security Number", 25},
               {"Custom Key", 4},      {nullptr, 2},         {"", 2},
               {"employee name", 2},   {"Employee Name ", 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(printOrderKeyFor(c.selected), c.keyFile) << (c.selected == nullptr ? "(no selection)" : c.selected);
  }
  EXPECT_EQ(RunSettings{}.printOrderKey, 2);
}

// The kinds do not follow the order of the control ids: 1145 gives 2 and 1144 gives 3, so the kind
// cannot be worked out as the id less 1142. No checked radio (0) and an id outside the group give
// 4, the same as 1146 and the default.
TEST(RunSettingsTest, TheCheckedEmployerRadioGivesTheKindOfEmployer) {
  const struct {
    int radio;
    std::uint8_t kind;
  } cases[] = {{1142, 0}, {1143, 1}, {1145, 2}, {1144, 3}, {1146, 4}, {0, 4}, {29008, 4}};
  for (const auto& c : cases) EXPECT_EQ(kindOfEmployerFor(c.radio), c.kind) << c.radio;
  EXPECT_EQ(RunSettings{}.kindOfEmployer, 4);
}

TEST(RunSettingsTest, TextSettingsKeepTheirLengthAndAreCutToIt) {
  RunSettings settings;
  // The length is the longest text a field keeps, not counting the terminator; size is the whole
  // array handed to setSettingText.
  const struct {
    char* field;
    std::size_t size;
    std::size_t length;
  } fields[] = {{settings.stateName, sizeof settings.stateName, 3},
                {settings.stateId, sizeof settings.stateId, 15},
                {settings.localName, sizeof settings.localName, 10},
                {settings.w3ContactName, sizeof settings.w3ContactName, 30},
                {settings.w3ContactEmail, sizeof settings.w3ContactEmail, 45},
                {settings.w3ContactPhone, sizeof settings.w3ContactPhone, 25},
                {settings.w3ContactFax, sizeof settings.w3ContactFax, 25}};
  // Sixty characters exceed even the longest field (45), so every field has to cut. Writing "TX"
  // over the full field then shows that no tail of the old text can be read, and a null text
  // leaves the field empty.
  const std::string tooLong(60, 'W');
  for (const auto& f : fields) {
    setSettingText(std::span<char>(f.field, f.size), tooLong.c_str());
    EXPECT_EQ(std::string(f.field), tooLong.substr(0, f.length));
    setSettingText(std::span<char>(f.field, f.size), "TX");
    EXPECT_STREQ(f.field, "TX");
    setSettingText(std::span<char>(f.field, f.size), nullptr);
    EXPECT_STREQ(f.field, "");
  }
}

TEST(RunSettingsTest, ThePayrollSetOpensItsNineFilesEachInASlotOfItsOwn) {
  const std::vector<std::int16_t> expected = {1, 2, 3, 4, 5, 6, 16, 17, 25};
  std::vector<std::int16_t> numbers;
  // A set of addresses, so two files sharing one slot would make it smaller than the list of
  // numbers and fail the size check below.
  std::set<std::int16_t*> slots;
  std::size_t i = 0;
  // The table ends at file number 0. The index is declared outside the loop because its final
  // value is compared with payrollFileCount.
  for (; payrollFiles[i].fileNumber != 0; ++i) {
    numbers.push_back(payrollFiles[i].fileNumber);
    EXPECT_EQ(payrollFiles[i].openMode, 0);
    ASSERT_NE(payrollFiles[i].slot, nullptr);
    slots.insert(payrollFiles[i].slot);
  }
  EXPECT_EQ(numbers, expected);
  EXPECT_EQ(slots.size(), expected.size());
  EXPECT_EQ(i, payrollFileCount);

  // The run finds each file's slot by its number.
  for (std::size_t n = 0; n < payrollFileCount; ++n) *payrollFiles[n].slot = static_cast<std::int16_t>(40 + n);
  // A slot holds 40 plus its file's place in the table: file 16 is at place 6 and gives 46, file
  // 25 at place 8 gives 48. File 7 is not in the set, and 0 only marks the table's end, so both
  // give -1.
  EXPECT_EQ(payrollSlot(1), 40);
  EXPECT_EQ(payrollSlot(25), 48);
  EXPECT_EQ(payrollSlot(16), 46);
  EXPECT_EQ(payrollSlot(7), -1);
  EXPECT_EQ(payrollSlot(0), -1);

  EXPECT_STREQ(salesModulePrefix, "JXAR");
  EXPECT_EQ(salesFiles[0].fileNumber, 9);
  ASSERT_NE(salesFiles[0].slot, nullptr);
  EXPECT_EQ(salesFiles[1].fileNumber, 0);
  // The slot still has its starting value here. It is a global of the module, so a test that set
  // it earlier in the same run would make this check fail.
  EXPECT_EQ(salesSlot(), -1);
  *salesFiles[0].slot = 12;
  EXPECT_EQ(salesSlot(), 12);
}

// Every byte of the block, the ending entry included.
template <typename Entry>
std::vector<unsigned char> blockBytes(const StatementTable<Entry>& table) {
  // The table must have a block, since a null one would give no range to copy. count() leaves out
  // the ending entry, hence the one added: a table of 3 yields the bytes of 4 entries.
  const auto* bytes = reinterpret_cast<const unsigned char*>(table.block());
  return {bytes, bytes + (table.count() + 1) * sizeof(Entry)};
}

// A default table has no block at all, and clear() brings a filled one back to that state. The
// zero check covers whole entries byte by byte, padding included.
TEST(StatementTablesTest, ATableIsOneZeroedBlockWithAnEndingEntry) {
  DeductionTable none;
  EXPECT_FALSE(none.exists());
  EXPECT_EQ(none.block(), nullptr);
  EXPECT_EQ(none.count(), 0u);

  DeductionTable deductions(3);
  ASSERT_NE(deductions.block(), nullptr);
  EXPECT_EQ(deductions.count(), 3u);
  EXPECT_EQ(blockBytes(deductions), std::vector<unsigned char>(4 * sizeof(DeductionEntry), 0));
  PayTypeTable payTypes(2);
  EXPECT_EQ(blockBytes(payTypes), std::vector<unsigned char>(3 * sizeof(PayTypeEntry), 0));

  // Filled entries leave the ending one at number 0; a walk to it meets exactly the entries.
  for (DeductionEntry& entry : deductions.entries()) entry.number = 7;
  std::size_t walked = 0;
  for (const DeductionEntry* entry = deductions.block(); entry->number != 0; ++entry) ++walked;
  EXPECT_EQ(walked, 3u);
  deductions.clear();
  EXPECT_EQ(deductions.block(), nullptr);
}

// The job's settings and busyCount are globals that outlive a test, so each test starts by handing
// over its own settings.
class JobSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_.printOrderKey = 25;
    settings_.printNudgeRight = -12;
    settings_.printW2Forms = 0;
    settings_.tipsPercent = 8;
    settings_.oasdiLimit = 113700;
    setSettingText(settings_.stateName, "OH");
    setSettingText(settings_.w3ContactEmail, "payroll@example.com");
    settings_.tipsEnabled = 1;
    deductions_ = DeductionTable(2);
    deductions_.entries()[0] = DeductionEntry{11, "401K", {0, 0, 0, 0, 0, 0}};
    deductions_.entries()[1] = DeductionEntry{12, "DEPCARE", {1, 1, 0, 1, 0, 0}};
    payTypes_ = PayTypeTable(1);
    payTypes_.entries()[0] = PayTypeEntry{3, "TIPS", 1};
  }
  // A test that stops while the count is 1 would otherwise leave setJobSettings refusing in the
  // tests after it.
  void TearDown() override { busyCount = 0; }

  RunSettings settings_;
  DeductionTable deductions_;
  PayTypeTable payTypes_;
};

// The sources are changed in each way a shared block would show: an entry is overwritten in place,
// one table is cleared and the other is replaced by a larger one. The job has to hold copies of
// the blocks, not their addresses.
TEST_F(JobSettingsTest, TheJobsCopyStaysAsItWasTakenWhateverChangesLater) {
  ASSERT_TRUE(setJobSettings(settings_, deductions_, payTypes_));
  settings_.printOrderKey = 3;
  settings_.tipsPercent = 0;
  setSettingText(settings_.stateName, "CA");
  deductions_.entries()[1].flags[dependentCareFlag] = 0;
  payTypes_.clear();
  deductions_ = DeductionTable(5);

  const RunSettings& job = jobSettings();
  EXPECT_EQ(job.printOrderKey, 25);
  EXPECT_EQ(job.printNudgeRight, -12);
  EXPECT_EQ(job.printW2Forms, 0);
  EXPECT_EQ(job.tipsPercent, 8);
  EXPECT_EQ(job.oasdiLimit, 113700);
  EXPECT_STREQ(job.stateName, "OH");
  EXPECT_STREQ(job.w3ContactEmail, "payroll@example.com");
  EXPECT_EQ(job.tipsEnabled, 1);
  ASSERT_EQ(job.deductions.count(), 2u);
  EXPECT_EQ(job.deductions.entries()[1].number, 12);
  EXPECT_STREQ(job.deductions.entries()[1].name, "DEPCARE");
  EXPECT_EQ(job.deductions.entries()[1].flags[dependentCareFlag], 1);
  // Two entries were copied, so index 2 is the ending entry. The copy needs it as well, because a
  // walk over the block stops only at number 0.
  EXPECT_EQ(job.deductions.block()[2].number, 0);
  ASSERT_EQ(job.payTypes.count(), 1u);
  EXPECT_EQ(job.payTypes.entries()[0].dependentCare, 1);
}

// A running job is stood for by the count alone. The refused call must leave the settings and both
// tables as they were, so the job never sees a mixture; the same call succeeds once the count is
// back at 0.
TEST_F(JobSettingsTest, WhileAJobRunsItsCopyCannotBeReplaced) {
  ASSERT_TRUE(setJobSettings(settings_, deductions_, payTypes_));
  busyCount = 1;
  RunSettings other;
  EXPECT_FALSE(setJobSettings(other, DeductionTable(), PayTypeTable()));
  EXPECT_EQ(jobSettings().printOrderKey, 25);
  EXPECT_EQ(jobSettings().deductions.count(), 2u);
  busyCount = 0;
  EXPECT_TRUE(setJobSettings(other, DeductionTable(), PayTypeTable()));
  // The fresh settings bring the default key 2 in place of 25, and handing over a table without a
  // block removes the one the job had.
  EXPECT_EQ(jobSettings().printOrderKey, 2);
  EXPECT_FALSE(jobSettings().deductions.exists());
}

}  // namespace
