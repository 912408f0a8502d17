// The register block's history chains: the lines `chain` and `line` write, read back through the engine
// (file set, record reads, fields), and the lines they refuse.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "brimla/data/fields.h"
#include "brimla/data/fileregister.h"
#include "brimla/data/recordio.h"
#include "brimla/data/recordop.h"
#include "tests/brimla/data/enginefixture.h"
#include "tools/suitegen/description.h"

namespace {

// Employees (file 1: number, first pay line) and their pay history (file 17: pay type, check date, next
// line, amount), as the README's example has them.
const std::string kPayroll =
    "register JXPR01FR.DAT\n"
    "  define 1 kind M length 32 capacity 10\n"
    "    set 2\n"
    "      field 16 T 6\n"
    "      field 10 L 4\n"
    "    row 1 16 \"000010\"\n"
    "    row 2 16 \"000020\"\n"
    "  define 17 kind M length 32 capacity 100\n"
    "    set 2\n"
    "      field 309 I 2\n"
    "      field 310 J 4\n"
    "      field 6 L 4\n"
    "      field 323 D 8\n";

// Day numbers: 1 is 1900-01-01, and 1900 counts a 29 February.
constexpr std::int32_t k9January2026 = 46031;
// Each date is 14 days after the one before, 46031 + 14 = 46045 and + 14 = 46059, which is what
// "step 310 14" has to produce.
constexpr std::int32_t k23January2026 = 46045;
constexpr std::int32_t k6February2026 = 46059;

// One pay line as the engine reads it back: the record number in file 17 and its fields 309, 310
// and 323. Equality compares the amounts exactly, which works because the tests use amounts a
// double holds without rounding.
struct PayLine {
  std::int32_t record = 0;
  std::int16_t payType = 0;
  std::int32_t date = 0;
  double amount = 0;
  bool operator==(const PayLine&) const = default;
};

// Lets a failed comparison print the lines in words rather than as raw bytes.
std::ostream& operator<<(std::ostream& out, const PayLine& line) {
  return out << "{record " << line.record << ", pay type " << line.payType << ", day " << line.date << ", "
             << line.amount << "}";
}

// Each test writes files from a description with open() and then follows the links with chainOf(),
// so what suitegen wrote is judged by the engine's own reads and not by suitegen's code.
class HistoryChainTest : public enginetest::EngineTest {
 public:
  void SetUp() override {
    // The base class goes first because folder() is used right after it.
    EngineTest::SetUp();
    setenv("AUSER", folder().c_str(), 1);
  }
  void TearDown() override {
    // The handle is still -1 when a test ended before its files were opened, and then there is
    // nothing to close. Closing comes before the base class's own teardown.
    if (employees != -1) closeFileList(requests);
    EngineTest::TearDown();
  }

  // Writes the description's files and opens files 1 and 17 through the engine.
  void open(const std::string& description) {
    suitegen::Suite suite;
    suite.addDescription(description, "chains");
    // Reported one by one, since the assertion below would only say that something was wrong and
    // not which line.
    for (const suitegen::Diagnostic& error : suite.errors()) ADD_FAILURE() << error.text();
    ASSERT_TRUE(suite.ok());
    // The files must be in the folder before the engine is asked to open them.
    suite.write(folder());
    ASSERT_EQ(openFileSet("JXPR", "01", requests, 1, 1, 0, 0), 0);
  }

  // The pay lines of the employee record, walked from its field 10 through field 6, read by the engine.
  std::vector<PayLine> chainOf(std::int32_t employee) {
    std::vector<PayLine> chain;
    // The record is read before its fields, because getField takes them from the record last read.
    EXPECT_EQ(recordOp(2, employee, employees, 'G'), FS_OK);
    std::int32_t next = 0;
    EXPECT_EQ(getField(2, 10, &next, employees), FS_OK);
    // A next line of 0 ends the chain. The bound stops a chain that runs in a circle: file 17
    // holds 100 records, so more lines than that must repeat one.
    while (next > 0 && chain.size() <= 100) {
      PayLine line;
      line.record = next;
      EXPECT_EQ(recordOp(2, next, payHistory, 'G'), FS_OK) << next;
      EXPECT_EQ(getField(2, 309, &line.payType, payHistory), FS_OK);
      EXPECT_EQ(getField(2, 310, &line.date, payHistory), FS_OK);
      EXPECT_EQ(getField(2, 323, &line.amount, payHistory), FS_OK);
      // Overwrites next, so the record number had to be saved and the read done with it before
      // this.
      EXPECT_EQ(getField(2, 6, &next, payHistory), FS_OK);
      chain.push_back(line);
    }
    return chain;
  }

