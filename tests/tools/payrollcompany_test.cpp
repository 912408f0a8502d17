// The payroll companies of the descriptions (payroll/payroll.sgd, and the demo's in demo/demo.sgd) open through
// the engine as the W-2 module opens them: the payroll file set, employees read by each of their keys, the
// company record with its plan table, the pay-type and deduction records, the history chains walked to their
// ends, and the sales file set of the allocated tips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "brimla/data/fields.h"
#include "brimla/data/fileregister.h"
#include "brimla/data/keyfile.h"
#include "brimla/data/recordio.h"
#include "brimla/data/recordop.h"
#include "tests/brimla/data/enginefixture.h"
#include "tools/suitegen/description.h"

namespace {

const std::filesystem::path kSuitegen = std::filesystem::path(__FILE__).parent_path() / "../../tools/suitegen";

// A history line as the run reads it: the pay type or deduction, the amount (withheld) and the employer part.
struct HistoryLine {
  std::int16_t code = 0;
  double amount = 0;
  double employer = 0;
};

class PayrollCompanyTest : public enginetest::EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    setenv("AUSER", (folder() + "AUSER/").c_str(), 1);
    write(kSuitegen / "payroll/payroll.sgd");
    write(kSuitegen / "demo/demo.sgd");
  }
  void TearDown() override {
    closeFileList(payrollFiles);
    closeFileList(salesFiles);
    EngineTest::TearDown();
  }

  void openCompany(const char* company) { ASSERT_EQ(openFileSet("JXPR", company, payrollFiles, 1, 1, 0, 0), 0); }

  // The record of the key, by an exact search of the key file over the key's length.
  std::int32_t recordByKey(std::int16_t keySlot, const std::string& key) {
    unsigned char buffer[2 * maxKeyLength] = {};
    std::memcpy(buffer, key.data(), key.size());
    return searchKey(buffer, static_cast<std::int16_t>(key.size()), searchExact, keySlot);
  }

  // Every record of a key file in key order (searchNext from an all-zero key), with the key's text part.
  std::vector<std::pair<std::int32_t, std::string>> keyOrder(std::int16_t keySlot) {
    const int keyLength = registeredKeyLength(keySlot);
    const int textLength = keyLength - 4;
    std::vector<std::pair<std::int32_t, std::string>> order;
    unsigned char key[2 * maxKeyLength] = {};
    for (std::int32_t record = searchKey(key, 0, searchNext, keySlot); record > 0 && order.size() <= 100;
         record = searchKey(key, static_cast<std::int16_t>(keyLength), searchNext, keySlot)) {
      order.emplace_back(record, std::string(reinterpret_cast<const char*>(key), textLength));
    }
    return order;
  }

  std::string textField(std::int16_t recordSet, std::int16_t field, std::int16_t slot) {
    char text[256] = {};
    EXPECT_EQ(getField(recordSet, field, text, slot), FS_OK) << field;
    std::string value = text;
    value.erase(value.find_last_not_of(' ') + 1);
    return value;
  }
  template <typename T>
  T valueField(std::int16_t recordSet, std::int16_t field, std::int16_t slot) {
    T value{};
    EXPECT_EQ(getField(recordSet, field, &value, slot), FS_OK) << field;
    return value;
  }

  void read(std::int32_t record, std::int16_t slot) {
    ASSERT_EQ(recordOp(record == 0 ? 1 : 2, record, slot, 'G'), FS_OK) << record;
  }

  // The lines of the employee's chain from its head field, each read by the engine; fails the test when the
  // chain does not end within the history file's capacity.
  std::vector<HistoryLine> chain(std::int32_t employee, std::int16_t headField, std::int16_t history,
                                 std::int16_t codeField, std::int16_t amountField, std::int16_t employerField) {
    FileHeader header{};
    EXPECT_EQ(readFileHeader(header, history), FS_OK);
    read(employee, employees);
    std::vector<HistoryLine> lines;
    for (auto next = valueField<std::int32_t>(2, headField, employees); next > 0;
         next = valueField<std::int32_t>(2, 6, history)) {
      if (static_cast<std::int32_t>(lines.size()) >= header.capacity) {
        ADD_FAILURE() << "the chain of employee " << employee << " does not end";
        break;
      }
      read(next, history);
      lines.push_back({valueField<std::int16_t>(2, codeField, history), valueField<double>(2, amountField, history),
                       employerField == 0 ? 0.0 : valueField<double>(2, employerField, history)});
    }
    return lines;
  }
  std::vector<HistoryLine> payLines(std::int32_t employee) { return chain(employee, 10, payHistory, 309, 323, 0); }
  std::vector<HistoryLine> deductionLines(std::int32_t employee) {
    return chain(employee, 8, deductionHistory, 294, 299, 300);
  }

  std::int16_t employees = -1, byNumber = -1, byName = -1, byCustom = -1, payTypes = -1, deductions = -1,
               deductionHistory = -1, payHistory = -1, bySsn = -1;
  // The W-2 module's payroll set, in its order.
  FileRequest payrollFiles[10] = {
      {1, 0, &employees},  {2, 0, &byNumber},          {3, 0, &byName},      {4, 0, &byCustom}, {5, 0, &payTypes},
      {6, 0, &deductions}, {16, 0, &deductionHistory}, {17, 0, &payHistory}, {25, 0, &bySsn},   {0, 0, nullptr}};
  std::int16_t sales = -1;
  FileRequest salesFiles[2] = {{9, 0, &sales}, {0, 0, nullptr}};

 private:
  void write(const std::filesystem::path& description) {
    suitegen::Suite suite;
    suite.addDescriptionFile(description);
    for (const suitegen::Diagnostic& error : suite.errors()) ADD_FAILURE() << error.text();
    ASSERT_TRUE(suite.ok());
    suite.write(folder());
  }
};

