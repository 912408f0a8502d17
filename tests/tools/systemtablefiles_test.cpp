// The config, applications and paths blocks and a register's company directives: the bytes they write, pinned
// at the offsets the formats give, and the messages of bad lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/hexbytes.h"
#include "tools/suitegen/description.h"
#include "tools/suitegen/systemtablefiles.h"

namespace {

using testbytes::fromHex;
using testbytes::toHex;

// Bad lines do not throw here: they gather in the suite, and the name "d" becomes the start of
// each message, as in "d:2: ...".
suitegen::Suite read(const std::string& description) {
  suitegen::Suite suite;
  suite.addDescription(description, "d");
  return suite;
}

std::string onlyFile(const std::string& description) {
  const suitegen::Suite suite = read(description);
  EXPECT_TRUE(suite.ok()) << (suite.ok() ? "" : suite.errors().front().text());
  EXPECT_EQ(suite.files().size(), 1u);
  // The EXPECT above does not stop the function, so an empty list is caught here; front() on it
  // would be undefined.
  return suite.files().empty() ? std::string() : suite.files().front().bytes;
}

std::vector<std::string> errorTexts(const std::string& description) {
  const suitegen::Suite suite = read(description);
  std::vector<std::string> texts;
  for (const suitegen::Diagnostic& error : suite.errors()) texts.push_back(error.text());
  return texts;
}

std::string bytesAt(const std::string& file, std::size_t offset, std::size_t count) {
  return toHex(file.substr(offset, count));
}

TEST(SystemTableFiles, StoredDateTextsTellTheCenturyByTheSeparator) {
  // Two digits of the year are stored, so the separator has to carry the rest: dots for the years
  // from 2000 shown here, slashes for 1999. Both forms put the month before the day.
  EXPECT_EQ(suitegen::storedDateText(2026, 12, 31), "12.31.26");
  EXPECT_EQ(suitegen::storedDateText(2000, 1, 1), "01.01.00");
  EXPECT_EQ(suitegen::storedDateText(1999, 7, 4), "07/04/99");
  EXPECT_THROW(suitegen::storedDateText(2026, 2, 30), suitegen::Error);
}

TEST(SystemTableFiles, TheConfigBlockWritesOptionsAndTerminalRecords) {
  const std::string file = onlyFile(R"(config S/JXCONFIG.DAT
  options date-order 2
  terminal 1 date 2026-12-31 bar "!" dash "="
    u8 0 7
)");
  const std::size_t length = suitegen::kConfigRecordLength;
  // Record 0 holds the header and options and terminal n sits in record n + 1. Terminal 1 is the
  // highest one described, so the file ends with record 2.
  ASSERT_EQ(file.size(), 3 * length) << "records 0 to terminal 1's";
  // Four big-endian counts: next free 3, active 2, capacity 2 and high-water 2. Terminal 0 counts
  // as active although the description does not mention it.
  EXPECT_EQ(bytesAt(file, 0, 16), toHex(fromHex("00000003 00000002 00000002 00000002")));
  EXPECT_EQ(bytesAt(file, 50, 2), "02 01") << "date order as given, separator 1";
  EXPECT_EQ(file.substr(length, length), std::string(length, '\0')) << "terminal 0: zero bytes";
  const std::string terminal1 = file.substr(2 * length, length);
  // The u8 line patches a raw byte into the terminal's own record: value 7 at offset 0.
  EXPECT_EQ(bytesAt(terminal1, 0, 1), "07");
  EXPECT_EQ(bytesAt(terminal1, 826, 2), toHex("!="));
  EXPECT_EQ(bytesAt(terminal1, 911, 9), toHex(std::string("12.31.26\0", 9)));
}

TEST(SystemTableFiles, TheConfigBlockTakesARawDateTextAndAGivenTerminalCount) {
  const std::string file = onlyFile("config JXCONFIG.DAT terminals 4\n  terminal 0 date-text \"1x\"\n");
  const std::size_t length = suitegen::kConfigRecordLength;
  ASSERT_EQ(file.size(), 5 * length);
  // date-text is stored as given, without a check that it is a date, and padded with NULs to the 9
  // bytes of the field.
  EXPECT_EQ(bytesAt(file, length + 911, 9), toHex(std::string("1x\0\0\0\0\0\0\0", 9)));
  EXPECT_EQ(onlyFile("config JXCONFIG.DAT terminals 0\n").size(), length) << "record 0 alone";
}

TEST(SystemTableFiles, TheApplicationsBlockWritesPrefixesAndTerminalEntries) {
  const std::string file = onlyFile(R"(applications S/JXAPPLTB.DAT capacity 3
  module "JXPR"
  module "JXEW" company "01"
    terminal 7 "3"
    terminal 99 hex "414243"
)");
  const std::size_t length = suitegen::kApplicationRecordLength;
  // The capacity of 3 sets the size, so the third record is written although two modules are
  // given. In the header, next free 3 and high-water 2 tell that it is unused.
  ASSERT_EQ(file.size(), 4 * length);
  EXPECT_EQ(bytesAt(file, 0, 16), toHex(fromHex("00000003 00000002 00000003 00000002")));
  EXPECT_EQ(bytesAt(file, length, 8), toHex(std::string("JXPR\0\0\0\0", 8))) << "no companies";
  const std::string ew = file.substr(2 * length, length);
  EXPECT_EQ(bytesAt(ew, 0, 5), toHex(std::string("JXEW\0", 5)));
  // Entries are 3 bytes wide and start at offset 5, after the prefix and its NUL. The company on
  // the module line goes to terminal 0; a terminal line fills its own entry.
  EXPECT_EQ(bytesAt(ew, 5, 3), toHex(std::string("01\0", 3))) << "terminal 0";
  EXPECT_EQ(bytesAt(ew, 26, 3), toHex(std::string("3\0\0", 3))) << "terminal 7 at 5 + 3 x 7";
  // 5 + 3 x 99 = 302. The hex form fills all 3 bytes and so leaves no closing NUL, which the
  // quoted form does leave.
  EXPECT_EQ(bytesAt(ew, 302, 3), "41 42 43") << "terminal 99";
  EXPECT_EQ(ew.substr(305), std::string(27, '\0'));
}

TEST(SystemTableFiles, ThePathsBlockWritesNulPaddedFolders) {
  const std::string file = onlyFile("paths S/JXPATHTB.DAT\n  path 2 \"/data/\"\n  path 3 \"" +
                                    std::string(52, 'p') + "\"\n");
  const std::size_t length = suitegen::kPathRecordLength;
  ASSERT_EQ(file.size(), 4 * length);
  // Path n is record n. Next free is 1 because that path was skipped, active is 2, and capacity
  // and high-water both follow the highest path, 3.
  EXPECT_EQ(bytesAt(file, 0, 16), toHex(fromHex("00000001 00000002 00000003 00000003"))) << "path 1 never used";
  EXPECT_EQ(file.substr(2 * length, length), std::string("/data/") + std::string(46, '\0'));
  EXPECT_EQ(file.substr(3 * length, length), std::string(52, 'p')) << "52 characters leave no NUL";
}

TEST(SystemTableFiles, CompanyDirectivesWriteTheRegistersCompanyRecords) {
  const suitegen::Suite suite = read(R"(register U/JXPR01FR.DAT
  company "01" "Harbour Freight" "1 Quay Road" "" "Portsmouth"
  identification "98-7654321" "ST" "three" "four" "five" "six"
)");
  ASSERT_TRUE(suite.ok()) << suite.errors().front().text();
  const std::string& file = suite.files().front().bytes;
  // Records are 148 bytes, so records 1 and 2 start at 148 and 296. The company line fills the
  // first and the identification line the second.
  const std::string record1 = file.substr(148, 148);
  const std::string record2 = file.substr(296, 148);
  EXPECT_EQ(record1.substr(0, 32), "01Harbour Freight               ");
  EXPECT_EQ(record1.substr(32, 30), "1 Quay Road                   ");
  // An empty text still takes its 30-byte place as blanks, so the next one keeps its offset of 92.
  // Only the bytes after the last text, from 122, are NUL.
  EXPECT_EQ(record1.substr(62, 30), std::string(30, ' '));
  EXPECT_EQ(record1.substr(92, 30), "Portsmouth                    ");
  EXPECT_EQ(record1.substr(122), std::string(26, '\0'));
  EXPECT_EQ(record2.substr(0, 1), std::string(1, '\0'));
  EXPECT_EQ(record2.substr(1, 30), "98-7654321                    ");
  EXPECT_EQ(record2.substr(31, 30), "ST                            ");
  EXPECT_EQ(record2.substr(61, 20), "three               ");
  // The last four texts are 20 wide and start at 61, 81, 101 and 121, so the sixth ends at 141 and
  // 7 bytes remain.
  EXPECT_EQ(record2.substr(121, 20), "six                 ");
  EXPECT_EQ(record2.substr(141), std::string(7, '\0'));
}

TEST(SystemTableFiles, BadLinesAreReportedWhereTheyAre) {
  // Reading goes on after a bad line, so one description yields several messages in line order.
  // Lines count from 1, with the config line first. The first terminal 1 and the first options
  // line are accepted; their repeats name the line that came before.
  EXPECT_EQ(errorTexts("config C.DAT terminals 2\n  terminal 2\n  terminal 0 date 2026-02-30\n  terminal 1\n"
                       "  terminal 1\n  options\n  options\n"),
            (std::vector<std::string>{
                "d:2: terminal 2 is outside 0..1", "d:3: there is no day 30 in month 2 of 2026",
                "d:5: terminal 1 is already described at line 4", "d:7: the options are already given at line 6"}));
  EXPECT_EQ(errorTexts("applications A.DAT\n  terminal 1 \"01\"\n  module \"JXPRX\"\n  module \"JXPR\"\n"
                       "  terminal 1 \"012\"\n  terminal 2 hex \"4142\"\n"),
            (std::vector<std::string>{"d:2: 'terminal' belongs to a module (module \"PPPP\" before it)",
                                      "d:3: the prefix \"JXPRX\" is longer than 4 characters",
                                      "d:5: the company \"012\" is longer than 2 characters",
                                      "d:6: a terminal entry is exactly 3 bytes"}));
  EXPECT_EQ(errorTexts("paths P.DAT capacity 2\n  path 3 \"x\"\n  path 0 \"x\"\n"),
            (std::vector<std::string>{"d:2: path 3 is outside 1..2", "d:3: path 0 is outside 1..2"}));
  EXPECT_EQ(errorTexts("register U/JXPR01FR.DAT\n  company \"01\" \"" + std::string(31, 'n') +
                       "\"\n  company \"01\" \"n\"\n  record 2\n  identification \"i\"\n"),
            (std::vector<std::string>{"d:2: a text of 31 characters does not fit in 30",
                                      "d:5: record 2 is already described"}));
}

}  // namespace