  // -1 stands for not open, and TearDown relies on it.
  std::int16_t employees = -1;
  std::int16_t payHistory = -1;
  // The requests point at the two handles above, which receive the file numbers on opening. The
  // entry with file 0 and no pointer ends the list.
  FileRequest requests[3] = {{1, 0, &employees}, {17, 0, &payHistory}, {0, 0, nullptr}};
};

// Records are handed out in the order of the description, whoever the owner is. The repeated line
// takes records 1 to 3, employee 2 gets 4, and employee 1's last line gets 5 and is linked behind
// record 3.
TEST_F(HistoryChainTest, LinesOfSeveralOwnersKeepTheirOwnOrderAndRepeatWithAStepInTheirDate) {
  open(kPayroll +
       "    chain 1 10 6\n"
       "    line 1 times 3 step 310 14 309 1 310 2026-01-09 323 800.00\n"
       "    line 2 309 1 310 2026-01-09 323 1500.00\n"
       "    line 1 309 3 310 2026-01-23 323 450.00\n");
  EXPECT_EQ(chainOf(1), (std::vector<PayLine>{{1, 1, k9January2026, 800.0},
                                              {2, 1, k23January2026, 800.0},
                                              {3, 1, k6February2026, 800.0},
                                              {5, 3, k23January2026, 450.0}}));
  EXPECT_EQ(chainOf(2), (std::vector<PayLine>{{4, 1, k9January2026, 1500.0}}));
  FileHeader header{};
  ASSERT_EQ(readFileHeader(header, payHistory), FS_OK);
  // Three repeats and two single lines make five records in use, with none free below the highest.
  EXPECT_EQ(header.activeCount, 5);
  EXPECT_EQ(header.highWater, 5);
}

// The shared description is cut before its rows and joined again at file 17, so that employee 1's
// row can give 3 in field 10 as the head of its chain.
TEST_F(HistoryChainTest, LinesGoOnAChainBegunByHandAndFillTheRecordsRowsLeftFree) {
  // Employee 1's chain is record 3 (written as a row); the line appended after it takes record 1, the lowest
  // not described, and record 2 is deleted, so employee 2's line takes record 4.
  open(kPayroll.substr(0, kPayroll.find("    row 1")) + "    row 1 16 \"000010\" 10 3\n    row 2 16 \"000020\"\n" +
       kPayroll.substr(kPayroll.find("  define 17")) +
       "    row 3 309 4 310 2026-01-09 323 75.00\n"
       "    deleted 2\n"
       "    chain 1 10 6\n"
       "    line 1 309 1 310 2026-01-23 323 800.00\n"
       "    line 2 309 1 310 2026-01-23 323 900.00\n");
  // The head stays at 3 and the new line is linked from there, so chain order need not follow
  // record numbers.
  EXPECT_EQ(chainOf(1), (std::vector<PayLine>{{3, 4, k9January2026, 75.0}, {1, 1, k23January2026, 800.0}}));
  EXPECT_EQ(chainOf(2), (std::vector<PayLine>{{4, 1, k23January2026, 900.0}}));
}

// The chain is declared while file 1 still has no rows, so owners can only be looked up when a
// line is read. Employee 2's line comes first and takes record 1, which shows that lines are
// numbered as written and not by owner.
TEST_F(HistoryChainTest, DataForGoesBackToTheOwnersFileForRowsWrittenAfterTheLinesFile) {
  open(kPayroll.substr(0, kPayroll.find("    row 1")) + kPayroll.substr(kPayroll.find("  define 17")) +
       "    chain 1 10 6\n"
       "  data-for 1\n"
       "    row 1 16 \"000010\"\n"
       "    row 2 16 \"000020\"\n"
       "  data-for 17\n"
       "    line 2 309 1 310 2026-01-09 323 1500.00\n"
       "    line 1 309 1 310 2026-01-09 323 800.00\n");
  EXPECT_EQ(chainOf(1), (std::vector<PayLine>{{2, 1, k9January2026, 800.0}}));
  EXPECT_EQ(chainOf(2), (std::vector<PayLine>{{1, 1, k9January2026, 1500.0}}));
}

// Plain TEST, without the engine fixture, because each description is refused before a file would
// be written.
TEST(HistoryChainBlock, BadChainsAndLinesAreRefused) {
  const std::string chained = kPayroll + "    chain 1 10 6\n";
  // The last two cases replace the two shared rows with one, so their numbers are one lower. Both
  // broken chains are reported at the line that has to be appended, not at the chain line: one
  // head names record 7, which has no row, and in the other record 7 names itself as its next
  // line.
  const struct {
    std::string description;
    std::string message;
  } cases[] = {
      {kPayroll + "    line 1 309 1\n", "chains:14: 'line' needs the file's chains (chain OWNER-FILE ... before it)"},
      {kPayroll + "    chain 3 10 6\n", "chains:14: the owner file 3 is not a data file defined before"},
      {kPayroll + "    chain 17 10 6\n", "chains:14: the owner file 17 is not a data file defined before"},
      {kPayroll + "    chain 1 16 6\n",
       "chains:14: the head field 16 of file 1 must be an L field of 4 bytes in record set 2"},
      {kPayroll + "    chain 1 10 309\n",
       "chains:14: the next-line field 309 of file 17 must be an L field of 4 bytes in record set 2"},
      {kPayroll + "    chain 1 10\n", "chains:14: usage: chain OWNER-FILE HEAD-FIELD NEXT-FIELD"},
      {chained + "    chain 1 10 6\n", "chains:15: the chains of file 17 are already given"},
      {chained + "    line 3 309 1\n", "chains:15: record 3 of file 1 is not a row"},
      {chained + "    line 11 309 1\n", "chains:15: owner record 11 is outside 1..10"},
      {chained + "    line 1 309\n",
       "chains:15: usage: line OWNER-RECORD [times N] [step FIELD DAYS] [FIELD VALUE]..."},
      {chained + "    line 1 times 101 309 1\n", "chains:15: times 101 is outside 1..100"},
      {chained + "    line 1 times 2 times 3 309 1\n", "chains:15: 'times' is given twice"},
      {chained + "    line 1 step 323 14 323 1.0\n", "chains:15: step needs a date field (J); field 323 is D"},
      {chained + "    line 1 times 2 step 310 14 309 1\n",
       "chains:15: step names field 310, which the line gives no date"},
      {chained + "    line 1 309 1 309 2\n", "chains:15: field 309 is given twice"},
      {chained + "    line 1 311 1\n", "chains:15: file 17 has no field 311 in record set 2"},
      {chained + "  data-for 2\n", "chains:15: file 2 is not a data file defined before"},
      {chained + "  data-for\n", "chains:15: usage: data-for FILE"},
      {chained + "    line 1 times 100 309 1\n    line 2 309 1\n",
       "chains:16: file 17 has no record left for a line (capacity 100)"},
      {kPayroll.substr(0, kPayroll.find("    row 1")) + "    row 1 16 \"000010\" 10 7\n" +
           kPayroll.substr(kPayroll.find("  define 17")) + "    chain 1 10 6\n    line 1 309 1\n",
       "chains:14: the chain of record 1 names record 7, which is not a row of file 17"},
      {kPayroll.substr(0, kPayroll.find("    row 1")) + "    row 1 16 \"000010\" 10 7\n" +
           kPayroll.substr(kPayroll.find("  define 17")) + "    row 7 6 7\n    chain 1 10 6\n    line 1 309 1\n",
       "chains:15: the chain of record 1 comes back to line 7"},
  };
  for (const auto& c : cases) {
    suitegen::Suite suite;
    suite.addDescription(c.description, "chains");
    // Must hold before front() is called, which has no meaning for an empty list.
    ASSERT_FALSE(suite.ok()) << c.description;
    // Just the first error is compared, so a case may cause later ones without failing.
    EXPECT_EQ(suite.errors().front().text(), c.message) << c.description;
  }
}

}  // namespace