double total(const std::vector<HistoryLine>& lines, std::int16_t code, bool employer = false) {
  double sum = 0;
  for (const HistoryLine& line : lines) {
    if (line.code == code) sum += employer ? line.employer : line.amount;
  }
  return sum;
}

TEST_F(PayrollCompanyTest, AnEmployeeIsFoundByEachOfItsKeys) {
  openCompany("02");
  const struct {
    std::int16_t* keyFile;
    std::string key;
  } keys[] = {
      {&byNumber, "000040"},
      {&byName, "WU DANA             "},
      {&bySsn, "142-40-8883        "},
      {&byCustom, "FLRWU     "},
  };
  for (const auto& key : keys) EXPECT_EQ(recordByKey(*key.keyFile, key.key), 4) << key.key;
  read(4, employees);
  EXPECT_EQ(textField(2, 632, employees), "Dana");
  EXPECT_EQ(textField(2, 633, employees), "Q");
  EXPECT_EQ(textField(2, 634, employees), "Wu");
  EXPECT_EQ(textField(2, 31, employees), "Camden, NJ 08103");
  EXPECT_EQ(textField(2, 39, employees), "Y");
  EXPECT_EQ(recordByKey(byNumber, "000050"), -33);
}

TEST_F(PayrollCompanyTest, TheCompanyRecordHoldsTheSalesCompanyAndThePlanTable) {
  openCompany("02");
  read(0, employees);
  EXPECT_EQ(textField(1, 337, employees), "02");
  EXPECT_EQ(textField(1, 370, employees), "Y");
  const struct {
    std::int16_t numberField;
    std::int16_t deduction;
    unsigned char flags;
    char planType;
  } plans[] = {{371, 7, 0x02, '1'},  {373, 8, 0x80, ' '}, {375, 9, 0x80, ' '}, {377, 10, 0x80, ' '},
               {379, 12, 0x00, '7'}, {381, 0, 0x00, ' '}, {500, 0, 0x00, ' '}, {618, 0, 0x00, ' '}};
  char planTypes[71] = {};
  ASSERT_EQ(getField(1, 630, planTypes, employees), FS_OK);
  for (std::size_t i = 0; i < std::size(plans); ++i) {
    EXPECT_EQ(valueField<std::int16_t>(1, plans[i].numberField, employees), plans[i].deduction) << i;
    EXPECT_EQ(valueField<unsigned char>(1, static_cast<std::int16_t>(plans[i].numberField + 1), employees),
              plans[i].flags)
        << i;
  }
  EXPECT_EQ(std::string(planTypes), "1   7" + std::string(65, ' '));
}

TEST_F(PayrollCompanyTest, PayTypesAndDeductionsAreTheirRecordNumbers) {
  openCompany("02");
  read(0, deductions);
  EXPECT_EQ(valueField<std::int32_t>(1, 3, deductions), 40) << "the header's capacity bounds the table's walk";
  read(15, deductions);
  EXPECT_EQ(textField(2, 147, deductions), "NJ SDI");
  EXPECT_EQ(valueField<std::int16_t>(2, 333, deductions), 5);
  EXPECT_EQ(valueField<std::int16_t>(2, 331, deductions), 2);
  read(7, payTypes);
  EXPECT_EQ(textField(2, 108, payTypes), "STUDENT");
  EXPECT_EQ(valueField<std::int16_t>(2, 121, payTypes), 2);
  EXPECT_EQ(valueField<std::int16_t>(2, 122, payTypes), 3);
  EXPECT_EQ(valueField<std::int16_t>(2, 123, payTypes), 0);
  read(3, payTypes);
  EXPECT_EQ(textField(2, 116, payTypes), "Y");
  EXPECT_EQ(valueField<std::int16_t>(2, 331, payTypes), 2);
  EXPECT_EQ(hoverFileRecord(8, payTypes, false), FS_RECORD_USED);
  EXPECT_EQ(hoverFileRecord(9, payTypes, false), FS_OK) << "pay type 9 is free";
}

TEST_F(PayrollCompanyTest, HistoryChainsEndAndHoldTheEmployeesLines) {
  openCompany("02");
  const std::vector<HistoryLine> pay = payLines(1);
  EXPECT_EQ(pay.size(), 4u);
  EXPECT_DOUBLE_EQ(total(pay, 1), 1600.00);
  EXPECT_DOUBLE_EQ(total(pay, 3), 900.00);
  const std::vector<HistoryLine> withheld = deductionLines(4);
  EXPECT_EQ(withheld.size(), 16u);
  EXPECT_DOUBLE_EQ(total(withheld, 2), 3713.80 + 3335.60) << "OASDI stops at the wage base";
  EXPECT_DOUBLE_EQ(total(withheld, 11, true), 200.00);
  EXPECT_DOUBLE_EQ(total(withheld, 8), 200.00);
  EXPECT_DOUBLE_EQ(total(withheld, 8, true), 800.00);
  EXPECT_DOUBLE_EQ(total(deductionLines(2), 10, true), 5200.00);
}

TEST_F(PayrollCompanyTest, TheSalesFileSetOfTheSalesCompanyOpens) {
  ASSERT_EQ(openFileSet("JXAR", "02", salesFiles, 1, 1, 0, 0), 0);
  read(1, sales);
  EXPECT_EQ(textField(2, 31, sales), "Ann Ruiz");
  EXPECT_DOUBLE_EQ(valueField<double>(2, 33, sales), 20000.00);
}

// Every employee of the demo company in each key order, and every history line on exactly one chain.
TEST_F(PayrollCompanyTest, TheDemoCompanysEmployeesWalkInEveryKeyOrderAndTheirChainsCoverTheHistory) {
  openCompany("01");
  for (std::int16_t* keyFile : {&byNumber, &byName, &bySsn, &byCustom}) {
    const auto order = keyOrder(*keyFile);
    ASSERT_EQ(order.size(), 12u);
    std::set<std::int32_t> records;
    for (const auto& [record, text] : order) records.insert(record);
    EXPECT_EQ(records.size(), 12u);
    EXPECT_TRUE(
        std::is_sorted(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.second < b.second; }));
  }
  std::size_t payCount = 0, deductionCount = 0;
  for (std::int32_t employee = 1; employee <= 12; ++employee) {
    payCount += payLines(employee).size();
    deductionCount += deductionLines(employee).size();
  }
  FileHeader header{};
  ASSERT_EQ(readFileHeader(header, payHistory), FS_OK);
  EXPECT_EQ(static_cast<std::size_t>(header.activeCount), payCount);
  ASSERT_EQ(readFileHeader(header, deductionHistory), FS_OK);
  EXPECT_EQ(static_cast<std::size_t>(header.activeCount), deductionCount);
}

TEST_F(PayrollCompanyTest, TheDemoCompanysYearOfPay) {
  openCompany("01");
  const struct {
    std::int32_t employee;
    std::int16_t payType;
    std::size_t lines;
    double amount;
  } years[] = {
      {1, 1, 26, 26 * 5500.00},                           // above the social-security wage base
      {1, 4, 1, 7500.00},       {3, 3, 26, 26 * 410.00},  // reported tips
      {8, 7, 13, 13 * 900.00},                            // the student intern's spring term
      {11, 1, 6, 6 * 580.00},                             // left in March
      {12, 6, 26, 26 * 150.00},                           // dependent-care pay
  };
  for (const auto& year : years) {
    const std::vector<HistoryLine> pay = payLines(year.employee);
    const auto lines =
        std::count_if(pay.begin(), pay.end(), [&](const HistoryLine& line) { return line.code == year.payType; });
    EXPECT_EQ(static_cast<std::size_t>(lines), year.lines) << year.employee << " " << year.payType;
    EXPECT_NEAR(total(pay, year.payType), year.amount, 1e-6) << year.employee << " " << year.payType;
  }
  read(11, employees);
  EXPECT_EQ(textField(2, 43, employees), "C");
  EXPECT_DOUBLE_EQ(total(deductionLines(5), 10, true), 26 * 200.00) << "dependent-care benefits above 5000.00";
}

// A register opened with `payroll` holds the whole payroll file set: one request opens all of it.
TEST_F(PayrollCompanyTest, APayrollRegisterOpensAsOneSetWithEveryFile) {
  suitegen::Suite suite;
  suite.addDescription(
      "register AUSER/JXPR05FR.DAT payroll\n"
      "  data-for 1\n"
      "    row 1 16 \"000001\" 17 \"ONE ANN\"\n"
      "  data-for 17\n"
      "    line 1 309 1 323 100.00\n",
      "payroll");
  ASSERT_TRUE(suite.ok()) << suite.errors().front().text();
  suite.write(folder());
  std::int16_t slots[14];
  const int files[] = {1, 2, 3, 4, 25, 5, 6, 9, 10, 11, 12, 16, 17, 19};
  FileRequest all[15] = {};
  for (std::size_t i = 0; i < std::size(files); ++i) all[i] = {static_cast<std::int16_t>(files[i]), 0, &slots[i]};
  ASSERT_EQ(openFileSet("JXPR", "05", all, 1, 1, 0, 0), 0);
  EXPECT_EQ(recordByKey(slots[2], "ONE ANN"), 1);
  employees = slots[0];
  payHistory = slots[12];
  const std::vector<HistoryLine> pay = payLines(1);
  ASSERT_EQ(pay.size(), 1u);
  EXPECT_DOUBLE_EQ(pay.front().amount, 100.00);
  employees = payHistory = -1;
  closeFileList(all);
}

TEST(PayrollRegister, LinesThatWouldRedefineThePayrollFileSetAreRefused) {
  const std::string payroll = "register AUSER/JXPR05FR.DAT payroll\n";
  const struct {
    std::string lines;
    std::string message;
  } cases[] = {
      {"  define 1 kind M length 64 capacity 5\n", "payroll:2: file 1 is already defined"},
      {"  data-for 16\n  chain 1 8 6\n", "payroll:3: the chains of file 16 are already given"},
      {"  data-for 1\n  data\n", "payroll:3: the data of file 1 is already begun"},
      {"  data-for 7\n", "payroll:2: file 7 is not a data file defined before"},
      {"  data-for 1\n    row 1 34 \"12345678901234567890\"\n",
       "payroll:3: a text of 20 characters does not fit in 19"},
  };
  for (const auto& c : cases) {
    suitegen::Suite suite;
    suite.addDescription(payroll + c.lines, "payroll");
    ASSERT_FALSE(suite.ok()) << c.lines;
    EXPECT_EQ(suite.errors().front().text(), c.message) << c.lines;
  }
}

}  // namespace
